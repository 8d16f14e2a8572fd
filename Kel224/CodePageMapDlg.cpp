// The code page map editor; see CodePageMapDlg.h.
#include "CodePageMapDlg.h"

#include "Kel224Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"
#include "win/CodePage.h"
#include "win/FileDialog.h"
#include "win/Profile.h"
#include "win/User.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
// The range of codes a mapping may use; the character grid shows the same range, 224 entries.
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
// In bytes of the code page text, where one byte is one character.
constexpr size_t kDescriptionLength = 254;
constexpr double kFontScale = 1.5;
constexpr int kUnmeasuredWidth = 10;
// A map file is a profile with two sections: NAME holds DESCRIPTION, and MAP holds one line per
// mapping, source code as key and target code as value, such as 65=97.
const char* const NameSection = "NAME";
const char* const DescriptionKey = "DESCRIPTION";
const char* const MapSection = "MAP";

// A control added here must also go into s_anMapControls if it is to be disabled while no map is
// open. Help is not in that list, so opening and closing a map leaves it alone.
const DLGITEM s_aItems22401[] = {
    {.nID = IDC_MAP_DESCRIPTION, .nKind = DLG_EDIT, .pszText = "Description",
     .pszTip = "Description of map file"},
    {.nID = IDC_MAP_LIST, .nKind = DLG_LISTBOX, .pszText = "Mappings",
     .pszTip = "List of existing character mappings", .dwStyle = LBS_NOTIFY},
    {.nID = IDC_MAP_SOURCE, .nKind = DLG_EDIT, .pszText = "Source text",
     .pszTip = "String that can be used to find 'from' characters", .dwStyle = ES_MULTILINE, .cy = 40},
    {.nID = IDC_MAP_FROM_CODE, .nKind = DLG_EDIT, .pszText = "From",
     .pszTip = "Map from this character - input as a three digit ascii code", .nLimit = 3},
    {.nID = IDC_MAP_FROM_CHAR, .nKind = DLG_EDIT, .pszText = "From character",
     .pszTip = "Mapping from this character", .dwStyle = ES_READONLY},
    {.nID = IDC_MAP_TO_CHAR, .nKind = DLG_EDIT, .pszText = "To", .pszTip = "Map to this character", .nLimit = 1},
    {.nID = IDC_MAP_GRID, .nKind = DLG_LISTBOX, .pszText = "Characters",
     .pszTip = "Select a character to use as the 'to' character", .dwStyle = LBS_NOTIFY | LBS_MULTICOLUMN,
     .cy = 60},
    {.nID = IDC_MAP_NEW, .nKind = DLG_BUTTON, .pszText = "&New", .pszTip = "New map file"},
    {.nID = IDC_MAP_OPEN, .nKind = DLG_BUTTON, .pszText = "&Open", .pszTip = "Open map file"},
    {.nID = IDC_MAP_SAVE, .nKind = DLG_BUTTON, .pszText = "&Save", .pszTip = "Save map file"},
    {.nID = IDC_MAP_CANCEL, .nKind = DLG_BUTTON, .pszText = "Cance&l",
     .pszTip = "Cancel the changes made to the map file"},
    {.nID = IDC_MAP_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete map file"},
    {.nID = IDC_MAP_OPEN_SOURCE, .nKind = DLG_BUTTON, .pszText = "Sou&rce",
     .pszTip = "Open a file to find characters to map from"},
    {.nID = IDC_MAP_COPY_SELECTION, .nKind = DLG_BUTTON, .pszText = "&From",
     .pszTip = "Copy the selected character to the 'from' control"},
    {.nID = IDC_MAP_COPY_CHAR, .nKind = DLG_BUTTON, .pszText = "&To",
     .pszTip = "Copy the selected character to the 'to' control"},
    {.nID = IDC_MAP_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add the mapping in the from and to controls"},
    {.nID = IDC_MAP_REMOVE, .nKind = DLG_BUTTON, .pszText = "Re&move", .pszTip = "Remove selected mapping(s)"},
    {.nID = 57670, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
// The constructor of this static object registers the template when the module loads, before a
// dialog can ask for it.
const CDlgTemplateReg s_reg22401(IDD_CODE_PAGE_MAP, "Code page convert map: Utilities: System: Kel", s_aItems22401);

// Every control but New and Open, which the open state enables.
constexpr int s_anMapControls[] = {
    IDC_MAP_DELETE,    IDC_MAP_SAVE,   IDC_MAP_CANCEL,      IDC_MAP_DESCRIPTION,    IDC_MAP_ADD,
    IDC_MAP_REMOVE,    IDC_MAP_FROM_CODE, IDC_MAP_FROM_CHAR, IDC_MAP_TO_CHAR,       IDC_MAP_LIST,
    IDC_MAP_SOURCE,    IDC_MAP_OPEN_SOURCE, IDC_MAP_COPY_SELECTION, IDC_MAP_COPY_CHAR, IDC_MAP_GRID,
};

// The code a map file gives as text: plain digits, 32 to 255; -1 otherwise.
int CodeOf(const std::string& str)
{
    // The length and digit tests come first so that stoi can neither throw nor accept a sign or
    // blank. "65" and "065" both give 65; "031", "256" and "6a" give -1.
    if (str.empty() || str.size() > 3 ||
        !std::all_of(str.begin(), str.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int n = std::stoi(str);
    return n >= kFirstCode && n <= kLastCode ? n : -1;
}

// 65 becomes "065", the form the From box uses.
std::string ThreeDigits(int n)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%03d", n);
    return sz;
}

// The characters [nStart, nEnd) of a UTF-8 text, counted as the edit counts
// them (each character of the code page is one).
std::string Characters(const std::string& strUtf8, int nStart, int nEnd)
{
    std::string str;
    int nChar = 0;
    // Four bytes are enough for the longest UTF-8 character. For "aéb" and [1, 2) the first turn
    // skips "a", the second appends the two bytes of "é", and then nChar has reached nEnd. An
    // empty range gives an empty string.
    for (size_t nPos = 0; nPos < strUtf8.size() && nChar < nEnd; ++nChar)
    {
        const std::string strChar = codepage::FirstChar(strUtf8.substr(nPos, 4));
        if (nChar >= nStart)
            str += strChar;
        nPos += strChar.size();
    }
    return str;
}

HICON Icon(const char* pszName)
{
    return LoadIcon(nullptr, pszName);
}
} // namespace

CCodePageMapDlg::CCodePageMapDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_CODE_PAGE_MAP, pParent, 1, pPermission)
{
    MapCommand(IDC_MAP_NEW, BN_CLICKED, &CCodePageMapDlg::OnNew);
    MapCommand(IDC_MAP_OPEN, BN_CLICKED, &CCodePageMapDlg::OnOpen);
    MapCommand(IDC_MAP_SAVE, BN_CLICKED, &CCodePageMapDlg::OnSave);
    MapCommand(IDC_MAP_DELETE, BN_CLICKED, &CCodePageMapDlg::OnDelete);
    MapCommand(IDC_MAP_CANCEL, BN_CLICKED, &CCodePageMapDlg::OnCancelMap);
    MapCommand(IDC_MAP_ADD, BN_CLICKED, &CCodePageMapDlg::OnAdd);
    MapCommand(IDC_MAP_REMOVE, BN_CLICKED, &CCodePageMapDlg::OnRemove);
    MapCommand(IDC_MAP_OPEN_SOURCE, BN_CLICKED, &CCodePageMapDlg::OnOpenSource);
    MapCommand(IDC_MAP_COPY_SELECTION, BN_CLICKED, &CCodePageMapDlg::OnCopySelection);
    MapCommand(IDC_MAP_COPY_CHAR, BN_CLICKED, &CCodePageMapDlg::OnCopyCharacter);
    // A double click in the grid does the same as the To button.
    MapCommand(IDC_MAP_GRID, LBN_DBLCLK, &CCodePageMapDlg::OnCopyCharacter);
    // This also fires when the code itself sets the box, which OnFromCodeChange and
    // OnCopySelection must allow for.
    MapCommand(IDC_MAP_FROM_CODE, EN_CHANGE, &CCodePageMapDlg::OnFromCodeChange);
    MapCommand(IDC_MAP_SOURCE, EN_SETFOCUS, &CCodePageMapDlg::OnSourceFocus);
    MapCommand(IDC_MAP_GRID, LBN_SETFOCUS, &CCodePageMapDlg::OnGridFocus);
}

CCodePageMapDlg::~CCodePageMapDlg() = default;

void CCodePageMapDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAP_DESCRIPTION, m_cDescription);
    DDX_Control(pDX, IDC_MAP_SOURCE, m_cSource);
    DDX_Control(pDX, IDC_MAP_FROM_CODE, m_cFromCode);
    DDX_Control(pDX, IDC_MAP_FROM_CHAR, m_cFromChar);
    DDX_Control(pDX, IDC_MAP_TO_CHAR, m_cToChar);
    DDX_Control(pDX, IDC_MAP_LIST, m_cList);
    DDX_Control(pDX, IDC_MAP_GRID, m_cGrid);
    // The code is read and range-checked only while OnAdd asks for it. Otherwise an exchange with
    // an empty From box, as when the dialog starts, would be refused.
    if (m_bAdding)
    {
        DDX_Text(pDX, IDC_MAP_FROM_CODE, m_nFromCode);
        DDV_MinMaxInt(pDX, m_nFromCode, kFirstCode, kLastCode);
    }
}

int CCodePageMapDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    const std::pair<int, const char*> aIcons[] = {
        {IDC_MAP_NEW, "IDI_BAR_ADD"},         {IDC_MAP_OPEN, "IDI_BAR_OPEN"},
        {IDC_MAP_SAVE, "IDI_BAR_SAVE"},       {IDC_MAP_CANCEL, "IDI_BAR_CANCEL"},
        {IDC_MAP_DELETE, "IDI_BAR_DELETE"},   {IDC_MAP_OPEN_SOURCE, "IDI_BAR_OPEN"},
        {IDC_MAP_COPY_SELECTION, "IDI_BAR_COPY"}, {IDC_MAP_COPY_CHAR, "IDI_BAR_COPY"},
        {IDC_MAP_ADD, "IDI_BAR_NEXT"},        {IDC_MAP_REMOVE, "IDI_BAR_DELETE"},
    };
    for (const auto& [nID, pszIcon] : aIcons)
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(Icon(pszIcon)));
    m_cFromCode.LimitText(3);
    m_cToChar.LimitText(1);
    m_cFromChar.SetReadOnly(TRUE);

    // Undefined bytes get an entry too, so the grid runs without gaps from 32 to 255.
    for (int c = kFirstCode; c <= kLastCode; ++c)
        m_cGrid.AddString(codepage::AnsiToUtf8(static_cast<unsigned char>(c)).c_str());
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cList, &m_cSource, &m_cGrid})
        pControl->ScaleFont(kFontScale);
    // Measured in the grid's own (scaled) font. The five bytes the code page
    // leaves undefined are control characters with no glyph to measure.
    int nWidest = 0;
    for (int c = kFirstCode; c <= kLastCode; ++c)
        if (!codepage::IsUndefined(static_cast<unsigned char>(c)))
            nWidest = std::max(nWidest, m_cGrid.GetTextWidth(codepage::AnsiToUtf8(static_cast<unsigned char>(c)).c_str()));
    // A third is added as spacing: a widest character of 12 gives columns of 16. If nothing could
    // be measured, the fixed width stands in for a column of 0.
    m_cGrid.SetColumnWidth(nWidest > 0 ? nWidest * 4 / 3 : kUnmeasuredWidth);
    // The dialog starts with no map open, set up by the same code that later closes one.
    Close();
    return 1;
}

