// The desk's printing and report data: the loan slip of the loans made at
// this visit, the resource-box report after a box's return, the desk as the
// slip's report database, and the day's loan statistics.
//
// The slip: the loans panel's lines are copied into a temporary loans table
// of the print's own (CTempLoanView under a name no other print uses) with
// each copy's shelf place, and the slip's texts are taken from the borrower
// as the print starts; the report printer "401" then runs layout
// ".\RZEMAR\CIRCLD01.ZMT" (prefix "CIRCLD", output "406"). The layout
// processor asks for the table and the texts from its own thread; each
// question is answered on the UI thread (CUIThreadReportDatabase), which
// pumps messages in the printer's Do meanwhile. The desk keeps taking input
// then, so one slip prints at a time: Print is disabled and refused until
// the print is over, and a borrower scanned meanwhile changes nothing the
// slip reads. The table is erased after every print, by whatever way out.
//
// Statistics: each recorded loan (and each dispatched booking) counts into
// m_nLoansCounted, each renewal into m_nRenewalsCounted; closing the desk
// with IDOK adds them to today's calendar record under its lock and change
// log, once.
#include "desk/CirculateDlg.h"

#include "CircTexts.h"
#include "desk/LoansPanel.h"
#include "desk/DeskReport.h"
#include "desk/TempLoanView.h"
#include "outside/289ResourceBoxReport.h"

#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "win/User.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSlipLayout = ".\\RZEMAR\\CIRCLD01.ZMT";
constexpr const char* kSlipPrefix = "CIRCLD";
// Joins address lines; see SlipAddress.
constexpr char kMarker = '\x01';

std::vector<std::string> SplitTabs(const std::string& strLine)
{
    std::vector<std::string> vec;
    std::size_t nStart = 0;
    for (;;)
    {
        const std::size_t nTab = strLine.find('\t', nStart);
        vec.push_back(strLine.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart));
        if (nTab == std::string::npos)
            return vec;
        nStart = nTab + 1;
    }
}

void ReplaceAll(std::string& str, const std::string& strFrom, const std::string& strTo)
{
    for (std::size_t n = str.find(strFrom); n != std::string::npos; n = str.find(strFrom, n + strTo.size()))
        str.replace(n, strFrom.size(), strTo);
}

// The slip's name of a borrower record: given name and surname, or the
// institution's name.
CText SlipName(CDBViewOuter& borrower)
{
    if (borrower.GetString("INTEXT") == "I")
        return borrower.GetString("INSTITUTION");
    return borrower.GetString("GIVENNAME") + " " + borrower.GetString("SURNAME");
}

// Address lines 1 to 4 of an address record as printed lines: line 1, line
// 2, then lines 3 and 4 joined by a blank (an empty line 3 joins lines 2
// and 4). Markers stand between the lines first; three in a row (the empty
// line 3 between two markers each side) and then two become one blank, and
// a single one a line break.
CText SlipAddress(CDBViewOuter& address)
{
    const std::string m(1, kMarker);
    std::string str = address.GetString("BORR_ADDRLINE1").str() + "\r\n" + address.GetString("BORR_ADDRLINE2").str() +
                      m + address.GetString("BORR_ADDRLINE3").str() + m + m +
                      address.GetString("BORR_ADDRLINE4").str();
    ReplaceAll(str, m + m + m, " ");
    ReplaceAll(str, m + m, " ");
    ReplaceAll(str, m, "\r\n");
    return CText(str);
}
} // namespace

// ---- the loan slip ------------------------------------------------------------------

