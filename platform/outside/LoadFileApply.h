// IApplyLoadFile and CLoadFileApply: applying one load file of the MARC load
// directory at the host's shutdown. The host (host/LoadFileShutdown.h)
// finds each header there, makes the component the header names ("389"
// borrowers, "1372" loans, or its own MARC load for "1228"), gives it the
// header file and runs it with Do on its own thread.
//
// CLoadFileApply is what every applier shares; a class of its own says only
// how its file's lines become records (Parse) and how one record is written
// (WriteRecord). A new form of the same kind of file (a second borrower
// records form) is a new Parse over the same WriteRecord.
//
// A run, in order:
//   1. The header is read and its data file opened once (CLoadDataFile):
//      the host gives the file it opened (SetDataFile), else the run opens
//      it itself the same way. A file that does not open so refuses the
//      load: result 0, the reason naming the file.
//   2. The whole data file is read (from that open file, never again by
//      its name) and every line checked before anything
//      is written: the bytes must be text in the code page of the header's
//      locale, and Parse must accept every line. A bad line refuses the
//      file: result 0, the reason naming the file and the line.
//   3. The records are written in engine transactions (CDBTransaction) of
//      at most kBatchRecords records and about kBatchMilliseconds, so that
//      desks still working wait at most that long. A batch that fails is
//      rolled back and written again record by record, each in its own
//      transaction: a record that cannot be written (locked at a desk, say)
//      is left out and named in GetNotes, and the rest is written. The
//      batches share their syncs (CCommitBatch, kSyncMilliseconds): a
//      machine that loses its power may lose the last of them, which the
//      next shutdown writes again, as the file stays until the run has
//      made all it wrote durable. A batch's new records of a table go in
//      together (AppendLater).
//   4. The abort flag is read between batches: a raised flag ends the run
//      with result 2, the file not yet wholly applied. Writing a record
//      that is already there again changes nothing (each WriteRecord says
//      how), so the next shutdown applies the file again from its start.
// Result 1: the file is applied (with GetNotes for records left out). The
// host then removes the file and its header; on 0 it moves them aside.
// Runs on the thread that runs the component; shows nothing itself.
#pragma once

#include "KELCPNT/Interfaces.h"
#include "KELCPNT/QorComponent.h"
#include "QORDB32/BatchAppend.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Text.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The data file of a load, opened once so that what was checked is what is
// read: by its name inside the header's folder (openat on the folder),
// following no link, and kept only when it is a regular file with no
// other name (one link), so that no name in the load folder leads the load
// to a file elsewhere. Owns the descriptor. One thread.
class CLoadDataFile
{
public:
    CLoadDataFile() = default;
    ~CLoadDataFile();
    CLoadDataFile(const CLoadDataFile&) = delete;
    CLoadDataFile& operator=(const CLoadDataFile&) = delete;

    // Opens strPath, a header's GetDataFilePath() (its folder and the name
    // the header gives). False, with GetFault naming the file and saying
    // why, when the header names no file, names a header (".HDR": another
    // load's, or its own), or names what is not there, a link, what is not
    // a regular file or a file with another name; nothing is then open.
    bool Open(const CText& strPath);
    // The open descriptor, read-only; -1 when none is open.
    [[nodiscard]] int Get() const { return m_nFd; }
    [[nodiscard]] const CText& GetFault() const { return m_strFault; }

private:
    int m_nFd = -1;
    CText m_strFault;
};

class IApplyLoadFile
{
public:
    // The header file of the load to apply (a full path).
    virtual void SetHeaderFile(const char* pszHeaderFile) = 0;
    // The header's data file as CLoadDataFile opened it; not owned, open
    // until the run ends. -1 (the default): the run opens it itself.
    virtual void SetDataFile(int nFd) = 0;
    virtual void SetProgress(IProgress* pProgress) = 0;
    // The records the last run left out, one text each naming the file, the
    // line and why.
    virtual std::vector<CText> GetNotes() = 0;
    // Records the last run wrote (or found already written).
    virtual long GetAppliedCount() = 0;

protected:
    ~IApplyLoadFile() = default;
};

class CLoadFileApply : public CQorComponent, public IApplyLoadFile
{
public:
    // Records of one batch, at most.
    static constexpr long kBatchRecords = 500;
    // How long one batch may hold the library, about.
    static constexpr long kBatchMilliseconds = 50;
    // How long the batches' commits may go without waiting for the disk.
    static constexpr int kSyncMilliseconds = 250;

    CLoadFileApply(const char* pszNumber);
    ~CLoadFileApply() override;