// Goes to the state without a map: fields and list are emptied, and only New and Open lead on.
// Nothing is saved or asked here, so callers must have settled that. m_strPath keeps its old value
// until the next New or Open.
void CCodePageMapDlg::Close()
{
    m_bOpen = false;
    for (CEdit* pEdit : {&m_cDescription, &m_cSource, &m_cFromCode, &m_cFromChar, &m_cToChar})
        pEdit->SetWindowText("");
    m_cList.ResetContent();
    for (int nID : s_anMapControls)
        GetDlgItem(nID)->EnableWindow(FALSE);
    GetDlgItem(IDC_MAP_NEW)->EnableWindow(TRUE);
    GetDlgItem(IDC_MAP_OPEN)->EnableWindow(TRUE);
    m_cGrid.SetCurSel(-1);
    SetDefID(IDC_MAP_NEW);
}

// The reverse of Close for the controls, but it clears nothing: the fields are already empty, as
// OnNew calls Close first and Open can only be clicked while no map is open.
void CCodePageMapDlg::EnterOpen()
{
    m_bOpen = true;
    for (int nID : s_anMapControls)
        GetDlgItem(nID)->EnableWindow(TRUE);
    GetDlgItem(IDC_MAP_NEW)->EnableWindow(FALSE);
    GetDlgItem(IDC_MAP_OPEN)->EnableWindow(FALSE);
    SetDefID(IDC_MAP_ADD);
    GotoDlgCtrl(&m_cFromCode);
}

