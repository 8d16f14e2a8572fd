// The picture folders dialog, its folder list and its add dialog; see
// GlimmetFolderDlg.h.
#include "GlimmetFolderDlg.h"

#include "Kel146Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "win/Path.h"
#include "win/User.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr int kFolderLines = 19;
constexpr int kTopicLines = 5;
// Shared by the add dialog and the caption field of the main one, so a caption taken by the first
// also fits the second.
constexpr int kCaptionLimit = 40;
constexpr int kClearAllButtonType = 16;
// A tree is at most five levels deep; a longer walk up means a cycle.
constexpr int kMaxWalk = 16;
// A relative path, so the pictures are looked for from the current directory of the process.
constexpr const char* kPictureFolder = ".\\Glimmet\\Image\\";

// Two items only mark places: the hidden thumb anchor gives PlaceThumbnails its top left corner,
// and CreateFindDlg lays the folder list over the list area. Moving either one moves what hangs on
// it.
const DLGITEM s_aItems14600[] = {
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add", .dwStyle = WS_DISABLED, .x = 70,
     .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit:Save", .dwStyle = WS_DISABLED,
     .x = 114, .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete", .dwStyle = WS_DISABLED,
     .x = 158, .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_GF_CLEAR_ALL, .nKind = DLG_BUTTON, .pszTip = "Clear all used flags and topics from Glimmet",
     .x = 202, .y = 4, .cx = 20, .cy = 14},
    {.nID = IDC_GF_PREVIOUS, .nKind = DLG_BUTTON, .pszText = "&Previous", .pszTip = "Previous", .x = 290, .y = 4,
     .cx = 40, .cy = 14},
    {.nID = IDC_GF_NEXT, .nKind = DLG_BUTTON, .pszText = "&Next", .pszTip = "Next", .x = 334, .y = 4, .cx = 40,
     .cy = 14},
    {.nID = IDC_GF_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help", .x = 379, .y = 4, .cx = 40,
     .cy = 14},
    {.nID = IDC_GF_HEADING, .nKind = DLG_STATIC, .pszText = "Glimmet folder", .x = 6, .y = 22, .cx = 60, .cy = 10},
    {.nID = IDC_GF_THUMB_ANCHOR, .nKind = DLG_STATIC, .pszText = "Static", .dwStyle = CTS_HIDDEN, .x = 6, .y = 34,
     .cx = 51, .cy = 30},
    {.nID = IDC_GF_LIST_AREA, .nKind = DLG_CUSTOM, .x = 70, .y = 22, .cx = 349, .cy = 150},
    {.nID = IDC_GF_CODE, .nKind = DLG_EDIT, .pszText = "Code\nUnique folder code", .dwStyle = ES_READONLY | ES_UPPERCASE,
     .x = 124, .y = 180, .cx = 60, .cy = 12, .nLabelCx = 54},
    {.nID = IDC_GF_CAPTION, .nKind = DLG_EDIT, .pszText = "Caption\nPicture caption", .x = 124, .y = 196, .cx = 200,
     .cy = 12, .nLimit = kCaptionLimit, .nLabelCx = 54},
    {.nID = IDC_GF_PICTURE, .nKind = DLG_EDIT, .pszText = "File name\nPicture file name", .dwStyle = ES_UPPERCASE,
     .x = 124, .y = 212, .cx = 200, .cy = 12, .nLabelCx = 54},
    {.nID = IDC_GF_TOPIC, .nKind = DLG_EDIT,
     .pszText = "Topic\nThe topic whose resources are contained in this folder", .dwStyle = ES_UPPERCASE, .x = 124,
     .y = 228, .cx = 60, .cy = 12, .nLabelCx = 54},
    {.nID = IDC_GF_SEARCH, .nKind = DLG_BUTTON, .pszTip = "Search", .dwStyle = WS_DISABLED, .x = 188, .y = 227,
     .cx = 20, .cy = 14},
    {.nID = IDC_GF_USED, .nKind = DLG_CHECK, .pszText = "Used", .pszTip = "This folder is used",
     .dwStyle = WS_DISABLED, .x = 124, .y = 246, .cx = 80, .cy = 10},
};
const CDlgTemplateReg s_reg14600(IDD_GLIMMET_FOLDER, "Glimmet: Parameters: System: Kel", s_aItems14600, 425, 263);

