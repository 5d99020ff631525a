#pragma once
#include <cstdint>
#include <string_view>

// How the stored texts read numbers: the one reader for every number a preferences
// text holds, so that the settings and the records agree on what a field means.

// The number a text begins with, in the manner of BASIC's Val: leading blanks skipped,
// "&H" hexadecimal, otherwise a decimal with optional sign, fraction and exponent;
// 0 when the text does not begin with a number (the empty text included).
double Val(std::string_view s);

// Truncated toward zero; values beyond the 32-bit range stop at its ends.
int32_t TruncateToInt32(double value);

// Val, then truncated to 32 bits.
int32_t ValInt32(std::string_view s);
