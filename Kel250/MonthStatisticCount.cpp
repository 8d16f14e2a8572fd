// The build behind "MONTHYEAR": the months of the period and the counts of
// the loans and renewals by month, classification, day and kind of copy.
#include "MonthStatisticDlg.h"

#include "Kel250Ids.h"
#include "MonthStatisticView.h"
#include "MonthView.h"

#include "QORDB32/DBWalk.h"
#include "QORDB32/SortOrder.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoanhis.h"
#include "win/Wnd.h"

#include <cctype>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{

constexpr int kFirstYear = 1990;        // the first entry of the year lists
constexpr long kRecordsPerPump = 200;   // records between two looks at the clock
// Between two looks at the queue: a look costs about what a few thousand
// records do, and Cancel waits no longer than this for it.
constexpr std::chrono::milliseconds kPumpEvery{25};
// The threads that read the history.
constexpr int kHistoryParts = 4;

bool InPeriod(const CDate& date, const CDate& dFirst, const CDate& dLast)
{
    return !date.IsEmpty() && date >= dFirst && date <= dLast;
}

CText Text(UINT nID)
{
    return CText(nID, true);
}

CText Trimmed(const CText& str)
{
    return str.AllTrim();
}

bool StartsWithDigit(const CText& str)
{
    return !str.IsEmpty() && std::isdigit(static_cast<unsigned char>(str.GetAt(0)));
}

} // namespace

int CMonthStatisticDlg::MonthOf(const CComboBox& list) const
{
    return list.GetCurSel() + 1;
}

int CMonthStatisticDlg::YearOf(const CComboBox& list) const
{
    return kFirstYear + list.GetCurSel();
}

int CMonthStatisticDlg::GetMonthCount()
{
    return (MonthOf(m_cToMonth) - MonthOf(m_cFromMonth)) + 12 * (YearOf(m_cToYear) - YearOf(m_cFromYear)) + 1;
}

bool CMonthStatisticDlg::KeepScanning(long& nRecords)
{
    if (m_bAbort)
        return false;
    // The build runs on the dialog's thread: a Cancel click waits in the
    // queue until it is let through here.
    if (++nRecords % kRecordsPerPump == 0)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_nextPump)
        {
            m_nextPump = now + kPumpEvery;
            if (!PumpWaitingMessages())
                m_bAbort = true;
        }
    }
    return !m_bAbort;
}

CDBViewOuter* CMonthStatisticDlg::BuildStatistics()
{
    // One read of the library for the count.
    CDBWalk walk;
    // The queue is looked at first after kRecordsPerPump records.
    m_nextPump = {};
    m_pCopyView = GetView("COPYBARCODE");
    m_borrowers.Clear();
    m_bBorrowerKindsRead = false;
    m_borrowerKinds.Clear();
    m_aClassRows.clear();
    m_mapClassIndexes.clear();
    m_bNumericBuild = m_cClasses.GetCurSel() == 1;
    m_copyClasses.Start(
        m_pCopyView, [this](const std::optional<CText>& strClass) { return ClassificationIndex(strClass); },
        [this, nCopies = 0L]() mutable { return KeepScanning(nCopies); });
    // The sex and year boxes are read once a build; without a restriction
    // a borrower's kind alone decides, and a borrower is tested once.
    m_bRecordRestricts = IsChecked(IDC_250_SEX_SELECT) || IsChecked(IDC_250_YEAR_SELECT);
    MakeMonths();
    m_setClassifications.clear();
    for (const char* pszName : {"000", "100", "200", "300", "400", "500", "600", "700", "800", "900"})
        m_setClassifications.insert(CText(pszName));
    // The loans are counted while the history is being read on threads of
    // its own, every loan before any history record as before.
    bool bLoansCounted = false;
    const auto countLoans = [this, &bLoansCounted] {
        if (!std::exchange(bLoansCounted, true))
            CountLoans();
    };
    CountLoanHistory(countLoans);
    countLoans();
    return FillViews();
}

