// CLTmp642: the event table of the loan statistics by borrower,
// "LTMP_642.D" in the process's temporary folder: one record per loan event
// (TYPE "L" a loan, "LO" a loan overdue now, "R" a return) with the item and
// borrower barcodes, the borrower's name and roll class description, the
// record number of the current loan (LOANREC) or of the history record
// (HISREC), the other number 0, and the loan's dates as they were read when
// the event was written: LENT, DUEDATE and RETURNED (empty for a current
// loan). Orders: 1 TYPE+ROLLDESC+BORRNAME, 2 TYPE+BORRCODE.
//
// The type selector filters the records: 0 loans ("L" and "LO"), 1 overdue
// loans ("LO"), 2 returns ("R"). In both orders a walk from GoTop keeps to
// the keys of the type, so it never reads the events of the other types;
// while a walk keeps to the order and type of its GoTop, the filter is not
// asked of each record (the range holds only the type's records). The
// overdue loans' walk of the second order goes by their record numbers, put
// in that order once at GoTop: the second index is not built for it. After
// a run the walk of a type in the first order goes through the type's
// records by number, in record order (KnowKindRanges): the first index is
// not built for it either. Computed
// names for the layouts: "LENT",
// "DUEDATE" and "RETURNED" (GetDate), the event's own dates;
// "OVERDUEDAYS" (GetLong); "FINEAMOUNT" (GetDouble), the loan's fine as of
// today, 0 for a history record. Links: "CopyBarcode->", "BorrBarcode->"
// (GetString), "LLoan->", "LLoanHis->" (GetDate), each through a view of
// its own opened on first use; a record or view that cannot be reached
// answers an empty value or 0. A report prints a copy or borrower on many
// lines, so the answers of "CopyBarcode->" and "BorrBarcode->" names are
// remembered per barcode until ForgetLinked, which a new run calls before
// it fills the table; the readers the view gives for other threads
// (NewReader) share them with it. A run may have them sought ahead, while
// the table fills (CAnswersAhead, TakeAnswers), and the current loans'
// "FINEAMOUNT" worked out then too: the first lines of a report would
// otherwise seek a copy each, and the printing waits for them.
#pragma once

#include "QORDB32/LargeArray.h"
#include "VUMAX32/TempView.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class CDate;

class CLTmp642 : public CTempView
{
    struct SSharedAnswers;

public:
    CLTmp642();
    ~CLTmp642() override;

    virtual bool OpenCopyView();
    virtual bool OpenBorrView();
    virtual bool OpenLoanView();
    virtual bool OpenLoanHisView();
    // Creates the empty table and its two indexes and selects the natural
    // order. Nonzero only when every step succeeded; 0, never an exception,
    // otherwise.
    virtual int CreateAndIndex();

    // Keys of the event table: Key(value) is the value itself while no key
    // prefix is set, else an empty key; Key() is the one key prefix when
    // exactly one is set, else an empty key. No other form makes a key.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    int PassFilter() override;
    int GoTop() override;
    int Skip(long nCount = 1) override;
    CDBViewOuter* NewView() override;
    // A view of the table with this one's type, for a report's worker
    // thread: the answers of a record depend on it and the record alone.
    // Its link views are its own; the answers it remembers per barcode are
    // shared with this view and its other readers. While this view walks
    // the first order, the reader keeps to the natural one: a run writes
    // the events in the first order's sequence, so a worker's records
    // follow one another in the table and are read from it directly, not
    // each through the index; one out of that sequence is gone to.
    CDBViewOuter* NewReader() override;

