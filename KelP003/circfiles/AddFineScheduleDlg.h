// CAddFineScheduleDlg: asks for the code of a new fine schedule (one
// character, upper case). OK with an empty code is refused with the shared
// "'Code' must be non-blank." and the dialog stays open; otherwise the
// code is kept and IsAccepted answers 1. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

constexpr UINT IDD_FINESCH_ADD = 15301;
constexpr int IDC_FINESCH_ADD_CODE = 1372;

class CAddFineScheduleDlg : public CQorDlg
{
public:
    explicit CAddFineScheduleDlg(CWnd* pParent = nullptr);
    ~CAddFineScheduleDlg() override;

    const CText& GetCode() const { return m_sCode; }
    int IsAccepted() const { return m_bAccepted; }

protected:
    void OnOK() override;

private:
    CText m_sCode;
    int m_bAccepted = 0;
};