void CMonthStatisticDlg::MakeMonths()
{
    // A second build in one run counts afresh.
    m_aMonths.FreeAll();
    CDate date(1, 1, 1999);
    date.SetMonth(MonthOf(m_cFromMonth));
    date.SetYear(YearOf(m_cFromYear));
    m_dFirst = date;
    const int nMonths = GetMonthCount();
    for (int i = 0; i < nMonths; ++i)
    {
        auto pMonth = std::make_unique<CMonthStatistic>(date.GetMonthStr().c_str(), date.GetMonth(), date.GetYear());
        pMonth->AddHundreds();
        bool bPresent = false;
        m_aMonths.AddSorted(pMonth, bPresent);
        if (date.GetMonth() == 12)
        {
            date.SetMonth(1);
            date.SetYear(date.GetYear() + 1);
        }
        else
            date.SetMonth(date.GetMonth() + 1);
    }
    m_dLast = date - 1;
}

bool CMonthStatisticDlg::IsInPeriod(const CDate& date)
{
    return InPeriod(date, m_dFirst, m_dLast);
}

void CMonthStatisticDlg::CountRecord(CDBViewOuter& view, const CDate& date)
{
    const SRecordFields fields{view.GetString("BARCODE", 1), view.GetString("BORRCODE", 0),
                               m_bRecordRestricts ? view.GetString("SEX", 1) : CText(),
                               m_bRecordRestricts ? view.GetString("SCHYEAR", 1) : CText()};
    CountRecord(view, -1, fields, date);
}

void CMonthStatisticDlg::CountRecord(CDBViewOuter& view, long nRecNo, const SRecordFields& fields, const CDate& date)
{
    const CText& strBarcode = fields.strBarcode;
    const int nClassification = m_copyClasses.GroupOf(strBarcode);
    if (nClassification < 0)
        return;
    // The code at full width: every key of the table has one length.
    const CText& strBorrower = fields.strBorrower;
    const auto [pBorrower, bNew] = m_borrowers.TryEmplace(strBorrower.str());
    if (bNew)
    {
        // The link is read from the record itself.
        if (nRecNo >= 0 && !m_bBorrowerKindsRead && view.RecNo() != nRecNo)
            view.GoTo(nRecNo);
        pBorrower->strKind = BorrowerKind(view, strBorrower);
        if (!m_bRecordRestricts)
            pBorrower->bIncluded = IsBorrowerIncluded(strBorrower.AllTrim(), "", "", pBorrower->strKind);
    }
    const bool bIncluded =
        m_bRecordRestricts ? IsBorrowerIncluded(strBorrower.AllTrim(), fields.strSex, fields.strYear, pBorrower->strKind)
                           : pBorrower->bIncluded;
    if (!bIncluded)
        return;
    // The kind CMonthStatisticClassif::Count reads from the barcode.
    const char szKind[2] = {strBarcode.IsEmpty() ? 'O' : strBarcode.GetAt(0), '\0'};
    CountCopyIssue(nClassification, date, szKind);
}

CText CMonthStatisticDlg::BorrowerKind(CDBViewOuter& view, const CText& strCode)
{
    if (!m_bBorrowerKindsRead && m_borrowers.Size() > kBorrowersSoughtBeforeWalk && m_pBorrowers &&
        m_pBorrowers->IsOpen())
        m_bBorrowerKindsRead = ReadBorrowerKinds();
    if (!m_bBorrowerKindsRead)
        return view.GetString("BorrBarcode->INTEXT", 1);
    // The key the link seeks by.
    const CText* pKind = m_borrowerKinds.Find(m_pBorrowers->Key(strCode).str());
    return pKind ? *pKind : CText();
}

bool CMonthStatisticDlg::ReadBorrowerKinds()
{
    m_borrowerKinds.Clear();
    long nBorrowers = 0;
    for (int bOn = m_pBorrowers->GoTop(); bOn; bOn = m_pBorrowers->Skip(1))
    {
        // Stopped half-way: what was read is not every borrower.
        if (!KeepScanning(nBorrowers))
            return false;
        // Each key once, for the first borrower in the key's order: the one
        // the link's seek finds.
        if (const auto [pKind, bNew] = m_borrowerKinds.TryEmplace(m_pBorrowers->GetKey().str()); bNew)
            *pKind = m_pBorrowers->GetString("INTEXT", 1);
    }
    return true;
}

int CMonthStatisticDlg::ClassificationIndex(const std::optional<CText>& strCopyClass)
{
    const CText strClassification = ClassificationOf(strCopyClass, m_bNumericBuild);
    if (strClassification.IsEmpty())
        return -1;
    const auto [it, bNew] = m_mapClassIndexes.emplace(strClassification.str(), static_cast<int>(m_aClassRows.size()));
    if (bNew)
        m_aClassRows.push_back({strClassification, {}});
    return it->second;
}