    // One event as the table holds it: the dates as read, empty when none.
    struct SEvent
    {
        const char* pszType;
        std::string_view strBarcode;
        std::string_view strBorrCode;
        long nRecNo;
        bool bHistory;  // nRecNo is HISREC, else LOANREC
        std::string_view strBorrName;
        std::string_view strRollDesc;
        const CDate& lent;
        const CDate& due;
        const CDate& returned;
    };
    // Writes the events of a run a batch at a time into the open table,
    // each as AppendBlank and Replace of its fields would write it; Flush
    // writes the last batch. Made after the run's transaction begins.
    class CEventWriter
    {
    public:
        explicit CEventWriter(CLTmp642& table, size_t nBatch = 1024);
        void Add(const SEvent& event);
        void Flush() { m_batch.Flush(); }

    private:
        CAppendBatch m_batch;
        int m_nType, m_nBarcode, m_nBorrCode, m_nLoanRec, m_nHisRec, m_nBorrName, m_nRollDesc, m_nLent, m_nDue,
            m_nReturned;
    };

    void SetType(int nType) { m_nType = nType; }
    void ForgetLinked();
    // The events of a run lie in the first order's sequence, kind by kind:
    // nLent "L", then nOverdue "LO", then nReturned "R", from record 1 on.
    // Told after the fill's commit, so that a walk of a type in the first
    // order goes through the type's records by their numbers (the view
    // still in the first order, see CDBView::GoTopOverRecords), and the
    // first index need not be kept in step by the fill, nor built after
    // it. Forgotten by ForgetLinked, Zap and any write through this view;
    // not taken when the table does not hold exactly that many records.
    void KnowKindRanges(long nLent, long nOverdue, long nReturned);
    // Empties the table, forgetting where the kinds lay.
    void Zap();
    void OnRecordWritten(bool bAppended) override;
    void OnRecordDeleted() override;

    // The names of the layout at strLayoutPath the table can answer ahead
    // (CAnswersAhead): those whose answers it remembers per barcode
    // ("CopyBarcode->" and "BorrBarcode->" ones, the link named in any
    // case) and "FINEAMOUNT", as the layout writes them, each once; none
    // when the layout cannot be read.
    static std::vector<std::string> NamesAnsweredAhead(const CText& strLayoutPath);

    // The answers of link names for the copies and borrowers of a run's
    // events, sought on threads of its own, each answer as the table's
    // GetString would find it, so that the report finds them remembered;
    // with "FINEAMOUNT", the fine of each current loan as GetDouble works
    // it out (as of the day it is worked out).
    // Made once the run's events are known, before the table fills (which
    // forgets what was remembered); the table takes them (TakeAnswers) once
    // it is filled. Destroyed before that, it stops its threads where they
    // are and joins them (a cancelled or failed fill). Its threads read the
    // library in walks of their own; one that cannot read on answers no
    // more, and what it has not answered the report seeks as before.
    class CAnswersAhead
    {
    public:
        // Names each event's copy and borrower barcode and its LOANREC (0
        // for a history record), repeats allowed, to the function it is
        // given; called on each of the object's threads, so what it reads,
        // and the texts it names, stay unchanged until the object is joined
        // or destroyed.
        using FEvent = std::function<void(std::string_view, std::string_view, long)>;
        using FEvents = std::function<void(const FEvent&)>;
        // vecNames: as NamesAnsweredAhead gives them; nothing is started
        // without one. nThreads: 0 for as many as the processors left idle
        // by a fill.
        CAnswersAhead(std::vector<std::string> vecNames, FEvents fnEvents, int nThreads = 0);
        ~CAnswersAhead();
        CAnswersAhead(const CAnswersAhead&) = delete;
        CAnswersAhead& operator=(const CAnswersAhead&) = delete;

    private:
        friend class CLTmp642;
        // One link's names and, per thread, the barcodes it sought (its
        // share, each once) with their answers, name by name.
        struct SLink
        {
            int nLink = 0;                   // 1 copies, 2 borrowers
            std::vector<size_t> vecNames;    // in m_vecNames
            std::vector<CText> vecFields;    // the field after "->", per name
        };
        struct SFound
        {
            std::vector<std::string_view> vecBarcodes;
            std::vector<std::vector<CText>> vecAnswers;  // per name of the link, per barcode answered
        };
        void Work(size_t nThread);
        // The fines of the loans of this thread's share, in vecLoans.
        void WorkOutFines(std::vector<std::pair<long, double>>& vecLoans);
        // What the threads found, as the table keeps it, into m_pMerged: by
        // the last thread to end, while the fill goes on, or once joined.
        void Merge();
        void Join();

