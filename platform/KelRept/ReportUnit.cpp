// CReportUnit: deep copies, line ownership and the text form.
#include "KelRept/ReportUnit.h"

#include <algorithm>

CReportUnit::CReportUnit(const CReportUnit& other)
{
    FromLogical(other);
}

CReportUnit& CReportUnit::operator=(const CReportUnit& other)
{
    if (this != &other)
        FromLogical(other);
    return *this;
}

CReportUnit::~CReportUnit() = default;

void CReportUnit::AddLine(CLineCommand* pLine)
{
    if (!pLine)
        return;
    // While m_bTextLinesOnly is true, Clear casts the lines without asking their kind, so a line
    // of another kind must turn it off.
    if (!pLine->AsLLine())
        m_bTextLinesOnly = false;
    m_vecLines.emplace_back(pLine);
}

// The parameter's type already proves a text line, so the virtual call is spared and the flag
// stays as it is.
void CReportUnit::AddLine(CLLineCommand* pLine)
{
    if (pLine)
        m_vecLines.emplace_back(pLine);
}

void CReportUnit::RemoveLines(int nFirst, int nCount)
{
    const int nLines = NumLines();
    nFirst = std::clamp(nFirst, 0, nLines);
    const int nEnd = nCount < 0 ? nLines : std::min(nLines, nFirst + nCount);
    if (nEnd > nFirst)
        m_vecLines.erase(m_vecLines.begin() + nFirst, m_vecLines.begin() + nEnd);
}

void CReportUnit::FromLogical(const CReportUnit& other)
{
    if (this == &other)
        return;
    CopySettings(other);
    // The copies are built aside, so if a Duplicate throws, this unit still has its old lines,
    // though the settings are already the other's.
    std::vector<std::unique_ptr<CLineCommand>> vecLines;
    vecLines.reserve(other.m_vecLines.size());
    for (const auto& pLine : other.m_vecLines)
        vecLines.emplace_back(pLine->Duplicate());
    m_vecLines = std::move(vecLines);
    m_bTextLinesOnly = other.m_bTextLinesOnly;
}

// Takes the settings alone; this unit's lines stay.
void CReportUnit::LogicalFromLogical(const CReportUnit& other)
{
    if (this != &other)
        CopySettings(other);
}

void CReportUnit::Clear(std::vector<std::unique_ptr<CLLineCommand>>& vecLines, size_t nMaxLines)
{
    static const CReportUnit s_blank;
    CopySettings(s_blank);
    for (auto& pLine : m_vecLines)
    {
        // The limit includes what vecLines already held: with 8190 there and a limit of 8192, two
        // lines are taken and the rest are freed below.
        if (vecLines.size() >= nMaxLines)
            break;
        // Read only when a line of another kind may be among them.
        CLLineCommand* pText =
            m_bTextLinesOnly ? static_cast<CLLineCommand*>(pLine.get()) : pLine->AsLLine();
        if (pText)
        {
            vecLines.emplace_back(pText);
            // Let go only after vecLines has stored the pointer: if growing it throws, the unit
            // still owns the line.
            pLine.release();
        }
    }
    m_vecLines.clear();
    m_bTextLinesOnly = true;
}

// A setting added to the unit must be added here too, or copies would lack it and a cleared unit
// would carry the value of its last use.
void CReportUnit::CopySettings(const CReportUnit& other)
{
    m_bNewPage = other.m_bNewPage;
    m_bFirstPage = other.m_bFirstPage;
    m_bPhysicalPage = other.m_bPhysicalPage;
    m_nHeadingMode = other.m_nHeadingMode;
    m_nLineWidth = other.m_nLineWidth;
    m_bHeading = other.m_bHeading;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_nXOffset = other.m_nXOffset;
    m_nYOffset = other.m_nYOffset;
    m_nColumns = other.m_nColumns;
    m_nRows = other.m_nRows;
    m_nXGap = other.m_nXGap;
    m_nYGap = other.m_nYGap;
    m_bThisPage = other.m_bThisPage;
    m_bFooter = other.m_bFooter;
    m_bEmail = other.m_bEmail;
}

void CReportUnit::Serialize(CText& strOut) const
{
    strOut += "UNIT";
    const struct
    {
        const char* pszName;
        int nValue;
    } aMarks[] = {{"newpage", m_bNewPage},   {"firstpage", m_bFirstPage}, {"physicalpage", m_bPhysicalPage},
                  {"heading", m_bHeading},   {"thispage", m_bThisPage},   {"footer", m_bFooter},
                  {"email", m_bEmail}};
    // Only marks that are set are written, so a blank unit without lines gives just "UNIT".
    for (const auto& mark : aMarks)
        if (mark.nValue)
        {
            strOut += ' ';
            strOut += mark.pszName;
        }
    if (m_nHeadingMode)
    {
        CText str;
        strOut += str.Format(" headingmode=%d", m_nHeadingMode);
    }
    for (const auto& pLine : m_vecLines)
    {
        strOut += '\n';
        pLine->Serialize(strOut);
    }
}
