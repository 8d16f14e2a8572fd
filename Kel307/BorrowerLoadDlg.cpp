// The borrower file load; see BorrowerLoadDlg.h.
#include "BorrowerLoadDlg.h"

#include "FieldOrderDlg.h"
#include "Kel307Ids.h"

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/MenuComponents.h"
#include "KELCPNT/QorComponent.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/FieldOrderFile.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "outside/LiveBorrower.h"
#include "win/FileDialog.h"
#include "win/Path.h"
#include "win/CodePage.h"
#include "win/TextUnicode.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The IDs tie each row to DoDataExchange and to the MapCommand calls in the constructor. The
// progress bar and Stop start hidden, and CProgress shows them once a run reports its range.
// OwnTip reads pszTip back, so OK's tip lives here alone.
const DLGITEM s_aItems30701[] = {
    {.nID = IDC_BL_FILE, .nKind = DLG_EDIT, .pszText = "File\nEnter filename to load", .dwStyle = ES_AUTOHSCROLL},
    {.nID = IDC_BL_BROWSE, .nKind = DLG_BUTTON, .pszText = "&Browse", .pszTip = "Browse", .dwStyle = WS_GROUP},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Load borrowers",
     .dwStyle = BS_DEFPUSHBUTTON | WS_GROUP},
    {.nID = IDC_HELP_BUTTON, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
    {.nID = IDC_BL_FORMAT, .nKind = DLG_COMBO, .pszText = "Format\nFormat of file to load",
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_BL_DEFINE, .nKind = DLG_BUTTON, .pszText = "Define", .pszTip = "Define field order",
     .dwStyle = WS_DISABLED | WS_GROUP},
    {.nID = IDC_BL_TYPE, .nKind = DLG_COMBO, .pszText = "Borrower type\nBorrower type for new borrowers",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_BL_LOANCAT, .nKind = DLG_COMBO, .pszText = "Loan category\nLoan category for new borrowers",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_BL_NEXT, .nKind = DLG_EDIT, .pszText = "Next borrower\nNext borrower barcode to allocate",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL},
    {.nID = IDC_BL_NEXT_BARCODE, .nKind = DLG_BUTTON, .pszText = "Next barcode",
     .pszTip = "Use the next borrow barcode system parameter", .dwStyle = WS_GROUP},
    {.nID = IDC_BL_PREFIX, .nKind = DLG_EDIT, .pszText = "Barcode prefix\nPrefix of new barcodes generated",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL, .nLimit = 1},
    {.nID = IDC_BL_REFRESH, .nKind = DLG_CHECK, .pszText = "Refresh", .pszTip = "Remove borrowers not in this load"},
    {.nID = IDC_BL_LOCALE, .nKind = DLG_COMBO, .pszText = "Locale\nLocale of source file",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_BL_PROGRESS, .nKind = DLG_PROGRESS, .pszText = "Lines read", .dwStyle = CTS_HIDDEN},
    {.nID = IDC_BL_STOP, .nKind = DLG_BUTTON, .pszText = "&Stop", .pszTip = "Stop reading the file; nothing is loaded",
     .dwStyle = CTS_HIDDEN},
};
// Nothing refers to this object by name: its constructor runs when the module starts and hands
// over the table under the dialog's ID.
const CDlgTemplateReg s_reg30701(IDD_BORROWER_LOAD, "Borrower: Data loading: System: Kel", s_aItems30701);

CText ModuleText(unsigned nID) { return CText(nID, true); }

// The template's tooltip of a control.
CText OwnTip(int nID)
{
    // A control without a pszTip falls through to the empty text, as does an ID that is not in the
    // table.
    for (const DLGITEM& item : s_aItems30701)
        if (item.nID == nID && item.pszTip)
            return CText(item.pszTip);
    return {};
}
} // namespace