        std::vector<std::string> m_vecNames;
        FEvents m_fnEvents;
        std::vector<SLink> m_vecLinks;
        bool m_bFines = false;
        // Per thread, per link; each thread writes its own until joined.
        std::vector<std::vector<SFound>> m_vecFound;
        // Per thread: LOANREC and fine, of the loans worked out.
        std::vector<std::vector<std::pair<long, double>>> m_vecFines;
        std::shared_ptr<SSharedAnswers> m_pMerged;  // by the last thread, read once joined
        std::atomic<size_t> m_nRunning{0};
        std::atomic<bool> m_bStop{false};
        std::vector<std::thread> m_vecThreads;
    };
    // Takes what ahead found, joining its threads first, in place of the
    // answers remembered (none since the fill forgot them). Before the
    // report makes its readers (NewReader).
    void TakeAnswers(CAnswersAhead& ahead);
    int GetType() const { return m_nType; }

    // Answers by barcode. A report asks one on every line, across as many
    // barcodes as the library has copies: a look-up reads one slot of a
    // single block, a line of memory that holds a short answer too (a
    // longer one lies in another block), where a map of nodes would read a
    // bucket, a node and the answer's own string, each far from the last.
    // Barcodes longer than a slot holds go to a map. The slots of a large
    // library's copies span megabytes, each look-up on a page of its own:
    // they lie in pages of 2 MB where the system gives them, so that a
    // look-up does not miss the page tables as well as the slot.
    class CAnswers
    {
    public:
        // The answer remembered for strKey into strAnswer; false when none is.
        bool Find(std::string_view strKey, CText& strAnswer) const;
        void Add(std::string_view strKey, const CText& strAnswer);
        // Has the memory Find(strKey) reads brought nearer, without waiting
        // for it: asked when a record is reached, the slot is on its way
        // while the line's other fields are read.
        void Prefetch(std::string_view strKey) const;

    private:
        static constexpr size_t kSlotKey = 15;
        static constexpr size_t kSlotText = 40;  // the longest answer a slot holds
        // A line of memory: 64 bytes, and the block of a large table
        // begins on a page (a small one anywhere, it is read little).
        struct SSlot
        {
            char aKey[kSlotKey];
            std::uint8_t nKeyLength = 0;  // 0: the slot is free
            std::uint32_t nLength = 0;    // the answer's
            std::uint32_t nOffset = 0;    // a longer answer, in m_strTexts
            char aText[kSlotText] = {};   // an answer of at most kSlotText
        };
        size_t SlotOf(std::string_view strKey) const;

        static_assert(sizeof(SSlot) == 64);
        // A power of two of them, at most half used.
        std::vector<SSlot, CLargeAllocator<SSlot>> m_vecSlots;
        size_t m_nUsed = 0;
        std::string m_strTexts;  // the longer answers, end to end
        std::unordered_map<std::string, CText> m_mapOthers;
    };

private:
    // The loan (history record) of this event; null when it has none or it
    // cannot be reached.
    CDBViewOuter* LoanRecord();
    CDBViewOuter* HistoryRecord();
    bool IsCurrentLoan() { return CTempView::GetLong("LOANREC") != 0; }

