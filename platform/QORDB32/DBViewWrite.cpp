// CDBView, writing: a record's fields replaced in its buffer and written
// with its change log records in one transaction, appends, deletion and
// recall, the table-wide operations (pack, zap, indexes, creation), the
// tests' refused writes, and the change log opened and closed. Apart from
// reading and moving, which only write what a buffer holds pending.
#include "QORDB32/DBView.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/FieldText.h"
#include "QORDB32/internal/LockTable.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableTransfer.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewNav.h"
#include "QORDB32/internal/ViewState.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <strings.h>

using qordb::CLockTable;
using qordb::CTableFile;
using qordb::SRecord;
using qordb::SViewState;
using namespace qordb::dbview;

// ---- writing ------------------------------------------------------------------

namespace qordb::dbview {

// Each writing call passes here before it touches the table. Both refusals go through s.Fail, so a
// caller gets past this only when the mode is not 0 and no change log has been refused.
void RequireWritable(SViewState& s)
{
    // Keep this call first: callers such as Pack and Zap use s.pFile unchecked right after
    // RequireWritable.
    s.File();
    if (s.nMode == 0)
        s.Fail("the table is open read only");
    if (s.bLogRefused)
        s.Fail("the change log could not be opened, so nothing may be written");
}

// pszWhat is the operation's name and begins the message, as in "Delete: there is no current
// record".
void RequireRecord(SViewState& s, const char* pszWhat)
{
    if (!s.bOnRecord)
        s.Fail(std::string(pszWhat) + ": there is no current record");
}

// Both are needed: SetLogFile switches logging on, but entries are written only between a
// successful OpenLogFile and CloseLogFile.
bool Logging(const SViewState& s) { return s.bLogEnabled && s.bLogOpen; }

// The text the change log shows for field n of r.
std::string LogValue(const SViewState& s, const SRecord& r, size_t n)
{
    const auto& f = s.pFile->Schema().aFields[n];
    switch (f.cType)
    {
    // A number is formatted with the field's width and decimals and then trimmed, so two values
    // that look alike in the field give the same text and WritePending logs no change between
    // them.
    case 'N': return AllTrim(FormatNumber(r.aNumber[n], f.nWidth, f.nDecimals));
    case 'L': return r.aNumber[n] != 0 ? "T" : "F";
    default: return qordb::StoreText(r.aText[n]);
    }
}

}  // namespace qordb::dbview

// A view about to change while a CDBTransaction is open on its connection
// joins it, so that a rollback can put it back.
static void Participate(SViewState& s, qordb::CConnection& c)
{
    if (c.nTxDepth > 0)
        c.Join(s);
}

// With no file open there is no connection whose transaction could be joined, so nothing happens.
static void Participate(SViewState& s)
{
    if (s.pFile)
        Participate(s, s.pFile->Conn());
}

