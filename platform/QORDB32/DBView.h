// Table views: one open library table seen in one index order. Every desk,
// rule, report and loader reaches the tables through these classes; the
// typed tables of VUMAX32 derive from CDBViewOuter with their STableDef, and
// keyed views are typed tables that choose an index in their constructor.
//
// Life of a view: constructed (closed, no record), opened with Use/MustUse
// (the table is created from its STableDef on first use), moved with
// GoTop/Skip/Seek/GoTo, read and written by field name, closed by Close or
// the destructor. Field values changed with Replace are held in the view's
// record buffer and written by ReplaceRecord, by moving to another record,
// by Unlock, CloseLogFile, Flush or Close. Each write is one transaction with
// its change-log records, durable when the call that makes it returns -
// unless a CDBTransaction is open on the thread (DBTransaction.h): then
// every write joins it and is durable at its Commit, or rolled back, with
// the view put back where it stood, when it ends without one.
//
// An append: AppendBlank gives the view a blank record buffer that is
// written, with the fields replaced in it, by the next write (ReplaceRecord,
// a move, Unlock, Close ...) as one commit; the record number is given then
// (RecNo asked in between writes the record at once).
//
// Busy: a write that finds another workstation writing waits a short,
// bounded time (CDBTransaction::SetBusyTimeout), then throws CQorException
// "<table> is being updated at another workstation; try again" with
// nothing of it written.
//
// Threads: a view belongs to one thread at a time; it reads and writes
// through the connection of the thread using it (one per thread and
// library, kept open), so views may be handed from thread to thread.
// Locks (record, whole table, logical) exclude other views of this process
// and other processes; see internal/LockTable.h for how.
//
// Errors: opening with Use/UseIfOpen answers 0; everything else that fails
// (an unknown field, a value of the wrong kind, a storage failure) throws
// CQorException naming the table and what was being done. Reading a field
// while the view stands on no record gives the field's blank value.
// Storage layout, record numbers and the deleted mark: internal/TableFile.h.
#pragma once

#include "QORDB32/DBField.h"
#include "QORDB32/TableDef.h"
#include "QORDB32/Text.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CDate;
class IProgress;
class CDBViewOuter;

namespace qordb {
struct SViewState;
struct SRecord;
}

class CDBView
{
public:
    // pDef: the table's declaration, which must outlive the view (typed
    // tables hand in a static one). Without one the view opens whatever
    // table SetName names, reading its fields from the file.
    explicit CDBView(const STableDef* pDef = nullptr);
    CDBView(const CDBView&) = delete;
    CDBView& operator=(const CDBView&) = delete;
    virtual ~CDBView();

    // ---- open and close -------------------------------------------------
    // nMode: 0 read only (writes throw), 1 shared read-write, 2 and 3
    // exclusive (fails while any other view, here or in another process,
    // has the table open). bIndexes is accepted; indexes are always kept.
    // Nonzero on success. The IfOpen forms behave the same: every view has
    // its own connection, so there is nothing to reuse.
    int Use(int nMode = 1, int bIndexes = 1);
    int UseIfOpen(int nMode = 1, int bIndexes = 1);
    // As Use, but a failure throws CQorException naming the table and why.
    int MustUse(int nMode = 1, int bIndexes = 1);
    int MustUseIfOpen(int nMode = 1, int bIndexes = 1);
    // Writes a pending record, releases this view's locks, closes.
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // The table file: a name with or without extension ("LLoan", "LTEMP265.D");
    // found in its directory without regard to case. The default name is
    // the STableDef's file, the default directory the data directory.
    void SetName(const char* pszFile);
    [[nodiscard]] CText GetName() const;
    // pszPath: a directory, Windows form (".\LZEMAR\") or native; GetPath
    // answers the native directory with a trailing separator.
    void SetPath(const char* pszPath, int nFlag = 0);
    [[nodiscard]] CText GetPath() const;
    void SetAlias(const char* pszAlias);
    [[nodiscard]] CText GetAlias() const;  // default: the file stem, upper case
    void SetExtension(const char* pszExtension);
    [[nodiscard]] CText GetExtension() const;  // ".D" unless the name says otherwise
    [[nodiscard]] int GetOpenMode() const;     // -1 while closed
    [[nodiscard]] const STableDef* GetTableDef() const;

