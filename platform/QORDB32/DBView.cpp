// CDBView, a table view over CTableFile: its making and opening, the fields
// it reads, its name, order and keys, the hooks a typed table overrides,
// and CDBViewOuter's calls on whole tables (export, import, check).
// Storage layout: internal/TableFile.h; locks: internal/LockTable.h; change
// log: LogFile.h.
//
// Navigation invariant: the view stands on a record (bOnRecord, rec holds it)
// or on none (RecNo -1). Every move first writes a changed record buffer.
// A candidate record is accepted when it lies in the key range (restriction
// and prefixes), in the record-number range, and passes the filter; the
// unique setting then jumps over the rest of a key group. Every step is one
// indexed seek; the walk stops at the first key beyond the range.
//
// The rest of the class lives beside this file by concern: seeking and
// moving (DBViewNavigate.cpp), reading fields and links (DBViewRead.cpp),
// writing and the change log (DBViewWrite.cpp), and locks
// (DBViewLocks.cpp). What those share, the navigation among them, is in
// internal/ViewNav.h; a field's text and back, in internal/FieldText.h.
#include "QORDB32/DBView.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/LockTable.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableTransfer.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewNav.h"
#include "QORDB32/internal/ViewState.h"

#include <dlfcn.h>

using qordb::CLockTable;
using qordb::CTableFile;
using qordb::SRecord;
using qordb::SViewState;
using namespace qordb::dbview;

namespace qordb {

std::string SViewState::Directory() const { return strDir.empty() ? DataDirectory() : strDir; }

std::string SViewState::FileName() const
{
    std::string s = strName;
    if (s.empty() && pDef && pDef->pszFile)
        s = pDef->pszFile;
    if (s.find('.') == std::string::npos)
        s += strExtension.empty() ? ".d" : strExtension;
    return s;
}

std::string SViewState::TableName() const
{
    std::string s = FileName();
    const size_t nDot = s.rfind('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return s;
}

CTableFile& SViewState::File() const
{
    if (!pFile)
        Fail("the table is not open");
    return *pFile;
}

void SViewState::JournalWritten(bool bAppended) const { pView->OnRecordWritten(bAppended); }

void SViewState::JournalDeleted() const { pView->OnRecordDeleted(); }

void SViewState::Fail(const std::string& strMessage) const
{
    const std::string msg = "Table " + TableName() + ": " + strMessage;
    throw CQorException(kErrorCode, msg.c_str(), "Database");
}

}  // namespace qordb

namespace qordb::dbview {

// The smallest text greater than every text beginning with s; empty when
// there is none (s all 0xFF or empty).
std::string Successor(std::string s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) == 0xFF)
        s.pop_back();
    if (!s.empty())
        s.back() = static_cast<char>(static_cast<unsigned char>(s.back()) + 1);
    return s;
}

}  // namespace qordb::dbview


// ---- construction and opening -------------------------------------------

CDBView::CDBView(const STableDef* pDef) : m_pState(std::make_unique<SViewState>())
{
    m_pState->pView = this;
    m_pState->pDef = pDef;
    m_pState->nPackTable = pDef && pDef->bPack ? 1 : 0;
    m_pState->aPrefix.resize(4);
}

CDBView::~CDBView()
{
    try
    {
        State().bGoing = true;
        Close();
    }
    catch (const CException&)
    {
        // A destructor cannot report; the record buffer's last change is lost
        // only when the table itself failed.
    }
}

CDBViewOuter* CDBView::Outer() { return dynamic_cast<CDBViewOuter*>(this); }