// Writes the buffer as an insert when bAppendPending is set and otherwise as an update against the
// kept original. The pending flags are cleared only after the commit, so after a failure the
// change is still in the buffer and the next call tries it again.
void qordb::dbview::WritePending(SViewState& s)
{
    // Callers may call this at any time: with nothing changed, no current record or no open file
    // it does nothing, not even the check for a read only table.
    if (!s.bDirty || !s.bOnRecord || !s.pFile)
        return;
    RequireWritable(s);
    qordb::CConnection& c = s.pFile->Conn();
    Participate(s, c);
    // The change and its log records: one transaction.
    qordb::CWriteScope tx(c, s.pFile->Table());
    // Entries are gathered first and handed to the log in one Write: 'A' for an append, then one
    // 'E' with the old and new text for each field changed.
    std::vector<CChangeLog::SEntry> aEntries;
    if (s.bAppendPending)
    {
        // The insert comes before the log entries because they need s.rec.nRecNo, which a pending
        // append still has as 0.
        try
        {
            s.pFile->Insert(s.rec);
        }
        catch (...)
        {
            // The number belongs to an insert that did not succeed; back at 0, the record is again
            // an append without a number.
            s.rec.nRecNo = 0;
            throw;
        }
        if (Logging(s))
            aEntries.push_back({'A', s.rec.nRecNo, {}, {}, {}});
    }
    if (Logging(s))
    {
        const SRecord& orig = s.Orig();
        for (size_t i = 0; i < s.pFile->Schema().aFields.size(); ++i)
        {
            // A value as it was shows as it was: only a changed one is formatted.
            if (orig.aText[i] == s.rec.aText[i] && orig.aNumber[i] == s.rec.aNumber[i])
                continue;
            // The stored values differ, but the log compares what it would show: a number changed
            // only beyond the field's decimals gives equal texts and no entry.
            const std::string strOld = LogValue(s, orig, i), strNew = LogValue(s, s.rec, i);
            if (strOld != strNew)
                aEntries.push_back({'E', s.rec.nRecNo, s.pFile->Schema().aFields[i].strName, strOld, strNew});
        }
    }
    try
    {
        if (!aEntries.empty())
            s.log.Write(s.TableName(), aEntries);
        if (!s.bAppendPending)
            s.pFile->Update(s.rec, s.Orig());
        // The flag still tells an append from an update here, which is why it is cleared only
        // further down.
        s.JournalWritten(s.bAppendPending);
        tx.Commit();
    }
    catch (...)
    {
        // A failure after the insert, in the log, the journal or the commit, takes the number back
        // too. An updated record keeps its own.
        if (s.bAppendPending)
            s.rec.nRecNo = 0;
        throw;
    }
    // From here on the written values are the original, so the next change is compared with them
    // and not logged from the older ones.
    s.OrigIsRec();
    s.bDirty = false;
    s.bAppendPending = false;
}

void qordb::FlushView(SViewState& s) { WritePending(s); }

// An open view gives the connection it already has. A closed one resolves its folder and file name
// and takes this thread's connection for that database, without opening the table.
std::shared_ptr<qordb::CConnection> qordb::ConnectionOf(CDBView& view)
{
    SViewState& s = SViewState::Of(view);
    if (s.pFile)
        return s.pFile->Connection();
    const qordb::STableLocation loc = CTableFile::Resolve(s.Directory(), s.FileName());
    std::shared_ptr<qordb::CConnection> p = qordb::CConnection::ForThread(loc.strDbPath, loc.bLibrary);
    // A temporary table's connection made now stays with its view.
    if (!loc.bLibrary && s.Directory() == qordb::SessionTempDirectory() &&
        std::find(s.aKeep.begin(), s.aKeep.end(), p) == s.aKeep.end())
        s.aKeep.push_back(p);
    return p;
}

// Puts the view back to the state held in p when a transaction is rolled back. Whatever the buffer
// held pending is dropped, since the restored record counts as its own original.
void qordb::RestoreView(SViewState& s, const STxParticipant& p)
{
    ++s.nStands;
    s.rec = p.rec;
    s.OrigIsRec();
    s.bOnRecord = p.bOnRecord;
    s.bDirty = false;
    s.bAppendPending = false;
    // Without a current record the number is -1, which keeps it apart from the 0 of an append not
    // yet written.
    if (!s.bOnRecord)
        s.rec.nRecNo = -1;
    // Records read ahead may show what the rollback has undone, so they must be read again.
    if (s.pFile)
        s.pFile->InvalidateReadAhead();
}