    // ---- order and keys -------------------------------------------------
    // n: 0 record order, 1.. the indexes in declaration order. Keeps the
    // current record; a closed view remembers it for Use.
    void SetOrderTo(int nOrder);
    void SetViewIndex(int nOrder) { SetOrderTo(nOrder); }
    [[nodiscard]] int GetOrder() const;
    // The key of the current index for these parts: each part goes through
    // its term of the index expression (QORORD, COMPACT, UPPER ...) and is
    // padded or cut to the term's width. Parts given with SetKeyPrefix come
    // first; Key() alone gives the key of the prefixes.
    virtual CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr,
                      const char* pszPart3 = nullptr, const char* pszPart4 = nullptr);
    // Width of the current index's key (0 in record order).
    [[nodiscard]] int GetKeyLength() const;
    // The current record's key in the current index.
    [[nodiscard]] CText GetKey() const;

    // Exact seek: the first record (in index order) whose key begins with
    // pszKey and which the view lets through. Nonzero when found; the view
    // stands on it. Not found: the view stands on no record.
    int Seek(const char* pszKey);
    // The first record whose key is at or after pszKey; nonzero when one
    // exists (found or not).
    int SeekSoft(const char* pszKey);
    // The last record whose key begins with pszKey.
    int SeekLast(const char* pszKey);
    // The last record whose key is before pszKey.
    int SeekLess(const char* pszKey);

    // ---- movement -------------------------------------------------------
    // Nonzero while on a record; records that the restriction, the unique
    // setting or the filter refuses are passed over. GoTop and Skip are
    // virtual so that a view which walks records of its own making (a label
    // view over several sources) is walked so by the layout processor, which
    // holds it as a CDBViewOuter*.
    virtual int GoTop();
    int GoBottom();
    // Virtual also so that a view class may end a walk early (a ranking
    // view stops at its rank limit).
    virtual int Skip(long nCount = 1);
    int SkipBack(long nCount = 1) { return Skip(-nCount); }
    // To record nRecNo whatever the order, restriction or filter (deleted
    // records included, so they can be seen and recalled); -1 moves past
    // the last record. Nonzero when the record exists.
    int GoTo(long nRecNo);
    // GoTo(pFrom->RecNo()), for a view of the same table: where pFrom's
    // record, untouched, is still as stored (read on this thread's
    // connection since anyone last committed or it last wrote), it is
    // taken from pFrom rather than read again.
    int GoToRecordOf(CDBView& from);
    // GoTo for a walk of its own over noted record numbers: the record is
    // read as a step of the view's walk reads it, with the fields the view
    // reads as it walks (learned or told, see SetFieldList), not every
    // field nor its order's key. Answers as GoTo does: any other field or
    // the key asked is read then with the whole record, and a step by the
    // order, a change, a lock or a write reads the whole record first.
    int GoToAsWalked(long nRecNo);
    // GoTop for a walk whose records the caller knows: from its top, the
    // view's order (with its restriction) holds the records nFrom..nTo and
    // holds them in record order, as a table filled in the order's
    // sequence does. The view stands on the first of them the filter lets
    // through, and each Skip(1) after goes on by record number, read ahead
    // in record order with the fields the walk reads: the order's index is
    // neither read nor needed, and past nTo the view stands on no record.
    // GetOrder() stays as it was; the order's key of a record so read is
    // read when asked. Any other move (back, by more than one, a seek,
    // GoTo elsewhere), a change of the record or a change of order or
    // restriction leaves this walk for the order's own from where the view
    // stands.
    int GoTopOverRecords(long nFrom, long nTo);
    [[nodiscard]] long RecNo() const;  // -1 on no record
    // Number of records that are not deleted.
    [[nodiscard]] long RecCount();
    // The number the next appended record will receive: one after the
    // highest number the table ever gave (1 on a new or zapped table). A
    // pending append is written first.
    [[nodiscard]] long GetNextRecNo();
    [[nodiscard]] bool IsEof() const;
    [[nodiscard]] bool IsDeleted() const;

    // ---- reading --------------------------------------------------------
    // By name: a stored field or one of its second names (STableDef::
    // aAliases), "Link->NAME" (links chain to any depth), or a computed name
    // that the typed class answers by overriding these. Every name that
    // takes a field, here and in the writing and metadata calls, ignores case.
    // nTrim 1 without surrounding blanks, 0 at the full field width.
    // An unknown name throws.
    virtual CText GetString(const char* pszName, int nTrim = 1);
    virtual long GetLong(const char* pszName);
    virtual double GetDouble(const char* pszName);
    virtual bool GetBool(const char* pszName);
    virtual CDate GetDate(const char* pszName);  // empty when unset
    // The fields a walk reads. A view opened read only reads every field
    // of the first records it moves to, learns from what it is asked which
    // fields it needs, and then reads only those as it moves on; SetFieldList
    // names them in advance (on any view; an empty list reads every field
    // again). Either way a field asked later is read with its record and
    // from then on, and a change reads the whole record first, so what a
    // view answers never depends on it.
    void SetFieldList(const std::vector<CText>& aNames);
    // A read of the whole table for a report's gathering: every record
    // that is not deleted, in record order, with the text and date fields
    // aNames (stored fields or their second names): a text as
    // GetString(name, 0) answers it but without the blanks that pad it to
    // its width, a date as stored (YYYYMMDD, empty when unset). Many
    // records a statement, only those columns, and none of a walk's work a
    // record. The view's order, restriction and filter do not apply (nor a
    // typed class's own answers); the view is moved to no record first. fn
    // gets a record's number and its values in the order of aNames, valid
    // for the call; it answers false to stop, and the read stops too once
    // the view's abort flag is set (SetAbortPtr), before the next record. fn may read the library
    // and move this view, but not close it. The whole read sees one state
    // of the library, as it was when the read began: a commit of another
    // connection made meanwhile wholly or not at all. False when stopped.
    // An unknown name, or a field of another kind, throws.
    using FRecordFields = std::function<bool(long nRecNo, const std::string_view* aValues)>;
    bool ReadFieldsOfAll(const std::vector<const char*>& aNames, const FRecordFields& fn);
    // As ReadFieldsOfAll, fn called on this thread in record order, the
    // records read meanwhile by nParts threads of their own, each a range
    // of record numbers over a connection of its own, all in one state of
    // the library: what one read would see as it began, a commit of another
    // connection wholly or not at all. A table outside the library, a view
    // inside an open transaction, or fewer than two parts: one read as
    // ReadFieldsOfAll. The threads are joined before it returns or throws.
    bool ReadFieldsOfAllSplit(const std::vector<const char*>& aNames, int nParts, const FRecordFields& fn);
    // As ReadFieldsOfAllSplit, but each part's records go to fnPart on that
    // part's own thread, in record order within the part (nPart 0 the part
    // of the first records), while this thread waits and tells fnProgress
    // now and then how many records the parts have given since it last
    // did. fnPart must neither read the library through a view nor touch
    // the state of another part. False when fnPart or fnProgress answered
    // false or the view's abort flag was set: the parts stop within a batch.
    // What ReadFieldsOfAllSplit reads as one read goes to fnPart as part 0,
    // with fnProgress after each record, both on this thread. A throw of
    // fnPart stops every part and is thrown again here; the threads are
    // joined before it returns or throws.
    using FPartRecordFields = std::function<bool(int nPart, long nRecNo, const std::string_view* aValues)>;
    using FRecordsGiven = std::function<bool(size_t nRecords)>;
    bool ReadFieldsOfAllInParts(const std::vector<const char*>& aNames, int nParts, const FPartRecordFields& fnPart,
                                const FRecordsGiven& fnProgress);
    // Width of a field, 0 when there is no such field (a presence test).
    [[nodiscard]] int GetFieldLength(const char* pszName);
    [[nodiscard]] int GetFieldDecimals(const char* pszName);
    // 'C', 'N', 'D', 'L' or 'M'; '\0' when there is no such field.
    [[nodiscard]] char GetFieldType(const char* pszName);
    [[nodiscard]] int GetFieldCount() const;
    [[nodiscard]] CText GetFieldName(int nField) const;  // first field 0

    // ---- writing --------------------------------------------------------
    // Adds a blank record and stands on it; false when none could be added.
    bool AppendBlank();
    // Tests only: the next nCount AppendBlank calls on table pszTable (its
    // name as the typed table gives it, case ignored) answer false, with
    // nothing appended, as a full or failing store would. 0 clears it.
    static void FailAppendsForTest(const char* pszTable, int nCount);
    // Tests only: after nPassing more appends to table pszTable succeed,
    // the next one throws CQorException with nothing appended (once). -1
    // clears it.
    static void ThrowOnAppendForTest(const char* pszTable, int nPassing);
    bool Append() { return AppendBlank(); }
    // Appends aRecords[0, nCount) in order, many rows a statement, and sets
    // their record numbers: records made by qordb::CTableFile::Blank of
    // this table with their values set as Replace sets them (CBatchAppend,
    // BatchAppend.h, makes them so). A view that logs its changes logs each
    // as its own append would: the append, then each field that differs
    // from a blank record's. One write, joining the thread's transaction;
    // the view's position and buffer stay as they were, and no journal
    // hook (OnRecordWritten) is called. The appends of the test faults
    // above count each record; false, with nothing appended, when one is
    // refused.
    bool AppendRecords(std::vector<qordb::SRecord>& aRecords, size_t nCount);
    // Sets a field of the current record in the record buffer. Text into a
    // C field is cut to its width; into N it must be a number, into D
    // YYYYMMDD or blank, into L "T"/"F" (also "Y"/"N", ".T.", ".F.");
    // anything else throws with the field and the value.
    virtual void Replace(const char* pszName, const char* pszValue);
    void Replace(const char* pszName, const CText& strValue) { Replace(pszName, strValue.c_str()); }
    void Replace(const char* pszName, int nValue);
    void Replace(const char* pszName, long nValue);
    void Replace(const char* pszName, double dValue);
    void Replace(const char* pszName, bool bValue);
    void Replace(const char* pszName, const CDate& date);
    // Writes the record buffer when it was changed (and logs the edits
    // when a change log is open).
    void ReplaceRecord();
    // Marks the current record deleted; it stays on its number until Pack.
    void Delete();
    // Takes the mark off record nRecNo (-1 the current one); nonzero when
    // the record exists.
    int Recall(long nRecNo = -1);
    // Removes the deleted records. Record numbers of the others stay.
    void Pack();
    // Removes every record; numbering starts again at 1.
    void Zap();
    // Recomputes index nIndex (-1 every index) from the records.
    void ReIndex(int nIndex = -1, IProgress* pProgress = nullptr);
    // Packs the table when its pack setting (SetPackTable) is on, then
    // recomputes every index.
    void Rebuild(IProgress* pProgress = nullptr);
    // Closes and removes the table (and its lock file); a temporary table's
    // file goes with it. Nonzero when the table is gone.
    int EraseTable(int nFlag = 1);
    // Writes the record buffer; earlier writes are already durable.
    void Flush();

    // Creates (or re-creates, empty) the table named by SetName/SetPath from
    // these fields, without indexes; the view stays closed. Nonzero on
    // success.
    int CreateTable(const std::vector<CDBField*>& aFields);
    int CreateTable(const std::vector<CDBField>& aFields);
    // Adds an index to the table (open or closed): pszIndexFile names it,
    // its extension ".Xn" giving the index number (else the next number);
    // cKeyType must be 'C'; nKeyLength (0: the expression's width) cuts or
    // pads the key. Nonzero on success; a bad expression throws.
    int CreateIndex(const char* pszIndexFile, char cKeyType, const char* pszExpression, int nKeyLength = 0);
    // Tests only: the next creation of index nIndex (1, 2 ...) of table
    // pszTable (its name as GetName answers it; case ignored) throws
    // CQorException, as a failing store would, with no index added; so
    // does the next build of the indexes after a fill apart (CIndexBuild),
    // building none. 0 clears it. Process-wide.
    static void FailIndexCreationForTest(const char* pszTable, int nIndex);
    void SetNumberOfIndices(int nCount);
    // Whether Rebuild packs: on for the library's typed tables (their
    // STableDef says so), off for views without a declaration.
    [[nodiscard]] int GetNumberOfIndices() const;
    void SetPackTable(int bPack);
    [[nodiscard]] int GetPackTable() const;

    // ---- locks ----------------------------------------------------------
    // nRecord: -1 the current record, -2 the whole table, else a record
    // number. nMode is accepted; a lock is tried once and never waited for.
    // Nonzero when this view now holds it.
    //
    // Read again under the lock: when a record lock is taken on the record
    // the view stands on (and its buffer holds no unwritten change), the
    // record is read again from the table, so that after Lock (or
    // CRecordLock) succeeds the view holds the record as now stored. A
    // record deleted (or packed away) meanwhile shows IsDeleted() true: the
    // caller must then leave it alone and report it, not write over it.
    int Lock(int nMode = 0, long nRecord = -1);
    void Unlock(long nRecord = -1);
    // The table's logical lock (unique numbering, add-checks).
    int LogicalLock(int nMode = 1);
    void LogicalUnlock();

    // ---- change log -----------------------------------------------------
    // Brackets changes: between them every append, edit, delete, recall,
    // pack and zap of this view is written to the change log (layout in
    // LogFile.h). False when the log cannot be opened: the caller must then
    // write nothing, and this view refuses writes until CloseLogFile.
    [[nodiscard]] bool OpenLogFile(const char* pszTitle);
    void CloseLogFile();
    // Tests only: the next nCount OpenLogFile calls of any view of the
    // table pszTable (as GetName answers it; case ignored) fail as a log
    // that cannot be opened does. 0 ends it. Process-wide.
    static void FailLogOpensForTest(const char* pszTable, int nCount);

    // The declarations of every table a library holds, given once by the
    // catalogue of typed tables. The first table a library lacks is then
    // made together with every other table it lacks, in one transaction:
    // a new library gets all its tables at once, so that no desk has to
    // create one later while other desks write.
    static void SetLibraryTables(std::vector<const STableDef*> (*pfnTables)());
    // 0: this view never logs (temporary tables); 1 (default) it logs
    // inside OpenLogFile/CloseLogFile.
    void SetLogFile(int bLog);
    [[nodiscard]] int GetLogFile() const;
    // The operator number written with every change-log record.
    static void SetOperatorProvider(std::function<long()> fnOperator);

    // ---- hooks ----------------------------------------------------------
    // Record filter of a subclass: nonzero lets the current record through.
    // May itself move this view; the engine puts the view back afterwards.
    virtual int PassFilter();
    // A new (closed) view of the same class with every setting of this one
    // (see CopyViewSettingsTo). A typed table overrides it to make its own
    // class, so that the view answers the same computed names.
    virtual CDBViewOuter* NewView();
    // A view for reading this view's records on another thread while this
    // one walks them: made here, closed, with everything this view's
    // answers depend on besides its record, and its order and range; the
    // other thread opens it read only (Use(0)) and stands it on each record
    // with GoTo, or Skip where the records follow in that order. Null (the
    // default) when this view's answers cannot be had so: a layout then
    // reads every record through this view itself.
    virtual CDBViewOuter* NewReader();
    // Positions pLinkView by pszKey, remembering the position in
    // pnPositions[2] (the record of this view it was sought for, and the
    // link record found) so that a second call for the same record does not
    // seek again. Nonzero when the link record exists.
    int HookView(CDBView* pLinkView, const char* pszKey, long* pnPositions);

    void SetAbortPtr(bool* pbAbort);
    [[nodiscard]] bool IsAborting() const;

