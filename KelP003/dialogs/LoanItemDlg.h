// CLoanItemDlg: the small modal dialog in which the operator lends an item
// that is neither a catalogued copy nor a temporary-loan item: it shows the
// barcode and asks for a title and a resource loan category. Loan worker
// "2080" opens it from its own thread with the desk as parent and copies the
// answers into the loan detail. Reads and writes no table itself (the
// category list is the combo's own).
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"
#include "KelDlg/LookUpCombos.h"

#include <string>

// Texts of this dialog (KelP003.str).
constexpr unsigned IDS_LOANITEM_TITLE_REQUIRED = 9303;    // "Title must be entered"
constexpr unsigned IDS_LOANITEM_CAPTION = 9304;           // "Item"
constexpr unsigned IDS_LOANITEM_CATEGORY_REQUIRED = 9305; // "'Resource loan category' must be non-blank."

class CLoanItemDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5721;
    static constexpr int IDC_TITLE = 1102;
    static constexpr int IDC_CATEGORY = 1103;
    static constexpr int IDC_BARCODE = 1104;
    static constexpr int IDC_HELP = 57670;
    static constexpr int kTitleLength = 40; // characters

    explicit CLoanItemDlg(CWnd* pParent);
    ~CLoanItemDlg() override;

    // The barcode shown (read-only); set before the dialog runs.
    void SetBarcode(const char* pszBarcode);
    // 1 once OK has passed its checks, else 0.
    int IsAccepted() const { return m_bAccepted; }
    // The title without surrounding blanks.
    std::string GetTitle() const { return m_sTitle; }
    // The code of the chosen resource loan category.
    std::string GetLoanCategory() const { return m_sLoanCategory.str(); }

    CEdit m_editTitle;
    CRLCatCombo m_comboCategory;
    std::string m_sBarcode;
    std::string m_sTitle;
    CText m_sLoanCategory;
    int m_bAccepted = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void OnOK() override;
};
