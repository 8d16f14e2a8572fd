// The statistics family's shared parts: letters, the class-bucket pass, the
// class table, range groups and criteria lines.
#include "ClassStatistics.h"

#include "KelDlg/ReportDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DBField.h"
#include "QORDB32/DBView.h"
#include "win/Wnd.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>

int ClassIndex(char cLetter)
{
    const char* p = cLetter ? std::strchr(kClassLetters, cLetter) : nullptr;
    return p ? static_cast<int>(p - kClassLetters) : -1;
}

void SClassBuckets::Reset()
{
    aTitles.assign(kClassCount, 0);
    aCopies.assign(kClassCount, 0);
    aCost.assign(kClassCount, 0.0);
    bFound = false;
}

void SClassBuckets::Clear()
{
    aTitles.clear();
    aCopies.clear();
    aCost.clear();
    bFound = false;
}

bool CAbortPoll::Aborted()
{
    // The program asked to end counts as Cancel.
    if (++m_nCalls % m_nEvery == 0 && !PumpWaitingMessages())
        m_bEnded = true;
    return m_bEnded || (m_pbAbort && *m_pbAbort);
}

namespace
{

// The titles of a pass, met copy by copy in the walk's order: a title is
// the run of copies with one link, counted in the bucket of the class read
// at its first passing copy once that class is not empty.
class CTitleCounter
{
public:
    explicit CTitleCounter(SClassBuckets& buckets) : m_buckets(buckets) { m_buckets.Reset(); }

    // A copy of link strLink (trimmed); bPasses: it passes the test, and
    // then fnClass reads its title's class (once a title) and fnCost its
    // cost (once its class is known not to be empty).
    template <class FClass, class FCost>
    void Copy(const CText& strLink, bool bPasses, FClass&& fnClass, FCost&& fnCost)
    {
        if (m_bFirst || strLink != m_strLink)
        {
            Close();
            m_bFirst = false;
            m_bClassRead = false;
            m_strLink = strLink;
        }
        if (!bPasses)
            return;
        if (!m_bClassRead)
        {
            m_strClass = fnClass();
            m_bClassRead = true;
        }
        if (m_strClass.IsEmpty())
            return;
        m_bQualifies = true;
        ++m_nTitleCopies;
        m_fTitleCost += fnCost();
    }
    // The last title counted.
    void Close()
    {
        if (m_bQualifies)
        {
            const int nIndex = m_strClass.IsEmpty() ? -1 : ClassIndex(m_strClass.str()[0]);
            if (nIndex >= 0)
            {
                m_buckets.aTitles[static_cast<size_t>(nIndex)] += 1;
                m_buckets.aCopies[static_cast<size_t>(nIndex)] += m_nTitleCopies;
                m_buckets.aCost[static_cast<size_t>(nIndex)] += m_fTitleCost;
            }
            m_buckets.bFound = true;
        }
        m_bQualifies = false;
        m_nTitleCopies = 0;
        m_fTitleCost = 0;
    }

private:
    SClassBuckets& m_buckets;
    CText m_strLink;
    CText m_strClass;
    long m_nTitleCopies = 0;
    double m_fTitleCost = 0;
    bool m_bQualifies = false;
    bool m_bClassRead = false;
    bool m_bFirst = true;
};

// The class of the title of the copy the view stands on, upper case.
CText TitleClass(CDBViewOuter& copies)
{
    return copies.GetString("ResBRLK->CLASSN", 1).Upper();
}

// The buckets cleared: a pass stopped by Cancel.
bool Stopped(SClassBuckets& buckets)
{
    buckets.Clear();
    return false;
}

} // namespace

bool RunClassBucketPass(CDBViewOuter& copies, const std::function<bool(CDBViewOuter&)>& fnPasses,
                        SClassBuckets& buckets, const bool* pbAbort)
{
    CTitleCounter titles(buckets);
    CAbortPoll poll(pbAbort);
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
    {
        if (poll.Aborted())
            return Stopped(buckets);
        // The title's class is read once, and only for a title with a copy
        // that passes: a list of a few copies reads a few titles.
        const CText strLink = copies.GetString("BRLK", 1);
        const bool bPasses = fnPasses(copies);
        titles.Copy(strLink, bPasses, [&copies] { return TitleClass(copies); },
                    [&copies] { return copies.GetDouble("COST"); });
    }
    titles.Close();
    if (pbAbort && *pbAbort)
        return Stopped(buckets);
    return true;
}