const DLGITEM s_aItems14601[] = {
    {.nID = IDC_GF_LIST, .nKind = DLG_LISTBOX, .pszTip = "Complete list of Glimmet folders", .dwStyle = LBS_NOTIFY | WS_VSCROLL},
};
const CDlgTemplateReg s_reg14601(IDD_GLIMMET_LIST, "Glimmet folders", s_aItems14601);

const DLGITEM s_aItems14602[] = {
    {.nID = IDC_GF_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the required topic",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the selected topic",
     .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_GF_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
    {.nID = IDC_GF_TOPIC_SCROLL, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_reg14602(IDD_GLIMMET_TOPIC_FIND, "Topics", s_aItems14602);

const DLGITEM s_aItems14603[] = {
    {.nID = IDC_GF_ADD_INTO, .nKind = DLG_EDIT,
     .pszText = "Add into folder\nThe folder into which the new caption will be added", .dwStyle = ES_READONLY},
    {.nID = IDC_GF_ADD_CAPTION, .nKind = DLG_EDIT, .pszText = "Caption\nThe caption to be added",
     .nLimit = kCaptionLimit},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Add this caption",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel"},
    {.nID = IDC_GF_HELP, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
const CDlgTemplateReg s_reg14603(IDD_GLIMMET_ADD, "Add: Glimmet: Parameters: System: Kel", s_aItems14603);

CText Text(unsigned nID) { return CText(nID, true); }
} // namespace

// ---- The add dialog ----------------------------------------------------------------------

CAddGlimmetFolderDlg::CAddGlimmetFolderDlg(const CText& strInto, CWnd* pParent)
    : CQorDlg(IDD_GLIMMET_ADD, pParent), m_strInto(strInto)
{
    // Every change of the caption decides anew whether OK is enabled.
    MapCommand(IDC_GF_ADD_CAPTION, EN_CHANGE, &CAddGlimmetFolderDlg::OnCaptionChanged);
}

int CAddGlimmetFolderDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    SetDlgItemText(IDC_GF_ADD_INTO, m_strInto.c_str());
    if (auto* pEdit = GetDlgItemAs<CEdit>(this, IDC_GF_ADD_CAPTION))
        pEdit->LimitText(kCaptionLimit);
    // Called once by hand to set OK for the starting text, before any change is reported.
    OnCaptionChanged();
    return 1;
}

void CAddGlimmetFolderDlg::OnCaptionChanged()
{
    if (CWnd* pOK = GetDlgItem(IDOK))
        pOK->EnableWindow(!GetDlgItemText(IDC_GF_ADD_CAPTION).AllTrim().IsEmpty());
}

void CAddGlimmetFolderDlg::OnOK()
{
    // Tested again although OK is disabled for a blank caption, so that an OK reaching the dialog
    // some other way cannot end it. m_strCaption is filled only here, and PreAdd takes an empty
    // one as no add.
    const CText strCaption = GetDlgItemText(IDC_GF_ADD_CAPTION).AllTrim();
    if (strCaption.IsEmpty())
        return;
    m_strCaption = strCaption;
    EndDialog(IDOK);
}

// ---- The folder list ---------------------------------------------------------------------

CGlimmetFolderListDlg::CGlimmetFolderListDlg(CWnd* pParent) : CFindDlg(IDD_GLIMMET_LIST, pParent, 0, nullptr) {}

// Fills the list sorted by the text of the lines instead of by the table's index. m_vecRecNos is
// filled in step, so its entry i is the record number of list line i; the line and record methods
// below all depend on that.
void CGlimmetFolderListDlg::FillListBox()
{
    CListBox* pList = GetList();
    CDBViewOuter* pView = GetIndexView();
    // Cleared before the early return, so a missing or closed view leaves no old record numbers
    // behind.
    m_vecRecNos.clear();
    if (pList)
        pList->ResetContent();
    if (!pList || !pView || !pView->IsOpen())
        return;
    // The loop walks the dialog's own view, so the position is saved and put back afterwards, or
    // to -1 if there was no current record.
    const long nCurrent = pView->RecNo();
    std::vector<std::pair<CText, long>> vecLines;
    for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        vecLines.emplace_back(GetLine(), pView->RecNo());
    pView->GoTo(nCurrent > 0 ? nCurrent : -1);
    // Text and record number are sorted as pairs to stay together. A path comes ahead of longer
    // ones that begin with it, so a folder precedes its subfolders. Lines with equal text keep the
    // order of the view.
    std::stable_sort(vecLines.begin(), vecLines.end(),
                     [](const auto& a, const auto& b) { return a.first.str() < b.first.str(); });
    for (const auto& [strLine, nRecNo] : vecLines)
    {
        // Relies on the list box adding at the end: with a sorting style in the template, its
        // lines would no longer match m_vecRecNos.
        pList->AddString(strLine);
        m_vecRecNos.push_back(nRecNo);
    }
    // Stays -1 when the current record has no line.
    m_nSelectedRecNo = -1;
    const auto it = std::find(m_vecRecNos.begin(), m_vecRecNos.end(), pView->RecNo());
    if (it != m_vecRecNos.end())
    {
        pList->SetCurSel(static_cast<int>(it - m_vecRecNos.begin()));
        m_nSelectedRecNo = *it;
    }
    // Set only while no record counts as shown; a later refill leaves it alone.
    if (m_nShownRecNo < 0)
        m_nShownRecNo = m_nSelectedRecNo;
    Hook();
}

int CGlimmetFolderListDlg::GoTo(long nRecNo, int bNotify)
{
    // The base class moves first, and the line is selected here only if that succeeded.
    const int nResult = CFindDlg::GoTo(nRecNo, bNotify);
    if (nResult)
        (void)SelectRecNo(nRecNo, false);
    return nResult;
}

int CGlimmetFolderListDlg::GetSelectedLine() const
{
    const CListBox* pList = GetList();
    return pList ? pList->GetCurSel() : -1;
}

long CGlimmetFolderListDlg::GetLineRecNo(int nLine) const
{
    // Also takes the -1 that GetSelectedLine returns without a list, so callers may pass it
    // straight on.
    if (nLine < 0 || nLine >= static_cast<int>(m_vecRecNos.size()))
        return -1;
    return m_vecRecNos[static_cast<std::size_t>(nLine)];
}

int CGlimmetFolderListDlg::GetLineOf(long nRecNo) const
{
    const auto it = std::find(m_vecRecNos.begin(), m_vecRecNos.end(), nRecNo);
    return nRecNo > 0 && it != m_vecRecNos.end() ? static_cast<int>(it - m_vecRecNos.begin()) : -1;
}

// Moves the highlight only, not the record; Step and OnDeleteFolder follow it with GoTo. The
// selection is read back at the end to tell whether the list box took it.
bool CGlimmetFolderListDlg::SelectLine(int nLine)
{
    CListBox* pList = GetList();
    if (!pList || nLine < 0 || nLine >= static_cast<int>(m_vecRecNos.size()))
        return false;
    pList->SetCurSel(nLine);
    m_nSelectedRecNo = m_vecRecNos[static_cast<std::size_t>(nLine)];
    return pList->GetCurSel() == nLine;
}

// ---- The folder dialog -------------------------------------------------------------------

CGlimmetFolderDlg::CGlimmetFolderDlg(CWnd* pParent, CPermission* pPermission, unsigned nBuild)
    : CFileMainDlg(IDD_GLIMMET_FOLDER, pParent, 1, pPermission), m_nBuild(nBuild)
{
    m_btnClearAll.SetType(kClearAllButtonType);
    // Made here because PlaceThumbnails, which InitDialog calls first of all, uses every frame
    // without a null test.
    for (auto& pThumb : m_apThumbs)
        pThumb = std::make_unique<CImageFrame>(*this);
    m_edTopic.SetOption1(1);
    m_edTopic.SetOption2(1);
    m_edTopic.SetDescField("SUBNAME");
    m_edTopic.SetCodeField("SUBCODE");
    // The topic field keeps the addresses of two views that are members of this dialog and are
    // opened later, in OpenFiles.
    m_edTopic.SetCodeView2(&m_topicNames);
    m_edTopic.SetCodeView(&m_topicCodes);
    m_edTopic.SetButton(IDC_GF_SEARCH);
    m_edTopic.SetFindTemplate(IDD_GLIMMET_TOPIC_FIND);
    m_edTopic.SetFindHeadings("Topic\tCode");
    MapCommand(IDC_GF_PREVIOUS, BN_CLICKED, &CGlimmetFolderDlg::OnPreviousFolder);
    MapCommand(IDC_GF_NEXT, BN_CLICKED, &CGlimmetFolderDlg::OnNextFolder);
    MapCommand(IDC_GF_CLEAR_ALL, BN_CLICKED, &CGlimmetFolderDlg::OnClearAll);
    // The topic field handles its own notices: typing goes to OnUpdate and the search button to
    // OnButton.
    AddCommand(IDC_GF_TOPIC, IDC_GF_TOPIC, EN_CHANGE, [this](UINT) { m_edTopic.OnUpdate(this); });
    AddCommand(IDC_GF_SEARCH, IDC_GF_SEARCH, BN_CLICKED, [this](UINT) { m_edTopic.OnButton(this); });
}

CGlimmetFolderDlg::~CGlimmetFolderDlg()
{
    // The window has to go while the members still exist. When the base class destructor runs, the
    // thumbnails, edit controls and tables are already destroyed.
    if (IsOpen())
        DestroyWindow();
}

BOOL CGlimmetFolderDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Deleting moves along the folder list, not the table's index.
    if (LOWORD(wParam) == IDC_FM_DELETE && HIWORD(wParam) == BN_CLICKED)
    {
        // Returning TRUE here keeps the base class from handling the same click as well.
        OnDeleteFolder();
        return TRUE;
    }
    return CFileMainDlg::OnCommand(wParam, lParam);
}

void CGlimmetFolderDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GF_CAPTION, m_edCaption);
    DDX_Control(pDX, IDC_GF_PICTURE, m_edPicture);
    // The topic has no DDX_Text line: Redraw sets its code with SetCode and Save reads it with
    // GetCode, outside UpdateData.
    DDX_Control(pDX, IDC_GF_TOPIC, m_edTopic);
    DDX_Control(pDX, IDC_GF_SEARCH, m_btnSearch);
    DDX_Control(pDX, IDC_GF_CLEAR_ALL, m_btnClearAll);
    DDX_Text(pDX, IDC_GF_CODE, m_strCode);
    DDX_Text(pDX, IDC_GF_CAPTION, m_strCaption);
    DDX_Text(pDX, IDC_GF_PICTURE, m_strPicture);
    DDX_Check(pDX, IDC_GF_USED, m_nUsed);
}

