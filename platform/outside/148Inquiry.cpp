// The stand-in catalogue inquiry "148"; see 148Inquiry.h.
#include "outside/148Inquiry.h"

#include "KELCPNT/MenuComponents.h"
#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "win/PrintService.h"

#include <memory>
#include <string>

namespace
{
// Finds the titles that begin with a typed text, lists them with a call number and prints that
// list. Search fills m_vecLines, which both the list box and PrintList use, so a print shows the
// result of the last search and needs one that found something. The right to print is asked
// through MayPrint when the dialog opens, after each search and again before printing. Static
// objects register the dialog template and the factory for "148" as the program loads, and the
// component creates the dialog in NewDialog.
constexpr UINT IDS_INQ_FOUND = 9160;      // "Titles found: %d"
constexpr UINT IDS_INQ_NONE = 9161;       // "No titles begin with that."
constexpr UINT IDS_INQ_MORE = 9162;       // "The first %d titles are shown."
constexpr UINT IDS_INQ_DOCUMENT = 9163;   // document name of the printed list

// The list box needs LBS_USETABSTOPS because Search puts a tab between title and call number.
// Print starts disabled, as there is no list yet.
const DLGITEM s_aItems148Inquiry[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Title begins with"},
    {.nID = CInquiryDlg::IDC_TEXT, .nKind = DLG_EDIT, .pszText = "", .dwStyle = ES_AUTOHSCROLL, .nLimit = 80},
    {.nID = CInquiryDlg::IDC_SEARCH, .nKind = DLG_BUTTON, .pszText = "Search", .pszTip = "Find the titles",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = CInquiryDlg::IDC_LIST, .nKind = DLG_LISTBOX, .dwStyle = LBS_USETABSTOPS | WS_VSCROLL, .cx = 300, .cy = 140},
    {.nID = CInquiryDlg::IDC_STATUS, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = CInquiryDlg::IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Print the list",
     .dwStyle = WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close"},
};
const CDlgTemplateReg s_reg148Inquiry(CInquiryDlg::IDD, "Inquiry: Kel", s_aItems148Inquiry);

struct C148InquiryRegistration
{
    C148InquiryRegistration() { CMenuComponents::RegisterFactory("148", [] { return new C148Inquiry; }); }
} s_registration148Inquiry;

// Replaces the first "%d" by hand instead of using the text as a format, so other percent signs
// stay as they are and a text without "%d" comes back unchanged. "Titles found: %d" with 12 gives
// "Titles found: 12".
CText Formatted(UINT nID, int n)
{
    std::string str = KelDlgText(nID).str();
    if (const std::size_t nAt = str.find("%d"); nAt != std::string::npos)
        str.replace(nAt, 2, std::to_string(n));
    return CText(str);
}
} // namespace

// ---- the dialog -------------------------------------------------------------------

CInquiryDlg::CInquiryDlg(CPermission* pPermission) : CQorDlg(IDD, nullptr, 1, pPermission)
{
    MapCommand(IDC_SEARCH, BN_CLICKED, &CInquiryDlg::OnSearch);
    MapCommand(IDC_PRINT, BN_CLICKED, &CInquiryDlg::OnPrint);
}

CInquiryDlg::~CInquiryDlg() = default;

// A dialog without a permission object counts as one without the right.
bool CInquiryDlg::MayPrint() const
{
    return GetPermission() && GetPermission()->Get(CPermission::RightPrint);
}

int CInquiryDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    SetDefID(IDC_SEARCH);
    // Without the right the button is hidden as well as disabled; with it, Search enables the
    // button once there are lines.
    if (CWnd* pPrint = GetDlgItem(IDC_PRINT))
    {
        pPrint->EnableWindow(FALSE);
        if (!MayPrint())
            pPrint->ShowWindow(SW_HIDE);
    }
    if (CWnd* pText = GetDlgItem(IDC_TEXT))
        pText->SetFocus();
    return 1;
}

