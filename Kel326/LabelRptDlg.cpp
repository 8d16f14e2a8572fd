// The labels dialog and its template.
#include "LabelRptDlg.h"

#include "Kel326Ids.h"
#include "LabelBarcodeView.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LNote.h"
#include "VUMAX32/LPrnbar.h"
#include "VUMAX32/LSkipLabelTemp.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"

#include <cstdlib>
#include <cstring>

namespace
{

// One constant serves as the group box's caption and as the group named by the clipboard, From and
// To items, so the two texts cannot drift apart.
constexpr const char* kSelectGroup = "Select for printing";

// Placed: the offset toggle, the count it enables and the count's arrows
// share one row, the arrows right beside their count.
const DLGITEM s_aItems32601[] = {
    {.nID = IDC_326_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a report format",
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT, .x = 68, .y = 8, .cx = 126, .cy = 13, .nLabelCx = 62},
    {.nID = IDC_326_OFFSET, .nKind = DLG_CHECK, .pszText = "Label offset",
     .pszTip = " Press to activate/deactivate label offset", .dwStyle = BS_PUSHLIKE | BS_ICON, .x = 6, .y = 28,
     .cx = 66, .cy = 15},
    {.nID = IDC_326_SKIP, .nKind = DLG_EDIT, .pszText = "Labels to skip",
     .pszTip = "The number of labels to skip on the first page", .dwStyle = ES_NUMBER | WS_DISABLED, .x = 144,
     .y = 29, .cx = 24, .cy = 13, .nLimit = 2, .nLabelCx = 64},
    {.nID = IDC_326_SPIN, .nKind = DLG_SPIN, .dwStyle = WS_DISABLED, .x = 169, .y = 29},
    {.nID = IDC_326_ANIMATE, .nKind = DLG_STATIC, .pszText = "", .x = 184, .y = 31, .cx = 10, .cy = 8},
    {.nKind = DLG_GROUPBOX, .pszText = kSelectGroup, .x = 6, .y = 50, .cx = 188, .cy = 52},
    {.nID = IDC_326_CLIPBOARD, .nKind = DLG_CHECK, .pszText = "Process clipboard",
     .pszTip = "Print labels for barcodes held on the clipboard", .x = 12, .y = 62, .cx = 120, .cy = 12,
     .pszGroup = kSelectGroup},
    {.nID = IDC_326_FROM, .nKind = DLG_EDIT, .pszText = "Barcode",
     .pszTip = "The barcode to include OR the first barcode in a range to include", .dwStyle = ES_UPPERCASE,
     .x = 50, .y = 80, .cx = 60, .cy = 13, .pszGroup = kSelectGroup, .nLabelCx = 38},
    {.nID = IDC_326_TO, .nKind = DLG_EDIT, .pszText = "to", .pszTip = "the last in a range of barcodes to include",
     .dwStyle = ES_UPPERCASE, .x = 128, .y = 80, .cx = 60, .cy = 13, .pszGroup = kSelectGroup, .nLabelCx = 16},
    {.nID = IDC_326_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Print the report",
     .dwStyle = BS_DEFPUSHBUTTON | BS_ICON, .x = 6, .y = 110, .cx = 60, .cy = 15},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .x = 70, .y = 110, .cx = 60,
     .cy = 15},
    {.nID = IDC_326_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 134, .y = 110, .cx = 60,
     .cy = 15},
};
const CDlgTemplateReg s_reg32601(IDD_LABELRPT, "Print labels: Utilities: Kel", s_aItems32601, 200, 132);

// Ignores case, and a null name matches nothing. Retrieve compares its names with strcmp instead,
// so there the case counts.
bool IsAlias(const char* pszName, const char* pszAlias)
{
    return pszName && CText(pszName).CompareNoCase(pszAlias) == 0;
}

} // namespace