namespace qordb::dbview {

// ---- the fields a view reads ----------------------------------------------
//
// A view reads every field of the records it moves to until it knows which
// it needs: a read-only view learns them from what it is asked (a report's
// layout and filter), a view given SetFieldList starts from those. From its
// next move on it reads only those fields (and the key of its order). A
// record read so holds nothing else: asking it for another field reads the
// whole record again and adds the field to the view's list (so the walk
// reads it from then on), and so does anything that needs every field (a
// change, a key computed from the fields, another order).

// Field n was asked for.
void Asked(SViewState& s, int n)
{
    if (!s.bLearnFields && !s.bToldFields)
        return;
    if (static_cast<size_t>(n) >= s.aAsked.size())
        s.aAsked.resize(static_cast<size_t>(n) + 1, 0);  // a field added since the view opened
    char& c = s.aAsked[static_cast<size_t>(n)];
    if (!c)
    {
        c = 1;
        ++s.nAskedCount;
        ++s.nAskedChanges;
    }
}

// The current record with every field and key, read again when it was read
// without some.
void LoadWhole(SViewState& s)
{
    if (!s.bOnRecord || s.rec.nColumnSet == 0 || s.bAppendPending || !s.pFile)
        return;
    qordb::CReadTransaction read(*s.pFile);
    SRecord r;
    if (s.pFile->ReadRecNoKnown(s.rec.nRecNo, r))
    {
        s.rec = std::move(r);
        s.OrigIsRec();
        return;
    }
    // Packed away since: what was not read reads blank.
    const SRecord blank = s.pFile->Blank();
    for (size_t i = 0; i < blank.aText.size(); ++i)
        if (!s.pFile->HasField(s.rec, static_cast<int>(i)))
        {
            s.rec.aText[i] = blank.aText[i];
            s.rec.aNumber[i] = blank.aNumber[i];
        }
    s.rec.bDeleted = true;
    s.rec.nColumnSet = 0;
    s.OrigIsRec();
}

// Field n of the current record, read if the record was read without it.
void EnsureField(SViewState& s, int n)
{
    Asked(s, n);
    if (s.bOnRecord && !s.pFile->HasField(s.rec, n))
    {
        // The rows read ahead lack it too: read them again with it.
        s.pFile->InvalidateReadAhead();
        LoadWhole(s);
    }
}

// Before a move: the file reads the fields the view knows it needs.
void ApplyFields(SViewState& s)
{
    if (s.nAskedChanges == s.nAskedApplied || !s.pFile)
        return;
    s.nAskedApplied = s.nAskedChanges;
    if (s.nAskedCount > 0 || s.bNumbersOnly)
        s.pFile->ReadColumns(s.aAsked);
    else if (!s.pFile->ReadsAllColumns())
        s.pFile->ReadColumns({});  // the walk of numbers is over
}

// After opening: the asked fields fit the file's fields; told names are
// resolved now.
void PrepareFields(SViewState& s, int nMode)
{
    const qordb::SSchema& schema = s.pFile->Schema();
    s.bLearnFields = nMode == 0;
    if (s.aAsked.size() != schema.aFields.size())
    {
        s.aAsked.assign(schema.aFields.size(), 0);
        s.nAskedCount = 0;
    }
    for (const std::string& strName : s.aToldNames)
    {
        const int n = schema.FindField(strName);
        if (n >= 0 && !s.aAsked[static_cast<size_t>(n)])
        {
            s.aAsked[static_cast<size_t>(n)] = 1;
            ++s.nAskedCount;
        }
    }
    s.aToldNames.clear();
    // The new file reads every column until told otherwise. The mark is one
    // no asked field can reach: a field asked bumps nAskedChanges by one,
    // and that single field must be applied at the next move too.
    s.nAskedApplied = s.nAskedChanges - 1;
}

}  // namespace qordb::dbview

void qordb::SetReadNumbersOnly(SViewState& s, bool bOn)
{
    if (s.bNumbersOnly == bOn)
        return;
    if (bOn)
    {
        // Asks are noted meanwhile, as for a view told its fields, so that
        // a field asked along the walk is read with the records after.
        std::vector<char> aNone(s.aAsked.size(), 0);
        s.aAskedBefore.swap(s.aAsked);
        s.aAsked.swap(aNone);
        s.nAskedCountBefore = s.nAskedCount;
        s.bToldBefore = s.bToldFields;
        s.bToldFields = true;
        s.nAskedCount = 0;
    }
    else
    {
        s.aAsked = std::move(s.aAskedBefore);
        s.aAskedBefore.clear();
        s.nAskedCount = s.nAskedCountBefore;
        s.bToldFields = s.bToldBefore;
    }
    s.bNumbersOnly = bOn;
    // Applied at the next move. The record the view stands on keeps what
    // it was read with: a field it lacks is read with it when asked.
    ++s.nAskedChanges;
}

