/*
 * Adds up column widths in half characters and finds the first column that ends past a given
 * width. Both PrintedColumnEnds forms and the line form of FirstColumnPast carry one running
 * position through Place, so they agree on where each column ends.
 */
#include "KelRept/PrintedWidth.h"

#include "KelRept/ReportCommand.h"

namespace
{
constexpr int kLeftEdges = 0x10 | 0x20 | 0x40 | 0x80;  // LS LD LT LN
constexpr int kRightLines = 0x100 | 0x200 | 0x400;     // RS RD RT
constexpr int kRightEdges = kRightLines | 0x800;       // and RN

// Lays one column out from nX (half characters) and moves nX past its gap;
// returns where the column ends.
int Place(int& nX, int nWidth, int nStyle)
{
    // Several left edge bits together still add a single half step.
    if (nStyle & kLeftEdges)
        nX += 1;
    nX += 2 * nWidth;
    const int nEnd = (nStyle & kRightLines) ? nX + 1 : nX;
    // Width 10 from 0 with RS ends at 21 and the next column starts at 21; with RN it ends at 20,
    // next at 21; with no edge, 20 and 22.
    nX += (nStyle & kRightEdges) ? 1 : 2;
    return nEnd;
}
} // namespace

std::vector<int> PrintedColumnEnds(int nIndent, const std::vector<SPrintedColumn>& vecColumns)
{
    std::vector<int> vecEnds;
    vecEnds.reserve(vecColumns.size());
    int nX = 2 * nIndent;
    for (const SPrintedColumn& column : vecColumns)
        vecEnds.push_back(Place(nX, column.nWidth, column.nStyle));
    return vecEnds;
}

std::vector<int> PrintedColumnEnds(const CLLineCommand& line)
{
    std::vector<int> vecEnds;
    vecEnds.reserve(static_cast<size_t>(line.NumColumns()));
    int nX = 2 * line.m_nIndent;
    for (int i = 0; i < line.NumColumns(); ++i)
        vecEnds.push_back(Place(nX, line.GetColumn(i)->m_nWidth, line.GetColumn(i)->m_nStyle));
    return vecEnds;
}

int FirstColumnPast(const std::vector<int>& vecEnds, int nChars)
{
    // An end equal to the limit still fits: for 80 characters, 160 passes and 161 is reported.
    for (size_t i = 0; i < vecEnds.size(); ++i)
        if (vecEnds[i] > 2 * nChars)
            return static_cast<int>(i);
    return -1;
}

int FirstColumnPast(const CLLineCommand& line, int nChars)
{
    int nX = 2 * line.m_nIndent;
    for (int i = 0; i < line.NumColumns(); ++i)
        if (Place(nX, line.GetColumn(i)->m_nWidth, line.GetColumn(i)->m_nStyle) > 2 * nChars)
            return i;
    return -1;
}
