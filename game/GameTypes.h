#pragma once
#include <array>
#include <cstdint>

#include "common/MatchTypes.h"

// Values shared by the game and whoever drives it (the main window).

// Cell values. The territory of turn t is -1 - t; the opponent's, seen from t, is t - 2
// (TerritoryOf and OpponentTerritoryOf in game/BoardRules.h).
constexpr int32_t CellTerritoryFirst = -1;
constexpr int32_t CellTerritorySecond = -2;
constexpr int32_t CellArrowUp = 0;
constexpr int32_t CellArrowRight = 1;
constexpr int32_t CellArrowDown = 2;
constexpr int32_t CellArrowLeft = 3;

// The priority of every sound the game queues.
constexpr int32_t SoundPriorityNormal = 5;

// Phases of the field's game-step machine.
constexpr int32_t PhaseStartupWait = 0;
constexpr int32_t PhaseIdle = 1;
constexpr int32_t PhaseStarting = 2;
constexpr int32_t PhaseTurnStart = 3;
constexpr int32_t PhaseMove = 4;
constexpr int32_t PhaseTurnEnd = 5;
constexpr int32_t PhaseWon = 6;
constexpr int32_t PhaseEndBanner = 7;

// The board and its place in the field control.
constexpr int32_t FieldColumns = 26;
constexpr int32_t FieldRows = 16;
constexpr int32_t CellSize = 16;
constexpr int32_t FieldMargin = 8;

// The cells of the board, indexed [column][row]. Fixed in size, so holding one never
// allocates.
using CellGrid = std::array<std::array<int32_t, FieldRows>, FieldColumns>;

// What the field answers for a cell asked for outside the board: neither a block nor
// anyone's territory.
constexpr int32_t CellOutside = -3;