namespace
{
// Guards the four maps below. It is not recursive: code that holds it must not call ConsumeFault,
// ConsumeIndexFault or SetFault, which lock it themselves.
std::mutex s_testFaultMutex;
// Upper-case table name -> calls still to fail, for the tests' refused
// appends and refused change logs.
std::map<std::string, int> s_mapAppendFaults;
std::map<std::string, int> s_mapLogFaults;
// Upper-case table name -> appends still to pass before one throws.
std::map<std::string, int> s_mapAppendThrows;
// Upper-case table name -> the index number whose next creation fails.
std::map<std::string, int> s_mapIndexFaults;

// The table's name, upper case, without folder or extension.
std::string UpperName(const char* psz)
{
    std::string str = psz ? psz : "";
    // The folder goes first, because its name may hold a dot: "a.b/loans.dbf" becomes "loans.dbf"
    // and then "LOANS", where cutting at the dot first would leave "a".
    if (const auto nSlash = str.find_last_of("/\\"); nSlash != std::string::npos)
        str.erase(0, nSlash + 1);
    if (const auto nDot = str.find('.'); nDot != std::string::npos)
        str.erase(nDot);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char above 127 can be.
    for (char& c : str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return str;
}

// Tells whether this call is to fail and uses up one of the failures. With a count of 2 the first
// call leaves 1, the second removes the entry, and the third returns false.
bool ConsumeFault(std::map<std::string, int>& mapFaults, const CText& strTable)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    // Outside tests the maps are empty, and this saves building the upper-case name.
    if (mapFaults.empty())
        return false;
    auto it = mapFaults.find(UpperName(strTable.c_str()));
    if (it == mapFaults.end())
        return false;
    if (--it->second <= 0)
        mapFaults.erase(it);
    return true;
}

// Fires once, and only for the index number that was set; creating another index of the table
// leaves the fault waiting. Numbers count from 1 here.
bool ConsumeIndexFault(const CText& strTable, int nIndex)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    auto it = s_mapIndexFaults.find(UpperName(strTable.c_str()));
    if (it == s_mapIndexFaults.end() || it->second != nIndex)
        return false;
    s_mapIndexFaults.erase(it);
    return true;
}

// A new count replaces the one still left instead of adding to it; 0 or less removes the fault.
void SetFault(std::map<std::string, int>& mapFaults, const char* pszTable, int nCount)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (nCount > 0)
        mapFaults[UpperName(pszTable)] = nCount;
    else
        mapFaults.erase(UpperName(pszTable));
}
} // namespace

bool qordb::ConsumeIndexFaultForTest(const std::string& strTable, int nIndex)
{
    return ConsumeIndexFault(CText(strTable.c_str()), nIndex);
}

void CDBView::FailIndexCreationForTest(const char* pszTable, int nIndex)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (nIndex > 0)
        s_mapIndexFaults[UpperName(pszTable)] = nIndex;
    else
        s_mapIndexFaults.erase(UpperName(pszTable));
}

void CDBView::FailAppendsForTest(const char* pszTable, int nCount)
{
    SetFault(s_mapAppendFaults, pszTable, nCount);
}


// With nPassing 2, two appends pass and the third throws; with 0 the next one throws. A negative
// value removes the fault.
void CDBView::ThrowOnAppendForTest(const char* pszTable, int nPassing)
{
    std::lock_guard<std::mutex> lock(s_testFaultMutex);
    if (nPassing >= 0)
        s_mapAppendThrows[UpperName(pszTable)] = nPassing;
    else
        s_mapAppendThrows.erase(UpperName(pszTable));
}

void CDBView::SetLibraryTables(std::vector<const STableDef*> (*pfnTables)())
{
    qordb::CTableFile::SetLibraryTables(pfnTables);
}

void CDBView::FailLogOpensForTest(const char* pszTable, int nCount)
{
    SetFault(s_mapLogFaults, pszTable, nCount);
}

// Stands the view on a blank record that exists only in the buffer. False comes only from a test
// fault; other failures throw.
bool CDBView::AppendBlank()
{
    SViewState& s = State();
    // Both test faults come before WritePending, so a refused append leaves the current record and
    // its pending changes as they were.
    if (ConsumeFault(s_mapAppendFaults, GetName()))
        return false;
    {
        std::lock_guard<std::mutex> lock(s_testFaultMutex);
        if (!s_mapAppendThrows.empty())
            if (auto it = s_mapAppendThrows.find(UpperName(GetName().c_str())); it != s_mapAppendThrows.end())
            {
                // The count is compared before it is lowered: 1 passes and becomes 0, and 0
                // throws.
                if (it->second-- <= 0)
                {
                    s_mapAppendThrows.erase(it);
                    throw CQorException(4, (GetName() + ": append failed (test fault)").c_str());
                }
            }
    }
    // The record before this one must be written now, as Stand replaces the buffer that holds it.
    WritePending(s);
    RequireWritable(s);
    Participate(s);
    // Written with the fields given next (ReplaceRecord, a move, Unlock,
    // Close, RecNo), as one commit.
    SRecord r = s.pFile->Blank();
    r.nRecNo = 0;
    Nav(*this, s).Stand(r);
    s.bAppendPending = true;
    s.bDirty = true;
    return true;
}

