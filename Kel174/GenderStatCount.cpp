// The count behind "GENDER": the scholastic-year columns, the rows of the
// classification groups and the loans, returned loans and renewals counted
// into them.
#include "GenderStatDlg.h"

#include "GenderStatTemp.h"
#include "Kel174Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "win/Wnd.h"

#include <cctype>
#include <string>

namespace
{

constexpr long kRecordsPerPump = 200;  // records between two looks at the queue

bool InRange(const CDate& date, const CDate& dFrom, const CDate& dTo)
{
    return !date.IsEmpty() && date >= dFrom && date <= dTo;
}

} // namespace

bool CGenderStatDlg::KeepScanning(long& nRecords)
{
    if (m_bAbort)
        return false;
    // The count runs on the dialog's thread: a Cancel click waits in the
    // queue until it is let through here.
    if (++nRecords % kRecordsPerPump == 0)
        PumpWaitingMessages();
    return !m_bAbort;
}

CText CGenderStatDlg::PadYear(const char* pszYear, int nWidth)
{
    const CText strYear = CText(pszYear).AllTrim().Left(nWidth);
    if (strYear.IsEmpty())
        return CText(nWidth, ' ');
    if (std::isdigit(static_cast<unsigned char>(strYear.GetAt(0))))
        return strYear.LPad(nWidth);
    return strYear.Pad(nWidth);
}