// Closes the whole dialog, unlike OnCancelMap, which only drops the open map.
void CCodePageMapDlg::OnCancel()
{
    // An open map is saved or cancelled first.
    if (m_bOpen)
    {
        MessageBeep(MB_OK);
        return;
    }
    CQorDlg::OnCancel();
}

void CCodePageMapDlg::OnNew()
{
    CFileDialog dlg(FALSE, "MAP", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                    CText(IDS_MAP_FILTER, true).c_str(), this);
    if (dlg.DoModal() != IDOK)
        return;
    // Only the name is taken now; the mappings reach the disk in OnSave.
    m_strPath = dlg.GetPathName().str();
    Close();
    EnterOpen();
}

void CCodePageMapDlg::OnOpen()
{
    CFileDialog dlg(TRUE, "MAP", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                    CText(IDS_MAP_FILTER, true).c_str(), this);
    if (dlg.DoModal() != IDOK)
        return;
    m_strPath = dlg.GetPathName().str();
    // The description doubles as the test for a map file: without one the file is refused and the
    // editor stays closed.
    std::string strDescription = profile::ReadString(m_strPath, NameSection, DescriptionKey);
    // Cut before the conversion to UTF-8, while a byte is still a whole character; cutting
    // afterwards could split one.
    if (strDescription.size() > kDescriptionLength)
        strDescription.resize(kDescriptionLength);
    if (strDescription.empty())
    {
        MessageBoxA(CText(IDS_MAP_NO_DESCRIPTION, true), CText(IDS_MAP_INCORRECT_FORMAT, true), MB_OK);
        return;
    }
    EnterOpen();
    m_cDescription.SetWindowText(codepage::AnsiToUtf8(strDescription).c_str());
    LoadMappings();
}

