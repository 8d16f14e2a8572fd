/*
 * Maintains the image references stored under one owner key. The caller sets the key with
 * SetOwnerKey before the dialog runs; OpenFiles makes it the key prefix of the image view, and
 * PreAdd writes it into each new record. The list, Redraw, Save and PreDelete all work on the
 * current record of the one view m_pImage, so moving that view changes what is shown, saved or
 * deleted. OnBrowse and OnLocationLeft both pass a file extension to SelectFormat to preset the
 * format.
 */
#include "ArticleImagesDlg.h"

#include "ArticleIds.h"
#include "Kel201Ids.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorImage.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"

namespace
{
// The rows share a right edge at 296, which leaves a margin of 4 in the width of 300: the list
// ends at 4 + 292, Description at 54 + 242 and the browse button at 278 + 18. Location is shorter,
// ending at 274, to make room for that button. The list area is only a placeholder that
// CreateFindDlg covers with the real list.
const DLGITEM s_aItems[] = {
    {.nID = IDC_IMG_LIST_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 22, .cx = 292, .cy = 58},
    {.nID = IDC_FM_ADD, .nKind = DLG_BUTTON, .pszText = "&Add", .pszTip = "Add a new image", .x = 4, .y = 4, .cx = 40,
     .cy = 14},
    {.nID = IDC_FM_EDITSAVE, .nKind = DLG_BUTTON, .pszText = "&Edit", .pszTip = "Edit the selected image:Save the image",
     .x = 48, .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_FM_DELETE, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the selected image", .x = 92,
     .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_IMG_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .x = 212, .y = 4, .cx = 40, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Close", .x = 256, .y = 4, .cx = 40, .cy = 14},
    {.nID = IDC_IMG_DESC, .nKind = DLG_EDIT, .pszText = "Description",
     .pszTip = "A description or name for the image file", .dwStyle = ES_AUTOHSCROLL, .x = 54, .y = 86, .cx = 242,
     .cy = 12, .nLabelCx = 50},
    {.nID = IDC_IMG_LOCATION, .nKind = DLG_EDIT, .pszText = "Location",
     .pszTip = "The full location of the file, including the file name", .dwStyle = ES_AUTOHSCROLL, .x = 54, .y = 102,
     .cx = 220, .cy = 12, .nLabelCx = 50},
    {.nID = IDC_IMG_BROWSE, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Browse to locate image", .x = 278,
     .y = 101, .cx = 18, .cy = 14},
    {.nID = IDC_IMG_FORMAT, .nKind = DLG_COMBO, .pszText = "Format", .pszTip = "The format of the image file",
     .dwStyle = CBS_DROPDOWN | CBS_SORT, .x = 54, .y = 118, .cx = 80, .cy = 12, .nLabelCx = 50},
};
const CDlgTemplateReg s_reg(IDD_ARTICLE_IMAGES, "Images: Articles: Periodicals: Kel", s_aItems, 300, 136);

const DLGITEM s_aListItemsArticleImages[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszText = "Image\t",
     .pszTip = "Select the image item to be detailed below", .dwStyle = LBS_NOTIFY | WS_VSCROLL},
};
const CDlgTemplateReg s_regListArticleImages(IDD_ARTICLE_IMAGES_LIST, "Images", s_aListItemsArticleImages);
} // namespace

// ---- the file chooser -----------------------------------------------------------------------------

CImageFileDlg::CImageFileDlg(CWnd* pParent)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, pParent)
{
    SetRightToLeft(CQorControl::m_sParams.GetRTLReading());
    SetTopmost(true);
}

// ---- the dialog --------------------------------------------------------------------------------

CArticleImagesDlg::CArticleImagesDlg(CWnd* pParent)
    : CFileMainDlg(IDD_ARTICLE_IMAGES, pParent, 1, nullptr), m_pImage(new CImage)
{
    MapCommand(IDC_IMG_BROWSE, BN_CLICKED, &CArticleImagesDlg::OnBrowse);
    MapCommand(IDC_IMG_LOCATION, EN_KILLFOCUS, &CArticleImagesDlg::OnLocationLeft);
}

CArticleImagesDlg::~CArticleImagesDlg()
{
    // The window goes first because its list and index still point to m_pImage, which is deleted
    // next; the base destructor would run too late for that.
    if (IsOpen())
        DestroyWindow();
    delete m_pImage;
    m_pImage = nullptr;
}

