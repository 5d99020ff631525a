#pragma once
#include <cstdint>

// The words the game and the roster share about one match: who sits where, who plays
// a seat, and how it ended. Header-only, and includes nothing of the project, so both
// may use it without knowing each other.

// A turn: the player position.
constexpr int32_t TurnFirst = 0;   // moves first, owns the red territory on the left
constexpr int32_t TurnSecond = 1;  // owns the blue territory on the right
constexpr int32_t TurnNone = -1;   // no one to move

// Who plays a turn: a person, or computer player n > 0. The program defines one
// computer player, so n is PlayerTypeComputer.
constexpr int32_t PlayerTypeHuman = 0;
constexpr int32_t PlayerTypeComputer = 1;
constexpr int32_t PlayerTypeNone = -1;  // only in the panel, before the first types arrive

// How a game ended. The roster counts any other value as a draw; play never gives one.
constexpr int32_t ResultNone = -1;
constexpr int32_t ResultFirstWon = 0;
constexpr int32_t ResultSecondWon = 1;
