// CTempView: base of the temporary report tables. The subclass constructor
// names the file (SetName) and switches the change log off; the maker then
// creates the table from CDBField objects (CreateTable), adds its indexes
// (CreateIndex with GetPath() + "<stem>.X1" ...), fills it, re-indexes, and
// at the end closes and erases it (EraseTable). Files lie in this process's
// own temporary folder, so two users of the same report never share one.
// Links and computed fields of a subclass come from the STableDef it may
// pass (its fields are ignored: the fields are those of CreateTable).
// A table that one run fills with millions of records says so
// (SetLargeFill) and is created outside the run's transaction (which opens
// the file): CreateTable then makes its file, when there is none, with
// large pages (QORDB32/internal/LargeTempFile.h). Its keys are stored
// without their trailing blanks (QORDB32/internal/TrimmedKeys.h): a long
// key of short values costs its values, not its width, while every seek
// and walk answers as before and keys read back come padded.
#pragma once

#include "QORDB32/DBView.h"

namespace qordb {
class CConnection;
struct SFieldInfo;
struct SRecord;
struct SSchema;
}

class CDate;

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CTempView : public CDBViewOuter
{
public:
    explicit CTempView(const STableDef* pLinks = nullptr);

    // Creates the table (empty) from the fields; nonzero on success.
    int CreateTable(const std::vector<CDBField*>& aFields);
    int CreateTable(const std::vector<CDBField>& aFields);

    void SetLargeFill(bool bLarge = true) { m_bLargeFill = bLarge; }

    // While it lives, the open table's file keeps no WAL: a run that empties
    // the table and fills it afresh in one transaction (begun after this
    // guard, ended before it goes) writes each page into the file once,
    // where through the WAL it wrote it there, read it back for the index
    // build and copied it into the file at the commit. The transaction
    // keeps a rollback journal: a run cancelled rolls back as before, and
    // one killed leaves the journal, which the next connection to open the
    // file plays back. Without effect (the WAL kept) when another
    // connection of the process has the file open, as a printing thread
    // that read an earlier run does.
    class CFillApartFromLog
    {
    public:
        explicit CFillApartFromLog(CTempView& table);
        ~CFillApartFromLog();
        CFillApartFromLog(const CFillApartFromLog&) = delete;
        CFillApartFromLog& operator=(const CFillApartFromLog&) = delete;
        [[nodiscard]] bool IsApart() const { return m_pConn != nullptr; }

    private:
        std::shared_ptr<qordb::CConnection> m_pConn;
    };

    class CAppendPipe;

    // Writes many new records into the open table, a batch at a time
    // (CDBView::AppendRecords), for a run that fills it at length inside
    // one transaction. Fields are found once, by name, and then set by
    // their place; a value goes in as Replace puts it (text cut to the
    // field's width, a number rounded to its decimals, a date as YYYYMMDD
    // or blank) and the keys are made by the table's key expressions.
    // Where every key joins fields, the writer makes each record as its
    // row is stored, keys and all, so that the table's thread only hands
    // the values over to the store.
    // Records added and not yet written are written by Flush, and dropped
    // when the writer goes without one (the run failed or was cancelled,
    // and its transaction rolls back). A writer made while a CAppendPipe
    // of the table lives hands its full batches to the pipe instead, from
    // one of the pipe's threads (from any other, it throws).
    class CAppendBatch
    {
    public:
        explicit CAppendBatch(CTempView& table, size_t nBatch = 1024);
        ~CAppendBatch();
        CAppendBatch(const CAppendBatch&) = delete;
        CAppendBatch& operator=(const CAppendBatch&) = delete;

        // The place of field pszName; throws when the table has none.
        int Field(const char* pszName) const;
        // The next record, blank, whose fields the setters fill.
        void Begin();
        void SetText(int nField, std::string_view strValue);
        void SetNumber(int nField, double dValue);
        void SetDate(int nField, const CDate& date);
        // The record begun is complete: written with the batch it fills.
        void Add();
        void Flush();

    private:
        qordb::SRecord& Current();

        const qordb::SFieldInfo& FieldInfo(int nField) const;

        CTempView& m_table;
        size_t m_nBatch;
        std::vector<qordb::SRecord> m_aRecords;
        size_t m_nCount = 0;      // records complete, not yet written
        bool m_bBegun = false;
        std::unique_ptr<qordb::SRecord> m_pBlank;
        // The layout as the writer was made: a writer on a pipe's thread
        // reads no state of the table while the table's thread writes.
        std::unique_ptr<const qordb::SSchema> m_pSchema;
        bool m_bStored = false;  // records made in their stored form
        CAppendPipe* m_pPipe;
    };

    // A fill in two or more threads: the records are made (CAppendBatch,
    // keys apart) on threads of the pipe's own while the table's thread
    // writes the batches made before, so that a run's own work of making
    // millions of records costs no time beside the store's. The records
    // may be made in slices, each thread making every so many in turn,
    // and are written slice by slice in their order whatever thread made
    // them. At most a few batches of a thread wait at once; its maker
    // waits for room. The table's thread alone touches the table and the
    // run's transaction. While the pipe lives, every CAppendBatch made of
    // the table on one of its threads hands its full batches to it. The
    // pipe stops and joins its threads when it goes, whatever ended the
    // fill.
    class CAppendPipe
    {
    public:
        explicit CAppendPipe(CTempView& table, size_t nWaiting = 4);
        ~CAppendPipe();
        CAppendPipe(const CAppendPipe&) = delete;
        CAppendPipe& operator=(const CAppendPipe&) = delete;

        // Makes the run's records in one slice, fnMake on the pipe's
        // thread; once.
        void Start(std::function<void()> fnMake);
        // The slice maker of a thread: makes the records of the slice it
        // is given through writers (CAppendBatch) of its own, flushed
        // before it returns.
        using FSlice = std::function<void(size_t)>;
        // Makes slices [0, nSlices) on nThreads threads: thread n asks
        // fnMaker once for its slice maker (which makes its writers) and
        // has it make slices n, n + nThreads, ... in turn. Returns once
        // every thread has its maker, so that none reads the table while
        // the table's thread writes. Once.
        void Start(size_t nSlices, size_t nThreads, const std::function<FSlice()>& fnMaker);
        // On the table's thread: writes the batches, slice by slice, as
        // they come until every slice is written, asking fnKeep(records of
        // the batch) before each; false when fnKeep said to stop (the
        // makers stopped, nothing more written). Throws what a maker threw,
        // once the slices before its failure are written, or what the
        // write threw.
        bool Write(const std::function<bool(size_t)>& fnKeep);
        // On a maker's thread (CAppendBatch::Flush): takes the first nCount
        // of aRecords to write, leaving aRecords a spent batch to fill
        // again; waits while the thread's batches fill the pipe.
        void Hand(std::vector<qordb::SRecord>& aRecords, size_t nCount);

    private:
        struct SBatch
        {
            std::vector<qordb::SRecord> aRecords;
            size_t nCount = 0;
            bool bSliceEnd = false;  // no records: the slice made before is whole
        };
        // What one thread made and has not had written.
        struct SLane
        {
            std::deque<SBatch> qMade;
            size_t nWaiting = 0;  // batches of records in qMade
            std::vector<std::vector<qordb::SRecord>> aSpent;
            std::condition_variable cvRoom;  // room for a batch, or stop
            bool bReady = false;             // has its slice maker
            bool bDone = false;
            std::exception_ptr pError;
        };
        struct SStopped
        {
        };
        void Stop();
        void Run(size_t nLane, size_t nSlices, const std::function<FSlice()>& fnMaker);
        // Queues batch on nLane's thread, once there is room.
        void Queue(size_t nLane, SBatch&& batch, std::vector<qordb::SRecord>* pSpent);

        CTempView& m_table;
        size_t m_nWaiting;
        size_t m_nSlices = 0;
        std::mutex m_mutex;
        std::condition_variable m_cvMade;  // a batch waits, a thread is ready or done
        std::vector<std::unique_ptr<SLane>> m_aLanes;
        bool m_bStop = false;
        std::vector<std::thread> m_aThreads;
    };

    // strValue as the open table's character field pszField holds it (and
    // a key made of it): cut to the field's width at a whole character and
    // padded with blanks. For a maker that sorts what it writes in the
    // order of a key; empty when there is no such field.
    std::string FieldText(const char* pszField, const std::string& strValue);

private:
    void PrepareFile();

    bool m_bLargeFill = false;
    CAppendPipe* m_pPipe = nullptr;  // while one lives
};
