// CCirculationListsPage: the Circulation tab of the periodical details
// dialog. It keeps the current periodical's circulation (routing) lists:
// the lists in a list box, the borrowers of the selected list in place
// order below; a borrower is added to a new or existing list at a chosen
// place, deleted, moved up or down (while editing), and whole lists are
// moved up or down. The receive run and the circulation list report read
// the same table. The details dialog hands it its Add, Delete and
// Edit/Save buttons while the tab is shown; the page sets them through the
// details dialog with their rights. Each change that writes several records
// is one transaction, under the routing table's logical lock, retried for a
// moment. UI thread; owned by the details dialog.
#pragma once

#include "TabPage.h"

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/ViewBox.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LPercirc.h"

#include <vector>

class CPeriodicalDetailsDlg;

class CCirculationListsPage : public CFileMainDlg
{
public:
    CCirculationListsPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton);
    ~CCirculationListsPage() override;

    // ---- CFileMainDlg ----
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override {}
    void SetControls(int nState) override;
    int PreDelete() override;
    void LockFindDlg() override {}
    void UnlockFindDlg() override {}
    void EnableBrowse(bool) override {}

    // ---- own ----
    virtual void OnAddItem();
    virtual void OnDeleteItem();
    virtual void OnEditSaveItem();
    virtual void ShowPeriodical(const char* pszPerCode, bool bForce);

    void OnListSelected();
    void OnMoveList(int nStep);
    void OnMoveBorrower(int nStep);

    IPeriodicalPage* GetContract() { return &m_contract; }
    const CText& GetShownPerCode() const { return m_sPerCode; }

    // SEQUENCE as stored: the place, at most 99, right-aligned in two.
    static CText PlaceText(long nPlace);

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    class CContract : public IPeriodicalPage
    {
    public:
        explicit CContract(CCirculationListsPage& page) : m_page(page) {}
        void ShowRecord(long, bool) override {}
        void ShowPeriodical(const char* pszPerCode, bool bForce) override { m_page.ShowPeriodical(pszPerCode, bForce); }
        void SetControls(int) override { m_page.SetControls(m_page.GetState()); }
        void OnAddItem() override { m_page.OnAddItem(); }
        void OnDeleteItem() override { m_page.OnDeleteItem(); }
        void OnEditSaveItem() override { m_page.OnEditSaveItem(); }

    private:
        CCirculationListsPage& m_page;
    };

    // Shows the borrowers of the list selected in the list box.
    void ShowList();
    // Refills the list box and selects the row of list nList (-1 the first).
    void FillLists(long nList);
    long SelectedList();
    bool IsShownTab() const;
    // Tells the operator the table is in use elsewhere.
    void ShowBusy();

    CPeriodicalDetailsDlg* m_pDetails; // not owned
    CContract m_contract{*this};

    CViewBox m_lbLists;
    CQorButton m_btnListUp;
    CQorButton m_btnListDown;
    CQorButton m_btnUp;
    CQorButton m_btnDown;

    CLPercirc m_entries;     // index 0: the shown list's borrowers
    CLPercirc m_work;        // inserting, renumbering, exchanging lists
    CLPercirc m_lists;       // mode 9: one record per list
    CLPercirc m_findEntries; // the borrower list's
    CBorrBarcode m_borrowers;

    CText m_sPerCode = CText("||||||");
};
