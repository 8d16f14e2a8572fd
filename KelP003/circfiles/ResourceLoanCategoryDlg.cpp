// The resource loan category file; see ResourceLoanCategoryDlg.h.
#include "circfiles/ResourceLoanCategoryDlg.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"

namespace
{

using Dlg = CResourceLoanCategoryDlg;

// Limit categories are stored as the numbers 1 to 5, while their names are the spec terms 0 to 4.
constexpr int kLimitCategories = 5;
constexpr const char* kCaption = "Resource Loan Category: Circulation: Kel";

// The toolbar rows common to both file templates, pasted into each table. The last row has no
// comma, because the line that uses the macro supplies it.
#define RLC_TOOLBAR                                                                                                   \
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find\nThe code of the category to find",                 \
     .dwStyle = ES_UPPERCASE},                                                                                        \
        {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Search", .pszTip = "Find the category"},               \
        {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new resource loan category"},    \
        {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",                                            \
         .pszTip = "Edit the resource loan category:Save the resource loan category"},                                \
        {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete",                                             \
         .pszTip = "Delete the resource loan category"},                                                              \
        {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},                                                  \
        {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"}

// The limit category list must stay without CBS_SORT: items are matched to their stored numbers by
// position alone, and sorting the names would make a save write the wrong number.
const DLGITEM s_items15402[] = {
    {.nID = Dlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY | ES_UPPERCASE},
    {.nID = Dlg::IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description"},
    {.nID = Dlg::IDC_LIMITCAT, .nKind = DLG_COMBO, .pszText = "Limit category\nThe quantity limit category",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = Dlg::IDC_CFRC, .nKind = DLG_COMBO, .pszText = "Contract fee RC\nThe contract fee resource category",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = Dlg::IDC_PARTDAY, .nKind = DLG_CHECK, .pszText = "Part day", .pszTip = "Lent for part of a day only"},
    {.nID = Dlg::IDC_BOOKHIRE, .nKind = DLG_CHECK, .pszText = "Book hire", .pszTip = "Part of the book hire scheme"},
    {.nID = Dlg::IDC_ADVBOOK, .nKind = DLG_CHECK, .pszText = "Advance booking",
     .pszTip = "Items can be booked in advance"},
    RLC_TOOLBAR,
};
const CDlgTemplateReg s_reg15402(Dlg::IDD, kCaption, s_items15402);

// The same rows without contract fees and book hire: hidden rows take no
// room, so the rest move up.
const DLGITEM s_items15404[] = {
    {.nID = Dlg::IDC_CODE, .nKind = DLG_EDIT, .pszText = "Code", .dwStyle = ES_READONLY | ES_UPPERCASE},
    {.nID = Dlg::IDC_DESC, .nKind = DLG_EDIT, .pszText = "Description"},
    {.nID = Dlg::IDC_LIMITCAT, .nKind = DLG_COMBO, .pszText = "Limit category\nThe quantity limit category",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = Dlg::IDC_CFRC, .nKind = DLG_COMBO, .pszText = "Contract fee RC",
     .dwStyle = CBS_DROPDOWNLIST | CTS_HIDDEN | WS_DISABLED},
    {.nID = Dlg::IDC_PARTDAY, .nKind = DLG_CHECK, .pszText = "Part day", .pszTip = "Lent for part of a day only"},
    {.nID = Dlg::IDC_BOOKHIRE, .nKind = DLG_CHECK, .pszText = "Book hire", .dwStyle = CTS_HIDDEN | WS_DISABLED},
    {.nID = Dlg::IDC_ADVBOOK, .nKind = DLG_CHECK, .pszText = "Advance booking",
     .pszTip = "Items can be booked in advance"},
    RLC_TOOLBAR,
};
const CDlgTemplateReg s_reg15404(Dlg::IDD_ALTERNATIVE, kCaption, s_items15404);

#undef RLC_TOOLBAR

const DLGITEM s_items15403[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Resource loan category"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg15403(Dlg::IDD_FIND, kCaption, s_items15403);

// The edit has the same control id as the code field of the file dialog; the constructor below
// passes that id to CAddCodeDlg.
const DLGITEM s_items15401[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC,
     .pszText = "Resource loan category code\nThe single character code to be assigned to the new RLC must be unique"},
    {.nID = Dlg::IDC_CODE, .nKind = DLG_EDIT, .dwStyle = ES_UPPERCASE},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg15401(CAddResourceLoanCategoryDlg::IDD, "Add: RLC: Circulation: Kel", s_items15401);

} // namespace

// ---- The add dialog ----------------------------------------------------------------------

CAddResourceLoanCategoryDlg::CAddResourceLoanCategoryDlg(CWnd* pParent) : CAddCodeDlg(IDD, pParent, Dlg::IDC_CODE) {}

// ---- The file dialog ---------------------------------------------------------------------

UINT CResourceLoanCategoryDlg::TemplateId()
{
    // Bit 0x20 of the build number selects the alternative template: 0x21 has it, 0x1F does not.
    // The constructor calls this to get an argument for its base class, when no member exists yet,
    // so it must not use any.
    return (CQorComponent::m_nCurrentBuild & 0x20) ? IDD_ALTERNATIVE : IDD;
}

CResourceLoanCategoryDlg::CResourceLoanCategoryDlg(CWnd* pParent, CPermission* pPermission)
    : CCodeFileDlg(TemplateId(), pParent, 1, pPermission)
{
}

CResourceLoanCategoryDlg::~CResourceLoanCategoryDlg() = default;

// The ids bound here have to exist in both templates. The alternative one therefore still carries
// the contract fee and book hire rows, hidden and disabled; dropping them there would leave two
// controls with nothing to bind to.
void CResourceLoanCategoryDlg::DoDataExchange(CDataExchange* pDX)
{
    CCodeFileDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CODE, m_editCode);
    DDX_Control(pDX, IDC_DESC, m_editDesc);
    DDX_Control(pDX, IDC_LIMITCAT, m_comboLimitCat);
    DDX_Control(pDX, IDC_CFRC, m_comboCfrc);
    DDX_Control(pDX, IDC_PARTDAY, m_checkPartDay);
    DDX_Control(pDX, IDC_BOOKHIRE, m_checkBookHire);
    DDX_Control(pDX, IDC_ADVBOOK, m_checkAdvBook);
}

