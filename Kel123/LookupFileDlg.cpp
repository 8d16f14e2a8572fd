// The lookup file dialog and its add dialog; see LookupFileDlg.h.
#include "LookupFileDlg.h"

#include "Kel123Ids.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace
{
constexpr int kFindLines = 5;
constexpr int s_anFindTabs[] = {28};
constexpr int kLargestSite = 999;

const DLGITEM s_aItems12301[] = {
    {.nID = IDC_LU_CODE, .nKind = DLG_EDIT, .pszText = "Code\nThe lookup item's code cannot be changed",
     .dwStyle = ES_READONLY | ES_UPPERCASE},
    {.nID = IDC_LU_DESC, .nKind = DLG_EDIT, .pszText = "Description\nThe description of the lookup item"},
    {.nID = IDC_FM_FINDEDIT, .nKind = DLG_EDIT, .pszText = "Find",
     .pszTip = "The code of the lookup item to be found", .dwStyle = ES_UPPERCASE},
    {.nID = IDC_FM_FIND, .nKind = DLG_BUTTON, .pszText = "&Find", .pszTip = "Find"},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new lookup item",
     .dwStyle = WS_DISABLED},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit",
     .pszTip = "Edit this lookup item's data:Save this lookup item", .dwStyle = WS_DISABLED},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete this lookup item",
     .dwStyle = WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg12301(IDD_LOOKUP_FILE, "Kel", s_aItems12301);

const DLGITEM s_aItems12303[] = {
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Lookup item"},
    {.nID = IDC_LU_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the lookup item to be displayed below",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg12303(IDD_LOOKUP_FIND, "Kel", s_aItems12303);

const DLGITEM s_aItems12302[] = {
    {.nID = IDC_LU_CODE, .nKind = DLG_EDIT, .pszText = "Code\nThe first three characters of the new lookup item",
     .dwStyle = ES_UPPERCASE},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg12302(IDD_LOOKUP_ADD, "Add: Lookup: Management: Kel", s_aItems12302);
} // namespace

// ---- The add dialog ----------------------------------------------------------------------

CAddLookupDlg::CAddLookupDlg(char cType, int nMaxLength, CWnd* pParent)
    : CQorDlg(IDD_LOOKUP_ADD, pParent), m_cType(cType), m_nMaxLength(nMaxLength)
{
}

// Judges the trimmed text. A type other than P takes anything that is not blank. For P, " 42 " is
// trimmed to 42 and passes, "-5" fails on its minus sign, "1000" on its length, and "0" only on
// the final range test.
bool CAddLookupDlg::IsAcceptable(char cType, const CText& strCode)
{
    const std::string str = strCode.AllTrim().str();
    if (str.empty())
        return false;
    if (cType != 'P')
        return true;
    // These tests must come before std::stoi: digits alone cannot make it throw for want of a
    // number, and three of them cannot overflow an int. The cast is needed because std::isdigit is
    // undefined for a negative char.
    if (!std::all_of(str.begin(), str.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
        str.size() > 3)
        return false;
    const int nSite = std::stoi(str);
    return nSite > 0 && nSite <= kLargestSite;
}

int CAddLookupDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    // PreAdd passes the length of the CODE field, so no more can be typed than the field holds.
    if (auto* pEdit = GetDlgItemAs<CEdit>(this, IDC_LU_CODE))
        pEdit->LimitText(m_nMaxLength);
    return 1;
}

void CAddLookupDlg::OnOK()
{
    // Kept before the check, so GetCode may hold a refused code; IsAccepted tells whether it
    // passed.
    m_strCode = GetDlgItemText(IDC_LU_CODE);
    if (!IsAcceptable(m_cType, m_strCode))
    {
        const unsigned nReason = m_cType == 'P' ? IDS_LU_SITE_RANGE : IDS_LU_NONBLANK;
        MessageBoxA(CText(IDS_LU_UNABLE, true) + ".\r\n" + CText(nReason, true) + ".", CText(IDS_LU_ADD, true),
                    MB_OK | MB_ICONEXCLAMATION);
        // Returning without EndDialog leaves the dialog open, with the focus on the code to be
        // corrected.
        GotoDlgCtrl(GetDlgItem(IDC_LU_CODE));
        return;
    }
    m_bAccepted = true;
    EndDialog(IDOK);
}

// ---- The file dialog ---------------------------------------------------------------------

CLookupFileDlg::CLookupFileDlg(unsigned nMenuText, int nSubmenuText, int nItemText, char cType, CWnd* pParent,
                               CPermission* pPermission)
    : CFileMainDlg(IDD_LOOKUP_FILE, pParent, 1, pPermission), m_nMenuText(nMenuText), m_nSubmenuText(nSubmenuText),
      m_nItemText(nItemText), m_cType(cType), m_typeCodes(cType)
{
}

CLookupFileDlg::~CLookupFileDlg() = default;

void CLookupFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LU_CODE, m_strCode);
    DDX_Text(pDX, IDC_LU_DESC, m_strDesc);
    DDX_Control(pDX, IDC_LU_DESC, m_cDesc);
}