// The print-barcode object is only created here; InitDialog opens its table. A dialog that is
// constructed but never opened therefore keeps no other dialog out.
CLabelRptDlg::CLabelRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_LABELRPT, pParent, kLabelPrefix, "", 1, pPermission), m_pPrintBarcodes(new CLPrnbar)
{
    MapCommand(IDC_326_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_326_OFFSET, BN_CLICKED, &CLabelRptDlg::OnLabelOffset);

    // The names given here are the keys for later lookups: GetLabelView asks for kLabelAlias and
    // RefillFromClipboard for "COPYBRLK", so renaming a view means changing its lookups too.
    AddView("LLOCATN", new CLLocatn);
    AddView(kLabelAlias, new CLabelBarcodeView);
    AddView("RESBRLK", new CResBRLK);
    AddView("LOVERFLW", new CLOverFlw);
    AddView("LGMD", new CLGMD);
    AddView("LNOTE", new CLNote);
    AddView("LSUBHEAD", new CLSubhead);
    AddView("LSUBCAT", new CLSubCat);
    AddView("COPYBRLK", new CCopyBRLK);
    AddView("LAUTHOR", new CLAuthor);
    AddView("LAUTCAT", new CLAutCat);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CLabelRptDlg::~CLabelRptDlg()
{
    // Null unless a layout asked for "LABEL_SKIP", in which case there is no table to erase. The
    // table is closed before it is erased.
    if (m_pSkipLabels)
    {
        m_pSkipLabels->Close();
        (void)m_pSkipLabels->EraseTable(1);
    }
}

CLabelBarcodeView* CLabelRptDlg::GetLabelView()
{
    // Gives null when no view is registered under the alias or it is of another type, so callers
    // test the result before using it.
    return dynamic_cast<CLabelBarcodeView*>(GetView(kLabelAlias));
}

void CLabelRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_326_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_326_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_326_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_326_CLIPBOARD, m_cClipboard);
    DDX_Control(pDX, IDC_326_FROM, m_cFrom);
    DDX_Control(pDX, IDC_326_TO, m_cTo);
    DDX_Control(pDX, IDC_326_OFFSET, m_cOffset);
    DDX_Control(pDX, IDC_326_SKIP, m_cSkip);
    DDX_Control(pDX, IDC_326_SPIN, m_cSpin);
}

int CLabelRptDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    // Held for the dialog's life; a failure (the table held elsewhere)
    // throws, and the dialog base reports it and ends the dialog.
    m_pPrintBarcodes->MustUse(3, 1);
    // The view gets a plain pointer while the dialog keeps ownership. Both work on the same open
    // table, so what RefillFromClipboard writes is what the view walks.
    if (CLabelBarcodeView* pView = GetLabelView())
        pView->SetPrintBarcodeTable(m_pPrintBarcodes.get());
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    m_cOffset.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_LABEL_OFFSET")));
    // Two characters match the arrows' range of 0 to 99 set below.
    m_cSkip.LimitText(2);
    // The qualified call runs CWnd's own version, not an override. The count and its arrows start
    // disabled because the offset box starts clear; OnLabelOffset switches both.
    m_cSkip.CWnd::EnableWindow(FALSE);
    m_cSpin.CWnd::EnableWindow(FALSE);
    // The buddy is set before the position, so that the starting 0 also appears in the edit.
    m_cSpin.SetBuddy(&m_cSkip);
    m_cSpin.SetRange(0, 99);
    m_cSpin.SetPos(0);
    return nResult ? 1 : 0;
}

void CLabelRptDlg::OnLabelOffset()
{
    const bool bOn = m_cOffset.GetCheck() == BST_CHECKED;
    m_cSkip.CWnd::EnableWindow(bOn);
    m_cSpin.CWnd::EnableWindow(bOn);
}

CText CLabelRptDlg::EditText(const CEdit& edit) const
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

// Switches the inputs rather than the dialog window itself, which stays as it is.
void CLabelRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    m_cReportCombo.CWnd::EnableWindow(b);
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cClipboard, &m_cFrom, &m_cTo, &m_cOffset})
        pControl->CWnd::EnableWindow(b);
    // Print is touched only while enabled, so this can turn it off during a busy run but cannot
    // turn it back on. Check hands that decision to EnablePrint.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
    // Read after the loop above, so the offset box already has its new state: with bEnable 0 the
    // count goes off whatever the check says, and with 1 it comes on only if the box is checked.
    const bool bSkip = m_cOffset.IsWindowEnabled() && m_cOffset.GetCheck() == BST_CHECKED;
    m_cSkip.CWnd::EnableWindow(bSkip);
    m_cSpin.CWnd::EnableWindow(bSkip);
}