// Writes the first nCount records at once, without moving the view to them. A count beyond the end
// of the vector is cut to its size, and none at all is a success.
bool CDBView::AppendRecords(std::vector<SRecord>& aRecords, size_t nCount)
{
    SViewState& s = State();
    nCount = std::min(nCount, aRecords.size());
    if (nCount == 0)
        return true;
    if (ConsumeFault(s_mapAppendFaults, GetName()))
        return false;
    // The records before the one a test fault throws on are written, as
    // they would be one by one.
    size_t nBeforeThrow = nCount;
    {
        std::lock_guard<std::mutex> lock(s_testFaultMutex);
        if (!s_mapAppendThrows.empty())
            if (auto it = s_mapAppendThrows.find(UpperName(GetName().c_str())); it != s_mapAppendThrows.end())
            {
                // With 2 appends still to pass and 5 records given, 2 are written and the fault is
                // used up. With 5 to pass, all 5 are written and the count falls to 0, so the next
                // append throws.
                if (static_cast<size_t>(std::max(it->second, 0)) < nCount)
                {
                    nBeforeThrow = static_cast<size_t>(std::max(it->second, 0));
                    s_mapAppendThrows.erase(it);
                }
                else
                    it->second -= static_cast<int>(nCount);
            }
    }
    WritePending(s);
    RequireWritable(s);
    qordb::CConnection& c = s.pFile->Conn();
    Participate(s, c);
    // The records and their log records: one transaction.
    qordb::CWriteScope tx(c, s.pFile->Table());
    // The entries below take their record numbers from aRecords, so the insert has to come first.
    s.pFile->InsertMany(aRecords, nBeforeThrow);
    if (Logging(s) && nBeforeThrow > 0)
    {
        // What appending each alone writes: its append, then each field
        // that differs from a blank record's, from blank to its value.
        const SRecord& blank = s.pFile->Blank();
        const size_t nFields = s.pFile->Schema().aFields.size();
        std::vector<CChangeLog::SEntry> aEntries;
        aEntries.reserve(nBeforeThrow * 8);
        for (size_t r = 0; r < nBeforeThrow; ++r)
        {
            const SRecord& rec = aRecords[r];
            aEntries.push_back({'A', rec.nRecNo, {}, {}, {}});
            for (size_t i = 0; i < nFields; ++i)
            {
                if (blank.aText[i] == rec.aText[i] && blank.aNumber[i] == rec.aNumber[i])
                    continue;
                std::string strOld = LogValue(s, blank, i), strNew = LogValue(s, rec, i);
                if (strOld != strNew)
                    aEntries.push_back({'E', rec.nRecNo, s.pFile->Schema().aFields[i].strName, std::move(strOld),
                                        std::move(strNew)});
            }
        }
        s.log.Write(s.TableName(), aEntries);
    }
    tx.Commit();
    // Thrown only after the commit, so that the records before the failing one stay written.
    if (nBeforeThrow < nCount)
        throw CQorException(4, (GetName() + ": append failed (test fault)").c_str());
    return true;
}

// Changes the buffer only; the table sees the value at the next WritePending. The numeric, logical
// and date forms end here too, except a double for an 'N' field.
void CDBView::Replace(const char* pszName, const char* pszValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    RequireRecord(s, "Replace");
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    const std::string v = pszValue ? pszValue : "";
    // The order matters: the whole record is loaded, then kept as the original, and only then
    // changed. WritePending compares the two field by field to find what to log.
    LoadWhole(s);
    s.KeepOrig();
    // AssignFieldText returns null when it takes the value, and otherwise the words for what the
    // field takes, which go into the message.
    if (const char* pszKind = AssignFieldText(f, s.rec, static_cast<size_t>(n), v))
        s.Fail("field " + f.strName + " takes " + pszKind + ", not \"" + v + "\"");
    if (!s.bDirty)
        Participate(s);
    s.bDirty = true;
}

void CDBView::Replace(const char* pszName, int nValue) { Replace(pszName, static_cast<long>(nValue)); }