    // "IApplyLoadFile", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetHeaderFile(const char* pszHeaderFile) override { m_strHeaderFile = pszHeaderFile ? pszHeaderFile : ""; }
    void SetDataFile(int nFd) override { m_nDataFile = nFd; }
    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    std::vector<CText> GetNotes() override { return m_aNotes; }
    long GetAppliedCount() override { return m_nApplied; }

    // The code page of a header's locale (0: the program's own text,
    // UTF-8; 0xFFFFFFFF: UTF-16LE); 0 for a locale this program cannot read.
    static unsigned CodePageOf(long nLocale);
    // Splits text at CR LF, LF or a lone CR; a line end at the very end
    // starts no further line.
    static std::vector<std::string> SplitLines(const std::string& str);

protected:
    // The TAB-separated values of a line, empty ones included.
    static std::vector<CText> SplitTabs(const CText& strLine);
    // Checks every line of the file (UTF-8, without line ends; the first
    // line is line 1) and keeps the records to write. False refuses the
    // file, with strFault saying why and nLine the line at fault (0: the
    // file as a whole, such as its header).
    virtual bool Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault) = 0;
    // Records Parse kept.
    virtual long GetRecordCount() const = 0;
    // Writes record n (0 first) inside the transaction open on this thread;
    // throws CQorException when it cannot. A record already as the file has
    // it is left as it is. Returns whether the record was written (false:
    // passed over, with a note made through Note).
    virtual bool WriteRecord(long n) = 0;
    // The line of the file record n came from.
    virtual long GetRecordLine(long n) const = 0;
    // Hooks of a batch: what a class keeps in memory of the records written
    // is kept (OnBatchCommitted) or forgotten (OnBatchRolledBack) with them.
    virtual void OnBatchBegin() {}
    virtual void OnBatchCommitted() {}
    virtual void OnBatchRolledBack() {}
    // Called once every record is written, before the run ends as applied;
    // the place for notes on the file as a whole.
    virtual void OnApplied() {}

    // Adds a note on the record from line nLine (0: on the file as a whole).
    void Note(long nLine, const CText& strWhy);
    // The host's progress object, or null.
    IProgress* GetProgress() const { return m_pProgress; }
    // Opens the view's change log for the batch under way, titled with the
    // file's name, unless it is open already; the batch closes it inside
    // its transaction. A view written this way takes no other log title
    // until then. Throws CQorException when the log cannot be opened.
    void LogInBatch(CDBView& view);
    // Appends a record to a view whose log is open for the batch, with the
    // fields given (empty values left blank). The new record is seen by no
    // one before the batch commits, so it is not locked.
    void AppendInBatch(CDBView& view, const std::vector<std::pair<const char*, CText>>& aFields);
    // The same record, written with the batch's other records of the view
    // at FlushAppends(view) or the batch's end, many to a statement: until
    // then no view reads it. A view's new records all go one way or the
    // other, so that they keep their order.
    void AppendLater(CDBView& view, const std::vector<std::pair<const char*, CText>>& aFields);
    void FlushAppends(CDBView& view);
    // Writes the changed fields of the record the view stands on, under
    // its lock and the batch's log; throws when the record is held
    // elsewhere (pszWho names it in the failure).
    void UpdateInBatch(CDBView& view, const char* pszWho, const std::vector<std::pair<const char*, CText>>& aFields);

    // The header as read in step 1.
    CMarcLoadHeader m_header;
    // The data file's name (no folder), for notes and reasons.
    CText m_strFileName;

private:
    // Reads the open data file nFd whole, from its start, into lines.
    bool ReadLines(int nFd, std::vector<CText>& aLines, long& nLine, CText& strFault);
    // Ends the batch's logs; with bThrow a failure to write passes on.
    void CloseBatchLogs(bool bThrow);
    // Writes every record AppendLater keeps (bWrite), or forgets them.
    void EndAppends(bool bWrite);
    // Writes records from nFirst in one transaction, as many as one batch
    // takes; nEnd is set past the last one tried. False when the batch
    // failed and was rolled back.
    bool WriteBatch(long nFirst, long& nEnd);
    void WriteOneByOne(long nFirst, long nEnd);

    CText m_strHeaderFile;
    int m_nDataFile = -1;              // the data file the host opened; not owned
    IProgress* m_pProgress = nullptr;  // not owned
    std::vector<CDBView*> m_aBatchLogs;  // views whose log the batch opened
    // The records AppendLater keeps, by view, in the order first used.
    std::vector<std::pair<CDBView*, std::unique_ptr<CBatchAppend>>> m_aLater;
    std::vector<CText> m_aNotes;
    long m_nApplied = 0;
};