int CDBView::MustUse(int nMode, int bIndexes)
{
    SViewState& s = State();
    Close();
    const std::string strDir = s.Directory();
    const std::string strFile = s.FileName();
    const qordb::STableLocation loc = CTableFile::Resolve(strDir, strFile, s.strDir.empty());
    const std::string& strLock = loc.strLockFile;
    const bool bExclusive = nMode >= 2;
    // A temporary table of this process: no other process ever sees its
    // folder, so it is opened, locked and written without the lock table.
    s.bPrivate = !loc.bLibrary && strDir == qordb::SessionTempDirectory();
    if (!s.bPrivate && !CLockTable::Instance().TryLock(strLock, CLockTable::kOpenByte, bExclusive, this))
    {
        if (const int nErrno = CLockTable::Instance().OpenError(strLock))
            s.Fail(qordb::FolderProblem(strLock.substr(0, strLock.rfind('/')), nErrno));
        s.Fail(bExclusive ? "the table is in use and cannot be opened exclusively"
                          : "the table is opened exclusively elsewhere");
    }
    try
    {
        const STableDef* pDef = s.pDef && !s.pDef->aFields.empty() ? s.pDef : nullptr;
        std::string strTable = s.TableName();
        auto pFile = CTableFile::TakeSpare(loc, strTable, pDef);
        if (!pFile)
        {
            pFile = std::make_unique<CTableFile>(loc, std::move(strTable));
            if (s.bPrivate)
                pFile->KeepConnections(&s.aKeep);
            pFile->Open(pDef);
        }
        s.pFile = std::move(pFile);
    }
    catch (...)
    {
        if (!s.bPrivate)
            CLockTable::Instance().Unlock(strLock, CLockTable::kOpenByte, bExclusive, this);
        throw;
    }
    PrepareFields(s, nMode);
    ++s.nOpening;
    s.strLockFile = strLock;
    s.nMode = nMode;
    s.InvalidateBounds();
    if (s.nOrder > static_cast<int>(s.pFile->Schema().aIndexes.size()))
        s.nOrder = 0;
    s.pFile->MakeBlank(s.rec, s.aCandidate[0]);
    s.OrigIsRec();
    s.bOnRecord = false;
    s.bDirty = false;
    s.bAppendPending = false;
    (void)bIndexes;
    return 1;
}

int CDBView::Use(int nMode, int bIndexes)
{
    try
    {
        return MustUse(nMode, bIndexes);
    }
    catch (const CException&)
    {
        return 0;
    }
}

int CDBView::UseIfOpen(int nMode, int bIndexes) { return Use(nMode, bIndexes); }
int CDBView::MustUseIfOpen(int nMode, int bIndexes) { return MustUse(nMode, bIndexes); }

void CDBView::Close()
{
    SViewState& s = State();
    if (!s.pFile)
        return;
    // Release everything even when the last write fails, then report it.
    std::exception_ptr pError;
    try
    {
        WritePending(s);
    }
    catch (...)
    {
        pError = std::current_exception();
    }
    try
    {
        s.pFile->Conn().Leave(s);
    }
    catch (const CException&)
    {
    }
    s.mapLinks.clear();
    s.log.Close();
    s.bLogOpen = s.bLogRefused = false;
    if (!s.bPrivate)
        CLockTable::Instance().UnlockAll(this, s.strLockFile);
    else if (s.bTableLock)
        ReleasePrivateTableLock(s.strLockFile, this);
    s.setRecordLocks.clear();
    s.bTableLock = s.bLogicalLock = false;
    if (s.bGoing)
        s.pFile->KeepBuffers(s.rec, s.aCandidate[0]);
    CTableFile::Spare(std::move(s.pFile));
    s.nMode = -1;
    s.InvalidateBounds();
    s.bOnRecord = false;
    if (pError)
        std::rethrow_exception(pError);
}

bool CDBView::IsOpen() const { return State().pFile != nullptr; }

void CDBView::SetName(const char* pszFile) { State().strName = pszFile ? pszFile : ""; }

CText CDBView::GetName() const { return CText(State().FileName()); }

void CDBView::SetPath(const char* pszPath, int)
{
    std::string s = pszPath ? qordb::NativeDirectory(pszPath) : std::string();
    State().strDir = s;
}

CText CDBView::GetPath() const { return CText(State().Directory()); }

void CDBView::SetAlias(const char* pszAlias) { State().strAlias = pszAlias ? pszAlias : ""; }

CText CDBView::GetAlias() const
{
    const SViewState& s = State();
    return CText(s.strAlias.empty() ? qordb::Upper(s.TableName()) : s.strAlias);
}

void CDBView::SetExtension(const char* pszExtension) { State().strExtension = pszExtension ? pszExtension : ""; }

CText CDBView::GetExtension() const
{
    const std::string s = State().FileName();
    const size_t nDot = s.rfind('.');
    return CText(nDot == std::string::npos ? std::string() : s.substr(nDot));
}

int CDBView::GetOpenMode() const { return State().nMode; }
const STableDef* CDBView::GetTableDef() const { return State().pDef; }

// ---- order and keys -------------------------------------------------------

