/*
 * Holds pairs of borrower and periodical codes and lets a layout read the periodical's own fields
 * through them. A name beginning with "PeriodCode->" makes GetString or GetDate position a second
 * view on the current record's PERCODE and read from there; other names go to the table itself.
 * That second view is opened on first need.
 */
#include "LBorrPer.h"

#include "LBorrLst.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LPeriod.h"

#include <vector>

namespace
{

constexpr const char* kPeriodLink = "PeriodCode->";

} // namespace

CLBorrPer::CLBorrPer()
{
    SetNumberOfIndices(0);
    SetName("LBORRPER.D");
    SetViewIndex(0);
    SetLogFile(0);
}

// Defaulted here, where CPeriodCode is a complete type, because the unique_ptr member has to
// delete one.
CLBorrPer::~CLBorrPer() = default;

int CLBorrPer::OpenPeriodView()
{
    if (!m_pPeriod)
    {
        m_anPositions[0] = m_anPositions[1] = -1;
        m_pPeriod = std::make_unique<CPeriodCode>();
        // A failed open drops the view again, so a later call makes a fresh attempt.
        if (!m_pPeriod->UseIfOpen(0, 1))
            m_pPeriod.reset();
    }
    return m_pPeriod != nullptr;
}

CText CLBorrPer::MakeKey(const char* pszValue)
{
    return CText(pszValue).Pad(14);
}

int CLBorrPer::CreateAndIndex()
{
    return CreateAndIndexTable(*this, {CDBField("BORRCODE", 'C', 14), CDBField("PERCODE", 'C', 6)}, "BORRCODE", 14);
}

CText CLBorrPer::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    if (pszPart1 && !pszPart2 && GetNumKeyPrefix() == 0)
        return MakeKey(pszPart1);
    return CTempView::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

CDBViewOuter* CLBorrPer::NewView()
{
    return CopyViewSettings(*this, new CLBorrPer);
}

CPeriodCode* CLBorrPer::HookPeriodical()
{
    // Without a current record there is no code to look up, and the callers then return an empty
    // value.
    if (!OpenPeriodView() || RecNo() < 0)
        return nullptr;
    const CText strCode = CTempView::GetString("PERCODE", 1);
    if (!HookView(m_pPeriod.get(), m_pPeriod->Key(strCode), m_anPositions))
        return nullptr;
    return m_pPeriod.get();
}

CText CLBorrPer::GetString(const char* pszName, int nTrim)
{
    const CText strName(pszName);
    const int nLink = strName.Find("->");
    // For "PeriodCode->TITLE" nLink is 10, the first ten characters match, and Mid(12) leaves
    // TITLE. A link with another name goes to the base class.
    if (nLink < 0 || strName.Left(nLink) + "->" != kPeriodLink)
        return CTempView::GetString(pszName, nTrim);
    CPeriodCode* pPeriod = HookPeriodical();
    return pPeriod ? pPeriod->GetString(strName.Mid(nLink + 2), nTrim) : CText();
}

CDate CLBorrPer::GetDate(const char* pszName)
{
    const CText strName(pszName);
    const int nLink = strName.Find("->");
    if (nLink < 0 || strName.Left(nLink) + "->" != kPeriodLink)
        return CTempView::GetDate(pszName);
    CPeriodCode* pPeriod = HookPeriodical();
    return pPeriod ? pPeriod->GetDate(strName.Mid(nLink + 2)) : CDate();
}