std::vector<CCodePageMapDlg::SMapping> CCodePageMapDlg::ReadMappings(const std::string& strPath)
{
    // Only what the format allows is loaded: a damaged file, or one another
    // program wrote, gives its valid mappings and nothing else.
    std::vector<SMapping> vecMappings;
    for (const auto& [strKey, strValue] : profile::ReadSection(strPath, MapSection))
    {
        if (strValue.empty())
            continue;
        const int nFrom = CodeOf(strKey);
        const int nTo = CodeOf(strValue);
        if (nFrom < 0 || nTo < 0)
            continue;
        // The first entry for a source code wins. Codes are compared, not key texts, so 065=097
        // followed by 65=098 keeps only the first. The texts are kept as the file wrote them, for
        // display.
        if (std::none_of(vecMappings.begin(), vecMappings.end(),
                         [nFrom](const SMapping& m) { return m.cFrom == nFrom; }))
            vecMappings.push_back({static_cast<unsigned char>(nFrom), static_cast<unsigned char>(nTo), strKey, strValue});
    }
    return vecMappings;
}

void CCodePageMapDlg::LoadMappings()
{
    for (const SMapping& m : ReadMappings(m_strPath))
        AddLine(m.cFrom, m.strFrom, m.cTo, m.strTo);
}

void CCodePageMapDlg::AddLine(unsigned char cFrom, const std::string& strFrom, unsigned char cTo,
                              const std::string& strTo)
{
    // For example "A (065) = a (097)".
    const std::string strLine = codepage::AnsiToUtf8(cFrom) + " (" + strFrom + ") = " + codepage::AnsiToUtf8(cTo) +
                                " (" + strTo + ")";
    const int nIndex = m_cList.AddString(strLine.c_str());
    // The item data carries both codes, the source above the low eight bits and the target in
    // them: 65 to 97 is 65 * 256 + 97 = 16737. OnAdd, IsCyclic and OnSave read this and never
    // parse the line's text, so a line without it would be saved wrongly.
    m_cList.SetItemData(nIndex, LineCodes(cFrom, cTo));
}

