// CZMTFile: a report layout (.ZMT) read into a model, and the run of that
// model over a report dialog's data into the report queue. The layout
// processor (402) makes one per run on its worker thread: Load, then Run.
//
// The file: UTF-8 text (KelRept/LayoutText.h), no byte-order mark; the
// first line is a title and is never parsed. The rest is a stream of tokens
// separated by white space (line ends are white space): a token is either a
// double-quoted text (quotes and inner blanks kept, no escapes, cut off by
// the end of the file) or a word up to the next white space. Keywords are
// compared upper-cased; a keyword with a value is one token ("WIDTH=2100").
// There are no comments: text between elements is skipped unless it holds
// REPORT or BLOCK as a token of its own.
//
// | element   | form                                                             | in        |
// |-----------|------------------------------------------------------------------|-----------|
// | REPORT    | REPORT width [WIDTH= HEIGHT= XOFFSET= YOFFSET= COLUMNS= ROWS=    | top       |
// |           |   XGAP= YGAP= (hundredths of a mm; columns, rows label cells)    |           |
// |           |   EMAIL...] body ENDREPORT                                       |           |
// | BLOCK     | BLOCK name [NEWPAGE FIRSTPAGE PHYSICALPAGE HEADING=ALWAYS|NEVER| | top       |
// |           |   FIRST|NOTFIRST INDENT[=n] SKIP[=n] HEADER] body ENDBLOCK        |           |
// | UNIT      | UNIT [THISPAGE] body ENDUNIT                                     | report, block |
// | INSERT    | INSERT block [FOOTER=block NOLOOP NOGOTOP]                       | any body  |
// | LINE      | LINE [VISIBLE HIDDEN TEXT SOLID DASHED INDENT[=n] TS TD TT TN BS | any body  |
// |           |   BD BT BN LS LD LT LN RS RD RT RN] COLUMN...                    |           |
// | COLUMN    | COLUMN width [LEFT RIGHT CENTRE CENTER WRAP[=n] SIZE=n B U I E   | line      |
// |           |   LS..RN COLOUR=name COLOR=name BARCODE GRAPHIC EMAILTO EMAILCC  |           |
// |           |   EMAILBCC EMAILSUBJECT EMAILBODY EMAILATTACHMENT EMAILIMPORTANCE |          |
// |           |   TOPDOWN BOTTOMUP NONLOCAL TRANSPARENT] FIELD...                |           |
// | FIELD     | FIELD name [S N D L R $]; name "literal", #counter, REPORT->name, | column    |
// |           |   REPORTDB->name, PARAM->name or a field of the current view     |           |
// | CREATE    | CREATE #counter                                                  | report    |
// | ZERO      | ZERO #counter                                                    | any body  |
// | INCREMENT | INCREMENT #counter                                               | any body  |
// | ADD       | ADD #counter fieldname                                           | any body  |
//
// Bodies: REPORT takes UNIT LINE INSERT CREATE INCREMENT ADD ZERO; BLOCK the
// same without CREATE; UNIT takes LINE INSERT INCREMENT ADD ZERO. Anything
// else in a body is a syntax error. The block named HEADING (or with the
// option HEADER) is a heading block. Names are looked up only at run time,
// so blocks may come in any order.
//
// Errors: format errors raise CZMTFormatError (code 4, the fault, caption
// "Report Format Error"), with the line of the token at fault when Load
// finds it; so does a run whose INSERTs nest deeper than kMaxInsertDepth,
// which only a block inserting itself (directly or through others) does. A
// file that cannot be opened raises CFileException; the user's abort raises
// CQorException (code 4, "Report terminated by user request", "Report
// aborted"). Every exception is thrown with new.
#pragma once

#include "KelRept/ReportInterfaces.h"
#include "KELCPNT/Interfaces.h"
#include "ZMTElement.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDBViewOuter;
class CLLineCommand;
class CLocaleTextFile;
class CReportUnit;
class CZMTBlock;
class CZMTReport;
class IReportDatabase;

class CZMTFile : public CZMTElement, public virtual IInterface, public IAbortable
{
public:
    CZMTFile();
    ~CZMTFile() override;

    EZMTKind GetKind() const override { return EZMTKind::File; }
    const char* GetClassName() const override { return "CZMTFile"; }

    // Reads the layout at pszPath into the model; the file is closed when
    // this returns. Raises the exceptions of the file header.
    virtual void Load(const char* pszPath);
    // Runs the loaded model: units go to pBuffer with Put (the queue owns
    // them from then on). Views are asked of pReportDB and left where the
    // run leaves them. Raises format errors, the abort and the database's
    // exceptions; units put before stay in the queue.
    virtual void Run(IReportDatabase* pReportDB, CReportBuffer* pBuffer);

    // Values of REPORT-> and PARAM-> fields; empty for an unknown name.
    virtual CText GetReportValue(const char* pszName);
    virtual CText GetParamValue(const char* pszName);
    // Counters of the run, by name (the number sign included); a counter
    // that does not exist reads as 0.
    virtual void CreateCounter(const char* pszName);
    virtual void ZeroCounter(const char* pszName);
    virtual void IncrementCounter(const char* pszName);
    virtual void AddCounter(const char* pszName, double dValue);
    virtual double GetCounter(const char* pszName);

