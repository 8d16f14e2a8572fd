// IPeriodicalPage: what the periodical details dialog asks of each of its
// tab pages (ShowRecord or ShowPeriodical, SetControls, and the toolbar's
// Add, Delete and Edit/Save on the pages that take them over), and
// CTabPage, the page that answers the contract and records what it was
// told: the form of the tabs whose contents come later, and the base of
// the Periodical tab. Pages live on the
// UI thread and are owned by the details dialog.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <vector>

class CPeriodicalDetailsDlg;

class IPeriodicalPage
{
public:
    // recNo: the current periodical's record, -1 while the file is empty;
    // the page reloads when bForce or recNo differs from the last shown.
    virtual void ShowRecord(long nRecNo, bool bForce) = 0;
    // pszPerCode: the current periodical's code (six blanks when none).
    virtual void ShowPeriodical(const char* pszPerCode, bool bForce) = 0;
    // nState: the details dialog's state (1 empty, 2 browsing, 3 editing).
    virtual void SetControls(int nState) = 0;
    virtual void OnAddItem() {}
    virtual void OnDeleteItem() {}
    virtual void OnEditSaveItem() {}

protected:
    ~IPeriodicalPage() = default;
};

class CTabPage : public CQorDlg, public IPeriodicalPage
{
public:
    CTabPage(UINT nIDTemplate, CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton);

    void ShowRecord(long nRecNo, bool bForce) override;
    void ShowPeriodical(const char* pszPerCode, bool bForce) override;
    void SetControls(int nState) override;

    // What the page was last told, for whoever checks the contract.
    struct STold
    {
        int nShown = 0;          // ShowRecord and ShowPeriodical calls
        long nRecNo = 0;
        CText strPerCode;
        bool bForce = false;
        int nState = 0;
        std::vector<int> aCommands;  // commands no handler of the page took
    };
    const STold& GetTold() const { return m_told; }

protected:
    CPeriodicalDetailsDlg* GetDetails() const { return m_pDetails; }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CPeriodicalDetailsDlg* m_pDetails; // the parent; not owned
    STold m_told;
};
