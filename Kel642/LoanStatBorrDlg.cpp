// The loan statistics by borrower dialog, its template and the collection
// of the events.
#include "LoanStatBorrDlg.h"

#include "Kel642Ids.h"
#include "LTmp642.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <strings.h>

#include <string>
#include <unordered_map>
#include <utility>

namespace
{

const CRangeReportTemplateReg s_reg8301(IDD_LOANSTATBORR, "Loan Statistics by Borrower: Reports: Kel", "Dates");

CText Text(UINT nID)
{
    return CText(nID, true);
}

} // namespace

CLoanStatBorrDlg::CLoanStatBorrDlg(CWnd* pParent, CPermission* pPermission)
    : CRangeScanRptDlg(IDD_LOANSTATBORR, pParent, kLoanStatBorrPrefix, pPermission,
                      {IDS_642_ROLLCLASS, IDS_642_DATE, IDS_642_BARCODE, IDS_642_NAME, IDS_642_FROM, IDS_642_TO},
                      KEL_THIS_MODULE_STRINGS)
{
    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
}

CLoanStatBorrDlg::~CLoanStatBorrDlg()
{
    if (m_pTable)
    {
        m_pTable->Close();
        if (m_bTableMade)
            m_pTable->EraseTable(1);
    }
}

int CLoanStatBorrDlg::InitDialog()
{
    m_pTable = std::make_unique<CLTmp642>();
    m_bTableMade = m_pTable->CreateAndIndex() != 0;
    if (m_bTableMade)
        return CRangeScanRptDlg::InitDialog();
    MessageBoxA(Text(IDS_642_NOTEMPFILE), Text(IDS_642_FILEOPEN), MB_OK | MB_ICONEXCLAMATION);
    EndDialog(3);
    SetPrintIcon();
    return 0;
}

bool CLoanStatBorrDlg::IsIncluded(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                                  const char* pszBorrowerName)
{
    return m_ranges.Pass(date, pszRollClass, pszBorrowerCode, pszBorrowerName);
}

namespace
{

std::string DateText(const CDate& date)
{
    return date.IsEmpty() ? std::string() : date.DtoS().str();
}

} // namespace

CLoanStatBorrDlg::SEventFields::SEventFields(CDBViewOuter& source, bool bHistory, const CText& strName,
                                             const CText& strRoll, const SEventDates& dates)
    : strBarcode(source.GetString("BARCODE", 1)), strBorrCode(source.GetString("BORRCODE", 1)),
      pszRecField(bHistory ? "HISREC" : "LOANREC"), strRecNo(std::to_string(source.RecNo())), strName(strName),
      strRoll(strRoll), strLent(DateText(dates.lent)), strDue(DateText(dates.due)),
      strReturned(DateText(dates.returned))
{
}

void CLoanStatBorrDlg::AddEvent(const char* pszType, const SEventFields& fields)
{
    // The table is this process's own: no record lock, and the fields go in
    // with the new record as one write. Numbers and dates are given as the
    // text the table reads them from, made once for both events of a loan.
    CLTmp642& table = *m_pTable;
    (void)table.AppendBlank();
    table.Replace("TYPE", pszType);
    table.Replace("BARCODE", fields.strBarcode);
    table.Replace("BORRCODE", fields.strBorrCode);
    table.Replace(fields.pszRecField, fields.strRecNo.c_str());
    table.Replace("BORRNAME", fields.strName);
    table.Replace("ROLLDESC", fields.strRoll);
    table.Replace("LENT", fields.strLent.c_str());
    table.Replace("DUEDATE", fields.strDue.c_str());
    table.Replace("RETURNED", fields.strReturned.c_str());
    table.ReplaceRecord();
}

