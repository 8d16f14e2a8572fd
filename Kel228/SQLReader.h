// CSQLReader: the shell the four readers of the foreign system's tables
// share (1228 resources, 1230 periodicals, 1231 borrowers, 1232 loans).
// Each is run by the orchestrator (component 1229) with Do on the
// orchestrator's thread, after it has been given the connection and session
// (ISQLData), 1229's progress object (IProgressSupport) and 1229's abort flag
// (SetAbortPtr). It shows nothing but the refusal of a pending load, a
// message box from that thread without an owner window.
//
// What the shell gives a reader:
//   - OpenQuery: a failure to open ends the run as failed with no reason;
//   - ReadRows: every row of a query in turn; only the driver's "no more
//     rows" ends it normally: any other failure to read throws, naming the
//     query's table and the row reached; the abort flag is read between
//     rows and ends the run ("Operation cancelled by user request"); the
//     progress caption gives the rows written so far every 1,000 rows;
//   - RefusePending: the check that refuses to write while a file of the
//     reader's kind waits for the host's shutdown;
//   - the text of the load files: the foreign system writes Simplified
//     Chinese, so its load files are text in code page 936 (the locale its
//     headers carry); WriteText converts the program's UTF-8 on the way and
//     counts the characters that code page lacks (written as "?"), which
//     the reason of a run that otherwise succeeds reports;
//   - OneLine: TAB, CR and LF of a foreign text made blanks, so that no
//     text can shift a column or start a line of a tab-separated file.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "LocaleTextFile.h"
#include "QORDB32/Date.h"
#include "SQLData.h"
#include "sqldb/Command.h"
#include "win/CodePage.h"

#include <cstdint>
#include <functional>

class CSQLReader : public CQorComponent, public virtual ISQLData, public IProgressSupport
{
public:
    // The locale of the foreign system's text; its load files are written
    // in this locale's ANSI code page and their headers say so.
    static constexpr std::uint32_t kLocale = CCodePage::LOCALE_ZH_CN;
    [[nodiscard]] static unsigned GetCodePage() { return CCodePage::GetLocaleAnsiCodePage(kLocale); }
    // Rows between two reports of the rows written.
    static constexpr long kRowsPerReport = 1000;

    // pszNumber: the reader's component number; nLoadingText: the text id
    // of what it does ("Loading Borrowers"), the start of its status line.
    CSQLReader(const char* pszNumber, UINT nLoadingText);
    ~CSQLReader() override;

    // "ISQLData" and "IProgressSupport", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Default() override {}

    void SetSession(CSession session) override { m_session = std::move(session); }
    void SetDataSource(CDataSource source) override { m_dataSource = std::move(source); }
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }

    // The date of a timestamp (the time of day dropped).
    virtual CDate DBConvert(const DBTIMESTAMP& ts);
    // A numeric as a double; 0 when it does not convert.
    virtual double DBConvert(const DB_NUMERIC& num);

    // A timestamp stands for a date when its day, month and year are above 0.
    [[nodiscard]] static bool IsValid(const DBTIMESTAMP& ts) { return ts.day > 0 && ts.month > 0 && ts.year > 0; }
    // A foreign text with every TAB, CR and LF made a blank.
    [[nodiscard]] static CText OneLine(const CText& strText);

protected:
    // Opens pszCommand on the session into the command's map. False when
    // it cannot be opened: the run then ends as failed, without a reason.
    bool OpenQuery(CCommand& command, const char* pszCommand);
    // Reads every row of an opened command, calling fnRow for each; see
    // the file header. pszTable names the query in a failure's reason.
    void ReadRows(CCommand& command, const char* pszTable, const std::function<void()>& fnRow);
    // True when a file matches strMask: the refusal "There is already data
    // present ..." has been shown with the caption nCaption and the run has
    // failed without a reason.
    bool RefusePending(const CText& strMask, UINT nCaption);
    // Writes strText (UTF-8) into a load file in the load files' code page.
    void WriteText(CTextFile* pFile, const CText& strText);
    // Throws the cancellation when the abort flag is up.
    void CheckAbort();
    // After a run that succeeded: the reason says how many characters were
    // written as "?" (none: no reason).
    void ReportUnmapped();

    CSession m_session;
    CDataSource m_dataSource;
    IProgress* m_pProgress = nullptr;  // not owned; null: none

private:
    UINT m_nLoadingText;
    long m_nUnmapped = 0;  // characters written as "?" in this run
};
