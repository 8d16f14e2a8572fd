// CCallRangeDlg: a report dialog with the call-number range group: location,
// class and suffix from (edits 1076, 1080, 1081) and to (1082, 1083, 1084),
// and in some templates the radios All (1175) and Range (1176). The derived
// dialog maps the radios' clicks and the edits' EN_UPDATE to the handlers
// below, calls PreReportCallNumber in its PreReport before it reads the
// edits, and enables the group with EnableCallNumber from its EnableWindow.
// UI thread.
#pragma once

#include "KelDlg/ReportDlg.h"

constexpr int IDC_CALL_LOC_FROM = 1076;
constexpr int IDC_CALL_CLAS_FROM = 1080;
constexpr int IDC_CALL_SUFFIX_FROM = 1081;
constexpr int IDC_CALL_LOC_TO = 1082;
constexpr int IDC_CALL_CLAS_TO = 1083;
constexpr int IDC_CALL_SUFFIX_TO = 1084;
constexpr int IDC_CALL_ALL = 1175;
constexpr int IDC_CALL_RANGE = 1176;

class CCallRangeDlg : public CReportDlg
{
public:
    CCallRangeDlg(int nIDTemplate, CWnd* pParent, const char* pszPrefix, const char* pszLayoutFile, int nMode,
                  CPermission* pPermission);

    // Enables or disables the group; with the radios, the edits only while
    // Range is chosen.
    void EnableCallNumber(int bEnable);
    // Puts the six edits in the form the modules read: blanks at either end
    // taken off and upper case; all empty while All is chosen. The group
    // being locked (as during a run) does not empty them.
    virtual void PreReportCallNumber();

    // All: the range is emptied and its edits disabled. Range: the edits
    // are enabled and the first takes the focus.
    void OnAllCallRadio();
    void OnRangeCallRadio();
    // EN_UPDATE of the edits: the text kept in upper case.
    void OnUpdateLocFrom() { KeepUpper(m_cLocFrom); }
    void OnUpdateLocTo() { KeepUpper(m_cLocTo); }
    void OnUpdateClasFrom() { KeepUpper(m_cClasFrom); }
    void OnUpdateClasTo() { KeepUpper(m_cClasTo); }

    // True when the template has the All and Range radios.
    bool HasCallRadios() const { return m_bRadios; }
    // False while All is chosen (or the group is disabled).
    bool IsCallRangeOn() const;

protected:
    // The base's, then the group's controls that the template has.
    void DoDataExchange(CDataExchange* pDX) override;

    CEdit m_cLocFrom;
    CEdit m_cClasFrom;
    CEdit m_cSuffixFrom;
    CEdit m_cLocTo;
    CEdit m_cClasTo;
    CEdit m_cSuffixTo;
    CButton m_cAllCall;
    CButton m_cRangeCall;

private:
    static void KeepUpper(CEdit& edit);
    void EnableEdits(bool bEnable);

    bool m_bRadios = false;
    bool m_bGroupEnabled = true;
};
