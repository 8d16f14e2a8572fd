// CZMTBlock: block options, body and the two ways of running a block.
#include "ZMTBlock.h"

#include "KelRept/ReportUnit.h"
#include "ZMTBody.h"
#include "ZMTCounter.h"
#include "ZMTFile.h"
#include "ZMTInsert.h"
#include "ZMTLine.h"
#include "ZMTUnit.h"

// Reads a block into options and a list of elements, then runs that list as often as it is asked.
// Run queues units of its own, one for each line built, while RunInto gathers the lines in a unit
// its caller holds. A heading block's Run goes through RunInto, so all its lines share one unit.
// In both, lines and counter statements get the current view, but a nested insert is not handed
// it.
void CZMTBlock::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    m_sName = strToken;
    if (m_sName == "HEADING")
        m_bHeading = 1;

    for (;;)
    {
        NextToken(file, strToken);
        if (strToken == "NEWPAGE")
            m_bNewPage = 1;
        else if (strToken == "FIRSTPAGE")
            m_bNewPage = m_bFirstPage = 1;
        else if (strToken == "PHYSICALPAGE")
            m_bNewPage = m_bPhysicalPage = 1;
        else if (StartsWith(strToken, "HEADING="))
        {
            // Run passes the heading mode on only through its page-control unit, so this option
            // has to imply a new page.
            m_bNewPage = 1;
            const CText strMode = strToken.Mid(8);
            if (strMode == "ALWAYS")
                m_nHeadingMode = 1;
            else if (strMode == "NEVER")
                m_nHeadingMode = 2;
            else if (strMode == "FIRST")
                m_nHeadingMode = 3;
            else if (strMode == "NOTFIRST")
                m_nHeadingMode = 4;
            else
                ThrowFormatError(kTextInvalidHeading);
        }
        else if (StartsWith(strToken, "INDENT"))
            m_nIndent = ReadIndent(strToken);
        else if (StartsWith(strToken, "SKIP"))
        {
            // Plain SKIP means one record, and "SKIP=12" gives 12. "SKIP=" has only five
            // characters and is refused, so GetAt(4) is reached only when at least six are there.
            if (strToken.GetLength() == 4)
                m_nSkip = 1;
            else if (strToken.GetLength() < 6 || strToken.GetAt(4) != '=')
                ThrowFormatError(kTextNumberExpected);
            else
                m_nSkip = ReadPositive(strToken.Mid(5));
        }
        else if (strToken == "HEADER")
            m_bHeading = 1;
        else
            break;
    }

    const unsigned nAccepted = ZMTKindBit(EZMTKind::Unit) | ZMTKindBit(EZMTKind::Line) |
                               ZMTKindBit(EZMTKind::Insert) | ZMTKindBit(EZMTKind::Increment) |
                               ZMTKindBit(EZMTKind::Add) | ZMTKindBit(EZMTKind::Zero);
    // The token that ended the options is already the first one of the body, so it is handed on,
    // not read again.
    ParseZMTBody(file, strToken, nAccepted, "ENDBLOCK", m_listElements);
}

void CZMTBlock::RunInto(CZMTFile& file, CReportUnit& unit, CDBViewOuter* pView, int nIndent)
{
    for (const auto& pElement : m_listElements)
    {
        switch (pElement->GetKind())
        {
        case EZMTKind::Line:
            if (CLLineCommand* pLine = static_cast<CZMTLine&>(*pElement).Build(file, pView, nIndent + m_nIndent))
                unit.AddLine(pLine);
            break;
        case EZMTKind::Insert:
            // A block inserted here starts again from the left.
            static_cast<CZMTInsert&>(*pElement).RunInto(file, unit, 0);
            break;
        case EZMTKind::Unit:
            break;
        default:
            (void)ExecuteZMTCounter(file, *pElement, pView);
            break;
        }
    }
}

void CZMTBlock::Run(CZMTFile& file, CDBViewOuter* pView, int nIndent)
{
    if (m_bHeading)
    {
        // RunInto adds the block's own indent, so it is handed the inherited
        // one only: a heading block is indented alike at the start of the
        // report and where it is inserted.
        std::unique_ptr<CReportUnit> pUnit(file.NewUnit());
        pUnit->m_bHeading = 1;
        RunInto(file, *pUnit, pView, nIndent);
        // The queue gets the unit only once it is complete. If an element throws in RunInto, the
        // unique_ptr still owns the unit and frees it.
        file.PutUnit(pUnit.release());
        return;
    }
    if (m_bNewPage)
    {
        CReportUnit* pUnit = file.NewUnit();
        SetUnitFlags(*pUnit);
        file.PutUnit(pUnit);
    }
    // Indents add up on the way down: 4 inherited and 2 of the block's own give 6 for its lines,
    // inserts and units.
    const int nBlockIndent = nIndent + m_nIndent;
    for (const auto& pElement : m_listElements)
    {
        switch (pElement->GetKind())
        {
        case EZMTKind::Line:
            // The line is built before a unit is asked for, so a null result queues nothing and an
            // exception leaves no unit behind.
            if (CLLineCommand* pLine = static_cast<CZMTLine&>(*pElement).Build(file, pView, nBlockIndent))
            {
                CReportUnit* pUnit = file.NewUnit();
                pUnit->AddLine(pLine);
                file.PutUnit(pUnit);
            }
            break;
        case EZMTKind::Insert:
            static_cast<CZMTInsert&>(*pElement).Run(file, nBlockIndent);
            break;
        case EZMTKind::Unit:
            static_cast<CZMTUnit&>(*pElement).Run(file, pView, nBlockIndent);
            break;
        default:
            (void)ExecuteZMTCounter(file, *pElement, pView);
            break;
        }
    }
}

bool CZMTBlock::BuildsPerRecord() const
{
    if (m_bHeading || m_bNewPage)
        return false;
    bool bLine = false;
    for (const auto& pElement : m_listElements)
    {
        switch (pElement->GetKind())
        {
        case EZMTKind::Line:
            if (!static_cast<const CZMTLine&>(*pElement).IsSharedSafe())
                return false;
            bLine = true;
            break;
        case EZMTKind::Increment:
        case EZMTKind::Zero:
            break;
        default:
            return false;
        }
    }
    // At least one line is required: LINE with INCREMENT gives true, INCREMENT alone gives false.
    return bLine;
}

void CZMTBlock::SetUnitFlags(CReportUnit& unit) const
{
    unit.m_bNewPage = 1;
    unit.m_bFirstPage = m_bFirstPage;
    unit.m_bPhysicalPage = m_bPhysicalPage;
    unit.m_nHeadingMode = m_nHeadingMode;
}