void CDBView::Replace(const char* pszName, long nValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const char cType = s.pFile->Schema().aFields[static_cast<size_t>(n)].cType;
    // A logical field takes any number but 0 as true; other fields get the number as decimal text.
    if (cType == 'L')
        Replace(pszName, nValue != 0);
    else
        Replace(pszName, std::to_string(nValue).c_str());
}

void CDBView::Replace(const char* pszName, double dValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    RequireRecord(s, "Replace");
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (f.cType == 'N')
    {
        if (!s.bDirty)
            Participate(s);
        LoadWhole(s);
        s.KeepOrig();
        // Set as a number without a way through text, and rounded first so that the buffer holds
        // no more decimals than the field.
        s.rec.aNumber[static_cast<size_t>(n)] = RoundToDecimals(dValue, f.nDecimals);
        s.bDirty = true;
    }
    else if (f.cType == 'L')
        Replace(pszName, dValue != 0);
    else
    {
        char sz[64];
        // Ten significant digits hide binary noise, so 0.1 + 0.2 is stored as "0.3". From ten
        // billion on the text takes an exponent: 12345678901 becomes "1.23456789e+10".
        std::snprintf(sz, sizeof sz, "%.10g", dValue);
        Replace(pszName, sz);
    }
}

void CDBView::Replace(const char* pszName, bool bValue)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    // 'N' and 'D' fields are refused here; the others get "T" or "F" as text.
    if (f.cType == 'N' || f.cType == 'D')
        s.Fail("field " + f.strName + " does not take a logical value");
    Replace(pszName, bValue ? "T" : "F");
}

void CDBView::Replace(const char* pszName, const CDate& date)
{
    SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const auto& f = s.pFile->Schema().aFields[static_cast<size_t>(n)];
    if (f.cType != 'D' && f.cType != 'C')
        s.Fail("field " + f.strName + " does not take a date");
    // An empty date clears the field by way of an empty text.
    Replace(pszName, date.IsEmpty() ? "" : date.DtoS().c_str());
}

void CDBView::ReplaceRecord() { WritePending(State()); }

// Pending changes are written first, so their log entries come before the 'D'. A record already
// deleted is left alone and gets no second entry.
void CDBView::Delete()
{
    SViewState& s = State();
    WritePending(s);
    RequireWritable(s);
    RequireRecord(s, "Delete");
    if (s.rec.bDeleted)
        return;
    Participate(s);
    qordb::CWriteScope tx(*s.pFile, "delete");
    if (Logging(s))
        s.log.Write(s.TableName(), {{'D', s.rec.nRecNo, {}, {}, {}}});
    s.pFile->SetDeleted(s.rec, true);
    try
    {
        s.JournalDeleted();
    }
    catch (...)
    {
        // SetDeleted has marked the buffer, so the mark is taken off again when the journal fails.
        s.rec.bDeleted = false;
        throw;
    }
    tx.Commit();
    // The kept original must carry the deleted mark as well, or it would differ from the record
    // just written.
    s.OrigIsRec();
}

// A negative number means the current record. Returns 0 when there is no such record and 1 when it
// exists, even if it was not deleted and nothing had to be written.
int CDBView::Recall(long nRecNo)
{
    SViewState& s = State();
    WritePending(s);
    RequireWritable(s);
    if (nRecNo < 0)
        nRecNo = s.bOnRecord ? s.rec.nRecNo : -1;
    SRecord r;
    if (nRecNo < 1 || !s.pFile->ReadRecNo(nRecNo, r))
        return 0;
    if (r.bDeleted)
    {
        Participate(s);
        qordb::CWriteScope tx(*s.pFile, "recall");
        if (Logging(s))
            s.log.Write(s.TableName(), {{'R', nRecNo, {}, {}, {}}});
        s.pFile->SetDeleted(r, false);
        tx.Commit();
    }
    // r is a copy of its own, so a view standing on the same record must take it over to lose its
    // deleted mark.
    if (s.bOnRecord && s.rec.nRecNo == nRecNo)
        Nav(*this, s).Stand(r);
    return 1;
}

