// CSetStatisticsDlg: "Set statistics" (template 17200). The user gives a
// period; OK runs the statistics generator "363" in the background with the
// dialog's progress bar and abort flag, and the completion message reports
// its failure or warning and deletes it. Cancel closes the idle dialog;
// during a run it only asks the generator to stop. UI thread.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/QorProgressCtrl.h"

class CQorComponent;

class CSetStatisticsDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 17200;
    enum : int
    {
        IDC_START = 1001,
        IDC_STOP = 1002,
        IDC_PROGRESS = 1003,
    };

    CSetStatisticsDlg(CWnd* pParent, CPermission* pPermission);
    ~CSetStatisticsDlg() override;

    // The generator of the run under way; null while idle.
    CQorComponent* GetGenerator() const { return m_pGenerator; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnUpdateStart() { m_cStart.OnUpdate(); }
    void OnUpdateStop() { m_cStop.OnUpdate(); }
    LRESULT OnComponentDone(WPARAM wParam, LPARAM lParam);
    void Refuse(const char* pszText, CDateEdit& control);
    void Generate(const CDate& start, const CDate& stop);

    CQorComponent* m_pGenerator = nullptr;
    bool m_bAbort = false;

    CDateEdit m_cStart;
    CDateEdit m_cStop;
    CQorProgressCtrl m_cProgress;
    CButton m_cOK;
    CButton m_cCancel;
};
