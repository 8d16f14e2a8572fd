// The frame's Other page; see BorrowerOtherPage.h.
#include "borrowers/BorrowerOtherPage.h"

#include "borrowers/AdvanceBookingPage.h"
#include "borrowers/BorrowerAuditPage.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerHolidaysPage.h"
#include "borrowers/InterestProfilePage.h"
#include "borrowers/BorrowerImagePage.h"
#include "borrowers/BorrowerSubPage.h"
#include "borrowers/FingerprintPage.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorButton.h"
#include "win/Wnd.h"

#include <algorithm>
#include <iterator>

namespace
{
using O = CBorrowerOtherPage;

// Build bit 0x02: Identification in the place of Interests; no Holidays,
// Advance Booking or Interests.
constexpr unsigned kBuildCompact = 0x02;

// Thumbs in template order.
const int s_anThumbs[] = {O::IDC_THUMB_IMAGE,          O::IDC_THUMB_INTERESTS,       O::IDC_THUMB_HOLIDAYS,
                          O::IDC_THUMB_IDENTIFICATION, O::IDC_THUMB_ADVANCE_BOOKING, O::IDC_THUMB_AUDIT};

// One thumb of the top row. Only id, texts, x and width vary; the shared y and height keep the row
// level.
#define KEL_SUBTHUMB(ID, TEXT, TIP, X, CX)                                                                        \
    {.nID = O::ID, .nKind = DLG_BUTTON, .pszText = TEXT, .pszTip = TIP, .x = X, .y = 2, .cx = CX, .cy = 14}

// The thumbs end at 2 + 14 = 16, and the area for the sub-pages begins below them at 20 and ends
// at 20 + 112 = 132, inside the page's height of 134.
const DLGITEM s_itemsBorrowerOther[] = {
    KEL_SUBTHUMB(IDC_THUMB_IMAGE, "Image", "Display the borrower Image data page", 4, 58),
    KEL_SUBTHUMB(IDC_THUMB_INTERESTS, "Interests", "Display the interest category data for this borrower", 64, 58),
    KEL_SUBTHUMB(IDC_THUMB_HOLIDAYS, "Holidays", "Display the holiday data for this borrower", 124, 58),
    KEL_SUBTHUMB(IDC_THUMB_IDENTIFICATION, "Identification", "Display the identification data for this borrower",
                 184, 64),
    KEL_SUBTHUMB(IDC_THUMB_ADVANCE_BOOKING, "Advance Booking", "Display the advance booking data for this borrower",
                 250, 74),
    KEL_SUBTHUMB(IDC_THUMB_AUDIT, "Other", "Display other data for this borrower", 326, 58),
    {.nKind = DLG_PAGES, .x = 0, .y = 20, .cx = 404, .cy = 112},
};
const CDlgTemplateReg s_regBorrowerOther(IDD_BORROWER_OTHER_PAGE, "Other", s_itemsBorrowerOther, 404, 134);
} // namespace

CBorrowerOtherPage::CBorrowerOtherPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_OTHER_PAGE, pFrame, nTab, pButton)
{
    // All thumbs share one handler, which tells them apart by the command id passed on. That id
    // also serves as the sub-page's tab number.
    for (int nThumb : s_anThumbs)
        AddCommand(nThumb, nThumb, BN_CLICKED, [this](UINT nID) { OnThumb(nID); });
}

// The sub-pages are given pointers to the thumbs in m_aThumbs, so they must go here, before the
// members are destroyed.
CBorrowerOtherPage::~CBorrowerOtherPage() { DeleteSubPages(); }

// Destroys the sub-pages and leaves all pointers null, so it may be called repeatedly and also
// before any page exists.
void CBorrowerOtherPage::DeleteSubPages()
{
    // The member is cleared before the window is destroyed, so code that runs during the
    // destruction and asks Protocol or GetSubPage finds no page and not a dying one. The page also
    // leaves the tab set first, which would otherwise keep a pointer to it. The generic parameter
    // lets each page be handled by its own pointer type.
    auto drop = [this](auto*& pPage) {
        auto* pGoing = pPage;
        pPage = nullptr;
        if (!pGoing)
            return;
        m_tabSubPages.RemovePage(pGoing);
        if (pGoing->IsOpen())
            pGoing->DestroyWindow();
        delete pGoing;
    };
    drop(m_pAuditPage);
    drop(m_pAdvanceBookingPage);
    drop(m_pFingerprintPage);
    drop(m_pHolidaysPage);
    drop(m_pInterestsPage);
    drop(m_pImagePage);
}

void CBorrowerOtherPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerDataPage::DoDataExchange(pDX);
    // Thumb n is bound to the id at position n of s_anThumbs; InitDialog relies on this match to
    // find a button by its id.
    for (int n = 0; n < 6; ++n)
        DDX_Control(pDX, s_anThumbs[n], m_aThumbs[n]);
}

