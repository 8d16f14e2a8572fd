// CPeriodicalDetailsDlg: the periodical details dialog of component 201.
// One periodical at a time, in title, code or item-code order, with seven
// tab pages that show its parts; the pages are told about the current
// periodical through IPeriodicalPage, only the visible one as the dialog
// moves and each again when its tab is pressed. Ctrl+P and Ctrl+R reach the
// Issues page while its tab is shown. UI thread.
#pragma once

#include "TabPage.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/Text.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFreq.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LPervar.h"

#include <array>

class CPeriodicalPage;
class CPerSubs;
class CSetupPage;

class CPeriodicalDetailsDlg : public CFileMainDlg
{
public:
    // The tab ids in the order of the template's buttons (20107).
    static constexpr std::array<int, 7> kTabs = {1000, 1014, 1029, 1042, 1001, 1003, 1004};

    CPeriodicalDetailsDlg(CWnd* pParent, CPermission* pPermission);
    ~CPeriodicalDetailsDlg() override;

    // True under build flag 0x200 (template 151, item-code order, no Circulation).
    static bool IsAlternativeBuild();

    bool IsInitialising() const { return m_bInitialising; }
    int GetCurrentTab() const { return m_nCurrentTab; }
    const CText& GetPerCode() const { return m_sPerCode; }
    CQorDlg* GetPage(int nTab) const;
    IPeriodicalPage* GetPageContract(int nTab) const;
    CSetupPage* GetSetupPage() const { return m_pSetupPage; }
    CPeriodicalPage* GetPeriodicalPage() const { return m_pPeriodicalPage; }
    CPerSubs* GetOrderingPage() const { return m_pOrderingPage; }
    // The default issue formula of a periodical that has none.
    static CText DefaultFormula();
    // The timing that SUBNO issues a year give: TIMEUNIT, ISSUES, UNITS and
    // the five arrival days; false when no timing fits the number.
    struct STiming
    {
        const char* pszUnit;
        const char* pszIssues;
        int nUnits;
        const char* apszDays[5];
    };
    static bool TimingFor(long nIssuesPerYear, STiming& timing);
    CThumbButton& GetTabButton(int nTab);
    CLPervar& GetVariableView() { return m_pervar; }

    // The tab buttons (one handler for all seven ids).
    void OnTab(UINT nID);

    // ---- CFileMainDlg ----
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void SetControls(int nState) override;
    int PreDelete() override;
    int PreAdd() override;
    int ValidRecord() override;
    void Save() override;
    void PostEditSave() override;
    void EnableBrowse(bool bEnable) override;

    // ---- own ----
    // Asks the cataloguing components "131" and "110" to position on the
    // catalogue record pszBrlk; one that cannot be had is skipped.
    virtual void PositionCataloguing(const char* pszBrlk);
    virtual void UpdateAddDeleteButtons();
    // The fields of each tab into the periodical record, under its log.
    virtual void SavePeriodicalPage();
    virtual void SavePricingPage();
    virtual void SaveSetupPage();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    int InitDialog() override;
    void PostInitDialog() override;

    void OnOrder();
    void OnPositionCataloguing();
    void OnBind();

private:
    // The page told as the tab table says: ShowRecord or ShowPeriodical.
    void TellPage(int nTab, long nRecNo, bool bForce);
    // The toolbar's Add, Delete or Edit/Save handed to the current page
    // when its tab takes them over; false when the periodical's own runs.
    bool DelegateToolbar(int nID);

    std::array<CThumbButton, 7> m_aTabButtons;
    CQorButton m_btnBind;
    CQorButton m_btnPosition;
    CComboBox m_cbOrder;
    CThumbTab m_tab;

    CText m_sPerCode = CText("      ");
    bool m_bInitialising = true;
    int m_nCurrentTab = 1000;

    // Views of the shared tables; owned.
    CLPeriod m_period;
    CLBorrow m_borrow;
    CLIssues m_issues;
    CLFreq m_freq;
    CLPervar m_pervar;
    CLPercirc m_percirc;
    CPeriodTitle m_byTitle;
    CPeriodCode m_byCode;
    CPeriodItemCode m_byItemCode;
    // The find list's own key views.
    CPeriodTitle m_findByTitle;
    CPeriodCode m_findByCode;
    CPeriodItemCode m_findByItemCode;

    // The pages, by tab; windows owned by this dialog.
    std::array<CQorDlg*, 7> m_aPages = {};
    std::array<IPeriodicalPage*, 7> m_aContracts = {};
    CSetupPage* m_pSetupPage = nullptr;
    CPeriodicalPage* m_pPeriodicalPage = nullptr;
    CPerSubs* m_pOrderingPage = nullptr;
    // The duplicate item-code search's own view.
    CPeriodItemCode m_checkItemCode;
};
