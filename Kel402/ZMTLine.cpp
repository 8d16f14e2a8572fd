// CZMTLine: LINE options and columns, and building the line command.
#include "ZMTLine.h"

#include "KelRept/ReportCommand.h"
#include "ZMTColumn.h"
#include "ZMTField.h"
#include "ZMTFile.h"

namespace {

// Border codes of a line; the same edge codes carry other bits in a column.
const struct
{
    const char* pszCode;
    int nBit;
} s_aBorders[] = {{"TS", 0x01},   {"TD", 0x02},   {"TT", 0x04},   {"TN", 0x08},   {"BS", 0x10},   {"BD", 0x20},
                  {"BT", 0x40},   {"BN", 0x80},   {"LS", 0x100},  {"LD", 0x200},  {"LT", 0x400},  {"LN", 0x800},
                  {"RS", 0x1000}, {"RD", 0x2000}, {"RT", 0x4000}, {"RN", 0x8000}};

// A field as the layout names it (the parse keeps the name without its
// source's prefix, and a literal without its quotes).
CText LayoutName(const CZMTField& field)
{
    switch (field.m_nSource)
    {
    case CZMTField::sourceLiteral:
        return "\"" + field.m_sName + "\"";
    case CZMTField::sourceReport:
        return "REPORT->" + field.m_sName;
    case CZMTField::sourceDialog:
        return "REPORTDB->" + field.m_sName;
    case CZMTField::sourceParam:
        return "PARAM->" + field.m_sName;
    default:
        return field.m_sName;
    }
}

} // namespace

CZMTLine::CZMTLine() = default;
CZMTLine::~CZMTLine() = default;

void CZMTLine::Parse(CZMTFile& file, CText& strToken)
{
    auto pSource = std::make_shared<SLineSource>();
    pSource->strLayout = file.GetLayoutName();
    pSource->nLine = file.GetTokenLine();
    for (;;)
    {
        NextToken(file, strToken);
        if (strToken == "VISIBLE")
            m_bVisible = 1;
        else if (strToken == "HIDDEN")
            m_bVisible = 0;
        else if (strToken == "TEXT")
            m_nType = 1;
        else if (strToken == "SOLID")
            m_nType = 2;
        else if (strToken == "DASHED")
            m_nType = 3;
        else if (StartsWith(strToken, "INDENT"))
            m_nIndent = ReadIndent(strToken);
        else
        {
            bool bBorder = false;
            for (const auto& border : s_aBorders)
                if (strToken == border.pszCode)
                {
                    m_nBorders |= border.nBit;
                    bBorder = true;
                    break;
                }
            if (!bBorder)
                break;
        }
    }
    while (strToken == "COLUMN")
    {
        m_nType = 1;
        auto pColumn = std::make_unique<CZMTColumn>();
        pColumn->Parse(file, strToken);
        CText strFields;
        for (const auto& pField : pColumn->m_listFields)
        {
            if (!strFields.IsEmpty())
                strFields += "+";
            strFields += LayoutName(*pField);
        }
        pSource->vecFields.push_back(strFields);
        m_listColumns.push_back(std::move(pColumn));
    }
    m_pSource = std::move(pSource);
}

CLLineCommand* CZMTLine::Build(CZMTFile& file, CDBViewOuter* pView, int nIndent)
{
    std::unique_ptr<CLLineCommand> pLine = file.NewLine();
    if (!Fill(file, pView, nIndent, *pLine, false))
    {
        file.SpareLine(std::move(pLine));
        return nullptr;
    }
    return pLine.release();
}

bool CZMTLine::Fill(CZMTFile& file, CDBViewOuter* pView, int nIndent, CLLineCommand& line, bool bShared)
{
    line.m_bVisible = m_bVisible;
    line.m_nType = m_nType;
    line.m_nBorders = m_nBorders;
    line.m_nIndent = nIndent + m_nIndent;
    // A reused line most often comes from this LINE already: compared
    // first, the shared count is not written for every line of a report.
    if (line.m_pSource != m_pSource)
        line.m_pSource = m_pSource;

    SZMTLineCounts counts;
    line.ReserveColumns(m_listColumns.size());
    for (const auto& pColumn : m_listColumns)
        pColumn->Fill(file, pView, counts, line.AddColumn(), bShared);

    // A text line prints only with data: some field has text, and when the
    // line has data fields, one of those has text.
    return !(m_nType == 1 && (counts.nFilled == 0 || (counts.nData > 0 && counts.nDataFilled == 0)));
}

bool CZMTLine::IsSharedSafe() const
{
    for (const auto& pColumn : m_listColumns)
        if (!pColumn->IsSharedSafe())
            return false;
    return true;
}

void CZMTLine::Settle(CDBViewOuter& view)
{
    for (const auto& pColumn : m_listColumns)
        for (const auto& pField : pColumn->m_listFields)
            pField->Settle(view);
}