protected:
    // ---- journal of a typed table -----------------------------------------
    // A typed table that keeps a journal of its own changes in another table
    // of the library (the fine ledger's fines log) overrides these. They run
    // inside the transaction of the change, once it is written, on the
    // thread that made it: what they write stands or falls with the change,
    // and a throw from them fails the change (undone with it unless a
    // CDBTransaction is open, whose caller then must not commit).
    // OnRecordWritten: the view holds the record as now written; bAppended
    // for the first write of an appended record; GetDoubleBeforeWrite
    // answers a field as it stood before this write (0 for a new record).
    // OnRecordDeleted: the view stands on the record just marked deleted.
    // Neither may move this view or write through it.
    virtual void OnRecordWritten(bool bAppended);
    virtual void OnRecordDeleted();
    [[nodiscard]] double GetDoubleBeforeWrite(const char* pszName) const;
    // The title this view's change log was opened with; false (and nothing
    // written) when none is open, so a journal entry is logged exactly when
    // the change it follows is.
    [[nodiscard]] bool GetLogTitle(CText& strTitle) const;

    qordb::SViewState& State() const { return *m_pState; }
    // Gives target every setting of this view: file, directory, alias,
    // extension, order, index count, packing, logging, key prefixes, key
    // range, unique, filter switch, record-number range and abort flag.
    // Not the open mode, position, record buffer, locks, change log or link
    // views: target stays as it is in those (NewView's views are closed).
    void CopyViewSettingsTo(CDBView& target) const;
    // NewView and Copy of the typed tables (Tables.h) go through this.
    friend inline CDBViewOuter* CopyViewSettings(CDBView& from, CDBViewOuter* pNew);
    // The CDBViewOuter this view is (every concrete view is one).
    CDBViewOuter* Outer();