bool RunClassBucketPassByValues(CDBViewOuter& copies, const std::vector<const char*>& aFields,
                                const std::function<bool(const std::string_view* aValues)>& fnPassesValues,
                                const std::function<bool(CDBViewOuter&)>& fnPasses, SClassBuckets& buckets,
                                const bool* pbAbort)
{
    // A read of the table sees every copy; a view kept to a range walks fewer.
    if (copies.GetNumKeyPrefix() != 0 || copies.GetUnique() != 0 || !copies.GetRestrictLower().IsEmpty() ||
        !copies.GetRestrictUpper().IsEmpty())
        return RunClassBucketPass(copies, fnPasses, buckets, pbAbort);
    CAbortPoll poll(pbAbort);
    // One read on this thread's connection: the copies it lets through are
    // then read through the view from pages already at hand.
    std::vector<long> aPassing;
    size_t nCopies = 0;
    const bool bRead = copies.ReadFieldsOfAll(aFields, [&](long nRecNo, const std::string_view* aValues) {
        if (poll.Aborted())
            return false;
        ++nCopies;
        if (fnPassesValues(aValues))
            aPassing.push_back(nRecNo);
        return true;
    });
    if (!bRead || (pbAbort && *pbAbort))
        return Stopped(buckets);
    if (aPassing.size() > nCopies / 4)
        return RunClassBucketPass(copies, fnPasses, buckets, pbAbort);

    // Each passing copy as the walk would meet it: its key in the view's
    // order (the walk's order is the keys', then the record numbers'), its
    // link, the class of its title and its cost.
    struct SCopy
    {
        std::string strKey;
        long nRecNo;
        CText strLink;
        CText strClass;
        double fCost;
    };
    std::vector<SCopy> aCopies;
    aCopies.reserve(aPassing.size());
    std::map<CText, CText> mapClasses;  // by the link as stored
    for (const long nRecNo : aPassing)
    {
        if (poll.Aborted())
            return Stopped(buckets);
        if (!copies.GoTo(nRecNo) || copies.IsDeleted() || !fnPasses(copies))
            continue;
        const CText strStoredLink = copies.GetString("BRLK", 0);
        auto it = mapClasses.find(strStoredLink);
        if (it == mapClasses.end())
            it = mapClasses.emplace(strStoredLink, TitleClass(copies)).first;
        aCopies.push_back({copies.GetKey().str(), nRecNo, copies.GetString("BRLK", 1), it->second,
                           copies.GetDouble("COST")});
    }
    std::vector<size_t> aOrder(aCopies.size());
    for (size_t n = 0; n < aOrder.size(); ++n)
        aOrder[n] = n;
    std::sort(aOrder.begin(), aOrder.end(), [&aCopies](size_t a, size_t b) {
        const SCopy& ca = aCopies[a];
        const SCopy& cb = aCopies[b];
        return ca.strKey != cb.strKey ? ca.strKey < cb.strKey : ca.nRecNo < cb.nRecNo;
    });
    CTitleCounter titles(buckets);
    for (const size_t n : aOrder)
    {
        const SCopy& copy = aCopies[n];
        titles.Copy(copy.strLink, true, [&copy] { return copy.strClass; }, [&copy] { return copy.fCost; });
    }
    titles.Close();
    if (pbAbort && *pbAbort)
        return Stopped(buckets);
    return true;
}

// ---- The class table ---------------------------------------------------------------

CClassStatTempView::CClassStatTempView(const char* pszName, bool bTitleShare) : m_bTitleShare(bTitleShare)
{
    SetNumberOfIndices(0);
    SetName(pszName);
    SetViewIndex(0);
    SetLogFile(0);
}

bool CClassStatTempView::CreateTempTable()
{
    const std::vector<CDBField> aFields{CDBField("CLASSN", 'C', 10), CDBField("INCDUPCNT", 'N', 10),
                                        CDBField("EXCDUPCNT", 'N', 10), CDBField("PRICE", 'N', 19, 2)};
    if (!CreateTable(aFields))
        return false;
    std::string strStem = GetName().str();
    const size_t nDot = strStem.rfind('.');
    if (nDot != std::string::npos)
        strStem.erase(nDot);
    if (!CreateIndex((GetPath().str() + strStem + ".X1").c_str(), 'C', "CLASSN", 10))
        return false;
    if (!Use(1, 1))
        return false;
    ReIndex(-1, nullptr);
    SetOrderTo(0);
    return true;
}

