#pragma once

#include "CodeTable.h"

#include <QString>

// The rules of the stock-code boxes: when typing starts a suggestion search, what a suggestion
// line reads, what a chosen line writes into each box, how the arrow keys move the selection,
// and how the Hong Kong box completes its market prefix. Lengths are counted in code page 936
// bytes, so a Chinese character counts two.
namespace CodeEntryRules {

// The boxes that the suggestion list fills.
enum class CodeBox { SearchKey, HqStockCode, CodeInput };

// The report search box and the diagnosis box search at 3 to 6 bytes.
bool StartsMainSearch(const QString &text);
// The Hong Kong box searches at 1 to 4 bytes.
bool StartsHongKongSearch(const QString &text);

// simcode, a blank, code, a blank, name.
QString SuggestionLine(const TCodeRecord &record);

// What a chosen suggestion line writes into the box: the six-digit code and a blank for the
// report search, the code with its market prefix for the diagnosis box, "HKHK" and the
// four-digit code for the Hong Kong box.
QString TextForBox(const QString &line, CodeBox box);

// The selection after Down (or Up) in a list of count lines whose selected line is
// `selected` (-1: none): it moves by one and stays on the last (or first) line.
int SelectionAfterKey(int selected, int count, bool down);

// The Hong Kong box's market prefix, decided on the lower-cased text: without "hk" the text
// gets "HKHK" in front, with "hk" but not "hkhk" it gets "HK", else it stays. The typed
// letters keep their case.
QString WithHongKongPrefix(const QString &text);

// The diagnosis box's text for a my-stocks combo line: its first six characters and two blanks.
QString TextForMyStockLine(const QString &comboText);

} // namespace CodeEntryRules