// The prepare run's progress: the bar over the dialog, which stays
// answering (Stop) while the source reads on the UI thread.
class CBorrowerLoadDlg::CProgress : public IProgress
{
public:
    explicit CProgress(CBorrowerLoadDlg& dlg) : m_dlg(dlg) {}
    // Load keeps this object on its stack, so the bar and Stop are hidden again on success, on a
    // stop and when an exception leaves the run.
    ~CProgress()
    {
        m_dlg.m_progress.SetVisible(false);
        m_dlg.m_btnStop.ShowWindow(SW_HIDE);
    }
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // Nothing shows until the source calls this, so a source that reports no range runs without a
    // bar. Stop is enabled each time because OnStop leaves it disabled after an earlier run.
    // Pumping lets the newly shown controls paint before the work goes on.
    void SetRange(long nTotal, int) override
    {
        m_dlg.m_progress.SetTotal(nTotal);
        m_dlg.m_progress.SetVisible(true);
        m_dlg.m_btnStop.ShowWindow(SW_SHOW);
        m_dlg.m_btnStop.EnableWindow(TRUE);
        PumpWaitingMessages();
    }
    void SetStep(long, int) override {}
    void SetCaption(const char*, int) override {}
    // Each step handles the waiting messages, and a click on Stop reaches OnStop only through this
    // pumping. A source that seldom steps is therefore slow to notice Stop. When the pump returns
    // false the run is stopped too, by the same flag.
    void Step(long nSteps, int) override
    {
        m_dlg.m_progress.IncDone(nSteps);
        if (!PumpWaitingMessages())
            m_dlg.m_bStop = true;
    }
    void Reset(int) override {}
    void Init(int) override {}

private:
    CBorrowerLoadDlg& m_dlg;
};

CBorrowerLoadDlg::CBorrowerLoadDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_BORROWER_LOAD, pParent, 1, pPermission)
{
    m_btnDefine.SetType(4);
    // Two kinds of mapping follow. Edits that affect another field have their own handlers, while
    // the plain choices go straight to UpdateControls, which is virtual, so an override in a
    // derived class is what gets called.
    MapCommand(IDC_BL_FILE, EN_UPDATE, &CBorrowerLoadDlg::OnFileUpdate);
    MapCommand(IDC_BL_NEXT, EN_UPDATE, &CBorrowerLoadDlg::OnNextUpdate);
    MapCommand(IDC_BL_NEXT, EN_KILLFOCUS, &CBorrowerLoadDlg::OnNextKillFocus);
    MapCommand(IDC_BL_PREFIX, EN_CHANGE, &CBorrowerLoadDlg::OnPrefixChange);
    MapCommand(IDC_BL_LOANCAT, CBN_SELCHANGE, &CBorrowerLoadDlg::UpdateControls);
    MapCommand(IDC_BL_LOCALE, CBN_SELCHANGE, &CBorrowerLoadDlg::UpdateControls);
    MapCommand(IDC_BL_TYPE, CBN_SELCHANGE, &CBorrowerLoadDlg::UpdateControls);
    MapCommand(IDC_BL_FORMAT, CBN_SELCHANGE, &CBorrowerLoadDlg::OnFormatChange);
    // Typing a file name makes Browse the default button; entering one of these later fields gives
    // Enter back to OK.
    MapCommand(IDC_BL_NEXT, EN_SETFOCUS, &CBorrowerLoadDlg::OnOKFocus);
    MapCommand(IDC_BL_PREFIX, EN_SETFOCUS, &CBorrowerLoadDlg::OnOKFocus);
    MapCommand(IDC_BL_LOANCAT, CBN_SETFOCUS, &CBorrowerLoadDlg::OnOKFocus);
    MapCommand(IDC_BL_FORMAT, CBN_SETFOCUS, &CBorrowerLoadDlg::OnOKFocus);
    MapCommand(IDC_BL_TYPE, CBN_SETFOCUS, &CBorrowerLoadDlg::OnOKFocus);
    MapCommand(IDC_BL_BROWSE, BN_CLICKED, &CBorrowerLoadDlg::OnBrowse);
    MapCommand(IDC_BL_DEFINE, BN_CLICKED, &CBorrowerLoadDlg::OnDefine);
    MapCommand(IDC_BL_NEXT_BARCODE, BN_CLICKED, &CBorrowerLoadDlg::OnNextBarcode);
    MapCommand(IDC_BL_STOP, BN_CLICKED, &CBorrowerLoadDlg::OnStop);
}