void CMonthStatisticDlg::CountCopyIssue(int nClassification, const CDate& date, const char* pszKind)
{
    SClassRows& rows = m_aClassRows[static_cast<size_t>(nClassification)];
    if (rows.aByMonth.empty())
    {
        // Counted for the first time: the classification joins every month
        // (CountIssue), and its row of each month is found once.
        if (m_setClassifications.insert(rows.strName).second)
            AddClassificationToMonths(rows.strName);
        m_keyRow.SetClassification(rows.strName);
        rows.aByMonth.resize(static_cast<size_t>(m_aMonths.GetSize()), nullptr);
        for (int i = 0; i < m_aMonths.GetSize(); ++i)
        {
            const int nRow = m_aMonths[i]->GetRows().Find(m_keyRow);
            if (nRow >= 0)
                rows.aByMonth[static_cast<size_t>(i)] = m_aMonths[i]->GetRows()[nRow];
        }
    }
    // The months run from m_dFirst without a gap, in order.
    const int nMonth = (date.GetYear() - m_dFirst.GetYear()) * 12 + date.GetMonth() - m_dFirst.GetMonth();
    if (nMonth < 0 || nMonth >= static_cast<int>(rows.aByMonth.size()) || !rows.aByMonth[static_cast<size_t>(nMonth)])
        return;
    rows.aByMonth[static_cast<size_t>(nMonth)]->CountDay(date.GetDay(), pszKind);
}

void CMonthStatisticDlg::CountLoans()
{
    CDBViewOuter* pLoans = GetView("LLOAN");
    if (!IsChecked(IDC_250_LOANS) || !pLoans)
        return;
    long nRecords = 0;
    for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
    {
        const CDate dLent = pLoans->GetDate("LENT");
        if (IsInPeriod(dLent))
            CountRecord(*pLoans, dLent);
    }
}

void CMonthStatisticDlg::CountLoanHistory(const std::function<void()>& fnMeanwhile)
{
    CDBViewOuter* pHistory = GetView("LLOANHIS");
    if (!pHistory)
        return;
    const bool bLoans = IsChecked(IDC_250_LOANS);
    const bool bRenewals = IsChecked(IDC_250_RENEWALS);
    if (!bLoans && !bRenewals)
        return;
    if (typeid(*pHistory) != typeid(CLLoanhis))
    {
        // A class of its own may answer its fields itself: walked.
        if (fnMeanwhile)
            fnMeanwhile();
        if (!m_bAbort)
            WalkLoanHistory(*pHistory, bLoans, bRenewals);
        return;
    }
    // The history is most of the library: it is read in parts, on threads
    // of their own, only the fields a count needs; the records that count
    // are kept by part and counted here afterwards, part after part, so in
    // record order as a walk would.
    std::vector<const char*> aNames{"ACTUAL", "SENT", "RENEWDATE", "BARCODE", "BORRCODE"};
    if (m_bRecordRestricts)
        aNames.insert(aNames.end(), {"SEX", "SCHYEAR"});
    const int nCodeWidth = pHistory->GetFieldLength("BORRCODE");
    const CDate dFirst = m_dFirst;
    const CDate dLast = m_dLast;
    const bool bRestricts = m_bRecordRestricts;
    std::vector<SHistoryPart> aParts(kHistoryParts);
    long nRecords = 0;
    const bool bRead = pHistory->ReadFieldsOfAllInParts(
        aNames, kHistoryParts,
        [&](int nPart, long nRecNo, const std::string_view* aValues) {
            // Returned loans count as loans on the day they were lent; the
            // others are renewals on their renewal day.
            const bool bReturned = !CDate::FromStored(aValues[0]).IsEmpty();
            CDate date;
            if (bLoans && bReturned)
                date = CDate::FromStored(aValues[1]);
            else if (bRenewals && !bReturned)
                date = CDate::FromStored(aValues[2]);
            else
                return true;
            if (!InPeriod(date, dFirst, dLast))
                return true;
            SHistoryPart& part = aParts[static_cast<size_t>(nPart)];
            SHistoryHit& hit = part.aHits.emplace_back();
            hit.nRecNo = nRecNo;
            hit.date = date;
            hit.nText = part.strTexts.size();
            const size_t nTexts = bRestricts ? 4 : 2;
            for (size_t n = 0; n < nTexts; ++n)
            {
                const std::string_view svText = aValues[3 + n].substr(0, UINT16_MAX);
                part.strTexts.append(svText);
                hit.anLengths[n] = static_cast<uint16_t>(svText.size());
            }
            return true;
        },
        [&](size_t nCount) {
            if (fnMeanwhile)
                fnMeanwhile();
            for (size_t n = 0; n < nCount; ++n)
                if (!KeepScanning(nRecords))
                    return false;
            return true;
        });
    // A history that gave nothing to wait for.
    if (fnMeanwhile)
        fnMeanwhile();
    if (!bRead || m_bAbort)
        return;
    SRecordFields fields;
    for (const SHistoryPart& part : aParts)
        for (const SHistoryHit& hit : part.aHits)
        {
            if (!KeepScanning(nRecords))
                return;
            std::string_view svTexts(part.strTexts);
            svTexts.remove_prefix(hit.nText);
            const auto next = [&](int n) {
                const std::string_view svText = svTexts.substr(0, hit.anLengths[n]);
                svTexts.remove_prefix(svText.size());
                return std::string(svText);
            };
            fields.strBarcode = CText(next(0)).AllTrim();
            std::string strCode = next(1);
            if (static_cast<int>(strCode.size()) < nCodeWidth)
                strCode.resize(static_cast<size_t>(nCodeWidth), ' ');
            fields.strBorrower = CText(std::move(strCode));
            if (bRestricts)
            {
                fields.strSex = CText(next(2)).AllTrim();
                fields.strYear = CText(next(3)).AllTrim();
            }
            CountRecord(*pHistory, hit.nRecNo, fields, hit.date);
        }
}