void CDBView::Pack()
{
    SViewState& s = State();
    WritePending(s);
    RequireWritable(s);
    Participate(s);
    qordb::CWriteScope tx(*s.pFile, "pack");
    if (Logging(s))
        s.log.Write(s.TableName(), {{'P', 0, {}, {}, {}}});
    s.pFile->Pack();
    tx.Commit();
    // Packing removed the current record if it was deleted, so the view may not stay on it.
    if (s.bOnRecord && s.rec.bDeleted)
        Nav(*this, s).StandNowhere();
}

// Pending changes are dropped, not written as in Pack, since the record they belong to is about to
// go.
void CDBView::Zap()
{
    SViewState& s = State();
    s.bDirty = false;
    s.bAppendPending = false;
    RequireWritable(s);
    Participate(s);
    qordb::CWriteScope tx(*s.pFile, "zap");
    if (Logging(s))
        s.log.Write(s.TableName(), {{'Z', 0, {}, {}, {}}});
    s.pFile->Zap();
    tx.Commit();
    Nav(*this, s).StandNowhere();
}

void CDBView::ReIndex(int nIndex, IProgress* pProgress)
{
    SViewState& s = State();
    WritePending(s);
    // Callers count indexes from 1 and the file from 0: 3 becomes 2. A negative number and 0 both
    // become -1.
    s.File().ReIndex(nIndex < 0 ? -1 : nIndex - 1, pProgress);
    if (s.bOnRecord)
    {
        SRecord r;
        if (s.pFile->ReadRecNo(s.rec.nRecNo, r))
            Nav(*this, s).Stand(r);
    }
}

void CDBView::Rebuild(IProgress* pProgress)
{
    if (State().nPackTable)
        Pack();
    ReIndex(-1, pProgress);
}

int CDBView::EraseTable(int)
{
    SViewState& s = State();
    // The view lets go of the table and of its kept connections before the files are removed.
    Close();
    s.aKeep.clear();
    const std::string strDir = s.Directory(), strFile = s.FileName();
    ::unlink(CTableFile::Resolve(strDir, strFile).strLockFile.c_str());
    return CTableFile::Erase(strDir, strFile, s.TableName()) ? 1 : 0;
}

void CDBView::Flush() { WritePending(State()); }

int CDBView::CreateTable(const std::vector<CDBField*>& aFields)
{
    std::vector<CDBField> a;
    // Null entries are skipped, so the table may get fewer fields than the list has entries.
    for (const CDBField* p : aFields)
        if (p)
            a.push_back(*p);
    return CreateTable(a);
}

// Returns 0 when the table cannot be created, but a field of unknown kind throws, as that check
// stands outside the try. The table starts without indexes; CreateIndex adds them.
int CDBView::CreateTable(const std::vector<CDBField>& aFields)
{
    SViewState& s = State();
    Close();
    std::vector<qordb::SFieldInfo> aInfo;
    for (const CDBField& f : aFields)
    {
        const char c = f.GetType();
        if (c != 'C' && c != 'N' && c != 'D' && c != 'L' && c != 'M')
            s.Fail("field " + f.GetName().str() + " has an unknown kind");
        // Dates are always 8 wide and logicals 1, whatever width the field gives.
        aInfo.push_back({f.GetName().str(), c, c == 'D' ? 8 : c == 'L' ? 1 : f.GetWidth(), f.GetDecimals()});
    }
    try
    {
        CTableFile::Create(s.Directory(), s.FileName(), s.TableName(), aInfo, {}, s.bTrimKeys);
    }
    catch (const CException&)
    {
        return 0;
    }
    return 1;
}

