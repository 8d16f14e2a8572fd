// How wide a text line of a report prints. The printer outputs (406, 412)
// lay a line out in character columns of the report's line width: the
// indent, then each column's box, with half a character before a column
// that has a left edge (LS, LD, LT or LN) and, after each column, a gap of
// one character, or half a character after a column with a right edge (RS,
// RD, RT or RN), whose border line stands in that half. A layout whose line
// reaches past the report's width loses the end of it at the sheet's edge;
// the outputs note such a line, and the test over the shipped layouts
// holds every one of them to its width.
//
// Widths are counted in half characters, so that the half steps add up
// exactly. Any thread.
#pragma once

#include <vector>

class CLLineCommand;

struct SPrintedColumn
{
    int nWidth = 0;  // characters
    int nStyle = 0;  // the column's style bits (KelRept/ReportCommand.h)
};

// Where each column ends, in half characters from the cell's left edge:
// the end of its box, or of its right border line when it has one (RS, RD,
// RT).
// The line fits a report of n characters when no end passes 2n.
std::vector<int> PrintedColumnEnds(int nIndent, const std::vector<SPrintedColumn>& vecColumns);
std::vector<int> PrintedColumnEnds(const CLLineCommand& line);

// The first column (from 0) that ends past nChars characters; -1 when the
// whole line fits. The second form allocates nothing: the outputs ask it of
// every line they draw.
int FirstColumnPast(const std::vector<int>& vecEnds, int nChars);
int FirstColumnPast(const CLLineCommand& line, int nChars);
