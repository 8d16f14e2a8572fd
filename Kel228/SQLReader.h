// CSQLReader: the shell the four readers of the foreign system's tables
// share (1228 resources, 1230 periodicals, 1231 borrowers, 1232 loans).
// Each is run by the orchestrator (component 1229) with Do on the
// orchestrator's thread, after it has been given the connection and session
// (ISQLData), 1229's progress object (IProgressSupport) and 1229's abort flag
// (SetAbortPtr). It shows nothing: what a run has to say, a refusal
// included, is its reason, which the orchestrator's completion shows.
//
// What the shell gives a reader:
//   - OpenQuery: a failure to open ends the run as failed, the driver's
//     words in its reason;
//   - ReadRows: every row of a query in turn; only the driver's "no more
//     rows" ends it normally: any other failure to read throws, naming the
//     query's table and the row reached; the abort flag is read between
//     rows and ends the run ("Operation cancelled by user request"); the
//     progress caption gives the rows written so far every 1,000 rows;
//   - RefusePending: the check that refuses to write while a file of the
//     reader's kind waits for the host's shutdown;
//   - the text of the load files: UTF-8, the program's own text, so that
//     every letter of the foreign system's names and titles arrives (a
//     school's data mixes Chinese with Latin letters that code page 936
//     lacks); their headers carry locale 0, which the host's appliers read
//     as UTF-8. The foreign system itself writes Simplified Chinese: where
//     a reader decides by the text's form there (the borrower name split),
//     it asks code page 936 (GetForeignCodePage);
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
    // The locale of the load files' text, as their headers name it: 0, the
    // program's own text, UTF-8.
    static constexpr std::uint32_t kLocale = 0;
    // The locale of the foreign system's text and its ANSI code page (936).
    static constexpr std::uint32_t kForeignLocale = CCodePage::LOCALE_ZH_CN;
    [[nodiscard]] static unsigned GetForeignCodePage() { return CCodePage::GetLocaleAnsiCodePage(kForeignLocale); }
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
    [[nodiscard]] CText GetSetAside() const override { return m_strSetAside; }

    // The date of a timestamp (the time of day dropped).
    virtual CDate DBConvert(const DBTIMESTAMP& ts);
    // A numeric as a double; 0 when it does not convert.
    virtual double DBConvert(const DB_NUMERIC& num);

    // A timestamp stands for a date when its day, month and year are above 0.
    [[nodiscard]] static bool IsValid(const DBTIMESTAMP& ts) { return ts.day > 0 && ts.month > 0 && ts.year > 0; }
    // A foreign text with every TAB, CR and LF made a blank.
    [[nodiscard]] static CText OneLine(const CText& strText);
    // A barcode as the library compares it (CSystemParameters::Rearrange):
    // without blanks at either end, in upper case.
    [[nodiscard]] static CText BarcodeKey(const CText& strBarcode) { return strBarcode.AllTrim().Upper(); }

protected:
    // Opens pszCommand on the session into the command's map. False when
    // it cannot be opened: the run then ends as failed, with the driver's
    // words as its reason.
    bool OpenQuery(CCommand& command, const char* pszCommand);
    // Reads every row of an opened command, calling fnRow for each; see
    // the file header. pszTable names the query in a failure's reason;
    // bReport false: no report of rows (rows read, none written yet).
    void ReadRows(CCommand& command, const char* pszTable, const std::function<void()>& fnRow,
                  bool bReport = true);
    // True when a file matches strMask: the run has failed with the reason
    // "<text nKind>: There is already data present ..." (nKind names the
    // reader's kind) and has written nothing.
    bool RefusePending(const CText& strMask, UINT nKind);
    // Writes strText (UTF-8) into a load file as it is.
    void WriteText(CTextFile* pFile, const CText& strText);
    // Throws the cancellation when the abort flag is up.
    void CheckAbort();

    CSession m_session;
    CDataSource m_dataSource;
    IProgress* m_pProgress = nullptr;  // not owned; null: none
    CText m_strSetAside;               // GetSetAside's text, set by the run

private:
    UINT m_nLoadingText;
};
