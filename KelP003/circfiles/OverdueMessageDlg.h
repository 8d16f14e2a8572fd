// COverdueMessageDlg: the overdue messages file (component 169, template
// 16901): messages for overdue loans, each keyed by the number of days
// after which it is used. The days are given once, when a message is
// added (CAddOverdueMessageDlg, template 16902), and never changed; a save
// writes the message alone. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/Controls.h"
#include "VUMAX32/LOverpar.h"

// The add dialog: a number of days from 1 to 999; 0 or less is refused and
// the dialog stays open.
class CAddOverdueMessageDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 16902;
    enum : int
    {
        IDC_DAYS = 1461,
    };
    explicit CAddOverdueMessageDlg(CWnd* pParent);
    // The accepted number of days after OK.
    int GetDays() const { return m_nDays; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    int m_nDays = 0;
};

class COverdueMessageDlg : public CFileMainDlg
{
public:
    static constexpr UINT IDD = 16901;
    static constexpr UINT IDD_FIND = 16903;
    enum : int
    {
        IDC_MESSAGE = 1008,
        IDC_DAYS = 1461,
    };

    COverdueMessageDlg(CWnd* pParent, CPermission* pPermission);
    ~COverdueMessageDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool) override {}
    int PreAdd() override;
    int PreDelete() override;

    CLOverpar& GetTable() { return m_messages; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    CLOverpar m_messages;
    CEdit m_cDays;
    CEdit m_cMessage;
};
