// The scholastic year file (component 914, CSchYrFileDlg) and the roll
// class file (component 915, CRollClassFileDlg): one file-maintenance
// design over two authority files of codes, each record a CODE (never
// changed once added), a DESC and the NEXT code the group becomes at the
// rollover (SchYrChangeDlg.h). CGroupFileDlg holds the design; the two
// classes give it their table, templates, control ids and combo.
// CGroupAddDlg is the one-field add dialog of both. UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"

#include <memory>

class CDBViewOuter;

// What tells the two files apart.
struct SGroupFileLayout
{
    UINT nMain;       // main template
    UINT nFind;       // find template
    UINT nAdd;        // add template
    int nAddEdit;     // the add dialog's code edit
    int nCodeChars;   // its entry limit: the width of CODE
    int nCode;        // code edit (read-only)
    int nDesc;        // description edit
    int nNext;        // change-to combo
};

// The control ids both files share.
constexpr int IDC_GRP_CHANGE_TO = 1017;
constexpr int IDC_GRP_NO_CHANGE = 1018;

// The add dialog: the code as typed; a code blank after trimming is refused
// and the dialog stays open.
class CGroupAddDlg : public CQorDlg
{
public:
    CGroupAddDlg(const SGroupFileLayout& layout, CWnd* pParent);
    // The accepted code, as typed.
    const CText& GetCode() const { return m_strCode; }

protected:
    int InitDialog() override;
    void OnOK() override;

private:
    const SGroupFileLayout& m_layout;
    CText m_strCode;
};

class CGroupFileDlg : public CFileMainDlg
{
public:
    ~CGroupFileDlg() override;

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    int ValidRecord() override;
    void Save() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool) override {}
    int PreAdd() override;
    int PreDelete() override;

    CDBViewOuter& GetTable() { return *m_pTable; }
    CLookUpCombo& GetNextCombo() { return *m_pNext; }

protected:
    // pTable and pNext are owned from now on.
    CGroupFileDlg(const SGroupFileLayout& layout, CDBViewOuter* pTable, CLookUpCombo* pNext, CWnd* pParent,
                  CPermission* pPermission);
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    // Tells the combo the record shown (a record it does not list yet makes
    // it fill again).
    virtual void SetComboCurrent(long nRecNo) = 0;

private:
    void OnRadio();
    // Editing on: the description writable, the radios and the combo enabled.
    void EnableEditing(bool bOn);

    const SGroupFileLayout& m_layout;
    std::unique_ptr<CDBViewOuter> m_pTable;
    std::unique_ptr<CLookUpCombo> m_pNext;
    CEdit m_cCode;
    CEdit m_cDesc;
};

class CSchYrFileDlg : public CGroupFileDlg
{
public:
    static constexpr UINT IDD = 16402;
    static constexpr UINT IDD_FIND = 16403;
    static constexpr UINT IDD_ADD = 16404;
    enum : int
    {
        IDC_CODE = 1005,
        IDC_DESC = 1006,
        IDC_NEXT = 1007,
        IDC_ADD_CODE = 1009,
    };
    CSchYrFileDlg(CWnd* pParent, CPermission* pPermission);
    static const SGroupFileLayout& Layout();

protected:
    void SetComboCurrent(long nRecNo) override;
};

class CRollClassFileDlg : public CGroupFileDlg
{
public:
    static constexpr UINT IDD = 16405;
    static constexpr UINT IDD_FIND = 16406;
    static constexpr UINT IDD_ADD = 16407;
    enum : int
    {
        IDC_CODE = 1012,
        IDC_DESC = 1013,
        IDC_NEXT = 1014,
        IDC_ADD_CODE = 1016,
    };
    CRollClassFileDlg(CWnd* pParent, CPermission* pPermission);
    static const SGroupFileLayout& Layout();

protected:
    void SetComboCurrent(long nRecNo) override;
};
