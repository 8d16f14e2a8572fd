/*
 * Asks which circulation list a borrower joins, at what place, and who the borrower is. InitDialog
 * opens the borrower views, fills the list box and sets up the name lookup; OnByName and
 * OnByBarcode switch between the two ways of naming the borrower. OnOK turns either way into a
 * barcode in m_sBarcode, with the list in m_nList and the place in m_nInsert. A refused entry goes
 * through Refuse and leaves the dialog open.
 */
#include "AddToListDlg.h"

#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

namespace
{
constexpr const char* kInsert = "Insert";
constexpr const char* kBorrower = "Borrower";
constexpr int kBarcodeChars = 10;

const DLGITEM s_aItemsAddToList[] = {
    {.nID = IDC_ATL_LIST, .nKind = DLG_COMBO, .pszText = "List", .dwStyle = CBS_DROPDOWNLIST},
    {.nKind = DLG_GROUPBOX, .pszText = kInsert},
    {.nID = IDC_ATL_BEFORE, .nKind = DLG_RADIO, .pszText = "Before", .dwStyle = WS_GROUP, .pszGroup = kInsert},
    {.nID = IDC_ATL_AFTER, .nKind = DLG_RADIO, .pszText = "After", .pszGroup = kInsert},
    {.nID = IDC_ATL_END, .nKind = DLG_RADIO, .pszText = "At the end", .pszGroup = kInsert},
    {.nID = IDC_ATL_START, .nKind = DLG_RADIO, .pszText = "At the start", .pszGroup = kInsert},
    {.nKind = DLG_GROUPBOX, .pszText = kBorrower},
    {.nID = IDC_ATL_BY_NAME, .nKind = DLG_RADIO, .pszText = "Name", .dwStyle = WS_GROUP, .pszGroup = kBorrower},
    {.nID = IDC_ATL_NAME, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL, .pszGroup = kBorrower},
    {.nID = IDC_ATL_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .pszGroup = kBorrower},
    {.nID = IDC_ATL_NAME_DESC, .nKind = DLG_STATIC, .pszText = "", .pszGroup = kBorrower},
    {.nID = IDC_ATL_BY_BARCODE, .nKind = DLG_RADIO, .pszText = "Barcode", .pszGroup = kBorrower},
    {.nID = IDC_ATL_BARCODE, .nKind = DLG_EDIT, .dwStyle = ES_AUTOHSCROLL | WS_DISABLED, .pszGroup = kBorrower},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_regAddToList(IDD_ADD_TO_LIST, "Add: Circulation List: Periodicals: Kel", s_aItemsAddToList);
} // namespace

CAddToListDlg::CAddToListDlg(CWnd* pParent) : CQorDlg(IDD_ADD_TO_LIST, pParent)
{
    MapCommand(IDC_ATL_BY_NAME, BN_CLICKED, &CAddToListDlg::OnByName);
    MapCommand(IDC_ATL_BY_BARCODE, BN_CLICKED, &CAddToListDlg::OnByBarcode);
    MapCommand(IDC_ATL_LIST, CBN_SELCHANGE, &CAddToListDlg::OnListChosen);
    AddCommand(IDC_ATL_NAME, IDC_ATL_NAME, EN_CHANGE, [this](UINT) { m_edName.OnUpdate(this); });
    // While the name field has the focus, Enter starts the search; leaving the field makes OK the
    // default button again.
    AddCommand(IDC_ATL_NAME, IDC_ATL_NAME, EN_SETFOCUS, [this](UINT) { SetDefID(IDC_ATL_SEARCH); });
    AddCommand(IDC_ATL_NAME, IDC_ATL_NAME, EN_KILLFOCUS, [this](UINT) { SetDefID(IDOK); });
    AddCommand(IDC_ATL_SEARCH, IDC_ATL_SEARCH, BN_CLICKED, [this](UINT) { m_edName.OnButton(this); });
}

void CAddToListDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ATL_LIST, m_cbList);
    DDX_Control(pDX, IDC_ATL_NAME, m_edName);
    DDX_Control(pDX, IDC_ATL_BARCODE, m_edBarcode);
}

int CAddToListDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // Two of the views are handed to the name lookup. m_check is kept for OnOK's own search, so
    // that search does not move a view the lookup stands on. If one of them cannot be opened, the
    // dialog does not start.
    if (!m_byBarcode.Use(0, 1) || !m_check.Use(0, 1) || !m_byName.Use(0, 1))
        return 0;
    m_edBarcode.LimitText(kBarcodeChars);
    if (auto* pSearch = GetDlgItemAs<CQorButton>(this, IDC_ATL_SEARCH))
        pSearch->SetIconName("IDI_SEARCH");
    // One more than the lists there are: a new list.
    for (long n = 1; n <= m_nLists + 1; ++n)
        m_cbList.AddString(CText().FromLong(n).c_str());
    // The index counts from 0 while the entries count from 1: with three lists the box holds 1 to
    // 4, and index 3 means a new list.
    m_cbList.SetCurSel(static_cast<int>(m_nList));
    CheckDlgButton(IDC_ATL_END, BST_CHECKED);
    CheckDlgButton(IDC_ATL_BY_NAME, BST_CHECKED);
    m_edName.SetDescField("BORROWER_NAME_ROLLCLASS");
    // The lookup's code is the barcode, so OnOK gets the same kind of value whether the borrower
    // is named or scanned.
    m_edName.SetCodeField("BARCODE");
    m_edName.SetCodeView(&m_byBarcode);
    m_edName.SetCodeView2(&m_byName);
    m_edName.SetButton(IDC_ATL_SEARCH);
    m_edName.SetDescID(IDC_ATL_NAME_DESC);
    m_edName.SetFindTemplate(IDD_BORROWER_FIND);
    m_edName.SetFindHeadings(CText(IDS_201_HEAD_BORROWER_LOOKUP, true).c_str());
    m_edName.SetOption1(5);
    m_edName.SetOption2(1000);
    // Comes last because it sets the code and the focus of the field prepared above.
    OnByName();
    return 1;
}

