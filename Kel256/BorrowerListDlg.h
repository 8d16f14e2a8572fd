// CBorrowerListDlg: the report dialog of the borrower list (layouts
// "BORRWL") and of the borrower details export ("BORRWB"), template 25601.
// The user picks a layout and restrictions (borrower types, a range on the
// list's order, contact name, user prompt 5, loan categories, membership
// start, barcode, date of birth, expiry, no student code, masters or
// members, user-defined prompts); PreReport hands them to the seven borrower
// views, and the layouts loop over those views, the group table and the
// periodicals table, which the dialog fills when a layout asks for them.
//
// The two work tables are named after the prefix ("L" + prefix + "1.D" and
// "2.D"), so both components may be open at once. After each report the
// choices are cleared except the expiry and start dates, Calculate and the
// category selection.
//
// UI thread, except that the two barcode edits take fingerprint codes from
// the fingerprint service's thread (CFPEntryEdit).
#pragma once

#include "KelDlg/FPEntryEdit.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

#include <map>
#include <memory>
#include <vector>

class CBorrBarcode;
class CDBView;
class CBorrFBarcode;
class CBorrFName;
class CBorrListBarcode;
class CBorrListName;
class CLBorrLst;
class CLBorrPer;
class CLFamily;
class CLNonStud;
class CLUdborr;

// The barcode edits: a fingerprint identification lands in them; the user
// still presses Print.
class CFingerprintEdit : public CFPEntryEdit
{
public:
    explicit CFingerprintEdit(bool bPressDefault) : CFPEntryEdit(bPressDefault) {}
};

class CBorrowerListDlg : public CReportDlg
{
public:
    CBorrowerListDlg(const char* pszPrefix, CWnd* pParent, CPermission* pPermission);
    ~CBorrowerListDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;

    // The registered aliases, then the group, member, periodical and
    // restricted list names of the layouts.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // INCLUDING, DATE, CRITERIA, NAME, ADDRESS, EXPIRY_FROM/TO, START_FROM/TO;
    // every other name the base's.
    CText Retrieve(const char* pszName) override;

    // Fills the group table with the distinct values of pszField of the
    // borrowers pView delivers.
    virtual void FillGroupTable(CDBViewOuter* pView, const char* pszField);
    // Fills the periodicals table with the circulation list entries of the
    // borrowers the list of nOrder (0 barcode, 1 name) delivers.
    virtual void FillPeriodicalTable(int nOrder);
    // The user prompt restriction: lower bound or the chosen values one a
    // line (List), upper bound (Range), the checked prompts' numbers.
    virtual CText GetPromptFrom();
    virtual CText GetPromptTo();
    virtual int GetSelectedPrompts(std::vector<int>& aPrompts);

    CLBorrLst* GetGroupTable() { return m_pGroupTable.get(); }
    CLBorrPer* GetPeriodicalTable() { return m_pPeriodTable.get(); }
    int GetBlankStudentCode() const { return m_bBlankStudentCode; }
    const std::vector<CText>& GetCategories() const { return m_aCategories; }

    // Handlers.
    void OnAllRange();
    void OnRangeRange();
    void OnAllContact();
    void OnRangeContact();
    void OnAllPrompt5();
    void OnRangePrompt5();
    void OnRestrictPrompts();
    void OnPromptMode();
    void FillPromptValues();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    void OnUpdateExpiryFrom() { m_cExpiryFrom.OnUpdate(); }
    void OnUpdateExpiryTo() { m_cExpiryTo.OnUpdate(); }
    void OnUpdateStartFrom() { m_cStartFrom.OnUpdate(); }
    void OnUpdateStartTo() { m_cStartTo.OnUpdate(); }
    void OnUpdateBirthFrom() { m_cBirthFrom.OnUpdate(); }
    void OnUpdateBirthTo() { m_cBirthTo.OnUpdate(); }
    void Command(int nID);
    void EnableIds(std::initializer_list<int> ids, bool bEnable);
    void ShowIds(std::initializer_list<int> ids, bool bShow);
    bool IsChecked(int nID) const { return IsDlgButtonChecked(nID) == BST_CHECKED; }
    bool IsVisible(int nID) const;
    // A To edit's text, its From's when empty (written back).
    CText DefaultedTo(CEdit& from, CEdit& to);
    CText CriteriaText();
    CText IncludingText();
    // The borrower BORROWERNAME answers stands on, as a name.
    CText BorrowerName(CDBView& borrower);
    CText NameText();
    CText AddressText();
    // The list views in the order every setter reaches them.
    std::vector<CDBViewOuter*> ListViews();

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CEdit m_cRangeFrom;
    CEdit m_cRangeTo;
    CEdit m_cContactFrom;
    CEdit m_cContactTo;
    CEdit m_cPrompt5From;
    CEdit m_cPrompt5To;
    CListBox m_cCategories;
    CDateEdit m_cStartFrom;
    CDateEdit m_cStartTo;
    CFingerprintEdit m_cBarcodeFrom{false};
    CFingerprintEdit m_cBarcodeTo{false};
    CDateEdit m_cBirthFrom;
    CDateEdit m_cBirthTo;
    CDateEdit m_cExpiryFrom;
    CDateEdit m_cExpiryTo;
    CCheckListBox m_cPrompts;
    CListBox m_cPromptValues;
    CEdit m_cPromptFrom;
    CEdit m_cPromptTo;

    int m_nRange = -1;
    int m_nContact = -1;
    int m_nPrompt5 = -1;

    std::unique_ptr<CLBorrLst> m_pGroupTable;
    std::unique_ptr<CLBorrPer> m_pPeriodTable;
    std::unique_ptr<CBorrBarcode> m_pBorrBarcode;
    std::unique_ptr<CBorrFBarcode> m_pBorrFBarcode;
    std::unique_ptr<CBorrFName> m_pBorrFName;
    std::unique_ptr<CLFamily> m_pFamily;
    std::unique_ptr<CLNonStud> m_pNonStud;
    std::unique_ptr<CLUdborr> m_pUdborr;
    bool m_bTablesMade = false;
    std::vector<CText> m_aCategories;
    CText m_strCategories;
    int m_bBlankStudentCode = 0;
    std::map<int, int> m_mapPrompts;  // line of 1040 to prompt number
};
