// CZMTUnit: UNIT options, body and run.
#include "ZMTUnit.h"

#include "KelRept/ReportUnit.h"
#include "ZMTBody.h"
#include "ZMTCounter.h"
#include "ZMTFile.h"
#include "ZMTInsert.h"
#include "ZMTLine.h"

// Reads a UNIT with its optional THISPAGE and its body, and on each run gathers what the body
// yields into a single report unit. Lines, inserts and counter statements are handled in layout
// order, so a counter change affects only what follows it.
void CZMTUnit::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    while (strToken == "THISPAGE")
    {
        m_bThisPage = 1;
        NextToken(file, strToken);
    }
    const unsigned nAccepted = ZMTKindBit(EZMTKind::Line) | ZMTKindBit(EZMTKind::Insert) |
                               ZMTKindBit(EZMTKind::Increment) | ZMTKindBit(EZMTKind::Add) |
                               ZMTKindBit(EZMTKind::Zero);
    ParseZMTBody(file, strToken, nAccepted, "ENDUNIT", m_listElements);
    // Moves past the token that ended the body, so the caller continues with the one after it.
    NextToken(file, strToken);
}

void CZMTUnit::Run(CZMTFile& file, CDBViewOuter* pView, int nIndent)
{
    // Owned here until PutUnit takes it, so an exception from an element does not leak the unit.
    std::unique_ptr<CReportUnit> pUnit(file.NewUnit());
    pUnit->m_bThisPage = m_bThisPage;
    for (const auto& pElement : m_listElements)
    {
        switch (pElement->GetKind())
        {
        case EZMTKind::Line:
            if (CLLineCommand* pLine = static_cast<CZMTLine&>(*pElement).Build(file, pView, nIndent))
                pUnit->AddLine(pLine);
            break;
        case EZMTKind::Insert:
            static_cast<CZMTInsert&>(*pElement).RunInto(file, *pUnit, nIndent);
            break;
        default:
            (void)ExecuteZMTCounter(file, *pElement, pView);
            break;
        }
    }
    file.PutUnit(pUnit.release());
}
