// The copies of the loan activity report, one per call number and title.
#include "CopyCallActivity.h"

#include "LoanHisResActivity.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <strings.h>

namespace
{

// LOCATION (3) + DEWCLASS (40) + DEWSUFFIX (5) + BRLK (7): a group's part of
// the call-number index key.
constexpr int kGroupKeyLength = 55;

bool Is(const char* pszName, const char* pszWanted)
{
    return pszName && strcasecmp(pszName, pszWanted) == 0;
}

// Sets an int for the life of a scope and puts the old value back.
class CSetForScope
{
public:
    CSetForScope(int& n, int nValue) : m_n(n), m_nWas(n) { m_n = nValue; }
    ~CSetForScope() { m_n = m_nWas; }
    CSetForScope(const CSetForScope&) = delete;
    CSetForScope& operator=(const CSetForScope&) = delete;

private:
    int& m_n;
    int m_nWas;
};

// Walks a view in record order for the life of a scope, then puts its
// index order back.
class CRecordOrderForScope
{
public:
    explicit CRecordOrderForScope(CDBViewOuter& view) : m_view(view), m_nOrder(view.GetOrder()) { m_view.SetOrderTo(0); }
    ~CRecordOrderForScope() { m_view.SetOrderTo(m_nOrder); }
    CRecordOrderForScope(const CRecordOrderForScope&) = delete;
    CRecordOrderForScope& operator=(const CRecordOrderForScope&) = delete;

private:
    CDBViewOuter& m_view;
    int m_nOrder;
};

// Turns a view's filter off for the life of a scope (none: nothing), then
// puts its setting back.
class CFilterOffForScope
{
public:
    explicit CFilterOffForScope(CDBViewOuter* pView) : m_pView(pView), m_bWas(pView && pView->IsFilterActive())
    {
        if (m_pView)
            m_pView->SetFilterActive(false);
    }
    ~CFilterOffForScope()
    {
        if (m_pView)
            m_pView->SetFilterActive(m_bWas);
    }
    CFilterOffForScope(const CFilterOffForScope&) = delete;
    CFilterOffForScope& operator=(const CFilterOffForScope&) = delete;

private:
    CDBViewOuter* m_pView;
    bool m_bWas;
};

} // namespace

CCopyCallActivity::CCopyCallActivity()
{
    SetUnique(kGroupKeyLength);
}

CCopyCallActivity::~CCopyCallActivity() = default;

void CCopyCallActivity::SetFilter(int bOn)
{
    const bool bCriteria = !m_strLoanCategory.IsEmpty() || m_pResource || m_pLoanHistory || m_pLoan;
    m_bFilter = bOn && bCriteria ? bOn : 0;
    Forget();
}

void CCopyCallActivity::SetLoanCategory(const char* pszCode)
{
    m_strLoanCategory = pszCode ? pszCode : "";
    Forget();
}

void CCopyCallActivity::SetResourceView(CDBViewOuter* pView)
{
    m_pResource = pView;
    Forget();
}

void CCopyCallActivity::SetLoanHistoryView(CDBViewOuter* pView)
{
    m_pLoanHistory = pView;
    Forget();
}

void CCopyCallActivity::SetLoanView(CDBViewOuter* pView)
{
    m_pLoan = pView;
    Forget();
}

void CCopyCallActivity::SetAverageRange(double dLower, double dUpper)
{
    m_dLowerAverage = dLower;
    m_dUpperAverage = dUpper;
    Forget();
}

bool CCopyCallActivity::MeetsCriteria(CDBViewOuter& copy, bool bLoans, const CText* pBrlk)
{
    if (!m_strLoanCategory.IsEmpty() && copy.GetString("LOANSTATUS", 1) != m_strLoanCategory)
        return false;
    const CText strBrlk = pBrlk ? *pBrlk : copy.GetString("BRLK", 0);
    if (m_pResource && !TitlePasses(strBrlk))
        return false;
    if (!bLoans || (!m_pLoanHistory && !m_pLoan))
        return true;
    // The loan views' own filters hold the date range; the tallies count
    // what passes them.
    TallyLoans();
    const std::string strBarcode = copy.GetString("BARCODE", 0).str();
    if (m_pLoanHistory && m_history.Contains(strBrlk.str() + strBarcode))
        return true;
    return m_pLoan && m_mapLoans.count(strBarcode);
}