int CResourceLoanCategoryDlg::InitDialog()
{
    if (!CCodeFileDlg::InitDialog())
        return 0;
    // Typing is limited to the field widths taken from the table, so these edits follow the table
    // definition if it changes. This comes after the base InitDialog has succeeded, as the edit
    // controls must exist by then.
    m_editCode.LimitText(m_types.GetFieldLength("LOANTYPE"));
    m_editDesc.LimitText(m_types.GetFieldLength("DESC"));
    return 1;
}

int CResourceLoanCategoryDlg::OpenFiles()
{
    const int nResult = m_types.MustUse() && m_lucodes.MustUse() && m_dueDates.MustUse();
    SetIndex(0, &m_types);
    // The lists are filled before the first record is shown, so that it is
    // shown with its limit and contract fee categories selected.
    FillLimitCategories();
    m_comboCfrc.Fill();
    return nResult;
}

CWnd* CResourceLoanCategoryDlg::CreateFindDlg()
{
    return CreateCodeFindDlg(IDD_FIND, &m_types, "LOANTYPE_DESC");
}

// Builds the list and, in step with it, the vector of numbers to store: item n of the list has its
// number at index n. A category without a name is left out of both. With names only at terms 0 and
// 2, the items 0 and 1 stand for "1" and "3", so a list position must not be taken for a category
// number.
void CResourceLoanCategoryDlg::FillLimitCategories()
{
    m_comboLimitCat.ResetContent();
    m_vecLimitNumbers.clear();
    for (int i = 0; i < kLimitCategories; ++i)
    {
        const CText strName = CQorControl::m_sParams.GetSpecTerm(i);
        if (strName.IsEmpty())
            continue;
        m_comboLimitCat.AddString(strName.c_str());
        m_vecLimitNumbers.push_back(CText().FromInt(i + 1));
    }
    // Marks where the named items end. Anything beyond this count is the extra item that
    // SelectLimitCategory adds for one record.
    m_nNamedLimitItems = static_cast<int>(m_vecLimitNumbers.size());
}

// Gives the number to store, not the name on show. With nothing selected GetCurSel is negative and
// the result is empty, so Save leaves a blank category blank.
CText CResourceLoanCategoryDlg::GetSelectedLimitCategory() const
{
    const int nSel = m_comboLimitCat.GetCurSel();
    if (nSel < 0 || nSel >= static_cast<int>(m_vecLimitNumbers.size()))
        return CText();
    return m_vecLimitNumbers[nSel];
}

// The item of the stored number. Selecting by the name's prefix alone picked
// "Books large" for a category in "Books" when that came first in the list,
// and the next save wrote the wrong number. A value that no item carries (a
// limit category without a name, a number out of range) is not one of the
// library's names: it gets an item of its own that shows it as stored, so
// that a save which leaves the list alone keeps it; a blank selects nothing
// and stays blank.
void CResourceLoanCategoryDlg::SelectLimitCategory(const CText& strLimitCat)
{
    // Removes the extra item left by the record shown before. The vector shrinks first, so its new
    // size is the index of the item to delete: with two named items and one extra, the size drops
    // from 3 to 2 and item 2 goes.
    while (static_cast<int>(m_vecLimitNumbers.size()) > m_nNamedLimitItems)
    {
        m_vecLimitNumbers.pop_back();
        (void)m_comboLimitCat.DeleteString(static_cast<int>(m_vecLimitNumbers.size()));
    }
    // Trimmed because the comparison is exact: a stored value padded with blanks would otherwise
    // match no number.
    const CText strNumber = CText(strLimitCat).AllTrim();
    for (int i = 0; i < static_cast<int>(m_vecLimitNumbers.size()); ++i)
        if (m_vecLimitNumbers[i] == strNumber)
        {
            m_comboLimitCat.SetCurSel(i);
            return;
        }
    if (strNumber.IsEmpty())
    {
        m_comboLimitCat.SetCurSel(-1);
        return;
    }
    // The number joins the vector at the position its item gets in the unsorted list. A stored "9"
    // with two named items becomes item 2 in both, so GetSelectedLimitCategory returns "9" again.
    m_vecLimitNumbers.push_back(strNumber);
    m_comboLimitCat.SetCurSel(m_comboLimitCat.AddString(strNumber.c_str()));
}