int CDBView::CreateIndex(const char* pszIndexFile, char cKeyType, const char* pszExpression, int nKeyLength)
{
    SViewState& s = State();
    if (cKeyType != 'C' && cKeyType != 'c')
        s.Fail("index keys are texts ('C')");
    // ".X1" .. ".X9" name the index number; otherwise the next one.
    int nNumber = -1;
    const std::string strFile = pszIndexFile ? pszIndexFile : "";
    const size_t nDot = strFile.rfind('.');
    // Just one character may follow the X: ".X3" gives '3' - '1' = 2, the number counted from 0.
    // ".X12" does not match and ".X0" gives -1, so both take the next number.
    if (nDot != std::string::npos && nDot + 3 == strFile.size() && (strFile[nDot + 1] == 'X' || strFile[nDot + 1] == 'x') &&
        std::isdigit(static_cast<unsigned char>(strFile[nDot + 2])))
        nNumber = strFile[nDot + 2] - '1';
    // A closed view gets a table object for this call alone, which goes when the function returns;
    // s.pFile stays null.
    std::unique_ptr<CTableFile> pOwn;
    CTableFile* pFile = s.pFile.get();
    if (!pFile)
    {
        pOwn = std::make_unique<CTableFile>(s.Directory(), s.FileName(), s.TableName());
        pOwn->Open(nullptr);
        pFile = pOwn.get();
    }
    // Numbers count from 0, so the count of indexes is the first number not in use.
    if (nNumber < 0)
        nNumber = static_cast<int>(pFile->Schema().aIndexes.size());
    if (ConsumeIndexFault(GetName(), nNumber + 1))
        s.Fail("the index " + strFile + " could not be created (test fault)");
    pFile->AddIndex(pszExpression ? pszExpression : "", nKeyLength, nNumber);
    s.InvalidateBounds();  // a replaced index has other terms
    return 1;
}

void CDBView::SetNumberOfIndices(int nCount) { State().nIndexCount = nCount; }

// The open table's own count comes first, then the number set by SetNumberOfIndices, then the
// table definition's count, and 0 without any of them. A negative set number counts as not set.
int CDBView::GetNumberOfIndices() const
{
    const SViewState& s = State();
    if (s.pFile)
        return static_cast<int>(s.pFile->Schema().aIndexes.size());
    return s.nIndexCount >= 0 ? s.nIndexCount : (s.pDef ? static_cast<int>(s.pDef->aIndexes.size()) : 0);
}

void CDBView::SetPackTable(int bPack) { State().nPackTable = bPack; }
int CDBView::GetPackTable() const { return State().nPackTable; }

// ---- change log -------------------------------------------------------------------

bool CDBView::OpenLogFile(const char* pszTitle)
{
    SViewState& s = State();
    // With logging switched off this is a success, and writing is not held back.
    if (!s.bLogEnabled)
        return true;
    WritePending(s);
    bool bOk = !CChangeLog::IsOpenRefusedForTesting(s.TableName()) && !ConsumeFault(s_mapLogFaults, GetName()) &&
               s.log.Open(s.Directory());
    if (bOk)
    {
        try
        {
            // The opening entry is part of the test: a log that opens but cannot be written counts
            // as refused.
            s.log.Write(s.TableName(), {{'O', 0, {}, {}, pszTitle ? pszTitle : ""}});
        }
        catch (const CException&)
        {
            bOk = false;
        }
    }
    s.bLogOpen = bOk;
    // From here RequireWritable refuses every write of this view until a later open succeeds or
    // CloseLogFile clears the flag.
    s.bLogRefused = !bOk;
    s.strLogTitle = bOk && pszTitle ? pszTitle : "";
    return bOk;
}

// Closes the log even when the last write fails: the error is kept, the state is reset, and only
// then is it thrown on.
void CDBView::CloseLogFile()
{
    SViewState& s = State();
    if (!s.bLogOpen && !s.bLogRefused)
        return;
    std::exception_ptr pError;
    try
    {
        if (s.bLogOpen)
        {
            // The log still counts as open here, so the pending change is logged, ahead of the
            // closing 'C'.
            WritePending(s);
            s.log.Write(s.TableName(), {{'C', 0, {}, {}, {}}});
        }
    }
    catch (...)
    {
        pError = std::current_exception();
    }
    s.bLogOpen = false;
    s.bLogRefused = false;
    s.strLogTitle.clear();
    s.log.Close();
    if (pError)
        std::rethrow_exception(pError);
}

void CDBView::SetLogFile(int bLog) { State().bLogEnabled = bLog; }
int CDBView::GetLogFile() const { return State().bLogEnabled; }

// Set on the change log class, not on this view, so other views' entries use the same function.
void CDBView::SetOperatorProvider(std::function<long()> fnOperator)
{
    CChangeLog::SetOperatorProvider(std::move(fnOperator));
}
