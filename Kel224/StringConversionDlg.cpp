// The string conversions and their add dialog; see StringConversionDlg.h.
#include "StringConversionDlg.h"

#include "Kel224Ids.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/RecordLock.h"

#include <iterator>

namespace
{
constexpr int kFindLines = 5;
constexpr int s_anFindTabs[] = {28};
// The add dialog uses this fixed limit, while the find dialog and the main dialog ask the table
// for the length of TEXT. A change of the field's width has to be repeated here by hand.
constexpr int kTextLength = 10;
constexpr int kFindSetting = 1000;

// IDC_SC_TEXT stays read only in all states, because EnableFields switches IDC_SC_XLATE alone. The
// key text of a conversion is therefore set once, by PreAdd.
const DLGITEM s_aItems22402[] = {
    {.nID = IDC_SC_TEXT, .nKind = DLG_EDIT, .pszText = "Text\nThe text to convert during a marc load",
     .dwStyle = ES_READONLY},
    {.nID = IDC_SC_XLATE, .nKind = DLG_EDIT, .pszText = "Conversion\nThe replacement text"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find", .pszTip = "The text to be found"},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Find", .pszTip = "Find"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new conversion",
     .dwStyle = WS_DISABLED},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit this conversion:Save this conversion", .dwStyle = WS_DISABLED},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete this conversion",
     .dwStyle = WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg22402(IDD_STRING_CONVERSION, "String conversions: Utilities: System", s_aItems22402);

const DLGITEM s_aItems22403[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Text"},
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszTip = "Select the text to be displayed",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg22403(IDD_STRING_CONVERSION_FIND, "String conversions: Utilities: System", s_aItems22403);

const DLGITEM s_aItems22404[] = {
    {.nID = IDC_SC_NEW_TEXT, .nKind = DLG_EDIT, .pszText = "Text\nThe text must be unique", .nLimit = kTextLength},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg22404(IDD_STRING_CONVERSION_ADD, "Add: String conversion: Utilities: System",
                                 s_aItems22404);
} // namespace

// ---- The add dialog ----------------------------------------------------------------------

CAddStringConversionDlg::CAddStringConversionDlg(CWnd* pParent) : CQorDlg(IDD_STRING_CONVERSION_ADD, pParent) {}

int CAddStringConversionDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (auto* pEdit = GetDlgItemAs<CEdit>(this, IDC_SC_NEW_TEXT))
        pEdit->LimitText(kTextLength);
    return 1;
}

// A text of nothing but blanks is refused with a message and the focus goes back to the field. The
// dialog stays open because that path returns before EndDialog.
void CAddStringConversionDlg::OnOK()
{
    m_strText = GetDlgItemText(IDC_SC_NEW_TEXT);
    if (m_strText.AllTrim().IsEmpty())
    {
        MessageBoxA(CText(IDS_SC_UNABLE, true) + ".\r\n" + CText(IDS_SC_NONBLANK, true) + ".",
                    CText(IDS_SC_ADD, true), MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_SC_NEW_TEXT));
        return;
    }
    // PreAdd wants both IDOK and this flag, so a text is used only after it has passed the blank
    // check.
    m_bAccepted = true;
    EndDialog(IDOK);
}

// ---- The file dialog ---------------------------------------------------------------------

CStringConversionDlg::CStringConversionDlg(CWnd* pParent, CPermission* pPermission)
    : CFileMainDlg(IDD_STRING_CONVERSION, pParent, 1, pPermission)
{
}

CStringConversionDlg::~CStringConversionDlg() = default;

void CStringConversionDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SC_TEXT, m_strText);
    DDX_Control(pDX, IDC_SC_TEXT, m_cText);
    DDX_Control(pDX, IDC_SC_XLATE, m_cXlate);
}

int CStringConversionDlg::OpenFiles()
{
    // The table becomes index 0 whatever MustUse gives; its result goes to the caller to judge.
    const int nResult = m_conversions.MustUse(1, true);
    SetIndex(0, &m_conversions);
    return nResult;
}

// The find dialog is handed the address of this dialog's own m_conversions, not a second opening
// of the table, so it must not use it once this object is gone.
CWnd* CStringConversionDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_STRING_CONVERSION_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_conversions);
    pFind->SetField("TEXT");
    pFind->AddField("XLATE");
    pFind->SetNumLines(kFindLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabs)), s_anFindTabs);
    pFind->SetSearchKeyLength(m_conversions.GetFieldLength("TEXT"));
    pFind->SetSetting(kFindSetting);
    pFind->Create(this);
    return pFind;
}

int CStringConversionDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // The limits come from the table's field lengths, so they are set after the base class has
    // initialised successfully.
    m_cText.LimitText(m_conversions.GetFieldLength("TEXT"));
    m_cXlate.LimitText(m_conversions.GetFieldLength("XLATE"));
    return 1;
}