int CBorrowerOtherPage::InitDialog()
{
    const int nResult = CBorrowerDataPage::InitDialog();
    if (!nResult)
        return nResult;
    // Should the dialog be initialised again, the pages of the earlier run are removed here and
    // not leaked.
    DeleteSubPages();
    // Finds the button by its id's position in s_anThumbs: Holidays, for example, is at index 2
    // and gives m_aThumbs[2]. The id must be in that list, since an unknown one would give index
    // 6, past the last button.
    auto thumb = [this](int nID) { return &m_aThumbs[std::find(std::begin(s_anThumbs), std::end(s_anThumbs), nID) -
                                                     std::begin(s_anThumbs)]; };
    // The window is created before the page joins the tab set. The helper accepts only pages
    // derived from CBorrowerSubPage.
    auto add = [this](CBorrowerSubPage* pPage) {
        pPage->Create(this);
        m_tabSubPages.AddPage(pPage);
    };
    m_pAuditPage = new CBorrowerAuditPage(this, m_pFrame, IDC_THUMB_AUDIT, thumb(IDC_THUMB_AUDIT));
    add(m_pAuditPage);
    m_pAdvanceBookingPage =
        new CAdvanceBookingPage(this, m_pFrame, IDC_THUMB_ADVANCE_BOOKING, thumb(IDC_THUMB_ADVANCE_BOOKING));
    add(m_pAdvanceBookingPage);
    m_pFingerprintPage =
        new CFingerprintPage(this, m_pFrame, IDC_THUMB_IDENTIFICATION, thumb(IDC_THUMB_IDENTIFICATION));
    add(m_pFingerprintPage);
    // The holidays page is a file dialog that implements IBorrowerSubPage and does not derive from
    // CBorrowerSubPage, so it cannot go through the helper and its steps are written out.
    m_pHolidaysPage = new CBorrowerHolidaysPage(this, m_pFrame, IDC_THUMB_HOLIDAYS, thumb(IDC_THUMB_HOLIDAYS));
    m_pHolidaysPage->Create(this);
    m_tabSubPages.AddPage(m_pHolidaysPage);
    m_pInterestsPage = new CInterestProfilePage(this, m_pFrame, IDC_THUMB_INTERESTS, thumb(IDC_THUMB_INTERESTS));
    m_pInterestsPage->Create(this);
    m_tabSubPages.AddPage(m_pInterestsPage);
    m_pImagePage = new CBorrowerImagePage(this, m_pFrame, IDC_THUMB_IMAGE, thumb(IDC_THUMB_IMAGE));
    add(m_pImagePage);
    // The compact build still creates all six pages; it only hides the thumbs that lead to three
    // of them. Code that looks up a page therefore needs no test for the build.
    if (CQorComponent::m_nCurrentBuild & kBuildCompact)
    {
        for (int nID : {IDC_THUMB_HOLIDAYS, IDC_THUMB_ADVANCE_BOOKING, IDC_THUMB_INTERESTS})
            thumb(nID)->ShowWindow(SW_HIDE);
        thumb(IDC_THUMB_IMAGE)->ShowWindow(SW_SHOWNA);
        thumb(IDC_THUMB_IDENTIFICATION)->ShowWindow(SW_SHOWNA);
        int x = 0, y = 0, cx = 0, cy = 0;
        // A hidden button keeps its rectangle, so the place of Interests can still be read after
        // it was hidden and given to Identification.
        thumb(IDC_THUMB_INTERESTS)->GetWindowRect(x, y, cx, cy);
        thumb(IDC_THUMB_IDENTIFICATION)->MoveWindow(x, y, cx, cy);
    }
    // Only the choice is made here. The image page gets its record later through Load, which goes
    // by m_nCurrentThumb.
    m_nCurrentThumb = IDC_THUMB_IMAGE;
    m_tabSubPages.ShowPage(m_nCurrentThumb);
    return nResult;
}

void CBorrowerOtherPage::PostInitDialog()
{
    {
        // Handlers of waiting messages run inside this call, before the base class has finished
        // its own step, so the NoClose count is held for exactly that time.
        IncNoClose();
        PumpWaitingMessages();
        DecNoClose();
    }
    CBorrowerDataPage::PostInitDialog();
    EnableThumbs(true);
}

// Gives any sub-page by its thumb through the interface they share, the two list pages included.
// It returns null for an unknown id and before the pages are created, so callers must test the
// result.
IBorrowerSubPage* CBorrowerOtherPage::Protocol(int nThumb) const
{
    if (nThumb == IDC_THUMB_HOLIDAYS)
        return m_pHolidaysPage;
    if (nThumb == IDC_THUMB_INTERESTS)
        return m_pInterestsPage;
    return GetSubPage(nThumb);
}