private:
    friend struct qordb::SViewState;
    friend class CIndexesAfterFill;
    std::unique_ptr<qordb::SViewState> m_pState;
};

// Key prefixes and key ranges of a keyed view.
class CDBViewRestrict : public CDBView
{
public:
    using CDBView::CDBView;

    // Keeps the view to keys beginning with the prefix parts 0..n (each
    // padded to its term like a Key part); null clears part nPart.
    void SetKeyPrefix(int nPart, const char* pszPrefix);
    void ClearKeyPrefixes();
    [[nodiscard]] int GetNumKeyPrefix() const;
    // Keeps navigation inside [from, to] (to compares on its own length, so
    // "C" admits every key beginning with C). A null to restricts to the
    // one key from; an empty from with a null to lifts the restriction.
    // A bound that is the key of an empty text (Key(""), blanks to the
    // first term's width after any prefixes) is open as well: callers lift
    // a restriction with that key. To keep to the records whose first key
    // part is blank, use SetKeyPrefix(0, "").
    // Does not move the current record.
    void SetRestrictTo(const char* pszFrom, const char* pszTo = nullptr);
    void SetRestrictLower(const char* pszLower);  // null, "" or Key("") lifts the bound
    void SetRestrictUpper(const char* pszUpper);
    [[nodiscard]] CText GetRestrictLower() const;
    [[nodiscard]] CText GetRestrictUpper() const;
};