    // The block called pszName (upper case), or null.
    CZMTBlock* FindBlock(const char* pszName) const;
    CZMTReport* GetReport() const { return m_pReport.get(); }

    // IInterface: "IAbortable" only.
    void* ConvertTo(const char* pszName) override;
    // IAbortable over m_pAbort (null: never aborting).
    bool* GetAbortPtr() override { return m_pAbort; }
    bool* SetAbortPtr(bool* pFlag) override;
    bool IsAborting() override;
    // Raises the abort exception.
    [[noreturn]] void Abort() override;

    // ---- for the elements while they parse and run ----

    // The next byte of the layout, or -1 at its end.
    int ReadByte();
    // Notes that the byte just read starts a token: a format error raised
    // while loading names the line of the last token so marked.
    void MarkToken() { m_nTokenLine = m_nLine; }
    // The line of the last token so marked (0 before the first).
    int GetTokenLine() const { return m_nTokenLine; }
    // The name of the layout file being loaded or run, without its folder.
    const CText& GetLayoutName() const { return m_strLayoutName; }
    // A new unit carrying the report's page settings: one the queue's
    // readers have passed and the queue kept (CReportBuffer), made as new,
    // when there is one.
    CReportUnit* NewUnit();
    // A new text line command, one of a passed unit made as new when there
    // is one, but for its source, which the caller sets (or another line's
    // source would stay); a line built and not wanted goes back with
    // SpareLine.
    std::unique_ptr<CLLineCommand> NewLine();
    void SpareLine(std::unique_ptr<CLLineCommand> pLine);
    // Up to nCount spare lines, appended to vecLines as they were passed,
    // not made as new: a thread that builds lines beside this one clears
    // them itself (CLLineCommand::ClearKeepingSource).
    void TakeSpareLines(std::vector<std::unique_ptr<CLLineCommand>>& vecLines, size_t nCount);
    // Threads that build the lines of an INSERT's records beside the layout
    // thread (CZMTRecordWorkers), where its block allows it: -1 (the
    // default) as many as the processors leave room for, 0 none (every
    // record on the layout thread), else that many.
    void SetInsertWorkers(int nWorkers) { m_nInsertWorkers = nWorkers; }
    int GetInsertWorkers() const;
    // Records handed to such a worker at a time: enough that a worker's
    // reader reads them as a walk does, many rows a read, that handing them
    // over costs little beside their lines, and that the rows its reader
    // reads ahead past a batch's last record are few beside the batch's
    // (a tenth of a worker's reads at 1024 in bench_reports_at_scale's
    // 642); few enough that the first units go out soon.
    static constexpr size_t kInsertBatch = 4096;
    void SetInsertBatch(size_t nRecords) { m_nInsertBatch = nRecords > 0 ? nRecords : 1; }
    size_t GetInsertBatch() const { return m_nInsertBatch; }
    // Hands pUnit to the queue.
    void PutUnit(CReportUnit* pUnit);
    // Brackets the run of one INSERT of block pszBlock. A block that inserts
    // itself, directly or through other blocks, would recurse until the
    // stack ran out; past kMaxInsertDepth nested INSERTs EnterInsert raises
    // the format error naming the block instead (and counts nothing).
    void EnterInsert(const char* pszBlock);
    void LeaveInsert();
    // Far deeper than any master/detail chain a report needs, and shallow
    // enough for the worker thread's stack in every build.
    static constexpr int kMaxInsertDepth = 256;
    IReportDatabase* GetReportDB() const { return m_pReportDB; }

private:
    // Load's step 2: the elements of the file, token by token.
    void LoadElements(CText& strToken);
    void SetReportValues();
    void SetParamValues();

    std::unique_ptr<CZMTReport> m_pReport;
    std::unordered_map<std::string, std::unique_ptr<CZMTBlock>> m_mapBlocks;
    std::unordered_map<std::string, double> m_mapCounters;
    std::unordered_map<std::string, CText> m_mapReportValues;
    std::unordered_map<std::string, CText> m_mapParamValues;
    bool* m_pAbort = nullptr;  // the run's abort flag; another thread may set it

    // While loading: the open layout and a block of its bytes.
    std::unique_ptr<CLocaleTextFile> m_pTextFile;
    char m_aBuffer[4096];
    unsigned m_nBufferLength = 0;
    unsigned m_nBufferPos = 0;
    bool m_bAtEnd = false;
    int m_nLine = 1;       // the line of the last byte read (1: the title)
    int m_nTokenLine = 0;  // the line of the last token, 0 before the first
    CText m_strLayoutName; // the file's name, for the lines' sources

    // While running.
    IReportDatabase* m_pReportDB = nullptr;
    CReportBuffer* m_pBuffer = nullptr;
    int m_nInsertDepth = 0;
    int m_nInsertWorkers = -1;
    mutable int m_nUsableWorkers = -1;  // the workers the processors leave room for; -1: not asked yet
    size_t m_nInsertBatch = kInsertBatch;
    // Spares taken from the queue, for NewUnit and NewLine.
    std::vector<std::unique_ptr<CReportUnit>> m_vecSpareUnits;
    std::vector<std::unique_ptr<CLLineCommand>> m_vecSpareLines;
};