CBorrowerLoadDlg::~CBorrowerLoadDlg() = default;

// The progress bar is not bound here: it is a separate member that InitDialog places by the ID of
// its control.
void CBorrowerLoadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BL_LOCALE, m_cbLocale);
    DDX_Control(pDX, IDC_BL_REFRESH, m_chkRefresh);
    DDX_Control(pDX, IDC_BL_DEFINE, m_btnDefine);
    DDX_Control(pDX, IDC_BL_TYPE, m_cbType);
    DDX_Control(pDX, IDC_BL_BROWSE, m_btnBrowse);
    DDX_Control(pDX, IDC_BL_FORMAT, m_cbFormat);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_BL_NEXT, m_editNext);
    DDX_Control(pDX, IDC_BL_FILE, m_editFile);
    DDX_Control(pDX, IDC_BL_LOANCAT, m_cbLoanCat);
    DDX_Control(pDX, IDC_BL_PREFIX, m_editPrefix);
    DDX_Control(pDX, IDC_BL_NEXT_BARCODE, m_btnNextBarcode);
    DDX_Control(pDX, IDC_BL_STOP, m_btnStop);
}

int CBorrowerLoadDlg::InitDialog()
{
    // A failed base initialisation returns before any bound control is touched.
    if (!CQorDlg::InitDialog())
        return 0;
    m_progress.SetPosition(this, IDC_BL_PROGRESS);
    m_btnBrowse.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_OPEN")));
    m_btnDefine.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_EDIT")));
    m_btnNextBarcode.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_NEXT")));
    // OK stays disabled until the lists are filled and UpdateControls has judged the fields.
    m_btnOK.EnableWindow(FALSE);
    m_editNext.SetWindowText(kNextMarker);
    {
        // The table is needed only for the width of BARCODE, so the block closes it at once. The
        // limit holds typed barcodes to what the field can store.
        CLBorrow borrowers;
        borrowers.MustUse(0, 1);
        m_editNext.LimitText(borrowers.GetFieldLength("BARCODE"));
    }
    m_pLoanCats = std::make_unique<CLBorrCat>();
    m_pLoanCats->MustUse(1, 1);
    return 1;
}

// Fills the lists once the controls exist. UTF-8 has to be offered before the locale list is
// filled, and its first entry can be selected only afterwards. UpdateControls comes last because
// it tests the selections made here.
void CBorrowerLoadDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_cbFormat.Fill("IBorrowerLoadSource");
    m_cbType.Fill();
    m_cbLoanCat.Fill();
    m_editPrefix.LimitText(1);
    m_cbLocale.SetOption(1);
    m_cbLocale.OfferUtf8();
    m_cbLocale.Fill();
    m_cbLocale.SetCurSel(0);
    UpdateControls();
}

bool CBorrowerLoadDlg::IsLoadableFile(const CText& strPath)
{
    // The empty test comes first, so no file call sees an empty name, and a folder is refused
    // although it exists. The text is used as typed, without trimming.
    return !strPath.IsEmpty() && CQorFile::Exists(strPath.c_str()) && !CQorFile::IsDirectory(strPath.c_str());
}