int CGlimmetFolderDlg::OpenFiles()
{
    bool bOpened = Guarded([this] {
        m_folders.MustUse(1, true);
        CGlimmetCode root;
        root.MustUse(1, true);
        // The root is the folder with the blank code. It is looked up through a separate view, so
        // m_folders keeps its position. If it is missing, a blank record is added and given a
        // caption, while its CODE stays unwritten and therefore blank.
        if (!root.Seek(root.Key("        ").c_str()))
        {
            CDBTransaction transaction("create the root picture folder");
            CLogFileScope log(m_folders, "Blank record");
            if (log.IsOpen() && m_folders.AppendBlank())
            {
                m_folders.Replace("CAPTION", Text(IDS_GF_EVERYTHING));
                m_folders.Replace("USED", false);
                m_folders.ReplaceRecord();
                // Closed before the commit, so that anything the log writes on closing belongs to
                // the same transaction.
                log.Close();
                transaction.Commit();
            }
        }
        m_parents.MustUseIfOpen(1, true);
        m_codes.MustUseIfOpen(1, true);
        m_topicCodes.MustUse(1, true);
        m_topicNames.MustUseIfOpen(1, true);
    });
    // One result covers the whole sequence; if it did not run through, the index is not set and
    // the caller gets 0.
    if (!bOpened)
        return 0;
    SetIndex(0, &m_folders);
    return 1;
}

