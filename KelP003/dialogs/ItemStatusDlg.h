// CItemStatusDlg: the operator picks a new catalogue status for the item
// just returned. The desk presets the copy's status, runs it modally and,
// when the operator accepts another status, changes the copy. The dialog
// reads and writes no table of its own.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CItemStatusDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5720;
    static constexpr int IDC_STATUS = 1101;

    explicit CItemStatusDlg(CWnd* pParent = nullptr);
    ~CItemStatusDlg() override;

    void SetStatus(const char* psz) { m_sStatus = psz; }
    int IsAccepted() const { return m_bAccepted; }
    CText GetStatus() const { return m_sStatus; }

    CALUCodesCombo m_comboStatus; // catalogue status codes
    int m_bAccepted = 0;
    CText m_sStatus; // the preset, then the code chosen with OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
};