// Returns the number of lines kept, at most kMaxLines. The old result is dropped first, so a blank
// text or a title table that cannot be used leaves an empty list and returns 0.
int CInquiryDlg::Search(const char* pszText)
{
    m_vecLines.clear();
    const CText strText = CText(pszText).AllTrim();
    bool bMore = false;
    CResTitle titles;
    CCopyBRLK copies;
    if (!strText.IsEmpty() && titles.Use(0, 1))
    {
        (void)copies.Use(0, 1);
        // The typed start goes through the index's own key expression, so it
        // matches as the title order does; the padding is no part of it.
        const CText strPrefix = titles.Key(strText.c_str()).Trim();
        for (int bOn = titles.Seek(strPrefix.c_str()); bOn; bOn = titles.Skip(1))
        {
            // Keys come in index order, so the first one that does not start with the prefix ends
            // the search: for the prefix HIS, HISTORY passes and HOME stops it.
            if (titles.GetKey().str().compare(0, strPrefix.str().size(), strPrefix.str()) != 0)
                break;
            // Tested only once a further title has matched, so exactly kMaxLines matches are
            // reported as a full count and one more sets bMore.
            if (static_cast<int>(m_vecLines.size()) == kMaxLines)
            {
                bMore = true;
                break;
            }
            CText strLine = titles.GetString("TITLE_GMD_SOR_OR_AUTHOR");
            const CText strBrlk = titles.GetString("BRLK");
            // The call number is an extra: if the copy table did not open or has no copy for the
            // title, the line holds the title alone, without a tab.
            if (copies.IsOpen() && copies.Seek(copies.Key(strBrlk.c_str())))
                strLine += "\t" + copies.GetString("CALLNO");
            m_vecLines.push_back(strLine);
        }
    }

    // The controls are optional here: without them m_vecLines is still filled and the count
    // returned.
    if (auto* pList = GetDlgItemAs<CListBox>(this, IDC_LIST))
    {
        pList->ResetContent();
        for (const CText& strLine : m_vecLines)
            pList->AddString(strLine.c_str());
    }
    const int nFound = static_cast<int>(m_vecLines.size());
    // bMore is tested first because nFound is then kMaxLines, which would otherwise be shown as
    // the total.
    if (IsOpen())
        SetDlgItemText(IDC_STATUS, (bMore ? Formatted(IDS_INQ_MORE, nFound)
                                    : nFound ? Formatted(IDS_INQ_FOUND, nFound)
                                             : KelDlgText(IDS_INQ_NONE))
                                       .c_str());
    if (CWnd* pPrint = GetDlgItem(IDC_PRINT))
        pPrint->EnableWindow(MayPrint() && nFound > 0 ? TRUE : FALSE);
    return nFound;
}

void CInquiryDlg::OnSearch()
{
    (void)Search(GetDlgItemText(IDC_TEXT).c_str());
}

bool CInquiryDlg::PrintList()
{
    // The button is hidden without the right; the check stands here too, so
    // that no other way in prints for someone who may not.
    if (!MayPrint() || m_vecLines.empty())
        return false;
    IPrinterService& service = GetPrinterService();
    CPrinterSettings settings;
    if (!service.GetDefaultPrinter(settings))
        return false;
    std::unique_ptr<CPageSurface> pDC = service.CreateDC(settings);
    if (!pDC || pDC->StartDoc(KelDlgText(IDS_INQ_DOCUMENT).c_str()) <= 0)
        return false;
    pDC->SetMapMode(MM_TEXT);
    CTextMetric tm;
    pDC->GetTextMetrics(tm);
    // A height of at least 1 makes y advance with each line even if the metrics give none.
    const int nLineHeight = tm.tmHeight > 0 ? tm.tmHeight : 1;
    const int nPageHeight = pDC->GetDeviceCaps(VERTRES);
    // Call numbers start 60 average character widths from the left; with a width of 8 that is 480.
    const int nTab = tm.tmAveCharWidth * 60;
    int y = nPageHeight; // forces the first page
    bool bOk = true;
    for (const CText& strLine : m_vecLines)
    {
        if (y + nLineHeight > nPageHeight)
        {
            if (y != nPageHeight && pDC->EndPage() <= 0)
                bOk = false;
            if (pDC->StartPage() <= 0)
                bOk = false;
            y = 0;
        }
        const std::string& s = strLine.str();
        const std::size_t nTabAt = s.find('\t');
        // Without a tab nTabAt is npos, and substr then yields the whole line.
        pDC->ExtTextOut(0, y, 0, nullptr, s.substr(0, nTabAt).c_str());
        if (nTabAt != std::string::npos)
            pDC->ExtTextOut(nTab, y, 0, nullptr, s.substr(nTabAt + 1).c_str());
        y += nLineHeight;
    }
    if (pDC->EndPage() <= 0)
        bOk = false;
    // A page call that failed does not stop the loop; it is remembered in bOk, and the whole
    // document is aborted here instead of being ended.
    if (!bOk)
    {
        pDC->AbortDoc();
        return false;
    }
    return pDC->EndDoc() > 0;
}

void CInquiryDlg::OnPrint()
{
    (void)PrintList();
}

// ---- the component ----------------------------------------------------------------

C148Inquiry::C148Inquiry() : CDlgComponent("148", 2, nullptr, 2, true) {}

C148Inquiry::~C148Inquiry() = default;

// Each call makes a new dialog and hands it to the caller; it gets the address of the component's
// own m_DlgPermission.
CQorDlg* C148Inquiry::NewDialog()
{
    return new CInquiryDlg(&m_DlgPermission);
}
