// CDateRangeReportDlg: what the membership reports (components 1006 and
// 1007) share: a report dialog with the format and output lists, the
// animation, a From-To date range and Print, Cancel and Help. Print waits
// for a format and both dates (and what the report adds, NeedsOwn); the
// dates are read only while a report runs; "CRITERIA" is the range under
// the report's label; after each report the dates and the format choice
// are cleared.
//
// CDateRangeReportTemplateReg registers such a dialog's template: the lists
// and the animation, the report's own items (the dates among them), then
// Print, Cancel and Help. UI thread (the base carries the report's
// questions over to it).
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorButton.h"

#include <vector>

class CDateRangeReportTemplateReg
{
public:
    template <std::size_t N>
    CDateRangeReportTemplateReg(UINT nID, const char* pszCaption, const DLGITEM (&own)[N])
        : CDateRangeReportTemplateReg(nID, pszCaption, own, N)
    {
    }
    CDateRangeReportTemplateReg(UINT nID, const char* pszCaption, const DLGITEM* pOwn, std::size_t nOwn);
    ~CDateRangeReportTemplateReg();
    CDateRangeReportTemplateReg(const CDateRangeReportTemplateReg&) = delete;
    CDateRangeReportTemplateReg& operator=(const CDateRangeReportTemplateReg&) = delete;

private:
    UINT m_nID;
    std::vector<DLGITEM> m_vecItems;
};

class CDateRangeReportDlg : public CReportDlg
{
public:
    static constexpr int IDC_FORMAT = 4012;
    static constexpr int IDC_PRINT = 4013;
    static constexpr int IDC_ANIMATE = 4014;
    static constexpr int IDC_FROM = 4017;
    static constexpr int IDC_TO = 4018;
    static constexpr int IDC_HELP = 57670;

    // nCriteriaLabel: the id of the range's label in "CRITERIA".
    CDateRangeReportDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                        UINT nCriteriaLabel);

    void EnableWindow(int bEnable) override;
    void Check() override;
    void PostReport() override;
    CText Retrieve(const char* pszName) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;

    // Enables or disables the report's own controls with the dialog's.
    virtual void EnableOwn(bool bEnable) {}
    // What the report asks of Print besides a format and both dates.
    virtual void NeedsOwn(CPrintNeeds& needs) {}

    // A date field as the criteria show it; empty without a date.
    static CText DateText(const CDateEdit& edit);
    // Whether a layout's name is the wanted one (without regard to case).
    static bool IsName(const char* pszName, const char* pszWanted);

    CReportCombo m_cReportCombo;
    CQorButton m_cPrint;
    CAnimateCtrl m_cAnimate;
    CDateEdit m_cFrom, m_cTo;

private:
    UINT m_nCriteriaLabel;
};