int CLookupFileDlg::OpenFiles()
{
    // The codes of the type are opened only if the whole table opened. The index is set either
    // way, so the caller has to go by the result.
    int nResult = m_codes.MustUse(1, true);
    if (nResult)
        nResult = m_typeCodes.MustUseIfOpen(1, true);
    SetIndex(0, &m_typeCodes);
    return nResult;
}

CWnd* CLookupFileDlg::CreateFindDlg()
{
    // The list gets the address of the dialog's own m_typeCodes, not a view of its own, so both
    // work on one record position.
    auto* pFind = new CFindDlg(IDD_LOOKUP_FIND, this, 0, nullptr);
    pFind->SetIndex(0, &m_typeCodes);
    pFind->SetField("CODE");
    pFind->SetListField("CODE_DESC");
    pFind->SetNumLines(kFindLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anFindTabs)), s_anFindTabs);
    pFind->SetSearchKeyLength(m_typeCodes.GetFieldLength("CODE"));
    pFind->Create(this);
    return pFind;
}

int CLookupFileDlg::InitDialog()
{
    if (!CFileMainDlg::InitDialog())
        return 0;
    // Built from the innermost part outwards. Ids 12323, 12324 and 12325 give "Country: Lookup
    // Files: Management: Kel"; with -1 for submenu and item, "Management: Kel" remains. The last
    // part is the template's caption, so GetCaption has to be read before SetWindowText replaces
    // it.
    CText strCaption;
    if (m_nItemText != -1)
        strCaption += CText(static_cast<unsigned>(m_nItemText), true) + ": ";
    if (m_nSubmenuText != -1)
        strCaption += CText(static_cast<unsigned>(m_nSubmenuText), true) + ": ";
    strCaption += CText(m_nMenuText, true) + ": " + GetCaption();
    SetWindowText(strCaption.c_str());
    // The type letter ends the module name: type B sets "A1LB".
    const char szModule[] = {'A', '1', 'L', m_cType, '\0'};
    (void)CQorControl::SetModule(szModule);
    m_cDesc.LimitText(m_typeCodes.GetFieldLength("DESC"));
    return 1;
}