void CCodePageMapDlg::OnFromCodeChange()
{
    // The padding below changes the box and so calls this handler again; the flag ends that inner
    // call.
    if (m_bPadding)
        return;
    std::string strCode = m_cFromCode.GetWindowTextString();
    // No code up to 255 has a first digit above 2, so two digits starting with 3 to 9 are already
    // complete: "65" becomes "065". "25" could still become 250 and waits for its third digit.
    if (strCode.size() == 2 && strCode[0] >= '3' && strCode[0] <= '9')
    {
        strCode = "0" + strCode;
        m_bPadding = true;
        m_cFromCode.SetWindowText(strCode.c_str());
        m_bPadding = false;
        // Setting the text moves the caret, so it is put back behind the third digit.
        m_cFromCode.SetSel(3, 3);
    }
    if (strCode.size() < 3)
    {
        m_cFromChar.SetWindowText("");
        return;
    }
    // The mask keeps the preview within a byte: 300 shows the character 44, a comma. The range
    // check in OnAdd is what refuses 300.
    const int nCode = std::atoi(strCode.substr(0, 3).c_str());
    m_cFromChar.SetWindowText(codepage::AnsiToUtf8(static_cast<unsigned char>(nCode & 0xFF)).c_str());
}

void CCodePageMapDlg::OnSourceFocus()
{
    // Enter now copies the selection to the From side; OnGridFocus does the same for the To side.
    SetDefID(IDC_MAP_COPY_SELECTION);
}

void CCodePageMapDlg::OnGridFocus()
{
    SetDefID(IDC_MAP_COPY_CHAR);
}

void CCodePageMapDlg::OnCopySelection()
{
    int nStart = 0, nEnd = 0;
    m_cSource.GetSel(nStart, nEnd);
    // GetSel counts characters while the text is UTF-8 bytes, so a plain substr would cut in the
    // wrong place after the first accented letter. Only the first character of the selection is
    // used.
    const std::string strSelected = Characters(m_cSource.GetWindowTextString(), nStart, nEnd);
    const int nCode = codepage::FirstCharToAnsi(strSelected);
    if (nCode < 0)
        return;
    m_cFromCode.SetWindowText(std::to_string(nCode).c_str());
    // Must follow the line above, whose change handler rewrites this box. For a tab, code 9, the
    // handler empties it, and this puts the character back; OnAdd later refuses the code as below
    // 32.
    m_cFromChar.SetWindowText(codepage::FirstChar(strSelected).c_str());
    SetDefID(IDC_MAP_ADD);
    GotoDlgCtrl(&m_cToChar);
}

void CCodePageMapDlg::OnCopyCharacter()
{
    const int nSel = m_cGrid.GetCurSel();
    if (nSel < 0)
        return;
    CText strChar;
    m_cGrid.GetText(nSel, strChar);
    if (strChar.IsEmpty())
        return;
    m_cToChar.SetWindowText(strChar.c_str());
    // The pair is probably complete now, so Enter adds it.
    SetDefID(IDC_MAP_ADD);
}

