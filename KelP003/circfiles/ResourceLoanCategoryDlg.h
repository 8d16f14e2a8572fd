// CResourceLoanCategoryDlg: the file dialog of the resource loan categories
// (CLType), opened by component 154. One category at a time: its code,
// description, limit category (shown by the library's names of its limit
// categories, stored as the number "1" to "5"), contract fee resource
// category and three flags. Add asks for the code in
// CAddResourceLoanCategoryDlg. UI thread; the dialog owns its three views.
#pragma once

#include "circfiles/CodeFileDlg.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LLucodes.h"

#include <vector>

class CResourceLoanCategoryDlg : public CCodeFileDlg
{
public:
    enum : UINT
    {
        IDD = 15402,
        IDD_ALTERNATIVE = 15404, // the build without contract fees and book hire
        IDD_FIND = 15403,
    };
    enum : int
    {
        IDC_CODE = 1131,
        IDC_DESC = 1122,
        IDC_LIMITCAT = 1128,
        IDC_CFRC = 1129,
        IDC_PARTDAY = 1124,
        IDC_BOOKHIRE = 1126,
        IDC_ADVBOOK = 1035,
    };

    CResourceLoanCategoryDlg(CWnd* pParent, CPermission* pPermission);
    ~CResourceLoanCategoryDlg() override;

    // The template of the current build (0x20: the alternative one).
    static UINT TemplateId();

    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void Save() override;
    void SetControls(int nState) override;
    int PreAdd() override;
    int PreDelete() override;
    void EnableBrowse(bool) override {}
    void EnableFields(bool bEditing);

    // The number behind the limit category selected, "" without one.
    CText GetSelectedLimitCategory() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

private:
    void FillLimitCategories();
    void SelectLimitCategory(const CText& strLimitCat);

    CLType m_types;          // the index view
    CALUCodes m_lucodes{'A'};
    CLDueDate m_dueDates;
    CEdit m_editCode;
    CEdit m_editDesc;
    CComboBox m_comboLimitCat;
    CALUCodesCombo m_comboCfrc{'A'};
    CButton m_checkPartDay;
    CButton m_checkBookHire;
    CButton m_checkAdvBook;
    std::vector<CText> m_vecLimitNumbers; // per item of the limit combo, "1" to "5"
    // Items of the library's named limit categories; one more shows a stored
    // value that is none of them.
    int m_nNamedLimitItems = 0;
};

// The add dialog of the resource loan categories (CodeFileDlg.h).
class CAddResourceLoanCategoryDlg : public CAddCodeDlg
{
public:
    enum : UINT
    {
        IDD = 15401
    };
    explicit CAddResourceLoanCategoryDlg(CWnd* pParent);
};
