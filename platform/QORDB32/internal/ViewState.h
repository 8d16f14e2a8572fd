// The state behind one CDBView: its table settings, connection, current
// record, restriction, filter, unique setting, locks, change log and link
// views. Owned by the view and touched only by the thread using the view.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/internal/TableFile.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qordb {

struct STxParticipant;
class CConnection;

struct SLink
{
    std::unique_ptr<CDBViewOuter> pTarget;
    std::unique_ptr<CExpression> pKey;  // over this table's fields
    std::string strLastKey;             // the key the target was last sought by
    long nLastTargetRecNo = -2;         // where that seek left the target

    // The last few targets sought, kept while nothing has been committed
    // since the first of them was (stamp): a walk whose records share a
    // few targets (a roll class, a borrower's run of loans) seeks each once.
    struct SRecent
    {
        std::string strKey;
        bool bFound = false;
        SRecord rec;  // the target as the seek left it
    };
    std::vector<SRecent> aRecent;
    size_t nNextRecent = 0;  // the slot the next seek replaces
    SCommitStamp stamp;
};

struct SViewState
{
    CDBView* pView = nullptr;
    const STableDef* pDef = nullptr;

    // table settings
    std::string strName;  // as set (with or without extension)
    std::string strDir;   // native, with trailing '/'; empty: the data directory
    std::string strAlias;
    std::string strExtension;
    int nMode = -1;       // open mode, -1 closed
    int nOrder = 0;
    int nIndexCount = -1; // SetNumberOfIndices; -1 not set
    int nPackTable = 0;
    int bLogEnabled = 1;

    std::unique_ptr<CTableFile> pFile;
    std::string strLockFile;
    // A temporary table of this process (internal/TableFile.h): opened and
    // written without locks, its connections kept (pKeep) until the view
    // is erased or destroyed, so that reopening it costs nothing.
    bool bPrivate = false;
    std::vector<std::shared_ptr<CConnection>> aKeep;
    // CreateTable makes a table that stores its keys trimmed
    // (internal/TrimmedKeys.h): a temporary table's maker asks for it.
    bool bTrimKeys = false;

    // The fields this view has been asked for, by position. A view opened
    // read only learns them (a report's walk reads the fields its layout
    // and filter ask for, no more), one told them (SetFieldList) starts
    // from those; either then reads just those fields as it moves, and a
    // field asked later is read with its record and from then on.
    std::vector<char> aAsked;
    bool bLearnFields = false;
    bool bToldFields = false;
    std::vector<std::string> aToldNames;  // upper case; resolved when the view opens
    unsigned nAskedCount = 0;    // fields flagged in aAsked
    unsigned nAskedChanges = 0;  // bumped when aAsked changes
    unsigned nAskedApplied = 0;  // nAskedChanges as the file reads them now
    // SetReadNumbersOnly: the walk reads no field but those asked since it
    // began; the fields asked before wait here until it ends.
    bool bNumbersOnly = false;
    std::vector<char> aAskedBefore;
    unsigned nAskedCountBefore = 0;
    bool bToldBefore = false;

    // position
    SRecord rec;          // the current record and the record buffer
    // The record as last read or written: Orig(). Copied from rec only when
    // the buffer is first changed, so that a walk does not copy every
    // record twice.
    SRecord orig;
    bool bOrigIsRec = true;
    const SRecord& Orig() const { return bOrigIsRec ? rec : orig; }
    void OrigIsRec() { bOrigIsRec = true; }
    // Before the buffer changes.
    void KeepOrig()
    {
        if (bOrigIsRec)
        {
            orig = rec;
            bOrigIsRec = false;
        }
    }
    bool bOnRecord = false;
    bool bDirty = false;
    // The key of the candidate a filter sees (CViewNav::AcceptsTaking).
    std::string strCandidateKey;
    bool bAppendPending = false;  // appended, not yet written (rec.nRecNo 0 until then)