void CMonthStatisticDlg::WalkLoanHistory(CDBViewOuter& history, bool bLoans, bool bRenewals)
{
    long nRecords = 0;
    for (int bOn = history.GoTop(); bOn && KeepScanning(nRecords); bOn = history.Skip(1))
    {
        // Returned loans count as loans on the day they were lent; the
        // others are renewals on their renewal day.
        const bool bReturned = !history.GetDate("ACTUAL").IsEmpty();
        if (bLoans && bReturned)
        {
            const CDate dSent = history.GetDate("SENT");
            if (IsInPeriod(dSent))
                CountRecord(history, dSent);
        }
        else if (bRenewals && !bReturned)
        {
            const CDate dRenewed = history.GetDate("RENEWDATE");
            if (IsInPeriod(dRenewed))
                CountRecord(history, dRenewed);
        }
    }
}

CText CMonthStatisticDlg::GetClassification(const char* pszCopyBarcode)
{
    std::optional<CText> strClass;
    if (m_pCopyView && m_pCopyView->Seek(m_pCopyView->Key(pszCopyBarcode)))
        strClass = m_pCopyView->GetString("DEWCLASS", 1);
    return ClassificationOf(strClass, m_cClasses.GetCurSel() == 1);
}

CText CMonthStatisticDlg::ClassificationOf(const std::optional<CText>& strCopyClass, bool bNumeric)
{
    if (!strCopyClass)
        return bNumeric ? CText() : CText("?");
    const CText& strClass = *strCopyClass;
    if (strClass.IsEmpty())
        return bNumeric ? CText() : CText(" ");
    if (StartsWithDigit(strClass))
    {
        const long n = strClass.AsLong();
        if (n >= 900)
            return "900";
        if (n < 100)
            return "000";
        return CText().FromLong(n).Left(1) + "00";
    }
    return bNumeric ? strClass : strClass.Left(1);
}