// The switch over the subclass filter (PassFilter) and the record-number range.
class CDBViewFilter : public CDBViewRestrict
{
public:
    using CDBViewRestrict::CDBViewRestrict;

    // Off: PassFilter is not consulted. On by default.
    void SetFilterActive(bool bActive);
    [[nodiscard]] bool IsFilterActive() const;
    // Only records nFrom..nTo (bOn 0 lifts it).
    void SetRecNoFilter(int bOn, long nFrom = 0, long nTo = 0);
};

class CDBViewUnique : public CDBViewFilter
{
public:
    using CDBViewFilter::CDBViewFilter;

    // One record (the first that passes) per distinct first nChars key
    // characters; 0 switches it off.
    void SetUnique(int nChars);
    [[nodiscard]] int GetUnique() const;
};

// The view class callers hold pointers to; base of every typed table.
class CDBViewOuter : public CDBViewUnique
{
public:
    CDBViewOuter() : CDBViewUnique(nullptr) {}
    explicit CDBViewOuter(const STableDef& def) : CDBViewUnique(&def) {}

    // A second view on the same table, opened in the same mode and order
    // and standing on the same record; the caller owns it.
    CDBViewOuter* Copy();
    // Appends a record for pszText (a title, a name) with the table's next
    // code and stands on it; answers the code, empty when nothing was
    // added. Tables that number their records this way override it; by
    // default nothing is added.
    virtual CText AddItem(const char* pszText);
    // The data directory in the library's Windows form.
    static CText GetPathPrefix();

