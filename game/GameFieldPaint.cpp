#include "game/GameField.h"

void GameField::PaintOffscreen() {}

void GameField::PaintCell(int32_t, int32_t) {}
