// CLoanDateGroup: the loan-date group of the loan activity and top 100
// report dialogs: an "All" and a "Range" radio, and the From and To dates
// with their labels, which are enabled while Range is chosen. The dialog
// holds one, binds it from its DoDataExchange and sends it the radios'
// clicks; the group's controls have the same ids in both templates.
// UI thread (the owning dialog's).
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"

class CDataExchange;
class CPrintNeeds;

constexpr int IDC_LOANDATE_GROUP = 1027;
constexpr int IDC_LOANDATE_ALL = 1028;
constexpr int IDC_LOANDATE_RANGE = 1029;
constexpr int IDC_LOANDATE_FROM_LABEL = 1031;
constexpr int IDC_LOANDATE_TO_LABEL = 1032;
constexpr int IDC_LOANDATE_FROM = 1039;
constexpr int IDC_LOANDATE_TO = 1002;

class CLoanDateGroup
{
public:
    // Binds the radios (with their choice), the labels and the dates.
    void Exchange(CDataExchange* pDX);

    // The labels and the dates.
    void EnableDates(bool bEnable);
    void OnAllRadio();
    // The dates enabled, the caret in From.
    void OnRangeRadio();
    // Neither radio chosen, as the dialog opens; the dates disabled.
    void Reset();

    bool IsAll() const { return m_cAll.GetCheck() == BST_CHECKED; }
    bool IsRange() const { return m_cRange.GetCheck() == BST_CHECKED; }
    // Check's test: All, or Range with at least one date.
    bool IsComplete() const;
    // The same test, each part with its controls for Print's tip; returns
    // IsComplete().
    bool NeedComplete(CPrintNeeds& needs) const;
    // The dates as typed (empty when a field holds none).
    CDate From() const;
    CDate To() const;
    // The range of a run: both empty with All, else the fields' dates.
    void GetRange(CDate& from, CDate& to) const;

    CButton& AllRadio() { return m_cAll; }
    CButton& RangeRadio() { return m_cRange; }
    CDateEdit& DateFrom() { return m_cDateFrom; }
    CDateEdit& DateTo() { return m_cDateTo; }

private:
    int m_nRadio = -1; // 0 All, 1 Range, -1 neither (data exchange)
    CButton m_cAll;
    CButton m_cRange;
    CStatic m_cFromLabel;
    CStatic m_cToLabel;
    CDateEdit m_cDateFrom;
    CDateEdit m_cDateTo;
};
