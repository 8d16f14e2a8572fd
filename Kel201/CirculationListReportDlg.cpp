/*
 * Supplies the base class's report with a periodical's circulation lists, their borrowers and the
 * barcodes of the copies just received. GetDBFile answers requests for views and Retrieve requests
 * for single texts; names they don't know go to CReportDlg. The borrower view is narrowed to the
 * list on which the list view stands, so it has to be requested after that view has moved.
 * PreReport and PostReport enclose one printing and control when barcodes are handed out.
 */
#include "CirculationListReportDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LPercirc.h"

#include <strings.h>

namespace
{
constexpr const char* kPrefix = "PDRECL";

const DLGITEM s_aItems[] = {
    {.nID = IDC_CLR_INFO, .nKind = DLG_STATIC,
     .pszText = "Kel is now able to print the circulation list for the issue just received."},
    {.nID = IDC_CLR_MESSAGE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_CLR_FORMAT, .nKind = DLG_COMBO, .pszText = "Format", .pszTip = "Select a circulation list format",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_CLR_ANIMATION, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_CLR_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print list now",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "No Print", .pszTip = "Do not Print the list"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(IDD_CIRCULATION_LIST_REPORT, "Circulation List: Periodicals: Kel", s_aItems);

// Compares without regard to case; a null name matches nothing.
bool Is(const char* pszName, const char* pszWanted)
{
    return pszName && strcasecmp(pszName, pszWanted) == 0;
}
} // namespace

CCirculationListReportDlg::CCirculationListReportDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_CIRCULATION_LIST_REPORT, pParent, kPrefix, "", 1, pPermission)
{
    MapCommand(IDC_CLR_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    AddView("LLOCATN", new CLLocatn);
    // Lists and borrowers use the same view class but need an object each: walking the borrowers
    // of one list must not move the position in the lists.
    AddView("PERIODICALBORROWERS", new CLPercirc);
    AddView("CIRCULATIONLIST", new CLPercirc);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CCirculationListReportDlg::~CCirculationListReportDlg() = default;

// The old text is copied before it is overwritten. Null is stored as an empty text.
CText CCirculationListReportDlg::SetTitle(const char* pszTitle)
{
    CText strOld = m_sTitle;
    m_sTitle = pszTitle ? pszTitle : "";
    return strOld;
}

CText CCirculationListReportDlg::SetMessage(const char* pszMessage)
{
    CText strOld = m_sMessage;
    m_sMessage = pszMessage ? pszMessage : "";
    return strOld;
}

void CCirculationListReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CLR_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_CLR_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_CLR_ANIMATION, m_cAnimate);
}

int CCirculationListReportDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

void CCirculationListReportDlg::PostInitDialog()
{
    CReportDlg::PostInitDialog();
    SetDlgItemText(IDC_CLR_MESSAGE, m_sMessage.c_str());
}

CDBViewOuter* CCirculationListReportDlg::GetDBFile(const char* pszName)
{
    // Without a periodical the code is empty, and the views below get an empty prefix.
    const CText strPerCode = m_pPeriodical ? m_pPeriodical->GetString("PERCODE", 0) : CText();
    if (Is(pszName, "CIRCULATIONLIST"))
    {
        auto* pLists = static_cast<CLPercirc*>(GetView("CIRCULATIONLIST"));
        pLists->SetKeyPrefix(0, strPerCode.c_str());
        pLists->SetMode(9);
        return pLists;
    }
    if (Is(pszName, "PERIODICALBORROWERS"))
    {
        CDBViewOuter* pLists = GetView("CIRCULATIONLIST");
        CDBViewOuter* pBorrowers = GetView("PERIODICALBORROWERS");
        pBorrowers->SetKeyPrefix(0, strPerCode.c_str());
        // The list number is read at the time of the request. A prefix set for list 0 stays until
        // the view is requested again, even if the list view has moved to list 1.
        pBorrowers->SetKeyPrefix(1, CText().FromLong(pLists->GetLong("LIST"), 10).c_str());
        return pBorrowers;
    }
    if (Is(pszName, "PERIODICAL"))
        return m_pPeriodical;
    return CReportDlg::GetDBFile(pszName);
}

CText CCirculationListReportDlg::Retrieve(const char* pszName)
{
    if (Is(pszName, "CRITERIA"))
        return m_sTitle;
    if (Is(pszName, "ASSIGNED_BARCODE"))
    {
        // Outside a printing the answer is empty and the counter stays put, so a request made then
        // uses up no barcode. It is also empty once the barcodes run out: with two barcodes, the
        // third request gets nothing.
        if (!m_bPrinting || !m_pAssigned || m_nNextAssigned >= m_pAssigned->size())
            return {};
        // Asking has a side effect: it moves on to the next barcode. A layout that asks twice for
        // one list would shift the barcodes of the lists after it.
        return (*m_pAssigned)[m_nNextAssigned++];
    }
    return CReportDlg::Retrieve(pszName);
}

bool CCirculationListReportDlg::PreReport()
{
    // Every printing starts with the first copy.
    m_nNextAssigned = 0;
    // Set before the base class is called, so barcodes can be handed out from its preparation
    // onwards.
    m_bPrinting = true;
    return CReportDlg::PreReport();
}

void CCirculationListReportDlg::PostReport()
{
    m_bPrinting = false;
    CReportDlg::PostReport();
    // Closing here is what limits the dialog to one printing.
    EndDialog(2);
}

void CCirculationListReportDlg::Check()
{
    EnablePrint(m_cPrint, FormatNeeds());
}

void CCirculationListReportDlg::EnableWindow(int bEnable)
{
    UpdateData(TRUE);
    // The qualified call goes straight to CWnd, past an override in CReportCombo.
    m_cReportCombo.CWnd::EnableWindow(bEnable != 0);
    // This can switch the print button off but not on: a button already disabled is left alone,
    // and Check decides when it comes back.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}
