// The Other page's Image sub-page; see BorrowerImagePage.h.
#include "borrowers/BorrowerImagePage.h"

#include "borrowers/BorrowerDetailsDlg.h"

#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/FileDialog.h"
#include "win/Path.h"

#include <sys/stat.h>

namespace
{
constexpr unsigned IDS_IMAGE_FILE = 15496;     // "Image file"
constexpr unsigned IDS_IMAGE_OUTSIDE = 15497;  // "File must exist in the path for borrower images"

const DLGITEM s_itemsBorrowerImage[] = {
    {.nID = CBorrowerImagePage::IDC_FILE, .nKind = DLG_EDIT, .pszText = "Image File",
     .pszTip = "The complete filename of the borrower's image file", .dwStyle = ES_AUTOHSCROLL | ES_READONLY,
     .x = 52, .y = 4, .cx = 250, .cy = 12, .nLabelCx = 46},
    {.nID = CBorrowerImagePage::IDC_BROWSE, .nKind = DLG_BUTTON, .pszText = "Browse", .pszTip = "Browse for image",
     .dwStyle = WS_DISABLED, .x = 308, .y = 3, .cx = 50, .cy = 14},
    {.nID = CBorrowerImagePage::IDC_PICTURE, .nKind = DLG_CUSTOM, .x = 52, .y = 22, .cx = 80, .cy = 84},
};
// Registered under the same dialog id the constructor hands to the base class, and before any page
// is built, as a static of this file. Both must name the same id.
const CDlgTemplateReg s_regBorrowerImage(IDD_BORROWER_IMAGE_PAGE, "Image", s_itemsBorrowerImage, 400, 110);

// True only for a regular file: a directory of that name, or a path that cannot be read, counts as
// not there.
bool FileExists(const std::string& strPath)
{
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

CBorrowerImagePage::CBorrowerImagePage(CWnd* pParent, CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerSubPage(IDD_BORROWER_IMAGE_PAGE, pParent, pFrame, nTab, pButton)
{
    MapCommand(IDC_BROWSE, BN_CLICKED, &CBorrowerImagePage::OnBrowse);
}

CBorrowerImagePage::~CBorrowerImagePage() = default;

// The picture is not bound here, because InitDialog creates its window itself over the template's
// placeholder.
void CBorrowerImagePage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerSubPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE, m_editFile);
    DDX_Control(pDX, IDC_BROWSE, m_btnBrowse);
}

int CBorrowerImagePage::InitDialog()
{
    if (!CBorrowerSubPage::InitDialog())
        return 0;
    if (CDBViewOuter* pView = FrameView())
        m_editFile.LimitText(pView->GetFieldLength("IMAGEFILE"));
    m_btnBrowse.SetIconName("IDI_BAR_OPEN");
    int x = 0, y = 0, cx = 0, cy = 0;
    // The template's picture item only marks the place: its rectangle is handed to the real
    // picture. Without a placeholder, or with one of no size, the picture falls back to 120 by
    // 130.
    if (auto* pHost = dynamic_cast<CCtrlWnd*>(GetDlgItem(IDC_PICTURE)))
        pHost->GetWindowRect(x, y, cx, cy);
    m_img.Create("", 0, x, y, cx > 0 ? cx : 120, cy > 0 ? cy : 130, this, IDC_PICTURE);
    return 1;
}

// The name shown and the picture loaded come from two fields, IMAGEFILE and DISPLAY_IMAGE. With no
// record or no view, strDisplay stays empty, so the picture of the borrower shown before is taken
// away as well.
void CBorrowerImagePage::Refresh()
{
    IncNoClose();
    CDBViewOuter* pView = FrameView();
    CText strDisplay;
    if (m_nRecNo <= 0 || !pView)
        m_editFile.SetWindowText("");
    else
    {
        m_editFile.SetWindowText(pView->GetString("IMAGEFILE").AllTrim().c_str());
        strDisplay = pView->GetString("DISPLAY_IMAGE").AllTrim();
    }
    // A picture is loaded only when another one is to be shown.
    if (m_img.GetFilename() != strDisplay)
    {
        m_img.SetFilename(strDisplay.c_str());
        ++m_nPictureLoads;
    }
    DecNoClose();
}

// The name is made read-only and not disabled, so it can still be selected and copied while the
// record is only browsed.
void CBorrowerImagePage::SetEditable(bool bEditable)
{
    CBorrowerSubPage::SetEditable(bEditable);
    m_editFile.SetReadOnly(!bEditable);
    m_btnBrowse.EnableWindow(bEditable);
}

void CBorrowerImagePage::OnBrowse()
{
    BeginWaitCursor();
    // This one directory serves as the chooser's start, as the base of the check below and as the
    // text of the message, so the three cannot differ.
    const CText strDir(CPath::MapPath(CQorControl::m_sParams.GetBIPath().c_str()));
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT, nullptr,
                       this);
    dialog.SetInitialDir(strDir.c_str());
    dialog.SetTopmost(true);
    dialog.SetRightToLeft(CQorControl::m_sParams.GetRTLReading());
    if (dialog.DoModal() == IDOK)
    {
        // Only the name is kept: the file must be one of the image
        // directory's.
        const CText strName = dialog.GetFileName();
        std::string strPath;
        // An empty name clears the field. Any other name is joined to the image directory and must
        // be a regular file there; the folder the user browsed to is not itself compared. If the
        // check fails, the message names the directory and the field keeps what it held.
        if (strName.IsEmpty())
            m_editFile.SetWindowText("");
        else if (CPath::JoinInside(strDir.c_str(), strName.c_str(), strPath) && FileExists(strPath))
            m_editFile.SetWindowText(strName.c_str());
        else
            MessageBoxA((CText(IDS_IMAGE_OUTSIDE, true) + "\r\n(" + strDir + ")").c_str(),
                        CText(IDS_IMAGE_FILE, true).c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    EndWaitCursor();
}
