#pragma once
#include <QString>

// The six fixed texts of the Help window, one per tab in tab order. Lines end with
// CR, every paragraph opens with an ideographic space, paragraphs are parted by an
// empty line, and each text ends with CR.
namespace HelpTexts {

constexpr int Count = 6;

// The text of tab 0 ("目的") to 5 ("感謝"); empty outside that range.
QString Text(int tab);

}  // namespace HelpTexts