void CLabelRptDlg::Check()
{
    // Adds one need to those of the format: the clipboard box, a From or a To. Any one of the
    // three is enough, so a lone To barcode also allows printing.
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(m_cClipboard.GetCheck() == BST_CHECKED || !EditText(m_cFrom).IsEmpty() ||
                         !EditText(m_cTo).IsEmpty(),
                     {IDC_326_FROM});
    EnablePrint(m_cPrint, needs);
}

bool CLabelRptDlg::PreReport()
{
    CText strFrom = EditText(m_cFrom);
    CText strTo = EditText(m_cTo);
    // A single barcode becomes a range of one: with only To filled as C6, the range is C6 to C6.
    // Two filled or two empty fields stay as they are.
    if (strFrom.IsEmpty() != strTo.IsEmpty())
    {
        if (strFrom.IsEmpty())
            strFrom = strTo;
        else
            strTo = strFrom;
    }
    const CSystemParameters& params = CQorControl::m_sParams;
    strFrom = params.Rearrange(strFrom.c_str());
    strTo = params.Rearrange(strTo.c_str());
    // The edits show the barcodes as the run uses them, and they keep them if nothing is found, so
    // the operator can correct the range.
    m_cFrom.SetWindowText(strFrom.c_str());
    m_cTo.SetWindowText(strTo.c_str());

    CLabelBarcodeView* pView = GetLabelView();
    bool bClipboard = false;
    {
        // This only tests that the clipboard opens; RefillFromClipboard opens its own later. The
        // test comes before the box is read, so it applies to a typed range as well.
        CLClipbd clipboard;
        bClipboard = clipboard.Use(1, 1) != 0;
        if (bClipboard)
            clipboard.Close();
    }
    if (!pView || !bClipboard)
        return false;
    const bool bUseClipboard = m_cClipboard.GetCheck() == BST_CHECKED;
    // The view must know its sources and range before GoTop below, whose answer depends on them.
    pView->SetUseClipboard(bUseClipboard);
    pView->SetRange(strFrom.c_str(), strTo.c_str());
    pView->SetAbortPtr(GetAbortPtr());
    // No test for an empty selection here: the table is refilled only when the layout asks for the
    // label view, so at this point it may still hold an earlier run's barcodes.
    if (bUseClipboard)
        return CReportDlg::PreReport();
    // For a typed range alone, GoTop tells whether any label exists. A range such as X1 to X9
    // without copies gives the message, and the restriction is lifted again before the run is
    // refused.
    if (pView->GoTop())
        return CReportDlg::PreReport();
    MessageBoxA(CText(IDS_326_NOTHING, true), CText(IDS_326_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    pView->SetRestrictTo(pView->Key("").c_str(), nullptr);
    return false;
}

void CLabelRptDlg::PostReport()
{
    // An index of -1 clears the combo's selection.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_cClipboard.SetCheck(BST_UNCHECKED);
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    m_cOffset.SetCheck(BST_UNCHECKED);
    m_cSpin.SetPos(0);
    // SetCheck sends no click notification, so the command is sent by hand to run OnLabelOffset.
    // It must follow the clearing of the box, because the handler reads the check to disable the
    // count and arrows.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_326_OFFSET, BN_CLICKED), 0);
    if (CLabelBarcodeView* pView = GetLabelView())
        pView->SetRestrictTo(pView->Key("").c_str(), nullptr);
    CReportDlg::PostReport();
}

void CLabelRptDlg::RefillFromClipboard()
{
    CLPrnbar& table = *m_pPrintBarcodes;
    auto* pCopies = dynamic_cast<CDBViewRestrict*>(GetView("COPYBRLK"));
    CLClipbd clipboard;
    // PreReport found the clipboard open-able a moment ago; should it fail
    // now, the run prints the typed range alone.
    if (!table.IsOpen() || !clipboard.Use(1, 1))
        return;
    // Limits the walk to entries of type "T"; an entry of type "X" gives no label.
    clipboard.SetKeyPrefix(0, "T");
    // One refill, one transaction: the table holds the old barcodes or all
    // the new ones.
    CDBTransaction transaction("refill the print-barcode table");
    table.Zap();
    // Adds one record for each call with no look for duplicates, so a copy listed by itself and
    // again through its title is added twice.
    auto add = [&table](const CText& strBarcode) {
        if (!table.AppendBlank())
            return;
        table.Replace("BARCODE", strBarcode.c_str());
        table.ReplaceRecord();
        table.Unlock(-1);
    };
    for (int bOn = clipboard.GoTop(); bOn; bOn = clipboard.Skip(1))
    {
        // A filled NAME is taken as a barcode without checking that such a copy exists. An unknown
        // one such as ZZ9 enters the table but prints no label.
        const CText strName = clipboard.GetString("NAME", 1);
        if (!strName.IsEmpty())
        {
            add(strName);
            continue;
        }
        if (!pCopies)
            continue;
        // An empty NAME stands for a whole title, so BRLK selects its copies: an entry for T2 adds
        // C5 and C6.
        pCopies->SetKeyPrefix(0, clipboard.GetString("BRLK", 0).c_str());
        for (int bCopy = pCopies->GoTop(); bCopy; bCopy = pCopies->Skip(1))
            add(pCopies->GetString("BARCODE", 1));
    }
    transaction.Commit();
    clipboard.Close();
}

CDBViewOuter* CLabelRptDlg::GetDBFile(const char* pszName)
{
    CDBViewOuter* pView = CReportDlg::GetDBFile(pszName);
    if (IsAlias(pszName, kLabelAlias))
    {
        // The refill happens on the layout's request for the view, before the view is handed over
        // to be walked. Each further request under this alias refills the table again.
        if (m_cClipboard.GetCheck() == BST_CHECKED)
            RefillFromClipboard();
        return pView;
    }
    // Both names give the same view object as the label alias, so they share one current record.
    // They do not trigger a refill.
    if (IsAlias(pszName, "BARCODE_LHS") || IsAlias(pszName, "BARCODE_RHS"))
        return GetView(kLabelAlias);
    if (IsAlias(pszName, "LABEL_SKIP"))
    {
        const CText strCount = EditText(m_cSkip);
        if (!m_pSkipLabels)
        {
            m_pSkipLabels = std::make_unique<CLSkipLabelTemp>();
            if (!m_pSkipLabels->CreateView())
                return nullptr;
        }
        // The count applies only while the box is checked: 2 gives two blank positions, while 5
        // typed with the box clear gives none. An empty edit also counts as 0.
        const int nCount = m_cOffset.GetCheck() == BST_CHECKED ? std::atoi(strCount.c_str()) : 0;
        return m_pSkipLabels->GetSkipLabelCDB(nCount);
    }
    return pView;
}

CText CLabelRptDlg::Retrieve(const char* pszName)
{
    CLabelBarcodeView* pView = GetLabelView();
    if (!pszName || !pView)
        return CReportDlg::Retrieve(pszName);
    // The brief designation appears only for a copy without a location: C1 has none and gives
    // "Bk", while C2 with "REF" gives an empty text.
    if (std::strcmp(pszName, "OPTIONAL_BRIEFGMD") == 0)
        return pView->GetString("LOCATION", 1).IsEmpty() ? pView->GetString("ResBRLK->LGMD->BRIEFDESC", 1) : CText();
    const bool bLine1 = std::strcmp(pszName, "SPINE_LABEL_BOLWEN_LINE_1") == 0;
    const bool bLine2 = std::strcmp(pszName, "SPINE_LABEL_BOLWEN_LINE_2") == 0;
    const bool bLine3 = std::strcmp(pszName, "SPINE_LABEL_BOLWEN_LINE_3") == 0;
    if (bLine1 || bLine2 || bLine3)
    {
        const std::string strClass = pView->GetString("DEWCLASS", 1).str();
        const size_t nDot = strClass.find('.');
        if (bLine1)
            return CText(nDot == std::string::npos ? strClass : strClass.substr(0, nDot + 1));
        if (bLine2)
            return nDot == std::string::npos ? pView->GetString("DEWSUFFIX", 1) : CText(strClass.substr(nDot + 1));
        return nDot == std::string::npos ? CText() : pView->GetString("DEWSUFFIX", 1);
    }
    if (std::strcmp(pszName, "LITERAL_ZOBRI") == 0)
        return CText("ZOBRI");
    // Names not computed here fall through to the base, which answers "PREFIX" with "LABELR", for
    // example.
    return CReportDlg::Retrieve(pszName);
}