void CStringConversionDlg::Redraw()
{
    CNoCloseScope noClose(*this);
    if (GetState() == StateEmpty)
    {
        // Both fields are cleared before the message, so that no text of an earlier record stands
        // behind it. TEXT goes through m_strText and UpdateData; XLATE has no exchanged member and
        // is set directly.
        m_strText = CText();
        UpdateData(FALSE);
        m_cXlate.SetWindowText("");
        MessageBoxA(CText(IDS_SC_EMPTY, true), CText(IDS_SC_EMPTY_CAPTION, true), MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strText = m_conversions.GetString("TEXT").AllTrim();
    UpdateData(FALSE);
    m_cXlate.SetWindowText(m_conversions.GetString("XLATE").AllTrim().c_str());
}

void CStringConversionDlg::Save()
{
    // The log is opened under the conversion's text before a field changes and closed after
    // ReplaceRecord, so it spans the write. If it does not open, the record is left as it was.
    CLogFileScope log(m_conversions, m_conversions.GetString("TEXT").c_str());
    if (!log.IsOpen())
        return;
    UpdateData(TRUE);
    m_conversions.Replace("XLATE", m_cXlate.GetWindowTextString().c_str());
    m_conversions.ReplaceRecord();
    log.Close();
}

void CStringConversionDlg::EnableBrowse(bool) {}

void CStringConversionDlg::EnableFields(bool bEnable)
{
    m_cXlate.SetReadOnly(!bEnable);
}

void CStringConversionDlg::SetControls(int nState)
{
    // The base class goes first and this dialog's own choice follows. StateEdit gives
    // EnableBrowse(false) and EnableFields(true); any other state gives the reverse.
    CFileMainDlg::SetControls(nState);
    EnableBrowse(nState != StateEdit);
    EnableFields(nState == StateEdit);
}

void CStringConversionDlg::PostEditSave()
{
    if (GetState() == StateEdit)
        GotoDlgCtrl(&m_cXlate);
    CFileMainDlg::PostEditSave();
}

// Returns 1 with a new record current, locked and holding its TEXT, ready for the replacement to
// be typed. Returns 0 when the user cancels, the lock is not had, the text exists already or the
// append fails.
int CStringConversionDlg::PreAdd()
{
    CAddStringConversionDlg add(this);
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return 0;
    const CText strText = add.GetText();
    CWaitScope wait(*this);
    // Held from the search to the append. Without it two users could both find the same text
    // missing and both add it.
    CHeldLogicalLock lock(m_conversions);
    if (!lock.IsHeld())
        return 0;
    // Seek moves the table, so the record shown before is remembered for the ways out that add
    // nothing.
    const long nWas = m_conversions.RecNo();
    if (m_conversions.Seek(m_conversions.Key(strText.c_str()).c_str()))
    {
        // Released before the message, so that other users do not wait while this one reads it.
        // The table is left on the record that Seek found, and Redraw then shows that existing
        // conversion.
        lock.Release();
        EndWaitCursor();
        MessageBoxA(CText(IDS_SC_UNABLE, true) + "\r\n" + CText(IDS_SC_EXISTS, true), CText(IDS_SC_ADD, true),
                    MB_OK | MB_ICONEXCLAMATION);
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    if (nWas > 0)
        (void)m_conversions.GoTo(nWas);
    // Set only after ReplaceRecord; a log that does not open or a failed append leaves it false.
    bool bAdded = false;
    {
        // The inner block ends the log's scope before the logical lock is released below.
        CLogFileScope log(m_conversions, strText.c_str());
        if (log.IsOpen() && m_conversions.AppendBlank())
        {
            // Left locked for the edit that follows.
            (void)m_conversions.Lock(1, -1);
            m_conversions.Replace("TEXT", strText.c_str());
            m_conversions.ReplaceRecord();
            bAdded = true;
        }
    }
    lock.Release();
    if (!bAdded)
    {
        // The append may have moved the table, so the earlier record is made current again. With
        // nWas at 0 there is none to go back to.
        if (nWas > 0)
            (void)m_conversions.GoTo(nWas);
        return 0;
    }
    GotoDlgCtrl(&m_cXlate);
    return 1;
}

int CStringConversionDlg::PreDelete()
{
    // The question comes before the record lock, so nothing is held while the user decides.
    if (MessageBoxA(CText(IDS_SC_SURE, true), CText(IDS_SC_DELETE, true), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(m_conversions);
    // Another user may have deleted the record while the question was open, so its state is tested
    // again under the lock.
    if (!lock.IsLocked() || m_conversions.IsDeleted())
        return 0;
    CLogFileScope log(m_conversions, m_conversions.GetString("TEXT").c_str());
    if (!log.IsOpen())
        return 0;
    m_conversions.Delete();
    return 1;
}