    int m_nType = 0;
    // The order and type of the range the last GoTop set while the filter
    // is off for it; -1 while the filter is on.
    int m_nRangeOrder = -1;
    int m_nRangeType = -1;
    // The overdue loans in the second order, as its index gives them, into
    // vecRecNos: false when the table cannot be read so.
    bool OverdueInSecondOrder(std::vector<long>& vecRecNos);
    // A walk of the overdue loans in the second order, from GoTop on, goes
    // through their record numbers in that order, m_nOverdue the one the
    // view stands on: the report walks them once, and an index of the
    // second order over every event of a run would cost far more to build
    // than the few it holds. Anything else asked of the order (a seek,
    // another type, a step back) leaves this walk for the table's own,
    // which builds the index first.
    bool m_bOverdueWalk = false;
    std::vector<long> m_vecOverdue;
    size_t m_nOverdue = 0;
    // The records of each kind ("L", "LO", "R"): the first and the last
    // number, as KnowKindRanges was told; m_bKindRanges false while unknown.
    bool m_bKindRanges = false;
    long m_anFirst[3] = {0, 0, 0};
    long m_anLast[3] = {0, 0, 0};
    // The first and last record of type nType in the first order; false
    // when the ranges are unknown or the type is none of the three. A table
    // whose records are no longer as many as told has been written some
    // way this view did not see: the ranges are forgotten.
    bool TypeRange(int nType, long& nFirst, long& nLast);
    // A reader made while this view walked the first order: its GoTop in
    // the natural order walks the type's range as the first order would.
    bool m_bReaderOfFirstOrder = false;
    std::unique_ptr<CDBViewOuter> m_pCopies;
    std::unique_ptr<CDBViewOuter> m_pBorrowers;
    std::unique_ptr<CDBViewOuter> m_pLoans;
    std::unique_ptr<CDBViewOuter> m_pHistory;
    // The answers by barcode of each name, shared by the table's view and
    // the readers it gave (NewReader), which ask them on other threads: a
    // barcode is sought once for them all. Those sought ahead are fixed
    // before any reader is made and read without a lock; those sought since
    // are read under a shared lock and added under an exclusive one.
    struct SSharedAnswers
    {
        std::shared_mutex mutex;
        std::vector<std::pair<std::string, std::unique_ptr<CAnswers>>> vecByName;  // guarded by mutex
        // The answers sought ahead, by name; fixed, so read without the lock.
        std::vector<std::pair<std::string, std::unique_ptr<CAnswers>>> vecAhead;
        // The fines worked out ahead by LOANREC: fixed before any reader is
        // made, so read without the lock.
        std::unordered_map<long, double> mapFines;
    };
    // The answers of one "CopyBarcode->" or "BorrBarcode->" name per
    // barcode. A layout asks a handful of names on every record, so they
    // are told apart by a walk of a short list, and each name's link is
    // split once.
    struct SLinked
    {
        std::string strName;     // the name as asked
        CText strField;          // the field of the linked view, after "->"
        int nLink = 0;           // 1 copies, 2 borrowers, 0 neither (always empty)
        CAnswers* pAnswers = nullptr;  // by barcode, in m_pShared
        const CAnswers* pAhead = nullptr;  // sought ahead, in m_pShared; null: none
    };
    SLinked& Linked(const char* pszName, const char* pszArrow);
    // CAnswers::Prefetch of the answers sought ahead for the record reached.
    void PrefetchLinked();
    // The record's barcode of link nLink (1 copies, 2 borrowers), trimmed.
    CText KeyOfLink(int nLink);
    std::vector<std::unique_ptr<SLinked>> m_vecLinked;
    // A reader for a report's worker (NewReader): it reads the fields of
    // every record it reaches. The view a walk hands on only in numbers
    // (CReadNumbersOnly) would read the barcodes of its every record
    // for nothing.
    bool m_bReader = false;
    // The barcodes PrefetchLinked read (those m_abKeys marks), of the
    // record m_nKeysRecNo (-1: none). A reader only reads, so a record's
    // barcodes stay as read.
    CText m_aKeys[2];
    bool m_abKeys[2] = {false, false};
    long m_nKeysRecNo = -1;
    std::shared_ptr<SSharedAnswers> m_pShared = std::make_shared<SSharedAnswers>();
};