// Tests from the most telling form to the least. UTF-16 must come first: "AB" stored as 41 00 42
// 00 has no byte past 127, so the last test would call it ASCII.
CBorrowerLoadDlg::EFileText CBorrowerLoadDlg::GetFileText(const CText& strPath, bool bWhole)
{
    std::ifstream in(CPath::MapPath(strPath.c_str()), std::ios::binary);
    if (!in)
        throw new CFileException(CFileException::accessDenied, errno, strPath.c_str());
    std::string strBytes;
    if (bWhole)
        strBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    else
    {
        // A file shorter than the sample leaves the read incomplete, and gcount gives the bytes
        // really read. The buffer is cut to that, so that the zero filling is not judged as text.
        strBytes.resize(kTextSample);
        in.read(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
        strBytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Only the first 1024 bytes are looked at for UTF-16, even when the whole file was read.
    if (IsTextUnicode(strBytes.data(), std::min<std::size_t>(strBytes.size(), kLocaleSample)))
        return EFileText::Utf16;
    // A full sample of 65536 bytes may end in the middle of a multi-byte character, so the UTF-8
    // test is told that the text may be cut. A shorter read, or the whole file, ends where the
    // file ends, and a broken last character then counts against UTF-8.
    const bool bCut = !bWhole && strBytes.size() == kTextSample;
    if (IsTextUtf8(strBytes.data(), strBytes.size(), bCut))
        return EFileText::Utf8;
    // The cast matters where char is signed: byte 0xE9 would otherwise be -23 and never compare
    // above 127.
    const bool bAscii = std::none_of(strBytes.begin(), strBytes.end(),
                                     [](char c) { return static_cast<unsigned char>(c) > 127; });
    return bAscii ? EFileText::Ascii : EFileText::EightBit;
}

namespace
{
// True for a locale whose code page has a byte for each character (no lead
// bytes): UTF-8 read in it turns every character past ASCII into two or
// more letters.
bool IsSingleByteLocale(long nLocale)
{
    // The value -1 is the UTF-16 entry. Neither it nor the UTF-8 entry reads a byte as a
    // character, so Load need not ask about them.
    if (nLocale == -1 || nLocale == CLocaleCombo::kUtf8)
        return false;
    const unsigned nCodePage = CCodePage::GetLocaleAnsiCodePage(static_cast<std::uint32_t>(nLocale));
    if (nCodePage == 0 || nCodePage == CCodePage::CP_UTF8)
        return false;
    // One lead byte is enough to rule a code page out. Code page 932 has them from 0x81 and gives
    // false; 1252 has none and gives true.
    for (unsigned c = 0x81; c <= 0xFE; ++c)
        if (CCodePage::IsDBCSLeadByteEx(nCodePage, static_cast<unsigned char>(c)))
            return false;
    return true;
}
} // namespace

// Works out afresh from the fields whether OK can be pressed and what its tip says. It keeps no
// state, so handlers may call it at any time and as often as they like. Handlers that change a
// field it tests must end here, or cause a notification that does.
void CBorrowerLoadDlg::UpdateControls()
{
    const CText strFile = CText(m_editFile.GetWindowTextString());
    const CText strNext = CText(m_editNext.GetWindowTextString());
    const CText strPrefix = CText(m_editPrefix.GetWindowTextString());
    bool bBarcodes = false;
    // New barcodes come from one of two sources, never both. ".NEXT." with prefix "B" passes if
    // "B" is a valid barcode string, and "B1001" with no prefix passes likewise. ".NEXT." without
    // a prefix fails, and so does "B1001" together with "B".
    if (strNext == kNextMarker)
        bBarcodes = !strPrefix.IsEmpty() && strPrefix.IsValidBarcodeString();
    else
        bBarcodes = strPrefix.IsEmpty() && !strNext.IsEmpty() && strNext.IsValidBarcodeString();
    // OK's tip names what it waits for, from the same tests.
    CPrintNeeds needs;
    // Whether the file exists is asked only once a name is given, so an empty field adds one need
    // to the tip and not two.
    if (needs.Need(!strFile.AllTrim().IsEmpty(), {IDC_BL_FILE}))
        (void)needs.Need(IsLoadableFile(strFile), ModuleText(IDS_NEEDS_EXISTING_FILE), {IDC_BL_FILE});
    (void)needs.Need(m_cbType.GetCurSel() >= 0, {IDC_BL_TYPE});
    (void)needs.Need(m_cbLoanCat.GetCurSel() >= 0, {IDC_BL_LOANCAT});
    // With the marker and no prefix, just the prefix is missing and the tip can point at that
    // field. In the other failing cases either field may be the cause, so both are named.
    if (strNext == kNextMarker && strPrefix.IsEmpty())
        (void)needs.Need(bBarcodes, {IDC_BL_PREFIX});
    else
        (void)needs.Need(bBarcodes, ModuleText(IDS_NEEDS_NEW_BARCODES), {IDC_BL_PREFIX, IDC_BL_NEXT});
    (void)needs.Need(m_cbLocale.GetCurSel() >= 0, {IDC_BL_LOCALE});
    m_btnOK.EnableWindow(needs.IsMet() ? TRUE : FALSE);
    const CText strWaits = needs.Describe(IDD_BORROWER_LOAD, ModuleText(IDS_OK_NEEDS));
    // An empty description means nothing is missing, and the template's own tip returns.
    m_btnOK.SetToolTip(strWaits.IsEmpty() ? OwnTip(IDOK) : strWaits);
}

// Runs on each change of the name, typed or set by Browse or Clear. A half-typed name is seldom a
// file, so the locale is left alone until the name leads to one, and then only a sample of the
// file is read.
void CBorrowerLoadDlg::OnFileUpdate()
{
    // Enter in the file field opens the chooser instead of starting a load, until OnOKFocus
    // changes the default again.
    SetDefID(IDC_BL_BROWSE);
    const CText strFile = CText(m_editFile.GetWindowTextString());
    if (IsLoadableFile(strFile))
    {
        // A file that says what it is chooses its entry; a locale chosen
        // that cannot read the file gives way to the threads' own.
        const bool bChosen = m_cbLocale.GetCurSel() >= 0;
        // The 0 only fills the gap when nothing is selected; each case tests bChosen first, so it
        // is not taken for a real choice.
        const long nLocale = bChosen ? m_cbLocale.GetValue() : 0;
        const long nThreads = static_cast<long>(GetThreadLocale());
        switch (GetFileText(strFile, false))
        {
        case EFileText::Utf16:
            if (!bChosen || nLocale != -1)
                m_cbLocale.SelectValue(-1);
            break;
        case EFileText::Utf8:
            if (!bChosen || nLocale != CLocaleCombo::kUtf8)
                m_cbLocale.SelectValue(CLocaleCombo::kUtf8);
            break;
        // ASCII reads the same in UTF-8 and in the code pages, so only the UTF-16 entry has to
        // give way.
        case EFileText::Ascii:
            if (!bChosen || nLocale == -1)
                m_cbLocale.SelectValue(nThreads);
            break;
        // The bytes do not tell which code page they belong to, so a code page locale that was
        // chosen stays. Only UTF-16 and UTF-8 are ruled out.
        case EFileText::EightBit:
            if (!bChosen || nLocale == -1 || nLocale == CLocaleCombo::kUtf8)
                m_cbLocale.SelectValue(nThreads);
            break;
        }
    }
    UpdateControls();
}

// Together with OnPrefixChange this keeps the two barcode sources apart: a typed barcode empties
// the prefix, and a typed prefix puts the marker back. Each one's change notifies the other, but
// the other then finds an empty prefix or the marker and changes nothing, so the exchange ends.
void CBorrowerLoadDlg::OnNextUpdate()
{
    if (CText(m_editNext.GetWindowTextString()) != kNextMarker && !CText(m_editPrefix.GetWindowTextString()).IsEmpty())
        m_editPrefix.SetWindowText("");
    UpdateControls();
}

void CBorrowerLoadDlg::OnNextKillFocus()
{
    const CText strNext = CText(m_editNext.GetWindowTextString());
    // The marker is no barcode and must reach the source unchanged, so it is not rearranged.
    if (strNext == kNextMarker)
        return;
    const CText strBarcode = CQorControl::m_sParams.Rearrange(strNext.c_str()).Trim();
    // Writing only a differing text avoids a needless round of OnNextUpdate.
    if (strBarcode != strNext)
        m_editNext.SetWindowText(strBarcode.c_str());
}

void CBorrowerLoadDlg::OnPrefixChange()
{
    if (!CText(m_editPrefix.GetWindowTextString()).IsEmpty() && CText(m_editNext.GetWindowTextString()) != kNextMarker)
        m_editNext.SetWindowText(kNextMarker);
    UpdateControls();
}

void CBorrowerLoadDlg::OnNextBarcode()
{
    CText strNext = CQorControl::m_sParams.GetNextBorr();
    // Setting the text raises EN_UPDATE, so OnNextUpdate empties the prefix and brings OK up to
    // date without a call here.
    m_editNext.SetWindowText(strNext.MakeTrim().c_str());
}

void CBorrowerLoadDlg::OnOKFocus() { SetDefID(IDOK); }

// Only sets the flag and returns; the run is still on the stack below, inside the pump of
// CProgress::Step. The source sees the flag through the pointer given by SetAbortPtr, and Load
// tests it once Do returns.
void CBorrowerLoadDlg::OnStop()
{
    m_bStop = true;
    m_btnStop.EnableWindow(FALSE);
}

void CBorrowerLoadDlg::OnBrowse()
{
    CText strStart = CText(m_editFile.GetWindowTextString());
    // A single trailing slash is dropped before the folder test, so "D:\in\" becomes "D:\in" and,
    // if that is a folder, the chooser opens in it with no file name filled in. Text that is not a
    // folder is offered as the file name.
    if (strStart.GetLength() > 0 && (strStart.Right(1) == "\\" || strStart.Right(1) == "/"))
        strStart = strStart.Left(strStart.GetLength() - 1);
    CText strFolder;
    if (strStart.IsEmpty())
        strFolder = CPath::GetHome();
    else if (CQorFile::IsDirectory(strStart.c_str()))
    {
        strFolder = strStart;
        strStart = CText();
    }
    // The filter is a pair of label and pattern split by bars, with a double bar to end the list.
    const CText strFilter = ModuleText(IDS_ALL_FILES) + " (*.*)|*.*||";
    CFileDialog chooser(TRUE, nullptr, strStart.c_str(),
                        OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, strFilter.c_str(),
                        nullptr);
    if (!strFolder.IsEmpty())
        chooser.SetInitialDir(strFolder.c_str());
    // The new text raises OnFileUpdate, which also picks the locale for the chosen file. Cancel
    // leaves the field as it was.
    if (chooser.DoModal() == IDOK)
        m_editFile.SetWindowText(chooser.GetPathName().c_str());
    UpdateControls();
}

// Creates the chosen source just to ask whether it takes a field order, and drops it on return;
// Load creates its own. Define is enabled only for a source that answers to
// IBorrowerLoadSourceUserDefined, and a failure to create one disables it.
void CBorrowerLoadDlg::OnFormatChange()
{
    if (m_cbFormat.GetCurSel() < 0)
    {
        m_btnDefine.Enable(FALSE);
        return;
    }
    std::unique_ptr<CQorComponent> pComponent;
    try
    {
        CMenuComponents menu;
        pComponent.reset(menu.GetComponent(m_cbFormat.GetNumber().c_str()));
        if (!pComponent)
            throw CQorException(4, ModuleText(IDS_PREPARER_NOT_STARTED).c_str(), ModuleText(IDS_PREPARE_ERROR).c_str());
        m_btnDefine.Enable(pComponent->ConvertTo("IBorrowerLoadSourceUserDefined") != nullptr);
    }
    catch (const CException& ex)
    {
        m_btnDefine.Enable(FALSE);
        ex.ReportError();
    }
}

// Edits copies of the field order, with component 381 as the saver that supplies the default order
// and serves the editor. The starting order is the one confirmed earlier in this dialog, else the
// one in the file, else the saver's.
void CBorrowerLoadDlg::OnDefine()
{
    std::unique_ptr<CQorComponent> pSaverComponent;
    try
    {
        CMenuComponents menu;
        pSaverComponent.reset(menu.GetComponent("381"));
        auto* pSaver =
            pSaverComponent ? static_cast<IBorrowerSaver*>(pSaverComponent->ConvertTo("IBorrowerSaver")) : nullptr;
        if (!pSaver)
            throw CQorException(4, ModuleText(IDS_PREPARER_NOT_STARTED).c_str(), ModuleText(IDS_PREPARE_ERROR).c_str());
        CText strOrder = m_strOrder;
        CText strUnavailable = m_strUnavailable;
        if (strOrder.IsEmpty() && strUnavailable.IsEmpty())
        {
            if (CFieldOrderFile::Exists())
            {
                strUnavailable = CFieldOrderFile::Read();
                // BreakIt takes the order off the front, and what remains is the unavailable text.
                strOrder = strUnavailable.BreakIt();
            }
            // Reached with an empty order both when there is no file and when its first line is
            // empty.
            if (strOrder.IsEmpty())
                strOrder = pSaver->GetFieldOrder();
        }
        CFieldOrderDlg editor(nullptr, nullptr, strOrder.c_str(), strUnavailable.c_str(), pSaver);
        // Cancel returns before the members or the file are touched, so the earlier order stays in
        // force.
        if (editor.DoModal() != IDOK)
            return;
        // The members are set before the file is written, so Load uses the confirmed order even if
        // the writing throws.
        m_strOrder = editor.GetOrderText();
        m_strUnavailable = editor.GetUnavailableText();
        CFieldOrderFile::Write(m_strOrder, m_strUnavailable);
    }
    catch (CException* pEx)
    {
        // Exceptions arrive in two forms, as pointers that the catcher must delete and as objects
        // caught by reference, so both handlers are needed.
        m_btnDefine.Enable(FALSE);
        pEx->ReportError();
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        m_btnDefine.Enable(FALSE);
        ex.ReportError();
    }
}

// The base OnOK is not called, which keeps the dialog open. After a failed, refused or stopped
// load the fields keep their contents for another try.
void CBorrowerLoadDlg::OnOK()
{
    if (!Load())
        return;
    MessageBoxA(ModuleText(IDS_LOADED).c_str(), ModuleText(IDS_DATA_LOADED).c_str(), MB_OK);
    Clear();
}

// Checks the file and its locale, sets up the chosen source, runs it and returns true only if it
// finished and succeeded. False covers a refusal by the staff, a stop and errors, which have been
// reported by then, so the caller shows nothing more.
bool CBorrowerLoadDlg::Load()
{
    const CText strFile = CText(m_editFile.GetWindowTextString());
    // The file is tested again because it may have gone since OK was enabled.
    if (!IsLoadableFile(strFile))
    {
        m_btnOK.EnableWindow(FALSE);
        GotoDlgCtrl(&m_editFile);
        m_editFile.SetSel(0, -1);
        MessageBoxA(ModuleText(IDS_FILE_DOES_NOT_EXIST).c_str(), ModuleText(IDS_FILE_ERROR).c_str(),
                    MB_OK | MB_ICONERROR);
        return false;
    }
    const long nLocale = m_cbLocale.GetValue();
    // The whole file is read this time. A first accented letter at byte 70000 lies beyond the
    // 65536 of the sample, so the file would have passed for ASCII when its name was entered.
    const EFileText text = GetFileText(strFile, true);
    // Asks when just one side is UTF-16: the entry is chosen for a file that is not, or the file
    // is and another locale is chosen. If both or neither are, the load goes on without this
    // question.
    if ((nLocale == -1) != (text == EFileText::Utf16) &&
        MessageBoxA(ModuleText(IDS_LOCALE_MISMATCH).c_str(), ModuleText(IDS_FILE_ERROR).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        GotoDlgCtrl(&m_cbLocale);
        return false;
    }
    // UTF-8 read a byte a character would load every accented name wrong
    // and still succeed: the staff are asked first, No the default.
    if (text == EFileText::Utf8 && IsSingleByteLocale(nLocale) &&
        MessageBoxA(ModuleText(IDS_UTF8_IN_SINGLE_BYTE).c_str(), ModuleText(IDS_UTF8_CAPTION).c_str(),
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    {
        GotoDlgCtrl(&m_cbLocale);
        return false;
    }

    std::unique_ptr<CQorComponent> pComponent;
    // Must be cleared before the run, or a Stop from an earlier load would end this one.
    m_bStop = false;
    try
    {
        // Built once for two failures: a component that is missing or lacks the load interface,
        // and a Do that returns false.
        const CQorException notStarted(4, ModuleText(IDS_PREPARER_NOT_STARTED).c_str(),
                                       ModuleText(IDS_PREPARE_ERROR).c_str());
        CMenuComponents menu;
        const CText strNumber = m_cbFormat.GetNumber();
        pComponent.reset(menu.GetComponent(strNumber.c_str()));
        auto* pSource = pComponent ? static_cast<IBorrowerLoadSource*>(pComponent->ConvertTo("IBorrowerLoadSource"))
                                   : nullptr;
        if (!pSource)
            throw notStarted;
        if (auto* pUserDefined = static_cast<IBorrowerLoadSourceUserDefined*>(
                pComponent->ConvertTo("IBorrowerLoadSourceUserDefined")))
        {
            // The order confirmed in this dialog wins over the file's. With neither, the load is
            // refused here, before the source runs.
            CText strOrder = m_strOrder;
            if (strOrder.IsEmpty())
                strOrder = CFieldOrderFile::FirstLine(CFieldOrderFile::Read());
            if (strOrder.IsEmpty())
                throw CQorException(4, ModuleText(IDS_FIELD_ORDER_UNDEFINED).c_str(),
                                    ModuleText(IDS_NO_FIELD_ORDER).c_str());
            pUserDefined->SetFieldOrder(strOrder.c_str());
        }
        (void)pSource->SetComponentID(strNumber.c_str());
        (void)pSource->SetFileName(strFile.c_str());
        (void)pSource->SetLoanCategory(m_cbLoanCat.GetCode().c_str());
        (void)pSource->SetNextBarcode(CText(m_editNext.GetWindowTextString()).c_str());
        (void)pSource->SetBarcodePrefix(CText(m_editPrefix.GetWindowTextString()).c_str());
        // The source takes the type as a single character, and a blank stands in when the combo
        // gives no code.
        const CText strType = m_cbType.GetCode();
        (void)pSource->SetBorrowerType(strType.IsEmpty() ? ' ' : strType.GetAt(0));
        (void)pSource->SetRefresh(m_chkRefresh.GetCheck() == 1);
        (void)pSource->SetLoadType(0);
        (void)pSource->SetLocale(nLocale);

        CProgress progress(*this);
        // Progress and stopping are optional: a source lacking either interface gets no pointer
        // for it and still runs.
        if (auto* pProgressSupport = static_cast<IProgressSupport*>(pComponent->ConvertTo("IProgressSupport")))
            pProgressSupport->SetProgress(&progress);
        if (auto* pAbortable = static_cast<IAbortable*>(pComponent->ConvertTo("IAbortable")))
            (void)pAbortable->SetAbortPtr(&m_bStop);
        bool bRan = false;
        {
            // The block ends the wait state before any message about the outcome is shown.
            CWaitScope wait(*this);
            bRan = pComponent->Do(true);
        }
        if (!bRan)
            throw notStarted;
        // Tested before m_bSucceeded, so that a run the staff stopped is not reported to them as a
        // failure.
        if (m_bStop)
            return false; // stopped by the staff: nothing was written
        if (pComponent->m_bSucceeded != 1)
            throw CQorException(4,
                                (ModuleText(IDS_PREPARER_FAILED) + "\r\n" + pComponent->GetReason()).c_str(),
                                ModuleText(IDS_PREPARE_ERROR).c_str());
        return true;
    }
    catch (CException* pEx)
    {
        pEx->ReportError();
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        ex.ReportError();
    }
    return false;
}

// Resets only the fields that belong to one file. Format, type, category, locale, Refresh and the
// confirmed field order stay for the next load. With the file name empty, UpdateControls disables
// OK, so the same load cannot be repeated by another press.
void CBorrowerLoadDlg::Clear()
{
    m_editFile.SetWindowText("");
    m_editNext.SetWindowText(kNextMarker);
    m_editPrefix.SetWindowText("");
    UpdateControls();
    GotoDlgCtrl(&m_editFile);
}