void CAddToListDlg::OnByName()
{
    CheckDlgButton(IDC_ATL_BY_NAME, BST_CHECKED);
    // Both buttons are set here because InitDialog calls this method too, without a click.
    CheckDlgButton(IDC_ATL_BY_BARCODE, BST_UNCHECKED);
    m_edBarcode.EnableWindow(FALSE);
    m_edName.EnableWindow(TRUE);
    GetDlgItem(IDC_ATL_SEARCH)->EnableWindow(TRUE);
    // Drops a borrower found earlier. OnOK trims the code, so these blanks count as no borrower.
    m_edName.SetCode("              ");
    GotoDlgCtrl(&m_edName);
}

void CAddToListDlg::OnByBarcode()
{
    CheckDlgButton(IDC_ATL_BY_BARCODE, BST_CHECKED);
    CheckDlgButton(IDC_ATL_BY_NAME, BST_UNCHECKED);
    // The name lookup keeps its code, but OnOK does not read it while Barcode is checked.
    m_edName.EnableWindow(FALSE);
    GetDlgItem(IDC_ATL_SEARCH)->EnableWindow(FALSE);
    m_edBarcode.EnableWindow(TRUE);
    GotoDlgCtrl(&m_edBarcode);
}

void CAddToListDlg::OnListChosen()
{
    // Before and After name the borrower selected on the tab, who stands in
    // the list offered first.
    for (int nID : {IDC_ATL_BEFORE, IDC_ATL_AFTER})
    {
        // A disabled button could stay checked and OnOK would still read it, so the choice moves
        // to the end of the list.
        if (IsDlgButtonChecked(nID) == BST_CHECKED)
        {
            CheckDlgButton(nID, BST_UNCHECKED);
            CheckDlgButton(IDC_ATL_END, BST_CHECKED);
        }
        GetDlgItem(nID)->EnableWindow(FALSE);
    }
}

// Shows the message and then puts the focus on the field to correct. Callers return straight after
// it, before EndDialog.
void CAddToListDlg::Refuse(UINT nText, int nFocus)
{
    MessageBoxA(CText(nText, true).c_str(), CText(IDS_201_ADD, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(nFocus));
}

void CAddToListDlg::OnOK()
{
    // The lookup completes what was typed before the values are read.
    GotoDlgCtrl(GetDlgItem(IDCANCEL));
    // Handles the messages that the focus change left waiting, so the lookup's result is in place
    // before GetCode.
    PumpWaitingMessages();
    // A negative index means that no entry is chosen; it counts as the first list.
    m_nList = m_cbList.GetCurSel() < 0 ? 0 : m_cbList.GetCurSel();
    // The end of the list is what remains when none of the other three buttons is checked.
    m_nInsert = IsDlgButtonChecked(IDC_ATL_BEFORE) == BST_CHECKED  ? InsertBefore
                : IsDlgButtonChecked(IDC_ATL_AFTER) == BST_CHECKED ? InsertAfter
                : IsDlgButtonChecked(IDC_ATL_START) == BST_CHECKED ? InsertAtStart
                                                                   : InsertAtEnd;
    if (IsDlgButtonChecked(IDC_ATL_BY_BARCODE) == BST_CHECKED)
    {
        // The rearranged text is what is searched for and stored, not the text as typed.
        const CText strBarcode = CQorControl::m_sParams.Rearrange(GetDlgItemText(IDC_ATL_BARCODE).c_str());
        if (strBarcode.AllTrim().IsEmpty())
            return Refuse(IDS_201_NO_BARCODE, IDC_ATL_BARCODE);
        // The whole barcode: Key pads it, so "123" does not find "1234".
        if (!m_check.Seek(m_check.Key(strBarcode.c_str())))
            return Refuse(IDS_201_BAD_BORROWER, IDC_ATL_BARCODE);
        m_sBarcode = strBarcode;
    }
    else
    {
        // Typed text is not enough here: without a code from the lookup the entry is refused.
        const CText strCode = m_edName.GetCode().AllTrim();
        if (strCode.IsEmpty())
            return Refuse(IDS_201_NO_BORROWER, IDC_ATL_NAME);
        m_sBarcode = strCode;
    }
    EndDialog(IDOK);
}