void CDBView::SetOrderTo(int nOrder)
{
    SViewState& s = State();
    if (s.pFile && (nOrder < 0 || nOrder > static_cast<int>(s.pFile->Schema().aIndexes.size())))
        s.Fail("there is no index " + std::to_string(nOrder));
    s.nOrder = nOrder < 0 ? 0 : nOrder;
    s.InvalidateBounds();
    if (s.pFile && s.bOnRecord && !s.pFile->HasKey(s.rec, s.nOrder))
        LoadWhole(s);
}

int CDBView::GetOrder() const { return State().nOrder; }

CText CDBView::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    SViewState& s = State();
    const char* apszGiven[] = {pszPart1, pszPart2, pszPart3, pszPart4};
    std::array<const std::string*, 8> aParts{};
    std::array<std::string, 4> aGiven;
    size_t nGiven = 0;
    size_t nNext = 0;
    for (size_t i = 0; i < s.aPrefix.size(); ++i)
        if (s.aPrefix[i])
        {
            aParts[i] = &*s.aPrefix[i];
            nNext = i + 1;
        }
    for (const char* psz : apszGiven)
    {
        if (!psz)
            break;
        while (nNext < aParts.size() && aParts[nNext])
            ++nNext;
        if (nNext >= aParts.size())
            break;
        aGiven[nGiven] = psz;
        aParts[nNext++] = &aGiven[nGiven++];
    }
    if (!s.pFile || s.nOrder == 0)
    {
        std::string r;
        for (const auto* p : aParts)
            if (p)
                r += *p;
        return CText(r);
    }
    const qordb::SIndexInfo& ix = s.pFile->Schema().aIndexes[static_cast<size_t>(s.nOrder - 1)];
    std::string r;
    for (size_t i = 0; i < aParts.size() && aParts[i]; ++i)
    {
        if (static_cast<int>(i) < ix.pExpression->GetTermCount())
            r += ix.pExpression->EvaluateTermFor(static_cast<int>(i), *aParts[i]);
        else
            r += *aParts[i];
    }
    qordb::CutText(r, static_cast<size_t>(ix.nKeyLength));
    return CText(r);
}

int CDBView::GetKeyLength() const
{
    const SViewState& s = State();
    if (!s.pFile || s.nOrder == 0)
        return 0;
    return s.pFile->Schema().aIndexes[static_cast<size_t>(s.nOrder - 1)].nKeyLength;
}

CText CDBView::GetKey() const
{
    SViewState& s = State();
    if (!s.bOnRecord || s.nOrder == 0)
        return CText();
    // A record as stored carries its key: no need to read every field to
    // compute it again.
    const std::string& strStored = s.rec.aKey[static_cast<size_t>(s.nOrder - 1)];
    if (!s.bDirty && !s.rec.bDeleted && s.pFile->HasKey(s.rec, s.nOrder) && !strStored.empty())
        return CText(strStored);
    LoadWhole(s);
    return CText(s.pFile->ComputeKey(s.nOrder - 1, s.rec));
}

// ---- hooks --------------------------------------------------------------------------

int CDBView::PassFilter() { return 1; }

const qordb::dbview::SBaseFilter qordb::dbview::g_baseFilter = [] {
    SBaseFilter base;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    base.pfnHere = reinterpret_cast<FnFilter>(&CDBView::PassFilter);
#pragma GCC diagnostic pop
#endif
    base.pfnLinked = reinterpret_cast<FnFilter>(::dlsym(RTLD_DEFAULT, "_ZN7CDBView10PassFilterEv"));
    return base;
}();

void CDBView::OnRecordWritten(bool) {}

void CDBView::OnRecordDeleted() {}

double CDBView::GetDoubleBeforeWrite(const char* pszName) const
{
    const SViewState& s = State();
    const int n = FieldOrThrow(s, pszName);
    const SRecord& r = s.Orig();
    return static_cast<size_t>(n) < r.aNumber.size() ? r.aNumber[static_cast<size_t>(n)] : 0;
}

bool CDBView::GetLogTitle(CText& strTitle) const
{
    const SViewState& s = State();
    if (!Logging(s))
        return false;
    strTitle = CText(s.strLogTitle);
    return true;
}

CDBViewOuter* CDBView::NewView()
{
    const SViewState& s = State();
    CDBViewOuter* p = s.pDef ? new CDBViewOuter(*s.pDef) : new CDBViewOuter();
    CopyViewSettingsTo(*p);
    return p;
}

CDBViewOuter* CDBView::NewReader()
{
    return nullptr;
}

