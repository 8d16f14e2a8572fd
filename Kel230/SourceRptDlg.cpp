// The article index sources report dialog and its template.
#include "SourceRptDlg.h"

#include "Kel230Ids.h"
#include "SourceJournalView.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LBaritem.h"

namespace
{

const DLGITEM s_aItems23000[] = {
    {.nID = IDC_230_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format",
     .pszTip = "Select the report format to print", .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_230_SOURCE, .nKind = DLG_COMBO, .pszText = "Source", .pszTip = "The article source",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_230_HELD, .nKind = DLG_CHECK, .pszText = "Held articles",
     .pszTip = "Only include journals with held articles"},
    {.nID = IDC_230_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDC_230_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel"},
    {.nID = IDC_230_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg23000(IDD_SOURCERPT, "Sources: Article index: Periodicals: Kel", s_aItems23000);

} // namespace

CSourceRptDlg::CSourceRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_SOURCERPT, pParent, kSourcePrefix, "", 1, pPermission)
{
    // Print starts disabled in the template; Check enables it through EnablePrint once the format
    // and source needs are worked out.
    MapCommand(IDC_230_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base works through these two pointers, which refer to members of this dialog and so stay
    // valid as long as it does.
    m_pAnimateCtrl = &m_cAnimate;
    m_pReportCombo = &m_cReportCombo;
    m_pJournals = std::make_unique<CSourceJournalView>();
    m_pArticles = std::make_unique<CArticleBRLK>();
    m_pCopies = std::make_unique<CCopyBRLK>();
}

// Defined here, where the view classes are complete: the header just forward-declares them, and
// unique_ptr needs the full type to delete one.
CSourceRptDlg::~CSourceRptDlg() = default;

void CSourceRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_230_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_230_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_230_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_230_SOURCE, m_cSource);
    DDX_Control(pDX, IDC_230_HELD, m_cHeld);
}

// Opens the three views after the base has set up the dialog. A zero from the base or from any
// MustUse makes the whole call return 0, and views later in the list are then not opened. On
// success the result is that of the last MustUse.
int CSourceRptDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    if (!nResult)
        return 0;
    int nOpened = nResult;
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{m_pJournals.get(), m_pArticles.get(), m_pCopies.get()})
    {
        nOpened = pView->MustUse(0, 1);
        if (!nOpened)
            return 0;
    }
    return nOpened;
}

void CSourceRptDlg::PostInitDialog()
{
    // The filtered-out code must be set before Fill, which builds the list. Selecting entry 0 then
    // gives Check a source to find without any action by the user.
    m_cSource.SetFilterOut(kSourceFilteredOut);
    m_cSource.Fill();
    m_cSource.SendMessage(CB_SETCURSEL, 0);
    CReportDlg::PostInitDialog();
}

void CSourceRptDlg::EnableWindow(int bEnable)
{
    // Print stays as the run left it.
    const bool b = bEnable != 0;
    // The qualified call goes straight to CWnd::EnableWindow and passes by any override in the
    // control's own class.
    m_cSource.CWnd::EnableWindow(b);
    m_cHeld.CWnd::EnableWindow(b);
}

void CSourceRptDlg::Check()
{
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(m_cSource.SendMessage(CB_GETCURSEL) >= 0, {IDC_230_SOURCE});
    EnablePrint(m_cPrint, needs);
}

// Source prefix and filter must both be in place before GoTop, which looks for the first journal
// that passes them. With the fixture data, source "L" and the box checked, T1 is the one journal
// found; once its held issue is deleted GoTop finds none, the message appears and the report does
// not go on.
bool CSourceRptDlg::PreReport()
{
    m_pJournals->SetKeyPrefix(0, m_cSource.GetCode().c_str());
    m_pJournals->SetFilter(m_cHeld.GetCheck() == BST_CHECKED);
    if (m_pJournals->GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_230_NOTHING, true), CText(IDS_230_ITEM0, true), 0);
    return false;
}

// Lifts what PreReport set, so the journal view again delivers every source: in the fixture that
// is the four journals of "L" followed by T1 of "X". The selection index is zero-based, so 1 is
// the second format.
void CSourceRptDlg::PostReport()
{
    m_pJournals->ClearKeyPrefixes();
    m_pJournals->SetFilter(false);
    m_cReportCombo.SendMessage(CB_SETCURSEL, 1);
    m_cHeld.SetCheck(BST_UNCHECKED);
    m_cPrint.Enable(false);
    CReportDlg::PostReport();
}

CDBViewOuter* CSourceRptDlg::GetDBFile(const char* pszName)
{
    // The caller gets a borrowed pointer: the view belongs to the dialog and goes with it. A null
    // name falls through to the base.
    if (pszName && CText(pszName) == kJournalAlias)
        return m_pJournals.get();
    return CReportDlg::GetDBFile(pszName);
}

CText CSourceRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || CText(pszName) != "CRITERIA")
        return CReportDlg::Retrieve(pszName);
    // Built from the controls at the moment of the call, so it has to be asked for before
    // PostReport clears the box. Source "Library" with the box clear gives "Source : Library", a
    // line break and "All journals".
    return CText(IDS_230_SOURCE, true) + " : " + m_cSource.GetText() + "\r\n" +
           CText(m_cHeld.GetCheck() == BST_CHECKED ? IDS_230_HELD : IDS_230_ALL, true);
}