    // A copy of tables of the library (names as SetName takes them, with or
    // without extension) for another site: written, records, layout and
    // record numbering, into pszFile, a database of its own (replaced when
    // it exists). Throws CQorException when it cannot; a table the library
    // lacks is an error.
    static void ExportTables(const std::vector<CText>& aTables, const char* pszFile);
    // Takes the tables of such a file into the library (aTables: those
    // named; empty: every table in the file), each replacing the library's
    // table of that name. All or nothing: a failure throws CQorException
    // and leaves the library as it was.
    static void ImportTables(const char* pszFile, const std::vector<CText>& aTables = {});
    // The storage's own integrity check of one table of the library and its
    // indexes. False, with what is wrong in strProblem, when it fails or
    // cannot run; a table the library has not made yet passes.
    static bool CheckTable(const char* pszTable, CText& strProblem);

    // Whether the library holds a table of this name (with or without
    // extension or path; case ignored). Never creates one.
    [[nodiscard]] static bool TableExists(const char* pszTable);
    // The names (upper case, without extension) of the library's tables
    // that begin with pszPrefix (case ignored), sorted.
    [[nodiscard]] static std::vector<CText> FindTables(const char* pszPrefix);
    // Puts a copy of table pszFrom in the library under the name pszTo,
    // replacing a table of that name: layout, indexes, every record with
    // its record number (deleted ones too) and the numbering. One write:
    // it joins the thread's open CDBTransaction (then stands or falls with
    // it), else is one transaction of its own; other workstations' writes
    // are before it or after it, never partly in it. Throws CQorException
    // when it cannot (no source, the same name, a name the library cannot
    // give, the library busy), with nothing of it kept.
    static void CopyTable(const char* pszFrom, const char* pszTo);
};