void CCopyCallActivity::TallyLoans()
{
    if (m_bTallied)
        return;
    m_history.Clear();
    m_mapLoans.clear();
    // The tally grows as copies come: a count of the copies to make room
    // for all of them first costs more than growing its slots does.
    // The tallies do not depend on the order they are counted in: the views
    // are walked in the order the records lie in, not through an index.
    if (m_pLoanHistory)
    {
        m_pLoanHistory->SetRestrictTo("");
        CRecordOrderForScope order(*m_pLoanHistory);
        // The report's history view is walked with its filter off and its
        // date test made here on the ACTUAL the tally reads: the engine
        // would copy every record for the filter, which reads ACTUAL again.
        auto* pDated = dynamic_cast<CLoanHisResActivity*>(m_pLoanHistory);
        CFilterOffForScope filterOff(pDated);
        std::string strKey;  // reused: a record makes no string of its own
        for (int bOn = m_pLoanHistory->GoTop(); bOn && !IsAborting(); bOn = m_pLoanHistory->Skip(1))
        {
            const bool bReturned = !m_pLoanHistory->GetDate("ACTUAL").IsEmpty();
            if (pDated && !pDated->DatesPass(bReturned))
                continue;
            strKey = m_pLoanHistory->GetString("BRLK", 0).str();
            strKey += m_pLoanHistory->GetString("BARCODE", 0).str();
            m_history.Count(strKey, bReturned);
        }
        m_history.Flush();
    }
    if (m_pLoan)
    {
        m_pLoan->SetRestrictTo("");
        CRecordOrderForScope order(*m_pLoan);
        for (int bOn = m_pLoan->GoTop(); bOn; bOn = m_pLoan->Skip(1))
            ++m_mapLoans[m_pLoan->GetString("BARCODE", 0).str()];
    }
    // A walk cut short by Cancel counted part of the loans only.
    m_bTallied = !IsAborting();
}

bool CCopyCallActivity::TitlePasses(const CText& strBrlk)
{
    if (!m_bTitlesKnown)
    {
        m_titles.Clear();
        // In the view's own order, so that its restriction, if it has one,
        // applies as it does to a seek. The title is kept for the lines: a
        // group printed is one whose title this walk met.
        for (int bOn = m_pResource->GoTop(); bOn; bOn = m_pResource->Skip(1))
            if (const auto [pTitle, bNew] = m_titles.TryEmplace(m_pResource->GetString("BRLK", 0).str()); bNew)
                *pTitle = m_pResource->GetString("TITLE", 1);
        // A walk cut short by Cancel saw part of the titles only.
        m_bTitlesKnown = !IsAborting();
    }
    return m_titles.Contains(strBrlk.str());
}

void CCopyCallActivity::TallyCopies()
{
    if (m_bCopiesTallied)
        return;
    m_groups.Clear();
    m_titleCalls.Clear();
    m_strCalls.clear();
    CDBViewOuter* pCopies = CountingView();
    if (!pCopies)
        return;
    // In the order the records lie in: a walk of the call-number index
    // reads every copy by a seek of its own. A group's key is then made as
    // the index makes it, the four fields side by side at full width.
    std::string strGroup;
    for (int bOn = pCopies->GoTop(); bOn && !IsAborting(); bOn = pCopies->Skip(1))
    {
        const CText strBrlk = pCopies->GetString("BRLK", 0);
        m_strCall.assign(pCopies->GetString("LOCATION", 0).str())
            .append(pCopies->GetString("DEWCLASS", 0).str())
            .append(pCopies->GetString("DEWSUFFIX", 0).str());
        if (const auto [pTitle, bFirst] = m_titleCalls.TryEmplace(strBrlk.str()); bFirst)
        {
            pTitle->nCall = m_strCalls.size();
            pTitle->nLength = m_strCall.size();
            m_strCalls += m_strCall;
        }
        else if (!pTitle->bMulti && std::string_view(m_strCalls).substr(pTitle->nCall, pTitle->nLength) != m_strCall)
            pTitle->bMulti = true;
        // Copies without loans count too, when they meet the category and
        // title criteria.
        if (!MeetsCriteria(*pCopies, false, &strBrlk))
            continue;
        strGroup.assign(m_strCall).append(strBrlk.str());
        SGroupCounts& group = m_groups[strGroup];
        ++group.nCopies;
        AddCopyLoans(strBrlk, pCopies->GetString("BARCODE", 0), group);
    }
    // A walk cut short by Cancel counted part of the copies only.
    m_bCopiesTallied = !IsAborting();
}

bool CCopyCallActivity::IsMultiCall(const CText& strBrlk)
{
    TallyCopies();
    // A copy without a title key has no title to stand under two numbers.
    if (CText(strBrlk).AllTrim().IsEmpty())
        return false;
    const STitleCall* pTitle = m_titleCalls.Find(strBrlk.str());
    return pTitle && pTitle->bMulti;
}