bool CMonthStatisticDlg::IsBorrowerIncluded(const char* pszBorrower, const char* pszSex, const char* pszYear,
                                            const char* pszType)
{
    const CText strType(pszType);
    if (strType.IsEmpty())
        return false;
    const char cType = strType.GetAt(0);
    const int nBox = cType == 'D'   ? IDC_250_STUDENT
                     : cType == 'F' ? IDC_250_STAFF
                     : cType == 'E' ? IDC_250_EXTERNAL
                     : cType == 'I' ? IDC_250_INSTITUTION
                                    : 0;
    if (nBox == 0 || !IsTypeChecked(nBox))
        return false;
    const bool bStudent = cType == 'D';
    if (!IsChecked(IDC_250_SEX_SELECT) && !(bStudent && IsChecked(IDC_250_YEAR_SELECT)))
        return true;
    const bool bYearTest = bStudent && !IsChecked(IDC_250_YEAR_ALL);
    const bool bSexTest = !IsChecked(IDC_250_SEX_ALL);

    CText strYear(pszYear);
    CText strSex(pszSex);
    if ((bYearTest && Trimmed(strYear).IsEmpty()) || (bSexTest && Trimmed(strSex).IsEmpty()))
    {
        // The loan record lacks what a restriction needs: the borrower's.
        if (!m_pBorrowers->Seek(m_pBorrowers->Key(pszBorrower)))
            return false;
        strYear = m_pBorrowers->GetString("SCHYEAR", 1);
        strSex = m_pBorrowers->GetString("SEX", 1);
    }
    if (bYearTest)
    {
        const CText strFrom = GetSortKey(m_cYearFrom.GetWindowTextString().c_str(), -1);
        const CText strTo = GetSortKey(m_cYearTo.GetWindowTextString().c_str(), -1);
        if (!(GetSortKey(strYear, strFrom.GetLength()) >= strFrom && GetSortKey(strYear, strTo.GetLength()) <= strTo))
            return false;
    }
    if (bSexTest)
    {
        const CText strChosen = ChosenSex();
        const CText strCode = Trimmed(strSex);
        const bool bMale = strChosen == Text(IDS_250_MALE) && strCode == "M";
        const bool bFemale = strChosen == Text(IDS_250_FEMALE) && strCode == "F";
        if (strChosen.IsEmpty() || !(bMale || bFemale))
            return false;
    }
    return true;
}

CText CMonthStatisticDlg::GetSortKey(const char* pszText, int nLength)
{
    const CText strText = Trimmed(CText(pszText));
    if (nLength == -1)
        nLength = strText.GetLength();
    if (strText.IsEmpty() || strText.IsDigit())
        return strText.LPad(10);
    return CSortOrder::ReOrder(strText.Left(nLength), false, false);
}

void CMonthStatisticDlg::AddClassificationToMonths(const char* pszName)
{
    for (int i = 0; i < m_aMonths.GetSize(); ++i)
        m_aMonths[i]->AddClassification(pszName);
}

void CMonthStatisticDlg::CountIssue(const CText& strClassification, const CDate& date, const char* pszCopyBarcode)
{
    // Every month holds every classification met, in the same order.
    if (m_setClassifications.insert(strClassification).second)
        AddClassificationToMonths(strClassification);
    m_keyMonth.SetMonth(date.GetMonth());
    m_keyMonth.SetYear(date.GetYear());
    const int nMonth = m_aMonths.Find(m_keyMonth);
    if (nMonth < 0)
        return;
    m_keyRow.SetClassification(strClassification);
    CMonthStatistic* pMonth = m_aMonths[nMonth];
    const int nRow = pMonth->GetRows().Find(m_keyRow);
    if (nRow < 0)
        return;
    pMonth->GetRows()[nRow]->Count(date, pszCopyBarcode);
}

CDBViewOuter* CMonthStatisticDlg::FillViews()
{
    for (CTempView* pTable : {static_cast<CTempView*>(m_pMonthView.get()), static_cast<CTempView*>(m_pStatView.get())})
    {
        if (!pTable->IsOpen())
            pTable->MustUse(1, 1);
        pTable->Zap();
    }
    for (int i = 0; i < m_aMonths.GetSize(); ++i)
    {
        m_pMonthView->AppendBlank();
        m_pMonthView->Replace("INDEX", i);
        m_pMonthView->ReplaceRecord();
    }
    m_pMonthView->SetMonths(&m_aMonths);
    for (int i = 0; i < static_cast<int>(m_setClassifications.size()); ++i)
    {
        m_pStatView->AppendBlank();
        m_pStatView->Replace("INDEX", i);
        m_pStatView->ReplaceRecord();
    }
    return m_pMonthView.get();
}

CDBViewOuter* CMonthStatisticDlg::SelectMonthClassifications()
{
    const long nMonth = m_pMonthView->RecNo() == -1 ? -1 : m_pMonthView->GetLong("INDEX");
    m_pStatView->SetRows(nMonth >= 0 && nMonth < m_aMonths.GetSize() ? &m_aMonths[static_cast<int>(nMonth)]->GetRows()
                                                                        : nullptr);
    return m_pStatView.get();
}