CWnd* CGlimmetFolderDlg::CreateFindDlg()
{
    // The pointer is kept as well as returned, because Step and OnDeleteFolder take their order of
    // folders from this list.
    m_pFolderList = new CGlimmetFolderListDlg(this);
    m_pFolderList->SetIndex(0, &m_folders);
    m_pFolderList->SetListField("CAPTION_FAMILY_TREE");
    m_pFolderList->SetNumLines(kFolderLines);
    m_pFolderList->SetHeadings("Glimmet folder");
    m_pFolderList->SetSetting(2000);
    m_pFolderList->Create(this);
    // Comes after Create, since there must be a window to place.
    PlaceOverArea(*this, IDC_GF_LIST_AREA, *m_pFolderList);
    return m_pFolderList;
}

int CGlimmetFolderDlg::InitDialog()
{
    // Done first, at the unscaled size, so the frames have their places before anything in the
    // base class can lead to a picture being loaded.
    PlaceThumbnails(kThumbSide, kThumbStep);
    if (!CFileMainDlg::InitDialog())
        return 0;
    m_btnSearch.SetIconName("IDI_FIND");
    m_btnClearAll.SetIconName("IDI_BAR_BIN");
    m_edCaption.LimitText(kCaptionLimit);
    m_edPicture.LimitText(m_folders.GetFieldLength("PICTURE"));
    return 1;
}

