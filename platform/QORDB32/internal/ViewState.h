// The state behind one CDBView: its table settings, connection, current
// record, restriction, filter, unique setting, locks, change log and link
// views. Owned by the view and touched only by the thread using the view.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/internal/TableFile.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qordb {

struct STxParticipant;

struct SLink
{
    std::unique_ptr<CDBViewOuter> pTarget;
    std::unique_ptr<CExpression> pKey;  // over this table's fields
    std::string strLastKey;             // the key the target was last sought by
    long nLastTargetRecNo = -2;         // where that seek left the target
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
    void InvalidateBounds() { bBoundsValid = false; }

    // Candidate records of the navigation, kept so that their buffers are
    // reused from step to step; [1] serves navigation inside PassFilter.
    SRecord aCandidate[2];
    unsigned nStands = 0;  // counts Stand, so a filter that moved the view is seen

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
};

// Writes the view's pending record (CDBTransaction::Commit).
void FlushView(SViewState& s);
// Puts the view back as it stood before a rolled-back transaction.
void RestoreView(SViewState& s, const STxParticipant& p);

}  // namespace qordb
