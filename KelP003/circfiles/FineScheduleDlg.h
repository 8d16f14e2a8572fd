// CFineScheduleDlg: the fine schedule dialog of component 153. Three pages,
// one per kind of schedule (overdue loan, new membership, membership
// renewal), each a file-maintenance page of its own on the dialog's page
// set, chosen with the thumb buttons above them. While the page shown is
// editing, neither another thumb nor closing the dialog takes effect, so
// that an edit is saved or cancelled on its own page. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

class CFineSchedulePage;

constexpr UINT IDD_FINESCH = 15302;
constexpr int IDC_FINESCH_THUMB_OVERDUE = 1000;
constexpr int IDC_FINESCH_THUMB_NEWMEMBER = 1001;
constexpr int IDC_FINESCH_THUMB_RENEWAL = 1002;

class CFineScheduleDlg : public CQorDlg
{
public:
    explicit CFineScheduleDlg(CWnd* pParent = nullptr, CPermission* pPermission = nullptr);
    ~CFineScheduleDlg() override;

    // Refused while the page shown is editing.
    void EndDialog(int nResult) override;

    CThumbTab& GetPageSet() { return m_tabPages; }
    // The page of a thumb's id, null before the dialog opened.
    CFineSchedulePage* GetPage(int nThumb) const;
    CFineSchedulePage* GetCurrentPage() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnCancel() override;

private:
    void OnThumb(UINT nID);
    bool IsEditing() const;
    void DeletePages();

    CThumbButton m_btnOverdue;
    CThumbButton m_btnNewMember;
    CThumbButton m_btnRenewal;
    CThumbTab m_tabPages;
    CFineSchedulePage* m_pOverduePage = nullptr;   // owned
    CFineSchedulePage* m_pNewMemberPage = nullptr; // owned
    CFineSchedulePage* m_pRenewalPage = nullptr;   // owned
};
