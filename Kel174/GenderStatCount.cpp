// The count behind "GENDER": the scholastic-year columns, the rows of the
// classification groups and the loans, returned loans and renewals counted
// into them.
#include "GenderStatDlg.h"

#include "GenderStatTemp.h"
#include "Kel174Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "win/Wnd.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{

constexpr long kRecordsPerPump = 200;  // records between two looks at the queue

// Both ends of the range count as inside. A record with an empty date is outside whatever the
// range.
bool InRange(const CDate& date, const CDate& dFrom, const CDate& dTo)
{
    return !date.IsEmpty() && date >= dFrom && date <= dTo;
}

} // namespace

// The counter belongs to the caller, so each scan paces its own message pumping, at records 200,
// 400 and so on. The abort flag is shared: once set, every later scan stops at its first record.
bool CGenderStatDlg::KeepScanning(long& nRecords)
{
    if (m_bAbort)
        return false;
    // The count runs on the dialog's thread: a Cancel click waits in the
    // queue until it is let through here.
    if (++nRecords % kRecordsPerPump == 0 && !PumpWaitingMessages())
        m_bAbort = true;
    return !m_bAbort;
}

// Makes years comparable as text of one width. Numbers are aligned right, so at width 2 a "7"
// becomes " 7" and sorts before "10"; other text is aligned left. An empty year becomes all
// blanks, which is a column of its own.
CText CGenderStatDlg::PadYear(const char* pszYear, int nWidth)
{
    const CText strYear = CText(pszYear).AllTrim().Left(nWidth);
    if (strYear.IsEmpty())
        return CText(nWidth, ' ');
    if (std::isdigit(static_cast<unsigned char>(strYear.GetAt(0))))
        return strYear.LPad(nWidth);
    return strYear.Pad(nWidth);
}