CDBViewOuter* CCopyCallActivity::CountingView()
{
    if (!m_pCounting)
    {
        // A plain copy view in record order, with none of this view's
        // restriction, grouping or filter.
        std::unique_ptr<CDBViewOuter> pView(CCopyCall::NewView());
        pView->SetOrderTo(0);
        pView->SetFilterActive(false);
        pView->SetUnique(0);
        pView->SetRestrictTo("");
        pView->ClearKeyPrefixes();
        pView->SetRecNoFilter(0);
        if (!pView->Use(0))
            return nullptr;
        m_pCounting = std::move(pView);
    }
    return m_pCounting.get();
}

void CCopyCallActivity::AddCopyLoans(const CText& strBrlk, const CText& strBarcode, SGroupCounts& group)
{
    TallyLoans();
    if (m_pLoanHistory)
    {
        m_strCopyKey.assign(strBrlk.str()).append(strBarcode.str());
        if (const CLoanTally::SLoans* pLoans = m_history.Find(m_strCopyKey))
        {
            group.nBorrowed += pLoans->nBorrowed;
            group.nRenewed += pLoans->nRenewed;
        }
    }
    if (m_pLoan)
        if (const auto it = m_mapLoans.find(strBarcode.str()); it != m_mapLoans.end())
            group.nBorrowed += it->second;
}

void CCopyCallActivity::CountTitleLoans()
{
    CSetForScope counting(m_bCountingAllowed, 0);
    m_nNumCopies = 0;
    m_nTimesBorrowed = 0;
    m_nTimesRenewed = 0;
    m_dAverageLoans = 0.0;
    m_strCounted.Empty();
    if (RecNo() < 0)
        return;
    const CText strGroup = GetKey().Left(kGroupKeyLength);
    TallyCopies();
    // A group none of whose copies meets the criteria is not kept: no copies.
    if (const SGroupCounts* pGroup = m_groups.Find(strGroup.str()))
    {
        m_nNumCopies = pGroup->nCopies;
        m_nTimesBorrowed = pGroup->nBorrowed;
        m_nTimesRenewed = pGroup->nRenewed;
    }
    if (m_nNumCopies > 0)
        m_dAverageLoans = static_cast<double>(m_nTimesBorrowed + m_nTimesRenewed) / static_cast<double>(m_nNumCopies);
    m_strCounted = strGroup;
}

int CCopyCallActivity::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilter)
        return 1;
    if (!MeetsCriteria(*this, true))
        return 0;
    if (!m_bCountingAllowed)
        return 1;
    if (m_strCounted.IsEmpty() || GetKey().Left(kGroupKeyLength) != m_strCounted)
        CountTitleLoans();
    return m_dAverageLoans >= m_dLowerAverage && m_dAverageLoans <= m_dUpperAverage ? 1 : 0;
}

CDBViewOuter* CCopyCallActivity::NewView()
{
    return CopyViewSettings(*this, new CCopyCallActivity);
}

CText CCopyCallActivity::GetString(const char* pszName, int nTrim)
{
    // The title of a copy whose title passed is the one the title walk
    // kept, rather than a seek of the title for every line.
    if (nTrim == 1 && Is(pszName, "ResBRLK->TITLE") && m_pResource && m_bTitlesKnown && RecNo() >= 0)
        if (const CText* pTitle = m_titles.Find(CCopyCall::GetString("BRLK", 0).str()))
            return *pTitle;
    if (!Is(pszName, "MULTI_CALL_*"))
        return CCopyCall::GetString(pszName, nTrim);
    if (!m_pResource || RecNo() < 0)
        return CText();
    const CText strBrlk = CCopyCall::GetString("BRLK", 0);
    return TitlePasses(strBrlk) && IsMultiCall(strBrlk) ? CText("*") : CText();
}

long CCopyCallActivity::GetLong(const char* pszName)
{
    if (Is(pszName, "NUM_COPIES"))
        return m_nNumCopies;
    if (Is(pszName, "TIMES_BORROWED"))
        return m_nTimesBorrowed;
    if (Is(pszName, "TIMES_RENEWED"))
        return m_nTimesRenewed;
    if (Is(pszName, "AVERAGE_LOANS"))
        return static_cast<long>(std::trunc(GetDouble(pszName)));
    return CCopyCall::GetLong(pszName);
}

double CCopyCallActivity::GetDouble(const char* pszName)
{
    if (Is(pszName, "NUM_COPIES") || Is(pszName, "TIMES_BORROWED") || Is(pszName, "TIMES_RENEWED"))
        return static_cast<double>(GetLong(pszName));
    if (Is(pszName, "AVERAGE_LOANS"))
        return m_dAverageLoans;
    return CCopyCall::GetDouble(pszName);
}