// Covers only the pages derived from CBorrowerSubPage. Holidays and Interests give null here,
// although they exist; Protocol finds those.
CBorrowerSubPage* CBorrowerOtherPage::GetSubPage(int nThumb) const
{
    switch (nThumb)
    {
    case IDC_THUMB_IMAGE: return m_pImagePage;
    case IDC_THUMB_IDENTIFICATION: return m_pFingerprintPage;
    case IDC_THUMB_ADVANCE_BOOKING: return m_pAdvanceBookingPage;
    case IDC_THUMB_AUDIT: return m_pAuditPage;
    default: return nullptr;
    }
}

// Translates the current thumb's control id into the SubPage number that GetSubPageWnd,
// GetSubPageState and CurrentListSubPage work with.
int CBorrowerOtherPage::GetCurrentSubPage() const
{
    switch (m_nCurrentThumb)
    {
    case IDC_THUMB_IMAGE: return SubPageImage;
    case IDC_THUMB_INTERESTS: return SubPageInterests;
    case IDC_THUMB_HOLIDAYS: return SubPageHolidays;
    case IDC_THUMB_IDENTIFICATION: return SubPageIdentification;
    case IDC_THUMB_ADVANCE_BOOKING: return SubPageAdvanceBooking;
    case IDC_THUMB_AUDIT: return SubPageAudit;
    default: return SubPageNone;
    }
}

CWnd* CBorrowerOtherPage::GetSubPageWnd(int nSubPage) const
{
    switch (nSubPage)
    {
    case SubPageImage: return m_pImagePage;
    case SubPageInterests: return m_pInterestsPage;
    case SubPageHolidays: return m_pHolidaysPage;
    case SubPageIdentification: return m_pFingerprintPage;
    case SubPageAdvanceBooking: return m_pAdvanceBookingPage;
    case SubPageAudit: return m_pAuditPage;
    default: return nullptr;
    }
}

// Only the sub-page shown reads the record now. Another one is loaded when its thumb is clicked,
// as OnThumb passes it the frame's record at that time.
void CBorrowerOtherPage::Load(long nRecNo, bool bForce)
{
    CBorrowerDataPage::Load(nRecNo, bForce);
    if (IBorrowerSubPage* pPage = Protocol(m_nCurrentThumb))
        pPage->Load(nRecNo, bForce);
}

// Passed on to the sub-page shown alone; the others are left as they are.
void CBorrowerOtherPage::SetEditable(bool bEditable)
{
    CBorrowerDataPage::SetEditable(bEditable);
    if (IBorrowerSubPage* pPage = Protocol(m_nCurrentThumb))
        pPage->SetEditable(bEditable);
}

void CBorrowerOtherPage::RefreshSubPage()
{
    if (IBorrowerSubPage* pPage = Protocol(m_nCurrentThumb))
        pPage->Refresh();
}

// Switches to the sub-page of the thumb: toolbar first, then the page itself, then its record.
// Where no page belongs to the thumb, nothing changes, and the previous page stays current.
bool CBorrowerOtherPage::OnThumb(UINT nThumb)
{
    const int nID = static_cast<int>(nThumb);
    IBorrowerSubPage* pPage = Protocol(nID);
    if (!pPage)
        return true;
    // Stays 0 when the frame shows no borrower or has no view, which the sub-page takes as no
    // record.
    long nRecNo = 0;
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    if (m_pFrame && m_pFrame->GetState() != CFileMainDlg::StateEmpty && pView)
        nRecNo = pView->RecNo();
    if (m_pFrame)
    {
        if (nID == IDC_THUMB_HOLIDAYS || nID == IDC_THUMB_INTERESTS)
        {
            // This is the list's state before it has loaded the current borrower, so the buttons
            // set from it are provisional. ApplySubPageCommands sets them again after the load.
            const int nState = GetSubPageState(nID == IDC_THUMB_HOLIDAYS ? SubPageHolidays : SubPageInterests);
            m_pFrame->EnableButton(IDC_FM_ADD, nState != CFileMainDlg::StateEdit, CPermission::RightAdd);
            m_pFrame->EnableButton(IDC_FM_DELETE, nState == CFileMainDlg::StateBrowse, CPermission::RightDelete);
            m_pFrame->EnableButton(IDC_FM_EDITSAVE, nState != CFileMainDlg::StateEmpty, CPermission::RightModify);
        }
        else
        {
            // These pages have no records of their own to add or delete, so both buttons are off
            // and Enter goes to Find. Edit stays available except on the audit page.
            m_pFrame->SetDefID(IDC_FM_FIND);
            m_pFrame->EnableButton(IDC_FM_EDITSAVE, nID != IDC_THUMB_AUDIT, CPermission::RightModify);
            m_pFrame->EnableButton(IDC_FM_ADD, false, 0);
            m_pFrame->EnableButton(IDC_FM_DELETE, false, 0);
        }
    }
    m_tabSubPages.ShowPage(nID);
    // Must be set before ApplySubPageCommands, which finds the list page through the current
    // thumb; with the old value it would address the page just left.
    m_nCurrentThumb = nID;
    // Not forced: returning to a page that already shows this record need not read it again.
    pPage->Load(nRecNo, false);
    ApplySubPageCommands();
    return true;
}