// Changes the stored key only. The view takes it in OpenFiles, so a key set while the dialog is
// open would go into new records without changing which images are listed. Null is kept as an
// empty key.
CText CArticleImagesDlg::SetOwnerKey(const char* pszKey)
{
    CText strWas = m_sOwnerKey;
    m_sOwnerKey = pszKey ? pszKey : "";
    return strWas;
}

int CArticleImagesDlg::OpenFiles()
{
    const int nOpened = m_pImage->MustUseIfOpen(1, 1);
    if (nOpened)
    {
        // Set before the view becomes index 0, so that whatever uses the index from then on is
        // confined to this owner's images.
        m_pImage->SetKeyPrefix(1, m_sOwnerKey.c_str());
        SetIndex(0, m_pImage);
    }
    return nOpened;
}

CWnd* CArticleImagesDlg::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_ARTICLE_IMAGES_LIST, this, 0, nullptr);
    pFind->SetIndex(0, m_pImage);
    pFind->SetField("DESC");
    pFind->SetNumLines(5);
    pFind->Create(this);
    PlaceOverArea(*this, IDC_IMG_LIST_AREA, *pFind);
    return pFind;
}

int CArticleImagesDlg::InitDialog()
{
    const int nResult = CFileMainDlg::InitDialog();
    if (!nResult)
        return 0;
    if (auto* pBrowse = GetDlgItemAs<CQorButton>(this, IDC_IMG_BROWSE))
        pBrowse->SetIconName("IDI_BAR_OPEN");
    if (auto* pDesc = GetDlgItemAs<CEdit>(this, IDC_IMG_DESC))
        pDesc->LimitText(m_pImage->GetFieldLength("DESC"));
    // The box takes as much as LOC1 and LOC2 hold together: with two fields of 60 characters the
    // limit would be 120.
    if (auto* pLocation = GetDlgItemAs<CEdit>(this, IDC_IMG_LOCATION))
        pLocation->LimitText(m_pImage->GetFieldLength("LOC1") + m_pImage->GetFieldLength("LOC2"));
    if (auto* pFormat = GetDlgItemAs<CComboBox>(this, IDC_IMG_FORMAT))
    {
        pFormat->LimitText(m_pImage->GetFieldLength("FORMAT"));
        pFormat->ResetContent();
        // The first empty name ends the list, so a gap in the numbering of the formats would hide
        // those after it.
        for (int i = 0;; ++i)
        {
            const CText strName = CQorImage::GetFormat(i, false);
            if (strName.IsEmpty())
                break;
            pFormat->AddString(strName.c_str());
        }
    }
    // Comes after the format box is filled; earlier, FindStringExact would find no entry to
    // select.
    Redraw();
    return nResult;
}

void CArticleImagesDlg::Redraw()
{
    if (!IsOpen())
        return;
    CNoCloseScope noClose(*this);
    auto* pFormat = GetDlgItemAs<CComboBox>(this, IDC_IMG_FORMAT);
    if (m_pImage->RecNo() < 1)
    {
        SetDlgItemText(IDC_IMG_DESC, "");
        SetDlgItemText(IDC_IMG_LOCATION, "");
        if (pFormat)
        {
            // Clearing the selection and then the text also removes a format that was typed and is
            // not in the list.
            pFormat->SetCurSel(-1);
            pFormat->SetWindowText("");
        }
        return;
    }
    SetDlgItemText(IDC_IMG_DESC, m_pImage->GetString("DESC"));
    SetDlgItemText(IDC_IMG_LOCATION, m_pImage->GetString("FILE"));
    if (pFormat)
    {
        const CText strFormat = m_pImage->GetString("FORMAT");
        // The box is sorted, so positions do not follow the order of GetFormat and the entry is
        // found by its text. The start of -1 searches the whole list.
        const int nIndex = strFormat.IsEmpty() ? -1 : pFormat->FindStringExact(-1, strFormat.c_str());
        pFormat->SetCurSel(nIndex);
        // A stored format that is not in the list is shown as typed text. Save reads the text and
        // not the selection, so such a format survives an edit.
        if (nIndex < 0)
            pFormat->SetWindowText(strFormat);
    }
}

void CArticleImagesDlg::Save()
{
    const CText strLocation = GetDlgItemText(IDC_IMG_LOCATION);
    CLogFileScope log(*m_pImage, (Title() + strLocation).c_str());
    if (log.IsOpen())
    {
        m_pImage->Replace("DESC", GetDlgItemText(IDC_IMG_DESC));
        m_pImage->Replace("FILE", strLocation);
        m_pImage->Replace("FORMAT", GetDlgItemText(IDC_IMG_FORMAT));
        m_pImage->ReplaceRecord();
    }
    log.Close();
    // The list displays DESC, which this save may have changed.
    PositionFindDlg(1);
}

