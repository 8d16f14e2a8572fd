// CSourceRptDlg: the article index sources report (template 23000, layouts
// "SOURC"). The user picks a layout, an article source and whether only
// journals with a held issue carrying an indexed article are wanted;
// PreReport restricts the journal view ("JOURNAL", not registered: the
// dialog owns it) to the source and stops with "Nothing to print!" when no
// journal passes. After a run the format combo shows its second entry and
// the check box is clear. UI thread.
#pragma once

#include "KelDlg/LookUpCombos.h"
#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"
#include "QORDB32/QorButton.h"

#include <memory>

class CArticleBRLK;
class CCopyBRLK;
class CSourceJournalView;

class CSourceRptDlg : public CReportDlg
{
public:
    CSourceRptDlg(CWnd* pParent, CPermission* pPermission);
    ~CSourceRptDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    // "JOURNAL": the journal view; other names the base's.
    CDBViewOuter* GetDBFile(const char* pszName) override;
    // "CRITERIA": the source and the choice of journals.
    CText Retrieve(const char* pszName) override;

    CSourceJournalView& GetJournalView() { return *m_pJournals; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    CReportCombo m_cReportCombo;
    CAnimateCtrl m_cAnimate;
    CQorButton m_cPrint;
    CArticleSourceCombo m_cSource;
    CButton m_cHeld;
    std::unique_ptr<CSourceJournalView> m_pJournals;
    std::unique_ptr<CArticleBRLK> m_pArticles;
    std::unique_ptr<CCopyBRLK> m_pCopies;
};
