// C1229Component: the orchestrator of the foreign-system import. Started by
// the import dialog with Invoke(window) on a framework thread, it opens one
// connection and one session to the foreign database and runs the readers
// of the kinds asked for on that thread with Do, always in the order 1228
// resources, 1230 periodicals, 1231 borrowers, 1232 loans, handing each the
// connection, the session, its progress object and its own abort flag. The
// progress total is the number of kinds; each reader advances it by one.
//
// Result: 1 when every reader succeeded, with as report what the readers
// had to say (the records they set aside among it) and the loan categories the imported data uses that have no
// loan rule yet (MissingLoanRules); 0 when the connection could not be
// made (the reason is the driver's first message; every message goes to
// the program's log) or any reader failed (the reason and the log say what
// the failed readers said, a refused one that a load of its kind still
// waits for the shutdown), with the readers after a failed one still run.
// The status line ends as "Load Complete", "Nothing was loaded" (the bar
// empty) or that only part was loaded; the log keeps a failure's. Abort (the
// dialog's Cancel answered Yes) stops the reader under way, which removes
// its files; no later reader runs and the reason is "Operation cancelled
// by user request". The password is handed to the driver once and wiped.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "SQLImport.h"

class C1229Component : public CQorComponent, public ISQLImport
{
public:
    explicit C1229Component(int nArgument = 1);
    ~C1229Component() override;

    // "ISQLImport", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Default() override;
    void Run() override;

    // ISQLImport
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    CText SetUserId(const char* pszUser) override;
    CText GetUserID() override { return m_strUserId; }
    CText SetPassword(const char* pszPassword) override;
    CText GetPassword() override { return m_strPassword; }
    CText SetCatalog(const char* pszDatabase) override;
    CText GetCatalog() override { return m_strCatalog; }
    CText SetDataSource(const char* pszServer) override;
    CText GetDataSource() override { return m_strDataSource; }
    void SetDoResources(bool bDo) override { m_bDoResources = bDo; }
    void SetDoPeriodicals(bool bDo) override { m_bDoPeriodicals = bDo; }
    void SetDoBorrowers(bool bDo) override { m_bDoBorrowers = bDo; }
    void SetDoLoans(bool bDo) override { m_bDoLoans = bDo; }
    [[nodiscard]] CText GetReport() const override { return m_strReport; }

    // After importing resources and/or borrowers: the text naming the
    // resource and borrower loan categories the data arrives with that the
    // library has no loan rule (CLDueDate) for, or whose category record is
    // missing, and where they are set up; empty when everything is in place.
    [[nodiscard]] static CText MissingLoanRules(bool bResources, bool bBorrowers);

private:
    // The status line at the end: "Load Complete" when every reader
    // succeeded, else what was loaded (nLoaded readers succeeded), the bar
    // emptied when nothing was; a failed import's status goes to the log.
    void ShowEnd(long nLoaded);
    // The run's report: GetReport's whole text, and the reason (which the
    // framework cuts to 255 characters).
    void Report(const CText& strText);

    IProgress* m_pProgress = nullptr;  // not owned
    CText m_strUserId;
    CText m_strPassword;  // until the connection is made
    CText m_strCatalog;
    CText m_strDataSource;
    CText m_strReport;  // see GetReport
    bool m_bDoResources = false;
    bool m_bDoPeriodicals = false;
    bool m_bDoLoans = false;
    bool m_bDoBorrowers = false;
};
