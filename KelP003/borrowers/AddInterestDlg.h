// CAddInterestDlg: asks for one entry of a borrower's interest profile: an
// authority file (authors, departments, periodicals, series, subjects,
// topics), an entry of it (by code, or chosen from the list SEARCH opens;
// a department from its combo) and an optional range of suitability
// levels (none for periodicals, whose level controls are hidden but still
// read). OK checks the choice and keeps it; the interest profile page
// writes it. While the entry edit has the focus, Enter runs SEARCH.
// UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "KelDlg/LookUpEdit.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <memory>

class CDBViewOuter;
class CLevelCode;

constexpr UINT IDD_ADD_INTEREST = 15123;
constexpr UINT IDD_ADD_INTEREST_FIND = 15124;

class CAddInterestDlg : public CQorDlg
{
public:
    static constexpr int IDC_FILE = 1027;
    static constexpr int IDC_ENTRY = 1029;
    static constexpr int IDC_DEPARTMENT = 1034;
    static constexpr int IDC_SEARCH = 1031;
    static constexpr int IDC_LEVEL_FROM_LABEL = 1190;
    static constexpr int IDC_LEVEL_FROM = 1026;
    static constexpr int IDC_LEVEL_TO_LABEL = 1191;
    static constexpr int IDC_LEVEL_TO = 1186;
    static constexpr int IDC_HELP = 57670;

    explicit CAddInterestDlg(CWnd* pParent);
    ~CAddInterestDlg() override;

    // Presets, before the dialog runs.
    void SetFile(char cFile) { m_cFile = cFile; }
    void SetCode(const char* pszCode) { m_strCode = CText(pszCode ? pszCode : ""); }

    virtual char GetFile() const { return m_cFile; }
    virtual CText GetCode() const { return m_strCode; }
    virtual CText GetLevelFrom() const { return m_strLevelFrom; }
    virtual CText GetLevelTo() const { return m_strLevelTo; }
    virtual int IsAccepted() const { return m_bAccepted; }

    void OnFileChange();
    void OnSearch() { m_editEntry.OnButton(this); }

    CSDIAuthorityFileCombo m_cmbFile;
    CLookUpEdit m_editEntry;
    CDeptCombo m_cmbDepartment;
    CLevelCombo m_cmbLevelFrom, m_cmbLevelTo;
    CQorButton m_btnSearch;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;

private:
    // The file letter chosen in the file combo (0: none).
    char ChosenFile() const;
    void ShowLevels(bool bShow);

    std::unique_ptr<CDBViewOuter> m_apViews[12];
    CLevelCode* m_pLevels = nullptr; // one of m_apViews
    int m_bAccepted = 0;
    char m_cFile = 0;
    CText m_strCode, m_strLevelFrom, m_strLevelTo;
};
