// CReportUnit: one unit of a laid-out report, the item of the report queue
// (CBuffer<CReportUnit>) between the layout processor (402), which fills
// units and Puts them, and the printer outputs (406, 412), which read them.
// A unit is an ordered list of lines plus the page settings of its report
// and the marks that tell an output what kind of unit it is.
//
// Once Put, the queue and its last reader own a unit; a reader that keeps
// one beyond its next GetNext works on a copy (the copy constructor is deep).
// No locks: one thread uses a unit at a time.
#pragma once

#include "KelRept/ReportCommand.h"

#include <memory>
#include <vector>

class CReportUnit
{
public:
    CReportUnit() = default;
    // Deep: the copy has copies of every line.
    CReportUnit(const CReportUnit& other);
    CReportUnit& operator=(const CReportUnit& other);
    virtual ~CReportUnit();

    const char* GetClassName() const { return "CReportUnit"; }

    // Appends pLine (not null) at the end and takes ownership.
    void AddLine(CLineCommand* pLine);
    // As above, for a text line: the unit then knows its kind without
    // asking the line.
    void AddLine(CLLineCommand* pLine);
    int NumLines() const { return static_cast<int>(m_vecLines.size()); }
    // Lines in order; null outside 0 .. NumLines() - 1. (Here, not in the
    // source: the outputs ask for every line they print.)
    CLineCommand* GetLine(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= NumLines())
            return nullptr;
        return m_vecLines[static_cast<size_t>(nIndex)].get();
    }
    // The line as a CLLineCommand, or null when it is none.
    CLLineCommand* GetLLine(int nIndex) const
    {
        CLineCommand* pLine = GetLine(nIndex);
        return pLine ? pLine->AsLLine() : nullptr;
    }
    // Asks for the memory of the list of its lines, ahead of reading it: a
    // hint for a reader that walks unit after unit. Reads only the unit.
    void PrefetchLineList() const
    {
        if (!m_vecLines.empty())
            __builtin_prefetch(m_vecLines.data());
    }
    // Deletes nCount lines from nFirst on (clipped to the lines there are);
    // with the defaults, every line. What follows moves up.
    void RemoveLines(int nFirst = 0, int nCount = -1);
    // Becomes a deep copy of other (settings, marks and lines).
    void FromLogical(const CReportUnit& other);
    // Takes other's page settings and marks, keeping its own lines.
    void LogicalFromLogical(const CReportUnit& other);
    // Becomes as a new unit is: no lines, every setting and mark clear. Its
    // text lines go to vecLines (as they are) while it holds fewer than
    // nMaxLines; the rest are deleted.
    void Clear(std::vector<std::unique_ptr<CLLineCommand>>& vecLines, size_t nMaxLines);

    // Appends a description of the unit: "UNIT" with the marks that are set
    // and the settings, then each line on its own line (CReportCommand
    // forms). For logs and tests.
    void Serialize(CText& strOut) const;

    unsigned char m_bNewPage = 0;       // page-control unit of a block with a page option
    unsigned char m_bFirstPage = 0;     // FIRSTPAGE: the logical page count starts again
    unsigned char m_bPhysicalPage = 0;  // PHYSICALPAGE: a new sheet, not only a new label cell
    int m_nHeadingMode = 0;             // 0 none, 1 always, 2 never, 3 first, 4 not first
    int m_nLineWidth = 0;               // the report's line width in characters
    unsigned char m_bHeading = 0;       // holds heading lines
    // Page and label geometry of the report, in hundredths of a millimetre
    // (columns and rows: label cells across and down).
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nXOffset = 0;
    int m_nYOffset = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nXGap = 0;
    int m_nYGap = 0;
    unsigned char m_bThisPage = 0;  // THISPAGE: print on the current page, cut what does not fit
    unsigned char m_bFooter = 0;    // holds footer lines
    unsigned char m_bEmail = 0;     // the report is an e-mail report

private:
    void CopySettings(const CReportUnit& other);

    std::vector<std::unique_ptr<CLineCommand>> m_vecLines;
    // Every line was added as a text line. The queue's writer makes a unit
    // as new (Clear) after the outputs read it on their threads: it then
    // hands the lines on without reading them.
    bool m_bTextLinesOnly = true;
};
