// CZMTReport: the REPORT element's options, body and run.
#include "ZMTReport.h"

#include "KelRept/ReportUnit.h"
#include "ZMTBody.h"
#include "ZMTCounter.h"
#include "ZMTFile.h"
#include "ZMTInsert.h"
#include "ZMTLine.h"
#include "ZMTUnit.h"

#include <cstring>

// Turns a REPORT element into settings and a list of body elements, then walks that list once per
// run to fill the report queue. Parse takes the line width, the options and the body in that
// order, handing strToken from step to step. Run picks the action by each element's kind, while
// FillUnit copies the parsed numbers into a unit.
void CZMTReport::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    m_nLineWidth = ReadPositive(strToken);

    // Each prefix includes its '=', so the rest of the token is the number: "WIDTH=2100" matches
    // the first row, Mid(6) leaves "2100", and that goes to m_nWidth.
    const struct
    {
        const char* pszOption;
        int CZMTReport::*pMember;
    } aOptions[] = {{"WIDTH=", &CZMTReport::m_nWidth},     {"HEIGHT=", &CZMTReport::m_nHeight},
                    {"XOFFSET=", &CZMTReport::m_nXOffset}, {"YOFFSET=", &CZMTReport::m_nYOffset},
                    {"COLUMNS=", &CZMTReport::m_nColumns}, {"ROWS=", &CZMTReport::m_nRows},
                    {"XGAP=", &CZMTReport::m_nXGap},       {"YGAP=", &CZMTReport::m_nYGap}};
    // Options may come in any order, and a repeated one overwrites the earlier value. The first
    // token that is no option ends the loop and stays in strToken, where ParseZMTBody picks it up.
    for (;;)
    {
        NextToken(file, strToken);
        bool bOption = false;
        for (const auto& option : aOptions)
            if (StartsWith(strToken, option.pszOption))
            {
                this->*option.pMember = ReadNumber(strToken.Mid(static_cast<int>(std::strlen(option.pszOption))));
                bOption = true;
                break;
            }
        if (!bOption && StartsWith(strToken, "EMAIL"))
        {
            m_bEmail = true;
            bOption = true;
        }
        if (!bOption)
            break;
    }

    // Keep this set in step with the switch in Run: a kind without its own case there goes to
    // ExecuteZMTCounter.
    const unsigned nAccepted = ZMTKindBit(EZMTKind::Unit) | ZMTKindBit(EZMTKind::Line) |
                               ZMTKindBit(EZMTKind::Insert) | ZMTKindBit(EZMTKind::Create) |
                               ZMTKindBit(EZMTKind::Increment) | ZMTKindBit(EZMTKind::Add) |
                               ZMTKindBit(EZMTKind::Zero);
    ParseZMTBody(file, strToken, nAccepted, "ENDREPORT", m_listElements);
}

void CZMTReport::Run(CZMTFile& file)
{
    for (const auto& pElement : m_listElements)
    {
        switch (pElement->GetKind())
        {
        case EZMTKind::Line:
            // A line directly in the report gets a unit of its own, with no view and no indent;
            // when Build returns null, nothing is queued.
            if (CLLineCommand* pLine = static_cast<CZMTLine&>(*pElement).Build(file, nullptr, 0))
            {
                CReportUnit* pUnit = file.NewUnit();
                pUnit->AddLine(pLine);
                file.PutUnit(pUnit);
            }
            break;
        case EZMTKind::Insert:
            static_cast<CZMTInsert&>(*pElement).Run(file, 0);
            break;
        case EZMTKind::Unit:
            static_cast<CZMTUnit&>(*pElement).Run(file, nullptr, 0);
            break;
        default:
            (void)ExecuteZMTCounter(file, *pElement, nullptr);
            break;
        }
    }
}

void CZMTReport::FillUnit(CReportUnit& unit) const
{
    unit.m_nLineWidth = m_nLineWidth;
    unit.m_nWidth = m_nWidth;
    unit.m_nHeight = m_nHeight;
    unit.m_nXOffset = m_nXOffset;
    unit.m_nYOffset = m_nYOffset;
    unit.m_nColumns = m_nColumns;
    unit.m_nRows = m_nRows;
    unit.m_nXGap = m_nXGap;
    unit.m_nYGap = m_nYGap;
    unit.m_bEmail = m_bEmail ? 1 : 0;
}
