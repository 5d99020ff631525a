/*
 * Reads the number a text begins with, in the manner of BASIC's Val, and can narrow it to 32 bits.
 * Val walks the text once. "&H" hex is summed digit by digit, and a short plain integer is built
 * in 64 bits. Anything else is measured first and only that prefix is handed to strtod.
 */
#include "toolkit/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

double Val(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i + 1 < s.size() && s[i] == '&' && (s[i + 1] == 'H' || s[i + 1] == 'h')) {
    double value = 0;
    // Hex takes no sign and stops at the first non-hex character: "&H1F!" gives 31, and "&H" alone
    // gives 0.
    for (i += 2; i < s.size() && HexDigit(s[i]) >= 0; ++i) value = value * 16 + HexDigit(s[i]);
    return value;
  }
  const std::size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  // The common case, a plain integer of up to 18 digits, is exact in 64 bits and needs
  // no copy for strtod: large records files are mostly such numbers.
  if (i > digitsStart && i - digitsStart <= 18 &&
      (i == s.size() || (s[i] != '.' && s[i] != 'e' && s[i] != 'E'))) {
    int64_t value = 0;
    for (std::size_t k = digitsStart; k < i; ++k) value = value * 10 + (s[k] - '0');
    return static_cast<double>(s[start] == '-' ? -value : value);
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  // No digits at all, or only a lone point: "-", "abc" and "." give 0 here without reaching
  // strtod.
  if (i == digitsStart || (i == digitsStart + 1 && s[digitsStart] == '.')) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // An exponent is taken only when a digit follows it: for "1e" the prefix stays "1", giving 1.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return std::strtod(std::string(s.substr(start, i - start)).c_str(), nullptr);
}

int32_t TruncateToInt32(double value) {
  const double truncated = std::trunc(value);
  if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(truncated);
}

int32_t ValInt32(std::string_view s) { return TruncateToInt32(Val(s)); }