// Pages that are not lists, and lists not yet created, report StateEmpty, so callers need no null
// test.
int CBorrowerOtherPage::GetSubPageState(int nSubPage) const
{
    if (nSubPage == SubPageHolidays && m_pHolidaysPage)
        return m_pHolidaysPage->GetState();
    if (nSubPage == SubPageInterests && m_pInterestsPage)
        return m_pInterestsPage->GetState();
    return CFileMainDlg::StateEmpty;
}

// The shown sub-page if it is one that runs the frame's commands itself, otherwise null. The
// toolbar commands below rest on this and do nothing for the other pages.
CFileMainDlg* CBorrowerOtherPage::CurrentListSubPage() const
{
    switch (GetCurrentSubPage())
    {
    case SubPageHolidays: return m_pHolidaysPage;
    case SubPageInterests: return m_pInterestsPage;
    default: return nullptr;
    }
}

// Hands the list its own state again. The state does not change, but the list sets the frame's
// buttons anew, which is needed after another sub-page had them.
void CBorrowerOtherPage::ApplySubPageCommands()
{
    if (CFileMainDlg* pList = CurrentListSubPage())
        pList->SetControls(pList->GetState());
}

void CBorrowerOtherPage::OnSubPageAdd()
{
    if (CFileMainDlg* pList = CurrentListSubPage())
        pList->OnAdd();
}

void CBorrowerOtherPage::OnSubPageEditSave()
{
    if (CFileMainDlg* pList = CurrentListSubPage())
        pList->OnEditsave();
}

void CBorrowerOtherPage::OnSubPageDelete()
{
    if (CFileMainDlg* pList = CurrentListSubPage())
        pList->OnDelete();
}

// Fits the frame's toolbar to the state of a list sub-page. With StateEmpty only Add is on and is
// the default; with StateBrowse all three are on and Find is the default; with StateEdit only
// Edit/Save is on and is the default. The user's rights are passed along with each button.
void CBorrowerOtherPage::SetListToolbar(int nState)
{
    if (!m_pFrame)
        return;
    const bool bEdit = nState == CFileMainDlg::StateEdit;
    m_pFrame->EnableButton(IDC_FM_ADD, !bEdit, CPermission::RightAdd);
    m_pFrame->EnableButton(IDC_FM_DELETE, nState == CFileMainDlg::StateBrowse, CPermission::RightDelete);
    m_pFrame->EnableButton(IDC_FM_EDITSAVE, nState != CFileMainDlg::StateEmpty, CPermission::RightModify);
    if (auto* pButton = GetDlgItemAs<CQorButton>(m_pFrame, IDC_FM_EDITSAVE))
    {
        // The same button edits and saves, so its tip and shortcut text change with the state.
        pButton->ChangeTip(bEdit ? 1 : 0);
        pButton->SetTip(bEdit ? " (Ctrl+S)" : " (Ctrl+E)");
    }
    m_pFrame->SetDefID(nState == CFileMainDlg::StateEmpty    ? IDC_FM_ADD
                       : nState == CFileMainDlg::StateBrowse ? IDC_FM_FIND
                                                             : IDC_FM_EDITSAVE);
    // StateEmpty matches neither branch: the frame's browsing and its find dialog then stay as
    // they were.
    if (nState == CFileMainDlg::StateBrowse)
    {
        m_pFrame->SetBrowsing(true);
        m_pFrame->UnlockFindDlg();
    }
    else if (bEdit)
    {
        // While a list entry is edited, browsing is off and the find dialog locked; the browse
        // branch above undoes both, so each edit has to end in a call with StateBrowse to release
        // them.
        m_pFrame->SetBrowsing(false);
        m_pFrame->LockFindDlg();
    }
    if (!bEdit)
        m_pFrame->EnablePageButtons(true);
    EnableThumbs(!bEdit);
}

void CBorrowerOtherPage::EnableThumbs(bool bEnable)
{
    m_bThumbsEnabled = bEnable;
    for (CThumbButton& thumb : m_aThumbs)
        thumb.EnableWindow(TRUE);
}

int CBorrowerOtherPage::ValidSubPage() { return 1; }