int CGlimmetFolderDlg::ThumbSide(int nStep)
{
    // Rounds up to whole pixels. The small amount taken off keeps a rounding error from adding
    // one: 76.5 becomes 77, while 102.0000000001 stays 102 instead of becoming 103.
    return static_cast<int>(std::ceil(kThumbSide * GetScale(nStep) - 1e-9));
}

int CGlimmetFolderDlg::ThumbStep(int nStep)
{
    return static_cast<int>(std::ceil(kThumbStep * GetScale(nStep) - 1e-9));
}

void CGlimmetFolderDlg::Size(int nStep)
{
    CFileMainDlg::Size(nStep);
    // The base class must have resized the dialog by now, because the anchor's new position is
    // read here.
    PlaceThumbnails(ThumbSide(nStep), ThumbStep(nStep));
    // The thumbnails only: a redraw of the whole record would drop what is
    // being typed.
    LoadThumbnails();
}

void CGlimmetFolderDlg::PlaceThumbnails(int nSide, int nStep)
{
    int x = 0, y = 0, cx = 0, cy = 0;
    if (auto* pAnchor = GetDlgItemAs<CCtrlWnd>(this, IDC_GF_THUMB_ANCHOR))
        pAnchor->GetWindowRect(x, y, cx, cy);
    for (int k = 0; k < kThumbnails; ++k)
    {
        // With the anchor at x 10 and y 50, a side of 51 and a step of 60, the third thumbnail has
        // its top at 50 + 2 * 60 = 170. Its image spans 10 to 61 and 170 to 221, its frame 9 to 63
        // and 169 to 223. Without an anchor the column starts at 0, 0.
        const int top = y + k * nStep;
        const CPixelRect rcImage{x, top, x + nSide, top + nSide};
        const CPixelRect rcFrame{x - 1, top - 1, x + nSide + 2, top + nSide + 2};
        m_apThumbs[static_cast<std::size_t>(k)]->SetRects(rcImage, rcFrame);
    }
}

// Returns the parts after the first separator and drops the text before it. Writing the separator
// as a bar, "x|a|b" gives a and b, "x||b" gives an empty name and b, and "x|a|" gives only a,
// because the loop stops at the end of the text. Without a separator there are no names.
std::vector<CText> CGlimmetFolderDlg::PictureNames(const CText& strValue)
{
    std::vector<CText> vecNames;
    const std::string str = strValue.str();
    std::size_t nStart = str.find(CLGlimmet::kTreeSeparator);
    if (nStart == std::string::npos)
        return vecNames;
    ++nStart;
    while (nStart < str.size())
    {
        const std::size_t nEnd = str.find(CLGlimmet::kTreeSeparator, nStart);
        vecNames.emplace_back(str.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart).c_str());
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    return vecNames;
}

void CGlimmetFolderDlg::LoadThumbnails()
{
    for (int k = 0; k < kThumbnails; ++k)
    {
        const auto i = static_cast<std::size_t>(k);
        // Everything shown before is taken down first, or a folder with fewer pictures would keep
        // some of the last one's.
        if (m_abShown[i])
        {
            m_apThumbs[i]->Unload();
            m_apThumbs[i]->SetFramed(false);
        }
        m_abShown[i] = false;
    }
    // Without a current record the column stays cleared.
    if (GetState() == StateEmpty || m_folders.RecNo() < 0)
        return;
    const std::vector<CText> vecNames =
        PictureNames(m_folders.GetString("CAPTION_FAMILY_TREE_PLUS_PICTURE_FAMILY_TREE").AllTrim());
    // Names beyond the last thumbnail are left out. An empty name still takes up its place, so the
    // pictures after it do not move up.
    for (std::size_t i = 0; i < vecNames.size() && i < m_apThumbs.size(); ++i)
    {
        // Noted before the picture is opened, so a frame whose picture is refused or fails to load
        // is also taken down the next time.
        m_abShown[i] = true;
        m_apThumbs[i]->SetFramed(true);
        // A name that would leave the picture folder shows nothing.
        std::string strPath;
        if (!CPath::JoinInside(kPictureFolder, vecNames[i].AllTrim().c_str(), strPath))
            continue;
        CWaitScope wait(*this);
        try
        {
            m_apThumbs[i]->Open(strPath.c_str());
        }
        catch (CException* e)
        {
            // An empty framed thumbnail says enough; no message.
            e->Delete();
        }
    }
}

