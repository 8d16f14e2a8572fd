// The statistics family's shared parts: letters, the class-bucket pass, the
// class table, range groups and criteria lines.
#include "ClassStatistics.h"

#include "QORDB32/Controls.h"
#include "QORDB32/DBField.h"
#include "QORDB32/DBView.h"
#include "win/Wnd.h"

#include <cctype>
#include <cstring>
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
    if (++m_nCalls % m_nEvery == 0)
        PumpWaitingMessages();
    return m_pbAbort && *m_pbAbort;
}

bool RunClassBucketPass(CDBViewOuter& copies, const std::function<bool(CDBViewOuter&)>& fnPasses,
                        SClassBuckets& buckets, const bool* pbAbort)
{
    buckets.Reset();
    CText strLink;
    CText strClass;
    long nTitleCopies = 0;
    double fTitleCost = 0;
    bool bQualifies = false;
    bool bClassRead = false;
    auto close = [&]() {
        const int nIndex = strClass.IsEmpty() ? -1 : ClassIndex(strClass.str()[0]);
        if (nIndex >= 0)
        {
            buckets.aTitles[static_cast<size_t>(nIndex)] += 1;
            buckets.aCopies[static_cast<size_t>(nIndex)] += nTitleCopies;
            buckets.aCost[static_cast<size_t>(nIndex)] += fTitleCost;
        }
        buckets.bFound = true;
    };
    CAbortPoll poll(pbAbort);
    bool bFirst = true;
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
    {
        if (poll.Aborted())
        {
            buckets.Clear();
            return false;
        }
        const CText strThisLink = copies.GetString("BRLK", 1);
        if (bFirst || strThisLink != strLink)
        {
            if (bQualifies)
                close();
            bQualifies = false;
            bFirst = false;
            bClassRead = false;
            strLink = strThisLink;
            nTitleCopies = 0;
            fTitleCost = 0;
        }
        // The title's class is read once, and only for a title with a copy
        // that passes: a list of a few copies reads a few titles.
        if (!fnPasses(copies))
            continue;
        if (!bClassRead)
        {
            strClass = copies.GetString("ResBRLK->CLASSN", 1).Upper();
            bClassRead = true;
        }
        if (strClass.IsEmpty())
            continue;
        bQualifies = true;
        ++nTitleCopies;
        fTitleCost += copies.GetDouble("COST");
    }
    if (bQualifies)
        close();
    if (pbAbort && *pbAbort)
    {
        buckets.Clear();
        return false;
    }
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