void CClassStatTempView::Fill(const SClassBuckets& buckets)
{
    Empty();
    for (int i = 0; i < kClassCount; ++i)
    {
        const size_t n = static_cast<size_t>(i);
        if (!AppendBlank())
            continue;
        Replace("CLASSN", CText(kClassLetters).Mid(i, 1).c_str());
        Replace("EXCDUPCNT", buckets.aTitles.size() > n ? buckets.aTitles[n] : 0L);
        Replace("INCDUPCNT", buckets.aCopies.size() > n ? buckets.aCopies[n] : 0L);
        Replace("PRICE", buckets.aCost.size() > n ? buckets.aCost[n] : 0.0);
        ReplaceRecord();
        m_fCopies += buckets.aCopies.size() > n ? static_cast<double>(buckets.aCopies[n]) : 0;
        m_fTitles += buckets.aTitles.size() > n ? static_cast<double>(buckets.aTitles[n]) : 0;
        m_fCost += buckets.aCost.size() > n ? buckets.aCost[n] : 0;
    }
}

void CClassStatTempView::Empty()
{
    if (IsOpen())
        Zap();
    m_fCopies = m_fTitles = m_fCost = 0;
}

double CClassStatTempView::GetDouble(const char* pszName)
{
    auto share = [](double fPart, double fTotal) { return fTotal == 0 ? 0.0 : fPart / fTotal * 100; };
    if (pszName)
    {
        if (strcasecmp(pszName, m_bTitleShare ? "INCTOTALPCT" : "TOTALPCT") == 0)
            return share(static_cast<double>(GetLong("INCDUPCNT")), m_fCopies);
        if (m_bTitleShare && strcasecmp(pszName, "EXCTOTALPCT") == 0)
            return share(static_cast<double>(GetLong("EXCDUPCNT")), m_fTitles);
        if (strcasecmp(pszName, "PRICEPCT") == 0)
            return share(CTempView::GetDouble("PRICE"), m_fCost);
    }
    return CTempView::GetDouble(pszName);
}

CText CClassStatTempView::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "CLASSDESC") == 0)
    {
        const CText strClass = CTempView::GetString("CLASSN", 1);
        CText strDesc = CText("Code ") + strClass;
        strDesc.MakeXLat(false);
        return strClass + "  " + strDesc;
    }
    return CTempView::GetString(pszName, nTrim);
}

// ---- Range groups and criteria ---------------------------------------------------------

bool SRangeGroup::IsAll() const { return pAll && pAll->GetCheck() == BST_CHECKED; }
bool SRangeGroup::IsRange() const { return pRange && pRange->GetCheck() == BST_CHECKED; }
bool SRangeGroup::IsOne() const { return pOne && pOne->GetCheck() == BST_CHECKED; }

bool SRangeGroup::NeedChoice(CPrintNeeds& needs, bool bFrom, bool bOrdered, int nFromID, bool bOneGiven,
                             int nOneID) const
{
    if (IsAll())
        return true;
    if (IsRange())
        return needs.Need(bFrom, {nFromID}) && needs.Need(bOrdered, ReportDlgText(kReportDlgDateOrder), {nFromID});
    if (IsOne())
        return needs.Need(bOneGiven, {nOneID});
    std::vector<int> vecRadios;
    for (const CButton* p : {pAll, pRange, pOne})
        if (p && p->GetNative())
            vecRadios.push_back(p->GetDlgCtrlID());
    return needs.Need(false, vecRadios);
}

void SRangeGroup::Enable(bool bEnable)
{
    for (CCtrlWnd* p : vecRange)
        p->CWnd::EnableWindow(bEnable && IsRange());
    for (CCtrlWnd* p : vecOne)
        p->CWnd::EnableWindow(bEnable && IsOne());
}

void SRangeGroup::Clear()
{
    for (CButton* p : {pAll, pRange, pOne})
        if (p)
            p->SetCheck(BST_UNCHECKED);
    Enable(false);
}

bool IsRangeValid(const CText& strFrom, const CText& strTo)
{
    return !strFrom.IsEmpty() && (strTo.IsEmpty() || strFrom <= strTo);
}

bool IsRangeValid(const CDate& from, const CDate& to)
{
    return !from.IsEmpty() && (to.IsEmpty() || from <= to);
}

void AddCriteriaLine(CText& strText, const CText& strLabel, const CText& strFrom, const CText& strTo)
{
    if (!strText.IsEmpty())
        strText += "\r\n";
    strText += strLabel + ": " + strFrom;
    if (!strTo.IsEmpty())
        strText += CText(" - ") + strTo;
}
