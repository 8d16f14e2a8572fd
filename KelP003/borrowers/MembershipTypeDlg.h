// CMembershipTypeDlg: the membership type file (component 179): one record
// of CLMemtype per code, with its description and either a length and unit
// of membership or a default expiry date that overrides them. A type is
// deleted without a look at the borrowers that have it; a borrower whose
// type is gone shows none. Every write is under the table's change log
// titled with the code; a save whose log cannot be opened writes nothing.
// UI thread.
#pragma once

#include "KelDlg/FileMainDlg.h"
#include "QORDB32/DateEdit.h"

#include <memory>
#include <vector>

class CLMemtype;

constexpr UINT IDD_MEMBERSHIP_TYPE = 17901;
constexpr UINT IDD_MEMBERSHIP_TYPE_LIST = 17900;

class CMembershipTypeDlg : public CFileMainDlg
{
public:
    static constexpr int IDC_CODE = 4004;
    static constexpr int IDC_DESC = 4005;
    static constexpr int IDC_PERIOD = 4007;
    static constexpr int IDC_UNIT = 4008;
    static constexpr int IDC_EXPIRY = 4009;
    static constexpr int IDC_HELP = 57670;

    CMembershipTypeDlg(CWnd* pParent, CPermission* pPermission);
    ~CMembershipTypeDlg() override;

    // ---- hooks of the file dialog ----------------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    int ValidRecord() override;
    void Save() override;
    int PreAdd() override;
    int PreDelete() override;
    void SetControls(int nState) override;
    void EnableBrowse(bool) override {}
    // Description, length, unit and default expiry editable while editing;
    // the code never.
    virtual void EnableFields(bool bEditing);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateExpiry() { m_editExpiry.OnUpdate(); }
    // The unit letter of the selected unit, empty for none.
    CText SelectedUnit() const;

    std::unique_ptr<CLMemtype> m_pMemtype;
    CDateEdit m_editExpiry;
    CComboBox m_cmbUnit;
    // The unit table: the combo's items in order and their letters.
    std::vector<CText> m_vecUnitLetters;
};