void CCirculateDlg::PrintLoanSlip()
{
    BeforeCommand();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    m_bPrintLoans = false;

    CPermission* pPermission = GetPermission();
    if (pPermission && !(pPermission->GetRights() & CPermission::RightPrint))
    {
        ::MessageBeep(MB_SIMPLEBEEP);
        return;
    }
    if (m_nMode == MODE_RETURNS)
    {
        PrintResourceBoxReport();
        return;
    }
    if (m_nBorrowerState == 0)
        return;
    // A second start would erase the table the first print still reads.
    if (m_bPrinting)
    {
        ::MessageBeep(MB_SIMPLEBEEP);
        return;
    }

    const int nModeAtStart = m_nMode;
    const CText strBorrowerAtStart = m_sBorrower;
    const CPrintGuard guard(m_bPrinting, m_btnPrint, [this, nModeAtStart, strBorrowerAtStart] {
        return m_nMode == nModeAtStart && m_sBorrower == strBorrowerAtStart;
    });
    // Whatever way the print ends, its table and the printer go with it.
    struct SSlipEnd
    {
        CCirculateDlg& desk;
        std::unique_ptr<CQorComponent> pPrinter;
        ~SSlipEnd()
        {
            pPrinter.reset();
            desk.m_pSlipDatabase = nullptr;
            if (desk.m_pSlipView)
            {
                desk.m_pSlipView->Close();
                desk.m_pSlipView->EraseTable(1);
                delete desk.m_pSlipView;
                desk.m_pSlipView = nullptr;
            }
            desk.EndWaitCursor();
        }
    };
    CUIThreadReportDatabase database(*this);
    BeginWaitCursor();
    SSlipEnd end{*this, nullptr};
    try
    {
        m_pSlipView = new CTempLoanView;
        m_pSlipView->SetName(NewTempLoanTableName().c_str());
        if (!m_pSlipView->CreateLoanTable())
        {
            MessageBox(CText(IDS_TEMP_LOAN_FILE_FAILED, true).c_str(), CText(IDS_TEMP_FILE_ERROR, true).c_str(),
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_pSlipView->Zap();
        m_pSlipView->ReIndex(-1, nullptr);
        CListBox* pLines = m_pLoansPanel ? &m_pLoansPanel->m_lbLoans : nullptr;
        for (int i = 0; pLines && i < pLines->GetCount(); ++i)
        {
            CText strLine;
            pLines->GetText(i, strLine);
            const std::vector<std::string> vecFields = SplitTabs(strLine.str());
            auto field = [&](std::size_t n) { return n < vecFields.size() ? CText(vecFields[n]) : CText(); };
            if (!m_pSlipView->AppendBlank())
                break;
            m_pSlipView->Replace("BARCODE", field(0));
            CDate due;
            if (due.Import(field(1).c_str(), -2))
                m_pSlipView->Replace("DUEDATE", due);
            m_pSlipView->Replace("TITLE", field(5));
            if (m_pCopy->IsOpen() && m_pCopy->Seek(m_pCopy->Key(field(0).c_str())))
            {
                m_pSlipView->Replace("LOCATION", m_pCopy->GetString("LOCATION"));
                m_pSlipView->Replace("DEWCLASS", m_pCopy->GetString("DEWCLASS"));
                m_pSlipView->Replace("DEWSUFFIX", m_pCopy->GetString("DEWSUFFIX"));
            }
            m_pSlipView->Replace("MEMBER", m_sBorrower);
            m_pSlipView->ReplaceRecord();
        }

        m_bAbort = false;
        m_pSlipView->SetAbortPtr(&m_bAbort);
        if (!m_pSlipView->GoTop())
        {
            MessageBox(CText(IDS_NOTHING_TO_PRINT, true).c_str(), CText(IDS_REPORT_CAPTION, true).c_str(),
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        CBorrBarcode& borrower = *m_pBorrower;
        if (borrower.IsOpen())
            borrower.Seek(borrower.Key(m_sBorrower.c_str()));
        m_sSlipTo = CText(IDS_SLIP_TO, true) + ": " + borrower.GetString("BORROWER_NAME");
        m_sSlipBarcode = borrower.GetString("BARCODE");
        m_sSlipSortName = borrower.GetString("BORROWER_NAME");
        m_sSlipMaster = m_sMaster;
        m_sSlipName = SlipName(borrower);
        const CText strMaster = borrower.GetString("MASTER");
        CBorrBarcode& master = *m_pOtherBorrower;
        if (!strMaster.IsEmpty() && master.IsOpen() && master.Seek(master.Key(strMaster.c_str())))
            m_sSlipName += "\r\n" + CText(IDS_CARE_OF, true) + " " + SlipName(master);

        // A borrower without an address record gets none: the last
        // borrower's address must not reach this one's slip.
        CBorrFBarcode address;
        const CText strAddressOf = strMaster.IsEmpty() ? m_sBorrower : strMaster;
        if (address.Use(0, 1) && address.Seek(address.Key(strAddressOf.c_str())))
            m_sSlipAddress = SlipAddress(address);
        else
            m_sSlipAddress.Empty();

        m_pSlipDatabase = &database;
        end.pPrinter.reset(CMenuComponents().GetComponent("401"));
        if (!end.pPrinter)
            ThrowReportPrinterFailure();
        if (PrepareReportPrinter(end.pPrinter.get()) && !end.pPrinter->Do(true))
            ThrowReportPrinterFailure();
    }
    catch (const CException& e)
    {
        e.ReportError();
    }
}

bool CCirculateDlg::PrepareReportPrinter(CQorComponent* pComponent)
{
    IReportDatabase* pDB = m_pSlipDatabase ? m_pSlipDatabase : static_cast<IReportDatabase*>(this);
    return PrepareDeskReport(pComponent, &m_bAbort, pDB, kSlipLayout, kSlipPrefix);
}

// ---- report data ---------------------------------------------------------------------

CDBViewOuter* CCirculateDlg::GetDBFile(const char* pszName)
{
    const CText strName = pszName ? pszName : "";
    if (!m_pSlipView || (strName != "LOAN" && strName != "LOAN_DUEDATE"))
        return nullptr;
    m_pSlipView->SetOrderTo(strName == "LOAN" ? 1 : 2);
    return m_pSlipView;
}

CText CCirculateDlg::Retrieve(const char* pszName)
{
    const CText strName = pszName ? pszName : "";
    if (strName == "CRITERIA")
    {
        CText str = m_sSlipTo;
        if (CQorControl::m_sParams.GetLoansToMaster() && !m_sSlipMaster.IsEmpty())
        {
            CBorrBarcode master;
            if (master.Use(0, 1) && master.Seek(master.Key(m_sSlipMaster.c_str())))
            {
                const CText strName2 = master.GetString("BORROWER_NAME");
                if (!strName2.IsEmpty())
                    str += "\n" + CText(IDS_MASTER_LABEL, true) + " " + strName2;
            }
        }
        return str;
    }
    if (strName == "NAME")
        return m_sSlipName;
    if (strName == "BARCODE")
        return m_sSlipBarcode;
    if (strName == "SURNAME_GIVENNAME")
        return m_sSlipSortName;
    if (strName == "ADDRESS")
        return m_sSlipAddress;
    if (strName == "DATE")
        return ReportDateText();
    return {};
}

// ---- the resource-box report -------------------------------------------------------------

bool CCirculateDlg::PrintResourceBoxReport()
{
    CQorComponent* pComponent = nullptr;
    try
    {
        pComponent = CMenuComponents().GetComponent("289");
        auto* pReport =
            pComponent ? static_cast<IResourceBoxReport*>(pComponent->ConvertTo("IResourceBoxReport")) : nullptr;
        if (!pReport)
            throw CQorException(4, CText(IDS_RESOURCE_BOX_FAILED, true).c_str(),
                                CText(IDS_COMPONENT_ERROR, true).c_str());
        pReport->SetBarcode(m_sResourceBox.c_str());
        if (!pComponent->Invoke())
            throw CQorException(4, CText(IDS_RESOURCE_BOX_FAILED, true).c_str(),
                                CText(IDS_COMPONENT_ERROR, true).c_str());
        // Running now: it deletes itself when done.
        pComponent = nullptr;
        return true;
    }
    catch (const CException& e)
    {
        delete pComponent;
        e.ReportError(MB_OK);
        return false;
    }
}

// ---- the day's statistics ------------------------------------------------------------------

void CCirculateDlg::WriteDailyCounts(int nResult)
{
    if (nResult != IDOK || (m_nLoansCounted <= 0 && m_nRenewalsCounted <= 0))
        return;
    if (!m_pCalendar->IsOpen())
        return;
    const CText strToday = CDate::GetSysDate().DtoS();
    if (!m_pCalendar->Seek(m_pCalendar->Key(strToday.c_str())))
        return; // no record for today: the counts are lost, as the calendar has no day to hold them
    if (!m_pCalendar->Lock(1, -1))
        return;
    CLogFileScope log(*m_pCalendar, CDate::GetSysDate().Export(-2).c_str());
    if (log.IsOpen())
    {
        m_pCalendar->Replace("LOANS", m_pCalendar->GetLong("LOANS") + m_nLoansCounted);
        m_pCalendar->Replace("RENEWALS", m_pCalendar->GetLong("RENEWALS") + m_nRenewalsCounted);
        m_pCalendar->ReplaceRecord();
        log.Close();
        // Counted once: a second close of the same desk adds nothing more.
        m_nLoansCounted = 0;
        m_nRenewalsCounted = 0;
    }
    m_pCalendar->Unlock(-1);
}