void CLookupFileDlg::Redraw()
{
    CNoCloseScope noClose(*this);
    EndWaitCursor();
    // An empty type has no record to read. The fields are blanked and sent to the controls before
    // the message box, or the last record's text would still stand behind it.
    if (GetState() == StateEmpty)
    {
        m_strCode = CText();
        m_strDesc = CText();
        UpdateData(FALSE);
        MessageBoxA(CText(IDS_LU_EMPTY, true), CText(IDS_LU_EMPTY_CAPTION, true), MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strCode = m_typeCodes.GetString("CODE").AllTrim();
    m_strDesc = m_typeCodes.GetString("DESC").AllTrim();
    UpdateData(FALSE);
}

void CLookupFileDlg::Save()
{
    // Opened before any field changes, so a log that fails to open leaves the record as it was.
    // Only DESC is written back, since the code is fixed at the add.
    CLogFileScope log(m_typeCodes, m_typeCodes.GetString("CODE").c_str());
    if (!log.IsOpen())
        return;
    UpdateData(TRUE);
    m_typeCodes.Replace("DESC", m_strDesc.c_str());
    m_typeCodes.ReplaceRecord();
    log.Close();
}

void CLookupFileDlg::EnableBrowse(bool) {}

void CLookupFileDlg::EnableFields(bool bEnable)
{
    m_cDesc.SetReadOnly(!bEnable);
}

void CLookupFileDlg::SetControls(int nState)
{
    // The base class goes first, so the read-only state of the description set below is the one
    // that stays.
    CFileMainDlg::SetControls(nState);
    EnableBrowse(nState != StateEdit);
    EnableFields(nState == StateEdit);
}

// Returns 1 with the new record current and locked for editing, or 0 with nothing added. The
// search for a duplicate and the append run under one logical lock, so two users cannot both find
// a code free and add it.
int CLookupFileDlg::PreAdd()
{
    const int nLength = m_typeCodes.GetFieldLength("CODE");
    CAddLookupDlg add(m_cType, nLength, this);
    if (add.DoModal() != IDOK || !add.IsAccepted())
        return 0;
    // Stored padded to the field, as the key of the find list has it.
    std::string strPadded = add.GetCode().AllTrim().str();
    // With a field of six characters, "NZ" gets four blanks. The max keeps a longer code from
    // being cut.
    strPadded.resize(static_cast<size_t>(std::max<int>(nLength, static_cast<int>(strPadded.size()))), ' ');
    const CText strCode(strPadded);
    CWaitScope wait(*this);
    CHeldLogicalLock lock(m_codes);
    if (!lock.IsHeld())
        return 0;
    // Remembered because the search below moves the record position.
    const long nWas = m_typeCodes.RecNo();
    if (m_typeCodes.Seek(m_typeCodes.Key(strCode.c_str()).c_str()))
    {
        // Released before the message box, so that other users need not wait while it is being
        // read. The position stays on the record found, and Redraw then shows the existing code.
        lock.Release();
        EndWaitCursor();
        MessageBoxA(CText(IDS_LU_UNABLE, true) + "\r\n" + CText(IDS_LU_EXISTS, true), CText(IDS_LU_ADD, true),
                    MB_OK | MB_ICONEXCLAMATION);
        Redraw();
        PositionFindDlg(0);
        return 0;
    }
    // The search found nothing but may have left its place, so the previous record becomes current
    // again. A number of zero or less means there was none, as in an empty type.
    if (nWas > 0)
        (void)m_typeCodes.GoTo(nWas);
    bool bAdded = false;
    {
        // The inner block ends the log scope before the logical lock is released.
        CLogFileScope log(m_typeCodes, strCode.c_str());
        if (log.IsOpen() && m_typeCodes.AppendBlank())
        {
            // Left locked for the edit that follows.
            (void)m_typeCodes.Lock(1, -1);
            const char szType[] = {m_cType, '\0'};
            // Without its TYPE the record would not belong to this type's codes, and the dialog
            // could not list it.
            m_typeCodes.Replace("TYPE", szType);
            m_typeCodes.Replace("CODE", strCode.c_str());
            m_typeCodes.ReplaceRecord();
            bAdded = true;
        }
    }
    lock.Release();
    if (!bAdded)
    {
        if (nWas > 0)
            (void)m_typeCodes.GoTo(nWas);
        return 0;
    }
    GotoDlgCtrl(&m_cDesc);
    return 1;
}

int CLookupFileDlg::PreDelete()
{
    // Asked before the lock is taken, so the record is not held while the question stands open.
    if (MessageBoxA(CText(IDS_LU_SURE, true), CText(IDS_LU_DELETE, true), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(m_typeCodes);
    // Tested once the lock is held, because another user may have deleted the record in the
    // meantime.
    if (!lock.IsLocked() || m_typeCodes.IsDeleted())
        return 0;
    CLogFileScope log(m_typeCodes, m_typeCodes.GetString("CODE").c_str());
    if (!log.IsOpen())
        return 0;
    m_typeCodes.Delete();
    return 1;
}