void CDBView::CopyViewSettingsTo(CDBView& target) const
{
    const SViewState& s = State();
    SViewState& t = target.State();
    if (&s == &t)
        return;
    t.strName = s.strName;
    t.strDir = s.strDir;
    t.strAlias = s.strAlias;
    t.strExtension = s.strExtension;
    t.nIndexCount = s.nIndexCount;
    t.nPackTable = s.nPackTable;
    t.bLogEnabled = s.bLogEnabled;
    // An open target keeps its order only when its file has the index.
    if (t.pFile && s.nOrder > static_cast<int>(t.pFile->Schema().aIndexes.size()))
        t.Fail("there is no index " + std::to_string(s.nOrder));
    t.nOrder = s.nOrder;
    t.aPrefix = s.aPrefix;
    t.strLower = s.strLower;
    t.strUpper = s.strUpper;
    t.bFilterActive = s.bFilterActive;
    t.bRecRange = s.bRecRange;
    t.nRecFrom = s.nRecFrom;
    t.nRecTo = s.nRecTo;
    t.nUnique = s.nUnique;
    t.pbAbort = s.pbAbort;
    t.InvalidateBounds();
}

int CDBView::HookView(CDBView* pLinkView, const char* pszKey, long* pnPositions)
{
    if (!pLinkView)
        return 0;
    const long nHere = RecNo();
    if (pnPositions && pnPositions[0] == nHere && nHere != -1 && pnPositions[1] > 0)
    {
        if (pLinkView->RecNo() == pnPositions[1])
            return 1;
        return pLinkView->GoTo(pnPositions[1]);
    }
    const int bFound = pLinkView->Seek(pszKey ? pszKey : "");
    if (pnPositions)
    {
        pnPositions[0] = nHere;
        pnPositions[1] = bFound ? pLinkView->RecNo() : -1;
    }
    return bFound;
}

void CDBView::SetFieldList(const std::vector<CText>& aNames)
{
    SViewState& s = State();
    s.bToldFields = !aNames.empty();
    for (const CText& strName : aNames)
        s.aToldNames.push_back(qordb::Upper(strName.str()));
    if (!s.pFile)
        return;
    const qordb::SSchema& schema = s.pFile->Schema();
    if (!s.bToldFields)
    {
        // Every field again.
        s.aAsked.assign(schema.aFields.size(), 0);
        s.nAskedCount = 0;
        s.pFile->ReadColumns({});
        s.nAskedApplied = ++s.nAskedChanges;
        return;
    }
    for (const std::string& strName : s.aToldNames)
        if (const int n = schema.FindField(strName); n >= 0)
            Asked(s, n);
    s.aToldNames.clear();
}

void CDBView::SetAbortPtr(bool* pbAbort) { State().pbAbort = pbAbort; }

bool CDBView::IsAborting() const
{
    const bool* p = State().pbAbort;
    return p && *p;
}

// ---- CDBViewOuter ---------------------------------------------------------------------

CText CDBViewOuter::AddItem(const char*)
{
    return {};
}

CDBViewOuter* CDBViewOuter::Copy()
{
    const SViewState& s = State();
    std::unique_ptr<CDBViewOuter> p(NewView());
    if (s.pFile)
    {
        p->MustUse(s.nMode >= 2 ? 1 : s.nMode, 1);
        p->SetOrderTo(s.nOrder);
        if (s.bOnRecord)
            (void)p->GoTo(RecNo());
    }
    return p.release();
}

CText CDBViewOuter::GetPathPrefix() { return CText(".\\LZEMAR"); }

namespace {

std::string SqlName(const CText& strTable)
{
    std::string s = strTable.str();
    const size_t nSlash = s.find_last_of("/\\");
    if (nSlash != std::string::npos)
        s.erase(0, nSlash + 1);
    const size_t nDot = s.rfind('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return qordb::Upper(s);
}

}  // namespace

void CDBViewOuter::ExportTables(const std::vector<CText>& aTables, const char* pszFile)
{
    std::vector<std::string> a;
    for (const CText& s : aTables)
        a.push_back(SqlName(s));
    qordb::ExportTables(a, pszFile ? pszFile : "");
}

bool CDBViewOuter::CheckTable(const char* pszTable, CText& strProblem)
{
    std::string strText;
    const bool bOk = qordb::CheckTable(SqlName(pszTable ? CText(pszTable) : CText()), strText);
    strProblem = strText;
    return bOk;
}

void CDBViewOuter::ImportTables(const char* pszFile, const std::vector<CText>& aTables)
{
    std::vector<std::string> a;
    for (const CText& s : aTables)
        a.push_back(SqlName(s));
    qordb::ImportTables(pszFile ? pszFile : "", a);
}
