/*
 * Passes the current periodical and the toolbar clicks on from the details dialog to whichever of
 * two sub-pages is shown. InitDialog makes both pages; until then their pointers are null and the
 * handlers skip them. m_nShown picks the page that gets a call, and m_nShownRecNo remembers the
 * record last handed over, so that an unforced repeat of it is dropped.
 */
#include "PerSubs.h"

#include "Kel201Ids.h"
#include "PerSubSubcriptionDlg.h"
#include "PeriodicalDetailsDlg.h"
#include "PricingPage.h"

#include "QORDB32/DlgTemplate.h"
#include "win/Wnd.h"

namespace
{
const DLGITEM s_aItemsPerSubs[] = {
    {.nID = IDC_SUBTAB_PRICING, .nKind = DLG_BUTTON, .pszText = "Pricing", .pszTip = "Display the pricing data",
     .x = 4, .y = 2, .cx = 70, .cy = 14},
    {.nID = IDC_SUBTAB_SUBSCRIPTIONS, .nKind = DLG_BUTTON, .pszText = "Subscriptions",
     .pszTip = "Display the subscriptions", .x = 76, .y = 2, .cx = 70, .cy = 14},
    {.nKind = DLG_PAGES, .x = 0, .y = 18, .cx = 410, .cy = 190},
};
const CDlgTemplateReg s_regPerSubs(IDD_PER_SUBS, "Ordering", s_aItemsPerSubs, 410, 210);
} // namespace

CPerSubs::CPerSubs(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton)
    : CQorDlg(IDD_PER_SUBS, pParent, 2, pParent ? pParent->GetPermission() : nullptr, nTab, pButton),
      m_pDetails(pParent)
{
    for (int nID : {IDC_SUBTAB_PRICING, IDC_SUBTAB_SUBSCRIPTIONS})
        AddCommand(nID, nID, BN_CLICKED, [this](UINT n) { OnSubPage(n); });
}

CPerSubs::~CPerSubs()
{
    // Each window goes before its object is deleted. Either pointer may still be null when
    // InitDialog stopped early, and deleting null does nothing.
    for (CQorDlg* pPage : {static_cast<CQorDlg*>(m_pSubscriptions), static_cast<CQorDlg*>(m_pPricing)})
        if (pPage && pPage->IsOpen())
            pPage->DestroyWindow();
    delete m_pSubscriptions;
    delete m_pPricing;
}

void CPerSubs::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SUBTAB_PRICING, m_btnPricing);
    DDX_Control(pDX, IDC_SUBTAB_SUBSCRIPTIONS, m_btnSubscriptions);
}

int CPerSubs::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    m_pSubscriptions = new CPerSubSubcriptionDlg(this, m_pDetails, IDC_SUBTAB_SUBSCRIPTIONS, &m_btnSubscriptions);
    if (!m_pSubscriptions->Create(this))
        return 0;
    m_tab.AddPage(m_pSubscriptions);
    m_tab.ShowPage(IDC_SUBTAB_SUBSCRIPTIONS);
    // Pricing is made and shown last, so it is the page left in front and m_nShown agrees with the
    // tab.
    m_pPricing = new CPricingPage(this, m_pDetails, IDC_SUBTAB_PRICING, &m_btnPricing);
    if (!m_pPricing->Create(this))
        return 0;
    m_tab.AddPage(m_pPricing);
    m_tab.ShowPage(IDC_SUBTAB_PRICING);
    m_nShown = IDC_SUBTAB_PRICING;
    return 1;
}

void CPerSubs::PostInitDialog()
{
    // What the sub-pages queued while they were made runs now; a quit asked
    // meanwhile stays for the outer loop.
    PumpWaitingMessages();
    CQorDlg::PostInitDialog();
}

long CPerSubs::CurrentRecNo() const
{
    if (!m_pDetails || m_pDetails->GetState() == CFileMainDlg::StateEmpty || !m_pDetails->GetView())
        return -1;
    return m_pDetails->GetView()->RecNo();
}

void CPerSubs::OnSubPage(UINT nID)
{
    const int nSub = static_cast<int>(nID);
    const long nRecNo = CurrentRecNo();
    m_tab.ShowPage(nSub);
    // Set before the buttons are updated below, because UpdateAddDeleteButtons reads it back
    // through GetShownSubPage to tell which sub-page they serve.
    m_nShown = nSub;
    if (nSub == IDC_SUBTAB_PRICING && m_pPricing)
        m_pPricing->ShowRecord(nRecNo, false);
    else if (nSub == IDC_SUBTAB_SUBSCRIPTIONS && m_pSubscriptions)
        m_pSubscriptions->ShowPeriodical(m_pDetails->GetPerCode().c_str(), false);
    if (m_pDetails)
    {
        SetControls(m_pDetails->GetState());
        m_pDetails->UpdateAddDeleteButtons();
    }
}

void CPerSubs::Refresh()
{
    if (m_nShown == IDC_SUBTAB_PRICING && m_pPricing)
        m_pPricing->ShowRecord(m_nShownRecNo, false);
    else if (m_nShown == IDC_SUBTAB_SUBSCRIPTIONS && m_pSubscriptions && m_pDetails)
        m_pSubscriptions->ShowPeriodical(m_pDetails->GetPerCode().c_str(), false);
}

// m_nShownRecNo starts at -2, so a first call with -1, for no periodical, still gets through,
// while a second unforced -1 returns at once. Force reaches Pricing only; Subscriptions is told
// through Refresh, without it.
void CPerSubs::ShowRecord(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nShownRecNo)
        return;
    m_nShownRecNo = nRecNo;
    if (bForce && m_nShown == IDC_SUBTAB_PRICING && m_pPricing)
        m_pPricing->ShowRecord(nRecNo, true);
    else
        Refresh();
}

// Nothing is set while the details dialog is initialising; its PostInitDialog calls again once
// that is over. Subscriptions keeps an edit state of its own, so it is given that state and not
// nMode.
void CPerSubs::SetControls(int nMode)
{
    if (m_pDetails && m_pDetails->IsInitialising())
        return;
    if (m_nShown == IDC_SUBTAB_PRICING && m_pPricing)
        m_pPricing->SetControls(nMode);
    else if (m_nShown == IDC_SUBTAB_SUBSCRIPTIONS && m_pSubscriptions)
        m_pSubscriptions->SetControls(m_pSubscriptions->GetState());
}

void CPerSubs::OnAddItem()
{
    if (m_nShown == IDC_SUBTAB_SUBSCRIPTIONS && m_pSubscriptions)
        m_pSubscriptions->OnAddItem();
}

void CPerSubs::OnDeleteItem()
{
    if (m_nShown == IDC_SUBTAB_SUBSCRIPTIONS && m_pSubscriptions)
        m_pSubscriptions->OnDeleteItem();
}

void CPerSubs::OnEditSaveItem()
{
    if (m_nShown == IDC_SUBTAB_SUBSCRIPTIONS && m_pSubscriptions)
        m_pSubscriptions->OnEditSaveItem();
}
