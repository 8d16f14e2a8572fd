// The loan statistics by borrower dialog, its template and the collection
// of the events.
#include "LoanStatBorrDlg.h"

#include "Kel642Ids.h"
#include "LTmp642.h"
#include "ReportRangeTemplate.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "win/Wnd.h"

#include <strings.h>

namespace
{

constexpr long kRecordsPerPump = 200;   // records between two looks at the queue

const DLGITEM s_aTop8301[] = {
    {.nID = IDC_642_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_642_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
};
const DLGITEM s_aBottom8301[] = {
    {.nID = IDC_642_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output report now",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDC_RANGE_CLEAR, .nKind = DLG_BUTTON, .pszText = "Clear"},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_642_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CReportRangeTemplateReg s_reg8301(IDD_LOANSTATBORR, "Loan Statistics by Borrower: Reports: Kel", s_aTop8301,
                                        "Dates", s_aBottom8301);

CText Text(UINT nID)
{
    return CText(nID, true);
}

} // namespace

CLoanStatBorrDlg::CLoanStatBorrDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_LOANSTATBORR, pParent, kLoanStatBorrPrefix, "", 1, pPermission),
      m_ranges({IDS_642_ROLLCLASS, IDS_642_DATE, IDS_642_BARCODE, IDS_642_NAME, IDS_642_FROM, IDS_642_TO},
               KEL_THIS_MODULE_STRINGS)
{
    MapCommand(IDC_642_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_RANGE_CLEAR, BN_CLICKED, &CLoanStatBorrDlg::OnClear);
    MapCommand(IDC_RANGE_DATE_FROM, EN_UPDATE, &CLoanStatBorrDlg::OnUpdateDateFrom);
    MapCommand(IDC_RANGE_DATE_TO, EN_UPDATE, &CLoanStatBorrDlg::OnUpdateDateTo);

    AddView("LLOAN", new CLLoan);
    AddView("LLOANHIS", new CLLoanhis);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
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

void CLoanStatBorrDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_642_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_642_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_642_ANIMATE, m_cAnimate);
    m_ranges.Exchange(pDX);
}

int CLoanStatBorrDlg::InitDialog()
{
    m_pTable = std::make_unique<CLTmp642>();
    m_bTableMade = m_pTable->CreateAndIndex() != 0;
    int nResult = 0;
    if (m_bTableMade)
        nResult = CReportDlg::InitDialog();
    else
    {
        MessageBoxA(Text(IDS_642_NOTEMPFILE), Text(IDS_642_FILEOPEN), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
    }
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CLoanStatBorrDlg::OnClear()
{
    m_ranges.Clear();
}

void CLoanStatBorrDlg::EnableWindow(int bEnable)
{
    m_cReportCombo.CWnd::EnableWindow(bEnable != 0);
    m_ranges.Enable(bEnable != 0);
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CLoanStatBorrDlg::Check()
{
    m_cPrint.Enable(m_cReportCombo.SendMessage(CB_GETCURSEL) >= 0);
}

bool CLoanStatBorrDlg::IsIncluded(CDate date, const char* pszRollClass, const char* pszBorrowerCode,
                                  const char* pszBorrowerName)
{
    return m_ranges.Pass(date, pszRollClass, pszBorrowerCode, pszBorrowerName);
}

bool CLoanStatBorrDlg::KeepScanning(long& nRecords)
{
    if (m_bAbort)
        return false;
    // The collection runs on the dialog's thread: a Cancel click waits in
    // the queue until it is let through here.
    if (++nRecords % kRecordsPerPump == 0)
        PumpWaitingMessages();
    return !m_bAbort;
}

void CLoanStatBorrDlg::AddEvent(const char* pszType, CDBViewOuter& source, bool bHistory, const CText& strName,
                                const CText& strRoll)
{
    CLTmp642& table = *m_pTable;
    (void)table.AppendBlank();
    table.Lock(0, -1);
    table.Replace("TYPE", pszType);
    table.Replace("BARCODE", source.GetString("BARCODE", 1));
    table.Replace("BORRCODE", source.GetString("BORRCODE", 1));
    table.Replace(bHistory ? "HISREC" : "LOANREC", source.RecNo());
    table.Replace("BORRNAME", strName);
    table.Replace("ROLLDESC", strRoll);
    table.ReplaceRecord();
    table.Unlock(-1);
}

bool CLoanStatBorrDlg::Collect()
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
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    const CDate today = CDate::GetSysDate();
    long nRecords = 0;
    if (pLoans)
        for (int bOn = pLoans->GoTop(); bOn && KeepScanning(nRecords); bOn = pLoans->Skip(1))
        {
            const CText strRoll = pLoans->GetString("BorrBarcode->LRoll->DESC", 0);
            const CText strName = pLoans->GetString("BorrBarcode->BORROWER_NAME", 0);
            if (!IsIncluded(pLoans->GetDate("LENT"), strRoll, pLoans->GetString("BORRCODE", 1), strName))
                continue;
            AddEvent(pLoans->GetDate("DUEDATE") < today ? "LO" : "L", *pLoans, false, strName, strRoll);
        }
    if (pHistory)
        for (int bOn = pHistory->GoTop(); bOn && KeepScanning(nRecords); bOn = pHistory->Skip(1))
        {
            const CText strRoll = pHistory->GetString("BorrBarcode->LRoll->DESC", 1);
            const CText strCode = pHistory->GetString("BORRCODE", 1);
            const CText strName = pHistory->GetString("BorrBarcode->BORROWER_NAME", 0);
            if (IsIncluded(pHistory->GetDate("SENT"), strRoll, strCode, strName))
                AddEvent("L", *pHistory, true, strName, strRoll);
            if (IsIncluded(pHistory->GetDate("DUEDATE"), strRoll, strCode, strName))
                AddEvent("R", *pHistory, true, strName, strRoll);
        }
    return !m_bAbort;
}

bool CLoanStatBorrDlg::PreReport()
{
    BeginWaitCursor();
    // PostReport ends the cursor only when the run gets there.
    bool bRun = false;
    try
    {
        bRun = Collect() && CReportDlg::PreReport();
    }
    catch (...)
    {
        EndWaitCursor();
        throw;
    }
    if (!bRun)
        EndWaitCursor();
    return bRun;
}

void CLoanStatBorrDlg::PostReport()
{
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    OnClear();
    CReportDlg::PostReport();
    EndWaitCursor();
}

CDBViewOuter* CLoanStatBorrDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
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

CText CLoanStatBorrDlg::Retrieve(const char* pszName)
{
    if (pszName && CText(pszName) == "CRITERIA")
        return m_ranges.Criteria();
    return CReportDlg::Retrieve(pszName);
}