void CCodePageMapDlg::OnAdd()
{
    m_bAdding = true;
    const BOOL bValid = UpdateData(TRUE);
    // Reset before the result is looked at, so that a refused code can't leave the check switched
    // on.
    m_bAdding = false;
    if (!bValid)
        return;
    // The source code comes from the character shown, not from m_nFromCode.
    const int nFrom = codepage::FirstCharToAnsi(m_cFromChar.GetWindowTextString());
    if (nFrom < 0)
    {
        MessageBeep(MB_OK);
        GotoDlgCtrl(&m_cFromCode);
        return;
    }
    const int nTo = codepage::FirstCharToAnsi(m_cToChar.GetWindowTextString());
    // One test covers both an empty or unmappable To box, which gives a negative code, and control
    // characters below 32.
    if (nTo < kFirstCode)
    {
        MessageBeep(MB_OK);
        GotoDlgCtrl(&m_cToChar);
        return;
    }
    if (nFrom == nTo)
    {
        MessageBoxA(CText(IDS_MAP_TO_ITSELF, true), CText(IDS_MAP_INCORRECT_MAPPING, true), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A source code may have only one mapping. The existing line is selected and Remove gets the
    // focus, so the operator can clear it and add the new one.
    for (int i = 0; i < m_cList.GetCount(); ++i)
        if ((m_cList.GetItemData(i) >> 8) == static_cast<DWORD_PTR>(nFrom))
        {
            m_cList.SetCurSel(i);
            GotoDlgCtrl(GetDlgItem(IDC_MAP_REMOVE));
            MessageBoxA(CText(IDS_MAP_EXISTS, true), CText(IDS_MAP_EXISTS_CAPTION, true), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    AddLine(static_cast<unsigned char>(nFrom), ThreeDigits(nFrom), static_cast<unsigned char>(nTo), ThreeDigits(nTo));
    m_cList.SetCurSel(m_cList.GetCount() - 1);
    for (CEdit* pEdit : {&m_cFromCode, &m_cFromChar, &m_cToChar})
        pEdit->SetWindowText("");
    GotoDlgCtrl(&m_cFromCode);
}

void CCodePageMapDlg::OnRemove()
{
    const int nSel = m_cList.GetCurSel();
    if (nSel < 0)
        return;
    m_cList.DeleteString(nSel);
    const int nCount = m_cList.GetCount();
    // The selection stays at the same place, so repeated Remove clicks work down the list.
    // Removing the last of three lines, index 2, selects index 1.
    if (nCount > 0)
        m_cList.SetCurSel(nSel < nCount ? nSel : nCount - 1);
}

// Tells whether the map may be saved, not strictly whether it is cyclic: every source code should
// also be the target of some line, and for each that isn't the operator is asked. 65 to 97 with 97
// to 65 passes silently; 65 to 97 alone asks once. A No ends the check with false. An empty list
// passes.
bool CCodePageMapDlg::IsCyclic()
{
    const int nCount = m_cList.GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        const DWORD_PTR nFrom = m_cList.GetItemData(i) >> 8;
        bool bMapped = false;
        for (int j = 0; j < nCount && !bMapped; ++j)
            bMapped = (m_cList.GetItemData(j) & 0xFF) == nFrom;
        if (bMapped)
            continue;
        // Selected first, so the operator can see which line the question is about.
        m_cList.SetCurSel(i);
        if (MessageBoxA(CText(IDS_MAP_NOT_CYCLIC, true), CText(IDS_MAP_WARNING, true),
                        MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    return true;
}

void CCodePageMapDlg::OnSave()
{
    const std::string strDescription = m_cDescription.GetWindowTextString();
    // Required because OnOpen refuses a file that has no description.
    if (strDescription.empty())
    {
        MessageBeep(MB_OK);
        GotoDlgCtrl(&m_cDescription);
        return;
    }
    if (!IsCyclic())
        return;
    profile::KeyValues vecMap;
    for (int i = 0; i < m_cList.GetCount(); ++i)
    {
        const DWORD_PTR nCodes = m_cList.GetItemData(i);
        // Written without leading zeros, 65=97, which CodeOf reads just as well; after reopening,
        // the line shows (65) instead of (065).
        vecMap.emplace_back(std::to_string(nCodes >> 8), std::to_string(nCodes & 0xFF));
    }
    // A write that fails keeps the editor open with its list: nothing is
    // lost, and the operator may save elsewhere or try again.
    if (!profile::WriteString(m_strPath, NameSection, DescriptionKey, codepage::Utf8ToAnsi(strDescription)) ||
        !profile::WriteSection(m_strPath, MapSection, vecMap))
    {
        MessageBoxA(CText(IDS_MAP_NOT_WRITTEN, true) + m_strPath.c_str(), CText(IDS_MAP_SAVE, true),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Close();
}

void CCodePageMapDlg::OnCancelMap()
{
    Close();
}

void CCodePageMapDlg::OnDelete()
{
    if (MessageBoxA(CText(IDS_MAP_DELETE_SURE, true), CText(IDS_MAP_DELETE, true), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    // Cleared so that a value left by an earlier call isn't reported as the cause of this failure.
    errno = 0;
    if (std::remove(m_strPath.c_str()) != 0)
    {
        // Copied at once, since later calls may change errno.
        const int nErrno = errno;
        if (nErrno != 0)
            CFileException(CFileException::CauseFromErrno(nErrno), nErrno, m_strPath.c_str()).ReportError();
        else
            MessageBoxA(CText(IDS_MAP_DELETE_UNKNOWN, true), CText(IDS_MAP_DELETE, true), MB_OK);
    }
    // The editor closes even if the file could not be deleted; the message has been shown by then.
    Close();
}

void CCodePageMapDlg::OnOpenSource()
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, CText(IDS_ALL_FILTER, true).c_str(),
                    this);
    if (dlg.DoModal() != IDOK)
        return;
    std::ifstream in(dlg.GetPathName().str(), std::ios::binary);
    // A file that can't be opened or read leaves the source text as it was.
    if (!in)
        return;
    const std::string strContent((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return;
    // The bytes are taken as code page text, one character each, which is what Characters relies
    // on when it counts a selection.
    m_cSource.SetWindowText(codepage::AnsiToUtf8(strContent).c_str());
}
