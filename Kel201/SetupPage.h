// CSetupPage: the Setup tab of the periodical details dialog. It shows the
// current periodical's issue setup (formula, unit of time and units, issues
// per unit or units between issues, arrival days, next numbers), editable
// while the details dialog edits the periodical, and generates the expected
// issues from a start date to "Generate up to" while it browses.
//
// Generation (OnGenerate) lists one line per issue date and generating
// subscription, then waits in a nested message loop for Accept, Reject or
// the details dialog's Cancel. Meanwhile the periodical record stays locked
// by the details dialog's view, the issue table's logical lock is held, the
// rest of the details dialog is disabled and it cannot close; a quit asked
// of the application waits in the outer loop. Accept writes the issues and
// the next numbers in one transaction, each table under its change log;
// the numbers are stored only when the issues' log opened.
//
// The formula and schedule rules are CIssueSchedule's (KelCommon); the
// operations below keep the page's names and call it. UI thread.
#pragma once

#include "TabPage.h"

#include "IssueSchedule.h"
#include "KelDlg/DayOfMonthCombo.h"
#include "KelDlg/DayOfWeekCombo.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LPervar.h"

#include <array>
#include <vector>

class CSetupPage : public CQorDlg, public IPeriodicalPage
{
public:
    CSetupPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton);
    ~CSetupPage() override;

    // ---- the tab contract ----
    void ShowRecord(long nRecNo, bool bForce) override;
    void ShowPeriodical(const char* pszPerCode, bool bForce) override {}
    void SetControls(int nMode) override;

    // ---- own operations ----
    virtual void Refresh();
    // The formula box's current text holds '<', pszName and '>'.
    virtual bool FormulaHasVariable(const char* pszName);
    // Whether Generate may run now; kept in m_bCanGenerate.
    virtual bool CanGenerate();
    virtual CText BuildDescription(const CFormulaTokens& aTokens, const CDate& date, int nVolume, int nFolio,
                                   int nIssue);
    virtual void SplitFormula(const char* pszFormula, CFormulaTokens& aTokens);
    virtual CText DayOrdinalSuffix(const CDate& date);
    virtual CText NorthernSeason(const CDate& date);
    virtual CText SouthernSeason(const CDate& date);
    virtual void ShowArrivalDays(bool bEnable);
    virtual void EnableOuterControls(bool bEnable);
    // Also shows the length in label 1113.
    virtual int EffectiveLength(const char* pszFormula);
    virtual CDate NextIssueDate(const CDate& date, const char* pszUnit, int nUnits);
    virtual CDate AlignToArrivalDay(const CDate& date, const char* pszUnit, int nUnits);

    // ---- command handlers ----
    void OnVariable();
    void OnGenerate();
    void OnAccept();
    void OnReject();
    void OnUnitsBetween();
    void OnIssuesPerUnit();
    void OnUnitOfTime();

    // The details dialog's checks of the entries before a save: false after
    // the refusal was shown (or, when the controls cannot be read, without
    // a message).
    bool CheckEntries();
    // Writes the entries into the current record of pView (buffer only).
    void WriteEntries(CDBViewOuter& view);

    // Set by the details dialog when it is cancelled: a waiting generation
    // ends without writing.
    bool m_bClosing = false;

    bool IsGenerating() const { return m_bGenerating; }
    const std::vector<CText>& GetIssueDates() const { return m_aIssueDates; }
    CListBox& GetList() { return m_lbIssues; }

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPeriodicalDetailsDlg* Details() const { return m_pDetails; }
    int Mode() const;
    // The setup as the controls and the periodical record give it.
    SIssueSetup CurrentSetup(const char* pszUnit, int nUnits);
    CIssueSchedule::FindVariable VariableLookup();
    SSeasonTexts Seasons() const;
    // A date box's date; a text that is not a date counts as empty.
    CDate BoxDate(int nID) const;
    int BoxNumber(int nID) const;
    void OnTextUpdate();
    void OnDateUpdate(UINT nID);
    void OnUnitsChange();
    // Writes the accepted lines and the next numbers (step 9).
    void WriteAccepted(const CText& strCode, const SIssueNumbers& numbers);

    CPeriodicalDetailsDlg* m_pDetails; // the parent; not owned

    CEdit m_edFormula;
    CFreqCombo m_cbUnit;
    std::array<CDayOfWeekCombo, 5> m_aWeekdays;
    std::array<CDayOfMonthCombo, 5> m_aMonthDays;
    CDateEdit m_edChangeDate;
    CDateEdit m_edStart;
    CDateEdit m_edUpTo;
    CListBox m_lbIssues;

    // Own views, opened by InitDialog.
    CLPervar m_pervar;
    CLIssues m_issues;
    CLPersub m_persub;

    long m_nShownRecord = -2;     // the record last shown (-1: none)
    bool m_bGenerating = false;
    bool m_bCanGenerate = false;
    bool m_bAccepted = false;
    bool m_bRejected = false;
    bool m_bVol = false;          // the formula box uses <VOL>
    bool m_bFol = false;
    bool m_bIss = false;
    std::vector<CText> m_aIssueDates; // the listed lines' dates, display form
};