// Works in a fixed order: collect the years, make the empty rows, count in memory, then write. A
// loan's column is the position of its year in the sorted list, so all years must be in before the
// first loan is counted; a later insertion would shift the columns already handed out.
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
    // GetDBFile leaves the reading view unique after an earlier request, so that is undone before
    // counting.
    m_pRead->SetUnique(0);
    // A copy not on file counts as one without a class.
    m_copyClasses.Start(
        GetView("COPYBARCODE"),
        [this](const std::optional<CText>& strClass) { return GroupOfClass(strClass.value_or(CText())); },
        [this, nCopies = 0L]() mutable { return KeepScanning(nCopies); });
    // These containers refer to one another by position: a cached borrower holds an index into
    // m_aSexes, and m_aRows is indexed by sex and then by group. They must be emptied together.
    m_mapBorrowers.clear();
    m_mapBorrowerKeys.clear();
    m_aGroups.clear();
    m_aGroupsMade.clear();
    m_aSexes.clear();
    m_aRows.clear();
    m_mapCounts.clear();
    CDBViewOuter* pBorrowers = GetView("BORRBARCODE");
    const int nWidth = pBorrowers ? pBorrowers->GetFieldLength("SCHYEAR") : 2;
    long nRecords = 0;
    if (pBorrowers)
        for (int bOn = pBorrowers->GoTop(); bOn && KeepScanning(nRecords); bOn = pBorrowers->Skip(1))
        {
            SBorrowerYear borrower{true, PadYear(pBorrowers->GetString("SCHYEAR", 1), nWidth),
                                   pBorrowers->GetString("SEX", 1)};
            bool bPresent = false;
            m_aYears.AddSorted(borrower.strYear, bPresent);
            // Each key once, for the first borrower in the key's order: the
            // one a seek by that key finds.
            m_mapBorrowerKeys.emplace(pBorrowers->GetKey().str(), std::move(borrower));
        }
    // The blank year is added even when no borrower has one, so there is at least one column.
    bool bPresent = false;
    m_aYears.AddSorted(CText(nWidth, ' '), bPresent);
    m_pWrite->Zap();
    m_pWrite->ReIndex(-1, nullptr);
    // These ten groups get their rows up front and so appear even when no loan falls into them.
    // Other groups get rows when CountLoan first meets them.
    for (const char* pszGroup : {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"})
        AddClassRows(pszGroup);
    // After a cancel the remaining scans are skipped, but the counts gathered so far are still
    // written.
    if (!m_bAbort)
        CountLoans();
    if (!m_bAbort)
        CountLoanHistory();
    // Turns positions back into sex and group texts, the parts of the table key. Rows that never
    // received a loan have an empty vector and are left out.
    for (size_t nSex = 0; nSex < m_aRows.size(); ++nSex)
        for (size_t nGroup = 0; nGroup < m_aRows[nSex].size(); ++nGroup)
            if (!m_aRows[nSex][nGroup].aCounts.empty())
                m_mapCounts[{m_aSexes[nSex], m_aGroups[nGroup]}] = std::move(m_aRows[nSex][nGroup].aCounts);
    WriteCounts();
    transaction.Commit();
}

// Adds the gathered counts to the table, one record update per row. Index 0 goes to COUNT1, index
// 1 to COUNT2 and so on, matching the order of m_aYears.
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

// Seeks before appending, so calling it again for the same group adds no duplicate rows.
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

// Counts the loans in LLOAN by the date lent, and only when the Loans box is checked.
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

// One pass serves both boxes. A history record with an ACTUAL date is a returned loan, tested by
// its SENT date under Loans; one without is a renewal, tested by RENEWDATE under Renewals.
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

// Returns a position in m_aGroups, adding the group when it is new. Groups are only appended
// during a run, so positions handed out earlier stay valid. Classes that are empty or start with a
// non-digit are counted only when all classifications are chosen, under a blank or their first
// character.
int CGenderStatDlg::GroupOfClass(const CText& strClass)
{
    CText strGroup;
    if (strClass.IsEmpty())
    {
        if (!AllClasses())
            return kNotCounted;
        strGroup = CText(1, ' ');
    }
    else if (!std::isdigit(static_cast<unsigned char>(strClass.GetAt(0))))
    {
        if (!AllClasses())
            return kNotCounted;
        strGroup = strClass.Left(1);
    }
    else
    {
        const long n = strClass.AsLong();
        // 823 gives "8" plus "00", so "800". The two limits are needed because the first digit
        // alone would put 45 in "400" and 1000 in "100".
        strGroup = n >= 900 ? CText("900") : n < 100 ? CText("000") : CText().FromLong(n).Left(1) + "00";
    }
    const auto it = std::find(m_aGroups.begin(), m_aGroups.end(), strGroup.str());
    if (it != m_aGroups.end())
        return static_cast<int>(it - m_aGroups.begin());
    m_aGroups.push_back(strGroup.str());
    return static_cast<int>(m_aGroups.size()) - 1;
}

// Resolves a borrower to a sex and a year column, once per code; failures are cached too. The keys
// collected by BuildStatistics are tried first, and the view is sought only when they lack the
// key.
CGenderStatDlg::SBorrowerCell CGenderStatDlg::BorrowerCell(const char* pszBorrower)
{
    const std::string strBorrower(pszBorrower);
    if (const auto it = m_mapBorrowers.find(strBorrower); it != m_mapBorrowers.end())
        return it->second;
    SBorrowerYear borrower;
    if (CDBViewOuter* pBorrowers = GetView("BORRBARCODE"))
    {
        const CText strKey = pBorrowers->Key(pszBorrower);
        if (const auto k = m_mapBorrowerKeys.find(strKey.str()); k != m_mapBorrowerKeys.end())
            borrower = k->second;
        else if (pBorrowers->Seek(strKey))
        {
            borrower.bFound = true;
            borrower.strYear = PadYear(pBorrowers->GetString("SCHYEAR", 1), pBorrowers->GetFieldLength("SCHYEAR"));
            borrower.strSex = pBorrowers->GetString("SEX", 1);
        }
    }
    SBorrowerCell cell;
    // A borrower not found, without a sex, or whose year lies beyond the last available column
    // keeps the default cell, which CountLoan skips.
    const int nColumn = borrower.bFound && !borrower.strSex.IsEmpty() ? m_aYears.Find(borrower.strYear) : -1;
    if (nColumn >= 0 && nColumn < kYearColumns)
    {
        const auto it = std::find(m_aSexes.begin(), m_aSexes.end(), borrower.strSex.str());
        // Taken before the push_back, which may invalidate the iterator. For a new sex the
        // distance equals the old size, which is the index the new entry gets.
        cell.nSex = static_cast<int>(it - m_aSexes.begin());
        if (it == m_aSexes.end())
            m_aSexes.push_back(borrower.strSex.str());
        cell.nColumn = nColumn;
    }
    m_mapBorrowers.emplace(strBorrower, cell);
    return cell;
}

// Adds one loan to the in-memory cell for its sex, group and year. The group's table rows are made
// before the borrower is resolved, so a group appears even if its borrower is not counted.
void CGenderStatDlg::CountLoan(const char* pszCopyBarcode, const char* pszBorrower, CDBViewOuter*)
{
    const int nGroup = m_copyClasses.GroupOf(pszCopyBarcode);
    if (nGroup == kNotCounted)
        return;
    // GroupOf may just have added a group, so the rows of each sex are widened to match before
    // they are indexed.
    const size_t nGroups = m_aGroups.size();
    for (std::vector<SRowCounts>& aGroupRows : m_aRows)
        aGroupRows.resize(nGroups);
    // A group met for the first time has its two rows made.
    if (static_cast<size_t>(nGroup) >= m_aGroupsMade.size())
        m_aGroupsMade.resize(nGroups, 0);
    if (!m_aGroupsMade[static_cast<size_t>(nGroup)])
    {
        m_aGroupsMade[static_cast<size_t>(nGroup)] = 1;
        EnsureClassRows(m_aGroups[static_cast<size_t>(nGroup)].c_str());
    }
    const SBorrowerCell cell = BorrowerCell(pszBorrower);
    if (cell.nSex == kNotCounted)
        return;
    if (static_cast<size_t>(cell.nSex) >= m_aRows.size())
        m_aRows.resize(m_aSexes.size(), std::vector<SRowCounts>(nGroups));
    SRowCounts& row = m_aRows[static_cast<size_t>(cell.nSex)][static_cast<size_t>(nGroup)];
    // State 0 means not yet looked up, 1 that the table has this row, 2 that it has none. The seek
    // is thus done once per row; a sex other than F or M has no row, and its loans are dropped
    // here.
    if (row.cState == 0)
        row.cState = m_pWrite->Seek(m_pWrite->Key(m_aSexes[static_cast<size_t>(cell.nSex)].c_str(),
                                                  m_aGroups[static_cast<size_t>(nGroup)].c_str()))
                         ? 1
                         : 2;
    if (row.cState != 1)
        return;
    // Allocated on the first count only, which is how BuildStatistics tells used rows from unused
    // ones.
    if (row.aCounts.empty())
        row.aCounts.assign(kYearColumns, 0);
    ++row.aCounts[static_cast<size_t>(cell.nColumn)];
}
