// The frame's Special page; see BorrowerSpecialPage.h.
#include "borrowers/BorrowerSpecialPage.h"

#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/UserDefinedDataPage.h"

#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"
#include "win/Wnd.h"

namespace
{
using S = CBorrowerSpecialPage;

// The thumbs start disabled and stay so until EnableThumbs runs. They end at y 16 (2 + 14); the
// page area starts at 20 and ends at 134, inside the template's height of 136.
const DLGITEM s_items[] = {
    {.nID = S::IDC_THUMB_SPECIAL1, .nKind = DLG_BUTTON, .pszText = "Special 1",
     .pszTip = "Display the first user definable data page", .dwStyle = WS_DISABLED, .x = 4, .y = 2, .cx = 62,
     .cy = 14},
    {.nID = S::IDC_THUMB_SPECIAL2, .nKind = DLG_BUTTON, .pszText = "Special 2",
     .pszTip = "Display the second user definable data page", .dwStyle = WS_DISABLED, .x = 69, .y = 2, .cx = 62,
     .cy = 14},
    {.nKind = DLG_PAGES, .x = 0, .y = 20, .cx = 404, .cy = 114},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_SPECIAL_PAGE, "Special", s_items, 404, 136);
} // namespace

CBorrowerSpecialPage::CBorrowerSpecialPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_SPECIAL_PAGE, pFrame, nTab, pButton)
{
    // Both thumbs share one handler, and the control ID it receives is also the key GetDataPage
    // uses to pick the page.
    for (int nThumb : {IDC_THUMB_SPECIAL1, IDC_THUMB_SPECIAL2})
        AddCommand(nThumb, nThumb, BN_CLICKED, [this](UINT nID) { OnThumb(nID); });
}

CBorrowerSpecialPage::~CBorrowerSpecialPage() { DeleteDataPages(); }

// Runs from InitDialog as well as the destructor, so it must cope with pages that were never made
// or are already gone; a null pointer is skipped.
void CBorrowerSpecialPage::DeleteDataPages()
{
    // Takes the pointer by reference because the two members differ in type and each must be
    // cleared. Clearing comes first, so GetDataPage returns null for a page while it is being torn
    // down.
    auto drop = [this](auto*& pPage) {
        CBorrowerSubPage* pGoing = pPage;
        pPage = nullptr;
        if (!pGoing)
            return;
        // The tab lets go of the page before the delete, and an open window is destroyed while its
        // object is still whole.
        m_tabPages.RemovePage(pGoing);
        if (pGoing->IsOpen())
            pGoing->DestroyWindow();
        delete pGoing;
    };
    drop(m_pPage1);
    drop(m_pPage2);
}

void CBorrowerSpecialPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerDataPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_THUMB_SPECIAL1, m_btnSpecial1);
    DDX_Control(pDX, IDC_THUMB_SPECIAL2, m_btnSpecial2);
}

int CBorrowerSpecialPage::InitDialog()
{
    const int nResult = CBorrowerDataPage::InitDialog();
    if (!nResult)
        return nResult;
    // Drops the pages of an earlier initialisation, which the assignments below would otherwise
    // leak.
    DeleteDataPages();
    m_pPage2 = new CUserDefinedDataPage2(this, m_pFrame, IDC_THUMB_SPECIAL2, &m_btnSpecial2);
    m_pPage2->Create(this);
    m_tabPages.AddPage(m_pPage2);
    m_pPage1 = new CUserDefinedDataPage1(this, m_pFrame, IDC_THUMB_SPECIAL1, &m_btnSpecial1);
    m_pPage1->Create(this);
    m_tabPages.AddPage(m_pPage1);
    m_nCurrentThumb = IDC_THUMB_SPECIAL1;
    m_tabPages.ShowPage(m_nCurrentThumb);
    return nResult;
}

void CBorrowerSpecialPage::PostInitDialog()
{
    // Pending messages are dispatched before the base's own step runs; the raised no-close count
    // covers just the pump, so the two calls must stay paired.
    IncNoClose();
    PumpWaitingMessages();
    DecNoClose();
    CBorrowerDataPage::PostInitDialog();
}

CUserDefinedDataPage* CBorrowerSpecialPage::GetDataPage(int nThumb) const
{
    switch (nThumb)
    {
    case IDC_THUMB_SPECIAL1: return m_pPage1;
    case IDC_THUMB_SPECIAL2: return m_pPage2;
    default: return nullptr;
    }
}

// Load reaches the current page alone, so the page being switched to may still hold an earlier
// record; it is loaded here after it is shown. An unknown thumb changes nothing.
bool CBorrowerSpecialPage::OnThumb(UINT nThumb)
{
    const int nID = static_cast<int>(nThumb);
    CUserDefinedDataPage* pPage = GetDataPage(nID);
    if (!pPage)
        return true;
    // Stays 0, meaning no record, when the frame is missing, empty or without a view.
    long nRecNo = 0;
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    if (m_pFrame && m_pFrame->GetState() != CFileMainDlg::StateEmpty && pView)
        nRecNo = pView->RecNo();
    m_tabPages.ShowPage(nID);
    m_nCurrentThumb = nID;
    pPage->Load(nRecNo, false);
    return true;
}

void CBorrowerSpecialPage::Load(long nRecNo, bool bForce)
{
    CBorrowerDataPage::Load(nRecNo, bForce);
    if (CUserDefinedDataPage* pPage = GetDataPage(m_nCurrentThumb))
        pPage->Load(nRecNo, bForce);
}

void CBorrowerSpecialPage::SetEditable(bool bEditable)
{
    CBorrowerDataPage::SetEditable(bEditable);
    if (CUserDefinedDataPage* pPage = GetDataPage(m_nCurrentThumb))
        pPage->SetEditable(bEditable);
}

void CBorrowerSpecialPage::EnableThumbs(bool bEnable)
{
    m_bThumbsEnabled = bEnable;
    m_btnSpecial1.EnableWindow(TRUE);
    m_btnSpecial2.EnableWindow(TRUE);
}

bool CBorrowerSpecialPage::GetDefinedValues(std::vector<std::pair<int, CText>>& vecValues)
{
    CUserDefinedDataPage* pPage = GetDataPage(m_nCurrentThumb);
    if (!pPage)
        return false;
    // Replaces whatever the caller's vector held; on the false return above it is left untouched.
    vecValues = pPage->GetDefinedValues();
    return true;
}
