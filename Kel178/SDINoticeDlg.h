// CSDINoticeDlg: the report dialog of the catalogue update notices
// (template 17800, layouts "SDINFN"). The user picks a layout, the range of
// catalogue dates (From required, To open when empty) and which borrowers to
// include by e-mail address. The layout's request for "BORROWERNOTICE" runs
// the matching of every borrower's interest profile against what entered
// the catalogue in the range (MatchInterestProfiles) into the match table
// (SDIMatchTemp.h); "SDINOTIFICATION" and "MATCHINGSDICRITERIA" are that
// table again, restricted to the enclosing record. Sends no mail: the
// e-mail choice only selects borrowers. UI thread, except during a run:
// PreReport fixes what the report's questions read of the controls (the
// dates, the e-mail choice, the layout), and the printer's threads ask
// without waiting on this thread for every notice.
#pragma once

#include "KelDlg/ReportCombo.h"
#include "KelDlg/ReportDlg.h"

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorButton.h"

class CSDIMatchTemp;

class CSDINoticeDlg : public CReportDlg
{
public:
    CSDINoticeDlg(CWnd* pParent, CPermission* pPermission);
    ~CSDINoticeDlg() override;

    void EnableWindow(int bEnable) override;
    void Check() override;
    bool PreReport() override;
    void PostReport() override;
    CDBViewOuter* GetDBFile(const char* pszName) override;
    CText Retrieve(const char* pszName) override;

    // Empties the match table and fills it for the dates and e-mail choice
    // shown now.
    void MatchInterestProfiles();
    // Each tests one candidate and appends at most one match record.
    void AddTitleMatch(const char* pszBrlk, const char* pszBorrower, const char* pszFile, const char* pszCode,
                       const char* pszSubCode, const char* pszLevelFrom, const char* pszLevelTo);
    void AddPeriodicalMatch(const char* pszBrlk, const char* pszBorrower, const char* pszFile, const char* pszCode);
    void AddArticleMatch(const char* pszBrlk, const char* pszBorrower, const char* pszFile, const char* pszCode,
                         const char* pszSource, const char* pszArtKey);

    CSDIMatchTemp& GetWriter() { return *m_pWriter; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;

private:
    // The dates and e-mail choice shown now, for the next matching.
    void TakeInputs();
    // Empties the match table and fills it for the inputs taken.
    void Match();
    // Within [From, To]; an empty To leaves the range open above.
    bool InRange(const CDate& date) const;
    void AddArticleLinks(CDBViewOuter& links, const CText& strBorrower, const CText& strFile, const CText& strCode);
    void AppendMatch(std::initializer_list<std::pair<const char*, const char*>> aFields);
    long LevelOrder(const char* pszCode);

    // What the matching reads of a title: many profiles name the codes
    // that find it, and the title is read once a matching.
    struct STitleFacts
    {
        bool bFound = false;
        CDate added;
        CText strLevel;
        CText strLevelTo;
    };
    const STitleFacts& TitleFacts(const char* pszBrlk);

    CAnimateCtrl m_cAnimate;
    CDateEdit m_cDateTo;
    CQorButton m_cPrint;
    CDateEdit m_cDateFrom;
    CReportCombo m_cReportCombo;
    CComboBox m_cEmail;

    CSDIMatchTemp* m_pWriter;     // owned; also the notification record set
    CSDIMatchTemp* m_pBorrowers;  // owned
    CSDIMatchTemp* m_pCriteria;   // owned

    // The inputs of the matching in progress.
    CDate m_from;
    CDate m_to;
    int m_nEmail = -1;
    // Read once a matching (Match forgets them): titles by BRLK, reading
    // levels' order by code.
    std::unordered_map<std::string, STitleFacts> m_mapTitleFacts;
    std::unordered_map<std::string, long> m_mapLevelOrders;
};