bool CLoanStatBorrDlg::Gather()
{
    CDBViewOuter* pLoans = GetView("LLOAN");
    CDBViewOuter* pHistory = GetView("LLOANHIS");
    for (CEdit* pEdit : {&m_ranges.BarcodeFrom(), &m_ranges.BarcodeTo()})
    {
        CText str;
        pEdit->GetWindowText(str);
        if (!str.IsEmpty())
            pEdit->SetWindowText(CQorControl::m_sParams.Rearrange(str).AllTrim());
    }
    if (!m_bTableMade)
        return true;
    // The events go into the table in one transaction: one commit for the
    // run, not one an event; a run cancelled or failing leaves the table as
    // it was, and the next run empties it first.
    CDBTransaction transaction(*m_pTable, "collect the loan events");
    m_pTable->ForgetLinked();
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    // Two million events with a long key: the indexes are built once,
    // sorted, after the fill rather than kept in step event by event.
    CIndexesAfterFill indexes(*m_pTable);
    const CDate today = CDate::GetSysDate();
    long nRecords = 0;
    if (pLoans)
        for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
        {
            const CText strRoll = pLoans->GetString("BorrBarcode->LRoll->DESC", 0);
            const CText strName = pLoans->GetString("BorrBarcode->BORROWER_NAME", 0);
            const SEventDates dates{pLoans->GetDate("LENT"), pLoans->GetDate("DUEDATE"), CDate()};
            if (!IsIncluded(dates.lent, strRoll, pLoans->GetString("BORRCODE", 1), strName))
                continue;
            AddEvent(dates.due < today ? "LO" : "L", SEventFields(*pLoans, false, strName, strRoll, dates));
        }
    // A borrower has many history records: the roll class and name are
    // read once a borrower, from the one read of the library the run holds.
    std::unordered_map<std::string, std::pair<CText, CText>> mapBorrowers;
    if (pHistory)
        for (int bOn = pHistory->GoTop(); bOn && KeepScanning(nRecords); bOn = pHistory->Skip(1))
        {
            auto it = mapBorrowers.find(pHistory->GetString("BORRCODE", 0).str());
            if (it == mapBorrowers.end())
                it = mapBorrowers
                         .emplace(pHistory->GetString("BORRCODE", 0).str(),
                                  std::pair{pHistory->GetString("BorrBarcode->LRoll->DESC", 1),
                                            pHistory->GetString("BorrBarcode->BORROWER_NAME", 0)})
                         .first;
            const CText& strRoll = it->second.first;
            const CText& strName = it->second.second;
            const CText strCode = pHistory->GetString("BORRCODE", 1);
            // A history record's ACTUAL is the date the loan was due, its
            // DUEDATE the day it came back.
            const SEventDates dates{pHistory->GetDate("SENT"), pHistory->GetDate("ACTUAL"),
                                    pHistory->GetDate("DUEDATE")};
            const bool bLent = IsIncluded(dates.lent, strRoll, strCode, strName);
            const bool bReturned = IsIncluded(dates.returned, strRoll, strCode, strName);
            if (!bLent && !bReturned)
                continue;
            const SEventFields fields(*pHistory, true, strName, strRoll, dates);
            if (bLent)
                AddEvent("L", fields);
            if (bReturned)
                AddEvent("R", fields);
        }
    if (m_bAbort)
        return false;
    indexes.Build();
    transaction.Commit();
    return true;
}

bool CLoanStatBorrDlg::PreReport()
{
    if (!CRangeScanRptDlg::PreReport())
        return false;
    FixRunAnswers({"CRITERIA"});
    return true;
}

void CLoanStatBorrDlg::PostReport()
{
    CRangeScanRptDlg::PostReport();
}

CText CLoanStatBorrDlg::Retrieve(const char* pszName)
{
    if (!InRun())
        return CRangeScanRptDlg::Retrieve(pszName);
    // The answers as the report base fixed them for the run.
    return CReportDlg::Retrieve(pszName);
}

CDBViewOuter* CLoanStatBorrDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CRangeScanRptDlg::GetDBFile(pszName))
        return pView;
    if (!pszName || !m_pTable)
        return nullptr;
    const struct
    {
        const char* pszAlias;
        int nType;
        int nOrder;
    } aAliases[] = {{"LOANS", 0, 1}, {"OVERDUELOANS", 1, 2}, {"RETURNS", 2, 1}};
    for (const auto& alias : aAliases)
        if (strcasecmp(pszName, alias.pszAlias) == 0)
        {
            m_pTable->SetType(alias.nType);
            m_pTable->SetOrderTo(alias.nOrder);
            return m_pTable.get();
        }
    return nullptr;
}