    // restriction, filter, unique
    std::vector<std::optional<std::string>> aPrefix;  // by key part
    std::optional<std::string> strLower, strUpper;
    bool bFilterActive = true;
    int nInFilter = 0;  // PassFilter running: navigation inside it ignores the filter
    bool bRecRange = false;
    long nRecFrom = 0, nRecTo = 0;
    int nUnique = 0;
    bool* pbAbort = nullptr;

    // The key range as navigation applies it (lowest key admitted, exclusive
    // end or empty), made once per change of order, prefix, restriction or
    // index rather than at every step.
    bool bBoundsValid = false;
    std::string strLowBound, strEndBound;
    // A change of order or range also ends a walk by record numbers.
    void InvalidateBounds()
    {
        bBoundsValid = false;
        nRecWalkAt = -1;
    }

    // GoTopOverRecords: the walk goes on by record number, up to nRecWalkTo,
    // while the view stands untouched where its last step left it
    // (nRecWalkAt); -1 while there is no such walk.
    long nRecWalkAt = -1;
    long nRecWalkTo = 0;

    // Candidate records of the navigation, kept so that their buffers are
    // reused from step to step; [1] serves navigation inside PassFilter.
    SRecord aCandidate[2];
    unsigned nStands = 0;  // counts Stand, so a filter that moved the view is seen

    // Field positions by the text a caller names them with: a walk reads
    // the same few fields by the same literal names for every record, and
    // the slot found by the text's address (its text confirmed) spares
    // turning the name to upper case and looking it up each time. Slots
    // hold for one opening (nOpening).
    struct SNameSlot
    {
        const char* psz = nullptr;
        std::string strAsked;  // the name as asked
        int nField = -1;
        unsigned nOpening = 0;
        unsigned nSchema = 0;  // the file's SchemaGeneration
        unsigned nFill = 0;    // nNameFills when the slot was filled
    };
    std::array<SNameSlot, 16> aNameSlots;
    unsigned nNameFills = 0;
    unsigned nOpening = 0;  // counts openings (MustUse)

    // The view is going: its record buffers go with its table's file to the
    // next view of the table.
    bool bGoing = false;

    // locks held by this view
    std::set<long> setRecordLocks;
    bool bTableLock = false;
    bool bLogicalLock = false;

    // change log
    bool bLogOpen = false;
    bool bLogRefused = false;  // OpenLogFile failed: writes refused until CloseLogFile
    std::string strLogTitle;   // while bLogOpen
    CChangeLog log;

    std::map<std::string, SLink> mapLinks;  // upper-case link name

    std::string Directory() const;
    std::string FileName() const;  // with extension
    std::string TableName() const; // stem, as errors and the change log name it
    CTableFile& File() const;      // throws when closed
    // The typed table's journal hooks (CDBView::OnRecordWritten, OnRecordDeleted).
    void JournalWritten(bool bAppended) const;
    void JournalDeleted() const;
    [[noreturn]] void Fail(const std::string& strMessage) const;

    // The state of any view (the engine's own access).
    static SViewState& Of(CDBView& view) { return *view.m_pState; }
};

// Writes the view's pending record (CDBTransaction::Commit).
void FlushView(SViewState& s);
// The calling thread's connection to the database the view's table lives
// in (the library's, or a temporary table's own file), open or not.
std::shared_ptr<CConnection> ConnectionOf(CDBView& view);
// The fault CDBView::FailIndexCreationForTest set for index nIndex (1..)
// of table strTable, taken: true once.
bool ConsumeIndexFaultForTest(const std::string& strTable, int nIndex);
// CReadNumbersOnly (DBWalk.h) begins (bOn) and ends: the walk reads no
// field of its records until one is asked. Applied at the view's next move.
void SetReadNumbersOnly(SViewState& s, bool bOn);  // ending never throws
// Puts the view back as it stood before a rolled-back transaction.
void RestoreView(SViewState& s, const STxParticipant& p);

}  // namespace qordb