void CGlimmetFolderDlg::Redraw()
{
    CNoCloseScope noClose(*this);
    // Called for the empty state too, where it only clears the column.
    LoadThumbnails();
    if (GetState() == StateEmpty)
    {
        m_strCode = CText();
        m_strCaption = CText();
        m_strPicture = CText();
        m_nUsed = 0;
        UpdateData(FALSE);
        // The topic is not among the exchanged texts, so it needs blanking separately.
        m_edTopic.SetCode("       ");
        MessageBoxA(Text(IDS_GF_NONE), Text(IDS_GF_EMPTY_FILE), MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_strCode = m_folders.GetString("CODE").AllTrim();
    m_strCaption = m_folders.GetString("CAPTION").AllTrim();
    m_strPicture = m_folders.GetString("PICTURE").AllTrim();
    m_nUsed = m_folders.GetBool("USED") ? 1 : 0;
    UpdateData(FALSE);
    m_edTopic.SetCode(m_folders.GetString("TOPICCODE", 0).c_str());
}

// Walks up from the saved folder by its PARENT code and marks each folder on the way. For C inside
// B inside A, B and A are marked before the root ends the walk. It moves m_codes and not
// m_folders, so the dialog stays on its record.
void CGlimmetFolderDlg::MarkAncestorsUsed()
{
    CText strParent = m_folders.GetString("PARENT");
    for (int n = 0; n < kMaxWalk; ++n)
    {
        // A parent code that is not on file ends the walk quietly.
        if (!m_codes.Seek(m_codes.Key(strParent.c_str()).c_str()))
            return;
        const CText strCode = m_codes.GetString("CODE");
        // The root holds everything and is never marked.
        if (strCode.IsEmpty())
            return;
        // A folder already marked is not written again, but the walk goes on above it. The same
        // holds for one that cannot be locked: it is passed over.
        if (!m_codes.GetBool("USED"))
        {
            CRecordLock lock(m_codes, 1);
            if (lock.IsLocked() && !m_codes.IsDeleted())
            {
                CLogFileScope log(m_codes, strCode.c_str());
                if (log.IsOpen())
                {
                    m_codes.Replace("USED", true);
                    m_codes.ReplaceRecord();
                }
            }
        }
        // Read while m_codes still stands on this folder, ready for the next search.
        strParent = m_codes.GetString("PARENT");
    }
}

void CGlimmetFolderDlg::Save()
{
    CWaitScope wait(*this);
    if (!UpdateData(TRUE))
        return;
    // Holds the folder and the marks of its ancestors together. The early return below leaves
    // without a commit.
    CDBTransaction transaction("save a picture folder");
    {
        // The block closes the folder's log before MarkAncestorsUsed opens logs of its own.
        CLogFileScope log(m_folders, m_folders.GetString("CODE", 0).c_str());
        if (!log.IsOpen())
            return;
        m_folders.Replace("PICTURE", m_strPicture);
        m_folders.Replace("CAPTION", m_strCaption);
        m_folders.Replace("TOPICCODE", m_edTopic.GetCode());
        m_folders.Replace("USED", m_nUsed == 1);
        m_folders.ReplaceRecord();
    }
    // Only setting the flag works upwards; clearing it leaves the ancestors as they are, since
    // other subfolders may still be used.
    if (m_nUsed == 1)
        MarkAncestorsUsed();
    transaction.Commit();
}

void CGlimmetFolderDlg::EnableBrowse(bool bEnable)
{
    for (int nID : {IDC_GF_PREVIOUS, IDC_GF_NEXT, IDC_GF_CLEAR_ALL})
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bEnable);
}

void CGlimmetFolderDlg::EnableFields(bool bEnable)
{
    // Only a folder without subfolders may be given a topic. When bEnable is false the count is
    // not read at all, which matters in the empty state, where there is no record to read it from.
    const bool bLeaf = bEnable && m_folders.GetLong("CHILD_COUNT") == 0;
    m_edCaption.SetReadOnly(!bEnable);
    m_edPicture.SetReadOnly(!bEnable);
    m_edTopic.SetReadOnly(!bLeaf);
    if (CWnd* pSearch = GetDlgItem(IDC_GF_SEARCH))
        pSearch->EnableWindow(bLeaf);
    if (CWnd* pUsed = GetDlgItem(IDC_GF_USED))
        pUsed->EnableWindow(bEnable);
}

void CGlimmetFolderDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    EnableBrowse(nState != StateEdit);
    EnableFields(nState == StateEdit);
    // The finer rules below need a current record. In other states the buttons stay as the base
    // class has set them.
    if (nState != StateBrowse || m_folders.RecNo() < 0)
        return;
    // A new folder goes inside the current one, so it is the current one's child count and depth
    // that decide about Add. Delete asks for a childless folder, as its children would otherwise
    // name a parent that is gone.
    const long nChildren = m_folders.GetLong("CHILD_COUNT");
    const long nAbove = m_folders.GetLong("PARENT_COUNT");
    const bool bRoot = m_folders.GetString("CODE").IsEmpty();
    EnableButton(IDC_FM_ADD, nChildren < CLGlimmet::kMaxChildren && nAbove <= CLGlimmet::kMaxAddDepth,
                 CPermission::RightAdd);
    // The root stays: it holds everything.
    EnableButton(IDC_FM_DELETE, nChildren == 0 && !bRoot, CPermission::RightDelete);
    EnableButton(IDC_FM_EDITSAVE, !bRoot, CPermission::RightModify);
}

