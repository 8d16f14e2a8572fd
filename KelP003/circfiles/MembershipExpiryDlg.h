// CMembershipExpiryDlg: the global change "Membership expiry" (template
// 17500). The user picks all borrowers, those whose expiry date falls in a
// range, or those without one, optionally some borrower loan categories,
// and the expiry date to set; OK runs worker 1001 in the background with
// the dialog's progress bar, category map and abort flag. Cancel closes the
// idle dialog; during a run it only asks the worker to stop, so the dialog
// stays open until the completion message, which reports a failure and
// deletes the worker. UI thread.
#pragma once

#include "circfiles/1001Component.h"
#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

#include <memory>

class CLBorrCat;

class CMembershipExpiryDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 17500;
    enum : int
    {
        IDC_SELECTION = 13001,
        IDC_RANGE_GROUP = 13003,
        IDC_RANGE_FROM = 13004,
        IDC_RANGE_TO = 13005,
        IDC_RANGE_FROM_LABEL = 13006,
        IDC_RANGE_TO_LABEL = 13007,
        IDC_EXPIRY = 13009,
        IDC_CATEGORIES = 13016,
        IDC_PROGRESS = 13000,
        IDC_CANCEL_TIP = 13015,
    };
    // Indexes of the selection list.
    enum : int
    {
        SelectAll = 0,
        SelectRange = 1,
        SelectBlank = 2,
    };

    CMembershipExpiryDlg(CWnd* pParent, CPermission* pPermission);
    ~CMembershipExpiryDlg() override;

    // The worker of the run under way; null while idle.
    CQorComponent* GetWorker() const { return m_pWorker; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnSelectionChange();
    void OnUpdateRangeFrom();
    void OnUpdateRangeTo();
    void OnUpdateExpiry();
    LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);
    // The range group, its labels and dates are there for the range only.
    void ApplySelectionRule();
    void ApplyOKRule();
    void EnableChoices(bool bEnable);
    void FillCategoryMap();

    std::unique_ptr<CLBorrCat> m_pBorrCat;
    CBLCMap m_mapCategories;
    CQorComponent* m_pWorker = nullptr;
    bool m_bAbort = false;

    CComboBox m_cSelection;
    CStatic m_cRangeGroup;
    CStatic m_cRangeFromLabel;
    CStatic m_cRangeToLabel;
    CDateEdit m_cRangeFrom;
    CDateEdit m_cRangeTo;
    CListBox m_cCategories;
    CDateEdit m_cExpiry;
    CQorProgressCtrl m_cProgress;
    CButton m_cOK;
    CButton m_cCancel;
};