void CGenderStatDlg::BuildStatistics()
{
    // One read of the library for the count, and the counts written in one
    // transaction: one commit for the run, not one a loan.
    CDBWalk walk;
    CDBTransaction transaction(*m_pWrite, "count the loans by gender");
    // The classification views of an earlier request in this run keep the
    // writing view to one gender; the rows are sought and added by whole
    // keys, so that goes first.
    m_pWrite->SetKeyPrefix(0, nullptr);
    m_pRead->SetUnique(0);
    m_mapCopyClass.clear();
    m_mapBorrowers.clear();
    m_setGroupsMade.clear();
    m_mapRows.clear();
    m_mapCounts.clear();
    CDBViewOuter* pBorrowers = GetView("BORRBARCODE");
    const int nWidth = pBorrowers ? pBorrowers->GetFieldLength("SCHYEAR") : 2;
    long nRecords = 0;
    if (pBorrowers)
        for (int bOn = pBorrowers->GoTop(); bOn && KeepScanning(nRecords); bOn = pBorrowers->Skip(1))
        {
            bool bPresent = false;
            m_aYears.AddSorted(PadYear(pBorrowers->GetString("SCHYEAR", 1), nWidth), bPresent);
        }
    bool bPresent = false;
    m_aYears.AddSorted(CText(nWidth, ' '), bPresent);
    m_pWrite->Zap();
    m_pWrite->ReIndex(-1, nullptr);
    for (const char* pszGroup : {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"})
        AddClassRows(pszGroup);
    if (!m_bAbort)
        CountLoans();
    if (!m_bAbort)
        CountLoanHistory();
    WriteCounts();
    transaction.Commit();
}

void CGenderStatDlg::WriteCounts()
{
    for (const auto& [key, aCounts] : m_mapCounts)
    {
        if (!m_pWrite->Seek(m_pWrite->Key(key.first.c_str(), key.second.c_str())))
            continue;
        for (size_t i = 0; i < aCounts.size(); ++i)
        {
            if (aCounts[i] == 0)
                continue;
            const CText strField = "COUNT" + CText().FromInt(static_cast<int>(i) + 1);
            m_pWrite->Replace(strField, m_pWrite->GetLong(strField) + aCounts[i]);
        }
        m_pWrite->ReplaceRecord();
    }
    m_mapCounts.clear();
}

void CGenderStatDlg::AddClassRows(const char* pszGroup)
{
    for (const char* pszSex : {"F", "M"})
    {
        if (m_pWrite->Seek(m_pWrite->Key(pszSex, pszGroup)))
            continue;
        m_pWrite->AppendBlank();
        m_pWrite->Replace("SEX", pszSex);
        m_pWrite->Replace("CLASSN", pszGroup);
        m_pWrite->ReplaceRecord();
    }
}

void CGenderStatDlg::EnsureClassRows(const char* pszGroup)
{
    if (!m_pWrite->Seek(m_pWrite->Key("F", pszGroup)) || !m_pWrite->Seek(m_pWrite->Key("M", pszGroup)))
        AddClassRows(pszGroup);
}

void CGenderStatDlg::CountLoans()
{
    CDBViewOuter* pLoans = GetView("LLOAN");
    if (!IsChecked(IDC_174_LOANS) || !pLoans)
        return;
    m_dFrom = From();
    m_dTo = To();
    long nRecords = 0;
    for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
        if (InRange(pLoans->GetDate("LENT"), m_dFrom, m_dTo))
            CountLoan(pLoans->GetString("BARCODE", 0), pLoans->GetString("BORRCODE", 0), pLoans);
}

void CGenderStatDlg::CountLoanHistory()
{
    CDBViewOuter* pHistory = GetView("LLOANHIS");
    if (!pHistory)
        return;
    m_dFrom = From();
    m_dTo = To();
    const bool bLoans = IsChecked(IDC_174_LOANS);
    const bool bRenewals = IsChecked(IDC_174_RENEWALS);
    long nRecords = 0;
    for (int bOn = pHistory->GoTop(); bOn && KeepScanning(nRecords); bOn = pHistory->Skip(1))
    {
        const bool bReturned = !pHistory->GetDate("ACTUAL").IsEmpty();
        if (bReturned && bLoans)
        {
            if (InRange(pHistory->GetDate("SENT"), m_dFrom, m_dTo))
                CountLoan(pHistory->GetString("BARCODE", 0), pHistory->GetString("BORRCODE", 0), pHistory);
        }
        else if (!bReturned && bRenewals)
        {
            if (InRange(pHistory->GetDate("RENEWDATE"), m_dFrom, m_dTo))
                CountLoan(pHistory->GetString("BARCODE", 0), pHistory->GetString("BORRCODE", 0), pHistory);
        }
    }
}

void CGenderStatDlg::CountLoan(const char* pszCopyBarcode, const char* pszBorrower, CDBViewOuter*)
{
    auto itCopy = m_mapCopyClass.find(pszCopyBarcode);
    if (itCopy == m_mapCopyClass.end())
    {
        CDBViewOuter* pCopies = GetView("COPYBARCODE");
        CText strFound;
        if (pCopies && pCopies->Seek(pCopies->Key(pszCopyBarcode)))
            strFound = pCopies->GetString("DEWCLASS", 1);
        strFound.MakeAllTrim();
        itCopy = m_mapCopyClass.emplace(pszCopyBarcode, strFound).first;
    }
    const CText& strClass = itCopy->second;
    CText strGroup;
    if (strClass.IsEmpty())
    {
        if (!AllClasses())
            return;
        strGroup = CText(1, ' ');
    }
    else if (!std::isdigit(static_cast<unsigned char>(strClass.GetAt(0))))
    {
        if (!AllClasses())
            return;
        strGroup = strClass.Left(1);
    }
    else
    {
        const long n = strClass.AsLong();
        strGroup = n >= 900 ? CText("900") : n < 100 ? CText("000") : CText().FromLong(n).Left(1) + "00";
    }
    if (m_setGroupsMade.insert(strGroup.str()).second)
        EnsureClassRows(strGroup);

    auto itBorrower = m_mapBorrowers.find(pszBorrower);
    if (itBorrower == m_mapBorrowers.end())
    {
        SBorrowerYear borrower;
        CDBViewOuter* pBorrowers = GetView("BORRBARCODE");
        if (pBorrowers && pBorrowers->Seek(pBorrowers->Key(pszBorrower)))
        {
            borrower.bFound = true;
            borrower.strYear = PadYear(pBorrowers->GetString("SCHYEAR", 1), pBorrowers->GetFieldLength("SCHYEAR"));
            borrower.strSex = pBorrowers->GetString("SEX", 1);
        }
        itBorrower = m_mapBorrowers.emplace(pszBorrower, borrower).first;
    }
    const SBorrowerYear& borrower = itBorrower->second;
    if (!borrower.bFound || borrower.strSex.IsEmpty())
        return;
    const int i = m_aYears.Find(borrower.strYear);
    if (i < 0 || i >= kYearColumns)
        return;
    const auto key = std::make_pair(borrower.strSex.str(), strGroup.str());
    auto itRow = m_mapRows.find(key);
    if (itRow == m_mapRows.end())
        itRow = m_mapRows.emplace(key, m_pWrite->Seek(m_pWrite->Key(borrower.strSex, strGroup)) != 0).first;
    if (!itRow->second)
        return;
    std::vector<long>& aCounts = m_mapCounts[key];
    if (aCounts.size() <= static_cast<size_t>(i))
        aCounts.resize(static_cast<size_t>(i) + 1, 0);
    ++aCounts[static_cast<size_t>(i)];
}