void CArticleImagesDlg::SetControls(int nState)
{
    CFileMainDlg::SetControls(nState);
    if (!IsOpen())
        return;
    EnableEditing(nState == StateEdit);
    if (nState == StateBrowse)
        EnableBrowse(true);
}

void CArticleImagesDlg::EnableEditing(bool bOn)
{
    // Read-only edits still let the user select and copy the text; the button and the combo box
    // have no such state and are disabled instead.
    for (int nID : {IDC_IMG_DESC, IDC_IMG_LOCATION})
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, nID))
            pEdit->SetReadOnly(!bOn);
    for (int nID : {IDC_IMG_BROWSE, IDC_IMG_FORMAT})
        GetDlgItem(nID)->EnableWindow(bOn);
}

// Left empty on purpose of the design here: the fields are switched by EnableEditing alone, and
// the base version does not run.
void CArticleImagesDlg::EnableBrowse(bool) {}

// The record is created before the user fills it in, with just the type and owner key that tie it
// to this article; Save adds the description, location and format later. Returns 1 only when a
// record was appended.
int CArticleImagesDlg::PreAdd()
{
    CWaitScope wait(*this);
    int nAdded = 0;
    CLogFileScope log(*m_pImage, Title().c_str());
    if (log.IsOpen() && m_pImage->AppendBlank())
    {
        (void)m_pImage->Lock(1, -1);
        m_pImage->Replace("TYPE", m_sImageType);
        m_pImage->Replace("BRLK", m_sOwnerKey);
        m_pImage->ReplaceRecord();
        GotoDlgCtrl(GetDlgItem(IDC_IMG_DESC));
        nAdded = 1;
    }
    log.Close();
    return nAdded;
}

int CArticleImagesDlg::PreDelete()
{
    if (MessageBoxA(CText(IDS_201_ARE_YOU_SURE, true).c_str(), CText(IDS_201_DELETE, true).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    CWaitScope wait(*this);
    if (!m_pImage->Lock(0, -1))
        return 0;
    // The inner block ends the log scope before the record is unlocked.
    int nDeleted = 0;
    {
        CLogFileScope log(*m_pImage, (Title() + m_pImage->GetString("FILE")).c_str());
        if (log.IsOpen())
        {
            m_pImage->Delete();
            nDeleted = 1;
        }
    }
    m_pImage->Unlock(-1);
    return nDeleted;
}

void CArticleImagesDlg::SelectFormat(const CText& strExtension)
{
    auto* pFormat = GetDlgItemAs<CComboBox>(this, IDC_IMG_FORMAT);
    if (!pFormat)
        return;
    const int nIndex = pFormat->FindStringExact(-1, strExtension.Upper().c_str());
    if (nIndex >= 0)
        pFormat->SetCurSel(nIndex);
    else
        GotoDlgCtrl(pFormat);
}

void CArticleImagesDlg::OnBrowse()
{
    // The chooser leaves the process's current directory alone: there is
    // nothing to save or put back around it.
    CWaitScope wait(*this);
    CImageFileDlg chooser(this);
    if (chooser.DoModal() != IDOK)
        return;
    const CText strPath = chooser.GetPathName();
    SetDlgItemText(IDC_IMG_LOCATION, strPath);
    // Replaces a format chosen earlier when the new extension is in the list, whereas
    // OnLocationLeft leaves a selected format alone.
    if (!strPath.IsEmpty())
        SelectFormat(chooser.GetFileExt());
}

// Presets the format from a typed location, but only while editing and with no list entry
// selected, since the box also loses focus while browsing. For "scan.v2.tif" the last dot is at 7,
// Mid(8) gives "tif", and SelectFormat looks for "TIF". A location without a dot changes nothing.
void CArticleImagesDlg::OnLocationLeft()
{
    auto* pFormat = GetDlgItemAs<CComboBox>(this, IDC_IMG_FORMAT);
    if (!pFormat || pFormat->GetCurSel() >= 0 || GetState() != StateEdit)
        return;
    const CText strLocation = GetDlgItemText(IDC_IMG_LOCATION);
    const int nDot = strLocation.ReverseFind('.');
    if (nDot < 0)
        return;
    SelectFormat(strLocation.Mid(nDot + 1));
}
