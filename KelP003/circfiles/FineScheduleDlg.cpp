// The fine schedule dialog; see FineScheduleDlg.h.
#include "circfiles/FineScheduleDlg.h"

#include "circfiles/NewMemberSchedulePage.h"
#include "circfiles/OverdueSchedulePage.h"
#include "circfiles/RenewalSchedulePage.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/DlgTemplate.h"

namespace
{

// Shows one of three schedule pages, chosen by thumb buttons, and keeps the operator on a page
// while it is being edited. InitDialog creates the pages and adds them to the page set, whose
// current tab is a thumb's id that GetPage turns into a page. IsEditing asks that page for its
// state, and OnThumb, OnCancel and EndDialog all do nothing while it says yes. The dialog owns the
// pages and frees them in DeletePages.
const DLGITEM s_aItemsFineSchedule[] = {
    {.nID = IDC_FINESCH_THUMB_OVERDUE, .nKind = DLG_BUTTON, .pszText = "Overdue loan",
     .pszTip = "Fine schedules of overdue loans", .x = 4, .y = 4, .cx = 70, .cy = 15},
    {.nID = IDC_FINESCH_THUMB_NEWMEMBER, .nKind = DLG_BUTTON, .pszText = "New Member",
     .pszTip = "Fine schedules of new memberships", .x = 76, .y = 4, .cx = 70, .cy = 15},
    {.nID = IDC_FINESCH_THUMB_RENEWAL, .nKind = DLG_BUTTON, .pszText = "Renew Member",
     .pszTip = "Fine schedules of membership renewals", .x = 148, .y = 4, .cx = 70, .cy = 15},
    {.nKind = DLG_PAGES, .x = 4, .y = 22, .cx = 320, .cy = 300},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Close", .pszTip = "Close", .x = 270, .y = 326, .cx = 54,
     .cy = 15},
};
const CDlgTemplateReg s_regFineSchedule(IDD_FINESCH, "Fine Schedule: Circulation: Kel", s_aItemsFineSchedule, 328, 345);

} // namespace

CFineScheduleDlg::CFineScheduleDlg(CWnd* pParent, CPermission* pPermission)
    : CQorDlg(IDD_FINESCH, pParent, 1, pPermission)
{
    // One handler serves the whole id range, so the three thumb ids must stay consecutive (1000 to
    // 1002) with overdue first and renewal last.
    MapCommandRange(IDC_FINESCH_THUMB_OVERDUE, IDC_FINESCH_THUMB_RENEWAL, BN_CLICKED, &CFineScheduleDlg::OnThumb);
}

CFineScheduleDlg::~CFineScheduleDlg()
{
    DeletePages();
}

void CFineScheduleDlg::DeletePages()
{
    // The loop takes the addresses of the members so that it can clear them. Each pointer is set
    // to null before its page is taken down, so GetPage no longer returns a page that is going.
    // The page leaves the page set first, then its window is destroyed, then the object is freed.
    // Calling this again, or before any page exists, does nothing.
    for (CFineSchedulePage** ppPage : {&m_pRenewalPage, &m_pNewMemberPage, &m_pOverduePage})
    {
        CFineSchedulePage* pGoing = *ppPage;
        *ppPage = nullptr;
        if (!pGoing)
            continue;
        m_tabPages.RemovePage(pGoing);
        if (pGoing->IsOpen())
            pGoing->DestroyWindow();
        delete pGoing;
    }
}

void CFineScheduleDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FINESCH_THUMB_OVERDUE, m_btnOverdue);
    DDX_Control(pDX, IDC_FINESCH_THUMB_NEWMEMBER, m_btnNewMember);
    DDX_Control(pDX, IDC_FINESCH_THUMB_RENEWAL, m_btnRenewal);
}

int CFineScheduleDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    DeletePages(); // those of an earlier run
    CPermission* pPermission = GetPermission();
    // Each page is given its thumb's id and button, and its window is created before it joins the
    // page set.
    m_pRenewalPage = new CRenewalSchedulePage(this, IDC_FINESCH_THUMB_RENEWAL, &m_btnRenewal, pPermission);
    m_pRenewalPage->Create(this);
    m_tabPages.AddPage(m_pRenewalPage);
    m_pNewMemberPage = new CNewMemberSchedulePage(this, IDC_FINESCH_THUMB_NEWMEMBER, &m_btnNewMember, pPermission);
    m_pNewMemberPage->Create(this);
    m_tabPages.AddPage(m_pNewMemberPage);
    m_pOverduePage = new COverdueSchedulePage(this, IDC_FINESCH_THUMB_OVERDUE, &m_btnOverdue, pPermission);
    m_pOverduePage->Create(this);
    m_tabPages.AddPage(m_pOverduePage);
    return 1;
}

CFineSchedulePage* CFineScheduleDlg::GetPage(int nThumb) const
{
    switch (nThumb)
    {
    case IDC_FINESCH_THUMB_OVERDUE: return m_pOverduePage;
    case IDC_FINESCH_THUMB_NEWMEMBER: return m_pNewMemberPage;
    case IDC_FINESCH_THUMB_RENEWAL: return m_pRenewalPage;
    // An id that belongs to no thumb gives null, which GetCurrentPage passes on and IsEditing
    // treats as not editing.
    default: return nullptr;
    }
}

CFineSchedulePage* CFineScheduleDlg::GetCurrentPage() const
{
    return GetPage(m_tabPages.GetCurrentTab());
}

bool CFineScheduleDlg::IsEditing() const
{
    const CFineSchedulePage* pPage = GetCurrentPage();
    return pPage && pPage->GetState() == CFileMainDlg::StateEdit;
}

void CFineScheduleDlg::OnThumb(UINT nID)
{
    // A click on the thumb of the page already shown is ignored, as is any thumb during an edit.
    if (static_cast<int>(nID) == m_tabPages.GetCurrentTab() || IsEditing())
        return;
    m_tabPages.ShowPage(static_cast<int>(nID));
}

void CFineScheduleDlg::OnCancel()
{
    if (IsEditing())
        return;
    CQorDlg::OnCancel();
}

void CFineScheduleDlg::EndDialog(int nResult)
{
    // Tested here as well as in OnCancel, so that a call that reaches EndDialog by another way is
    // also held back.
    if (IsEditing())
        return;
    CQorDlg::EndDialog(nResult);
}