// Adds a folder inside the current one. Returns 1 with the new record current, ready for editing,
// or 0 after going back to the folder that was shown.
int CGlimmetFolderDlg::PreAdd()
{
    CAddGlimmetFolderDlg add(m_folders.GetString("CAPTION_FAMILY_TREE"), this);
    if (add.DoModal() != IDOK || add.GetCaption().IsEmpty())
        return 0;
    CWaitScope wait(*this);
    const long nWas = m_folders.RecNo();
    // Read before AddItem, which makes the new record current; afterwards CODE would give the new
    // folder's own code.
    const CText strParent = m_folders.GetString("CODE");
    // The build decides whether AddItem starts from a letter or a digit.
    const char* pszSeed = m_nBuild == kBuildLetterCodes ? "A" : "0";
    bool bAdded = false;
    {
        // Held from the making of the code to the commit, and released at the end of the block,
        // before any message is shown.
        CHeldLogicalLock lock(m_folders);
        if (lock.IsHeld())
        {
            try
            {
                // The folder and its place in the tree, or neither.
                CDBTransaction transaction("add a picture folder");
                if (m_folders.AddItem(add.GetCaption().c_str(), pszSeed))
                {
                    CLogFileScope log(m_folders, m_folders.GetString("CODE", 0).c_str());
                    if (log.IsOpen())
                    {
                        m_folders.Replace("PARENT", strParent);
                        m_folders.ReplaceRecord();
                        log.Close();
                        transaction.Commit();
                        // Set only after the commit, so an exception anywhere before it counts as
                        // a failed add. By the time the handler runs, the log and the transaction
                        // have already been destroyed.
                        bAdded = true;
                    }
                }
            }
            catch (const CQorException&)
            {
                bAdded = false;
            }
        }
    }
    if (!bAdded)
    {
        m_folders.GoTo(nWas);
        // The wait cursor is ended by hand because the message box opens while its scope is still
        // alive.
        EndWaitCursor();
        MessageBoxA(Text(IDS_GF_UNABLE_TO_ADD), Text(IDS_GF_ADD), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The caption was given in the add dialog, so typing goes on at the picture.
    GotoDlgCtrl(&m_edPicture);
    return 1;
}

int CGlimmetFolderDlg::PreDelete()
{
    // No lock is held while the user decides. That is why the record is tested for deletion again
    // once it is locked.
    if (MessageBoxA(Text(IDS_GF_SURE), Text(IDS_GF_DELETE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    CRecordLock lock(m_folders);
    if (!lock.IsLocked() || m_folders.IsDeleted())
        return 0;
    CLogFileScope log(m_folders, m_folders.GetString("CODE", 0).c_str());
    if (!log.IsOpen())
        return 0;
    return m_folders.Delete() ? 1 : 0;
}

void CGlimmetFolderDlg::OnDeleteFolder()
{
    if (GetState() != StateBrowse || !m_pFolderList)
        return;
    // Line and count are taken before the delete, while the folder is still the current record.
    const int nLine = m_pFolderList->GetLineOf(m_folders.RecNo());
    const int nLines = m_pFolderList->GetLineCount();
    LockFindDlg();
    const int nDeleted = PreDelete();
    UnlockFindDlg();
    if (!nDeleted)
        return;
    if (nLine >= 0 && nLine < nLines - 1)
        GoTo(m_pFolderList->GetLineRecNo(nLine + 1));
    else if (nLine <= 0)
        m_folders.GoTo(-1);
    else if (m_pFolderList->SelectLine(nLine - 1))
        GoTo(m_pFolderList->GetLineRecNo(nLine - 1));
    else
        MessageBeep(MB_ICONERROR);
    Refresh();
    PositionFindDlg(0);
    PostDelete();
}

// Brings the folder list along with the record after each successful move.
int CGlimmetFolderDlg::GoTo(long nRecNo)
{
    const int nFound = CFileMainDlg::GoTo(nRecNo);
    if (nFound)
        PositionFindDlg(1);
    return nFound;
}

void CGlimmetFolderDlg::OnPreviousFolder() { Step(-1); }

void CGlimmetFolderDlg::OnNextFolder() { Step(1); }

// Moves along the lines of the list, which are sorted by path, and not along the table's index.
// nLines is -1 for the previous folder and 1 for the next.
void CGlimmetFolderDlg::Step(int nLines)
{
    if (GetState() != StateBrowse || !m_pFolderList)
        return;
    // Either hook can stop the move by returning 0, before any button has changed.
    if (!(nLines < 0 ? PrePrevious() : PreNext()))
        return;
    EnableBrowse(false);
    const int nShown = m_pFolderList->GetLineOf(m_folders.RecNo());
    const int nLine = nShown + nLines;
    if (nShown < 0 || nLine < 0 || nLine >= m_pFolderList->GetLineCount() ||
        !m_pFolderList->SelectLine(nLine))
        MessageBeep(MB_ICONERROR);
    else
        GoTo(m_pFolderList->GetLineRecNo(nLine));
    // Goes by the state after the move, so the buttons stay off if the dialog is being edited.
    EnableBrowse(GetState() != StateEdit);
    if (nLines < 0)
        PostPrevious();
    else
        PostNext();
}

void CGlimmetFolderDlg::OnClearAll()
{
    // The loop below moves m_folders and rewrites its records, which must not happen under an open
    // edit.
    if (GetState() == StateEdit)
        return;
    if (MessageBoxA(Text(IDS_GF_CLEAR_SURE), Text(IDS_GF_CLEAR_CAPTION), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Topic records stay: they are the catalogue's, not the folders'.
    {
        CWaitScope wait(*this);
        const long nWas = m_folders.RecNo();
        CDBTransaction transaction("clear the picture folders");
        for (int bOn = m_folders.GoTop(); bOn; bOn = m_folders.Skip(1))
        {
            // A folder with neither flag nor topic has nothing to clear, and is spared a lock and
            // a log entry.
            if (!m_folders.GetBool("USED") && m_folders.GetString("TOPICCODE").IsEmpty())
                continue;
            CRecordLock lock(m_folders);
            // A folder that cannot be locked is passed over and keeps its flag and topic; the
            // others are still cleared and committed.
            if (!lock.IsLocked() || m_folders.IsDeleted())
                continue;
            CLogFileScope log(m_folders, m_folders.GetString("CODE", 0).c_str());
            if (!log.IsOpen())
                continue;
            m_folders.Replace("USED", false);
            m_folders.Replace("TOPICCODE", "");
            m_folders.ReplaceRecord();
        }
        transaction.Commit();
        // The loop has run past the last folder, so the earlier one is made current again before
        // Refresh shows it.
        m_folders.GoTo(nWas);
    }
    Refresh();
    PositionFindDlg(1);
}