// Copies the current record into the controls; in the empty state it stops before any field is
// read. The two category lists must have been filled already, since only the selection is set
// here.
void CResourceLoanCategoryDlg::Redraw()
{
    if (GetState() == StateEmpty)
    {
        ShowNoRecords();
        return;
    }
    m_editCode.SetWindowText(m_types.GetString("LOANTYPE"));
    m_editDesc.SetWindowText(m_types.GetString("DESC"));
    m_checkPartDay.SetCheck(m_types.GetBool("PARTDAY") ? 1 : 0);
    m_checkAdvBook.SetCheck(m_types.GetBool("ADVBOOK") ? 1 : 0);
    m_checkBookHire.SetCheck(m_types.GetBool("BOOKHIRE") ? 1 : 0);
    m_comboCfrc.SelectCode(m_types.GetString("CFRC", 0));
    SelectLimitCategory(m_types.GetString("LIMITCAT", 0));
}

// Writes the controls back to the current record, all of it inside one log scope; if the log can't
// be opened, nothing is changed. LOANTYPE is not among the fields, as the code is fixed once the
// record has been added.
void CResourceLoanCategoryDlg::Save()
{
    CLogFileScope log(m_types, GetDlgItemText(IDC_CODE));
    if (!log.IsOpen())
        return;
    m_types.Replace("DESC", GetDlgItemText(IDC_DESC));
    m_types.Replace("PARTDAY", m_checkPartDay.GetCheck() == 1);
    m_types.Replace("ADVBOOK", m_checkAdvBook.GetCheck() == 1);
    // In the alternative template this box is hidden and disabled but still holds the value Redraw
    // loaded, so saving keeps the stored flag.
    m_types.Replace("BOOKHIRE", m_checkBookHire.GetCheck() == 1);
    m_types.Replace("CFRC", m_comboCfrc.GetCode());
    m_types.Replace("LIMITCAT", GetSelectedLimitCategory());
    m_types.ReplaceRecord();
    log.Close();
}

void CResourceLoanCategoryDlg::SetControls(int nState)
{
    CCodeFileDlg::SetControls(nState);
    // After the base call, so that the settings made here are the last ones applied.
    EnableFields(nState == StateEdit);
}

void CResourceLoanCategoryDlg::EnableFields(bool bEditing)
{
    m_editDesc.SetReadOnly(!bEditing);
    // Read-only even while editing: the code can be entered only in the add dialog, where it is
    // checked before a record is made.
    m_editCode.SetReadOnly(TRUE);
    m_comboLimitCat.EnableWindow(bEditing);
    m_checkPartDay.EnableWindow(bEditing);
    m_checkAdvBook.EnableWindow(bEditing);
    // The alternative build keeps its contract fee and book hire rows off.
    const bool bAlternative = GetTemplateID() == IDD_ALTERNATIVE;
    m_comboCfrc.EnableWindow(bEditing && !bAlternative);
    m_checkBookHire.EnableWindow(bEditing && !bAlternative);
}

// Asks for a code and creates its record. Cancelling, a code that was not accepted or a failed
// AddCodeRecord gives 0.
int CResourceLoanCategoryDlg::PreAdd()
{
    CAddResourceLoanCategoryDlg add(this);
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return 0;
    // A longer code is cut to the field's width before it is sought, so that
    // the code found is the code that would be stored.
    const CText strCode = add.GetCode().Left(m_types.GetFieldLength("LOANTYPE"));
    // A new category starts with limit category "5", the one named by spec term 4. If that term is
    // blank, SelectLimitCategory shows the 5 as an item of its own.
    if (!AddCodeRecord(m_types, "LOANTYPE", strCode, [this] { m_types.Replace("LIMITCAT", "5"); }))
        return 0;
    // The code can no longer be changed, so the description is the first field left to fill in.
    m_editDesc.SetFocus();
    return 1;
}

int CResourceLoanCategoryDlg::PreDelete()
{
    // The question comes first; without a yes the record is not touched.
    if (!AskDelete())
        return 0;
    return DeleteCodeRecord(m_types, "LOANTYPE");
}
