/*
 * Creates temporary report tables and fills them in bulk, either on the table's own thread or with
 * records made on other threads. A CAppendBatch collects records from Begin, the setters and Add,
 * and Flush passes them to AppendRecords, or to the CAppendPipe that was alive when the writer was
 * made. The pipe keeps one lane per maker thread, and Write empties the lanes in slice order on
 * the table's thread. Lanes and the stop flag are shared under one mutex, while making and storing
 * run outside it. Start must come before Write, and makers must flush before their slice ends.
 */
#include "VUMAX32/TempView.h"

#include "QORDB32/Date.h"

#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/LargeTempFile.h"
#include "QORDB32/internal/Paths.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ViewState.h"

#include <algorithm>

namespace {

// Links without fields, for subclasses that declare none.
const STableDef& NoDefinition()
{
    static const STableDef def{"", {}, {}, {}};
    return def;
}

}  // namespace

CTempView::CTempView(const STableDef* pLinks) : CDBViewOuter(pLinks ? *pLinks : NoDefinition())
{
    SetNumberOfIndices(0);
    SetLogFile(0);
    SetPath(qordb::SessionTempDirectory().c_str());
    // Made fresh by this process and erased by it: no stored file relies on
    // the form of its keys.
    State().bTrimKeys = true;
}

// Does nothing unless SetLargeFill was called and a name is set, so both must come before
// CreateTable. Both overloads call it first, because the file has to exist with its large pages
// before the base class creates the table in it.
void CTempView::PrepareFile()
{
    const qordb::SViewState& s = State();
    if (!m_bLargeFill || s.strName.empty())
        return;
    (void)qordb::MakeLargeTempFile(s.Directory(), s.FileName());
}

int CTempView::CreateTable(const std::vector<CDBField*>& aFields)
{
    PrepareFile();
    return CDBView::CreateTable(aFields);
}

int CTempView::CreateTable(const std::vector<CDBField>& aFields)
{
    PrepareFile();
    return CDBView::CreateTable(aFields);
}

std::string CTempView::FieldText(const char* pszField, const std::string& strValue)
{
    const int nWidth = GetFieldLength(pszField);
    // A width of zero or less is taken as no such field and gives an empty string. With a width of
    // 20, "Mary" comes back followed by 16 blanks.
    return nWidth > 0 ? qordb::FitText(strValue, static_cast<size_t>(nWidth)) : std::string();
}

CTempView::CFillApartFromLog::CFillApartFromLog(CTempView& table)
{
    qordb::SViewState& s = table.State();
    if (!s.pFile)
        return;
    // The connection is kept only when it agreed to leave the log, so IsApart tells the outcome
    // and the destructor switches back only what was switched here.
    std::shared_ptr<qordb::CConnection> pConn = s.File().Connection();
    if (pConn && pConn->ApartFromLog())
        m_pConn = std::move(pConn);
}

CTempView::CFillApartFromLog::~CFillApartFromLog()
{
    if (!m_pConn)
        return;
    // An exception leaving a destructor would end the program, so a failed switch back is
    // swallowed.
    try
    {
        m_pConn->BackToLog();
    }
    catch (...)
    {
        // The next connection to open the file switches it back.
    }
}

CTempView::CAppendBatch::CAppendBatch(CTempView& table, size_t nBatch)
    : m_table(table), m_nBatch(std::max<size_t>(nBatch, 1)), m_pPipe(table.m_pPipe)
{
    // Blank record and schema are copied here, so this constructor is where the writer reads the
    // table's layout. On a pipe's thread it must therefore run before Start returns, that is,
    // inside the slice maker's creation.
    const qordb::CTableFile& file = table.State().File();
    m_pBlank = std::make_unique<qordb::SRecord>(file.Blank());
    m_pSchema = std::make_unique<const qordb::SSchema>(file.Schema());
    m_bStored = qordb::CTableFile::CanStoreApart(*m_pSchema);
    if (m_bStored)
    {
        // A blank text is stored empty.
        for (size_t i = 0; i < m_pSchema->aFields.size(); ++i)
            if (m_pSchema->aFields[i].cType == 'C')
                m_pBlank->aText[i].clear();
        m_pBlank->bStored = true;
    }
}

CTempView::CAppendBatch::~CAppendBatch() = default;

// Compares in upper case and searches from the first field at each call, so a long fill does
// better to look a place up once and keep it.
int CTempView::CAppendBatch::Field(const char* pszName) const
{
    const std::string strName = qordb::Upper(pszName ? pszName : "");
    const std::vector<qordb::SFieldInfo>& aFields = m_pSchema->aFields;
    for (size_t i = 0; i < aFields.size(); ++i)
        if (aFields[i].strName == strName)
            return static_cast<int>(i);
    m_table.State().Fail("no field " + strName);
}

const qordb::SFieldInfo& CTempView::CAppendBatch::FieldInfo(int nField) const
{
    return m_pSchema->aFields.at(static_cast<size_t>(nField));
}

void CTempView::CAppendBatch::Begin()
{
    // m_aRecords keeps its records after a flush and m_nCount marks the next slot. A new record is
    // copied in only when the slots run out; this also copes with a vector of another size coming
    // back from the pipe.
    if (m_nCount == m_aRecords.size())
        m_aRecords.push_back(*m_pBlank);
    else
    {
        // The strings keep their room from the batch before.
        qordb::SRecord& rec = m_aRecords[m_nCount];
        for (size_t i = 0; i < rec.aText.size(); ++i)
            rec.aText[i].assign(m_pBlank->aText[i]);
        rec.aNumber = m_pBlank->aNumber;
    }
    m_bBegun = true;
}

qordb::SRecord& CTempView::CAppendBatch::Current()
{
    if (!m_bBegun)
        m_table.State().Fail("a field set with no record begun");
    return m_aRecords[m_nCount];
}

void CTempView::CAppendBatch::SetText(int nField, std::string_view strValue)
{
    qordb::SRecord& rec = Current();
    const qordb::SFieldInfo& f = FieldInfo(nField);
    std::string& str = rec.aText[static_cast<size_t>(nField)];
    if (f.cType != 'C')
        m_table.State().Fail("field " + f.strName + " takes no text here");
    str.assign(strValue);
    const size_t nWidth = static_cast<size_t>(f.nWidth);
    // In stored form the text is cut at a whole character within the width and then loses its
    // trailing blanks: for a width of 4, "ab  " is kept as "ab". Otherwise it is fitted to the
    // full width.
    if (m_bStored)
        str.resize(qordb::WithoutTrailingBlanks(str.data(), qordb::WholeCharacters(str, nWidth)));
    else
        qordb::FitTextInPlace(str, nWidth);
}

void CTempView::CAppendBatch::SetNumber(int nField, double dValue)
{
    qordb::SRecord& rec = Current();
    const qordb::SFieldInfo& f = FieldInfo(nField);
    if (f.cType != 'N')
        m_table.State().Fail("field " + f.strName + " takes no number");
    rec.aNumber[static_cast<size_t>(nField)] = qordb::RoundTo(dValue, f.nDecimals);
}

void CTempView::CAppendBatch::SetDate(int nField, const CDate& date)
{
    qordb::SRecord& rec = Current();
    const qordb::SFieldInfo& f = FieldInfo(nField);
    if (f.cType != 'D')
        m_table.State().Fail("field " + f.strName + " takes no date");
    std::string& str = rec.aText[static_cast<size_t>(nField)];
    // Tested before IsValid so that an empty date is stored as blank text and not refused.
    if (date.IsEmpty())
    {
        str.clear();
        return;
    }
    if (!date.IsValid())
        m_table.State().Fail("field " + f.strName + " takes a date (YYYYMMDD or blank)");
    str.assign(date.DtoS().str());
}

void CTempView::CAppendBatch::Add()
{
    qordb::SRecord& rec = Current();
    // Keys are built from the finished fields, on the thread that made the record, so no setter
    // may follow for this record.
    if (m_bStored)
        qordb::CTableFile::MakeStoredKeys(*m_pSchema, rec);
    m_bBegun = false;
    if (++m_nCount >= m_nBatch)
        Flush();
}

void CTempView::CAppendBatch::Flush()
{
    // The count is cleared before the write, so a write that throws leaves nothing to be sent
    // twice by a later Flush.
    const size_t nCount = m_nCount;
    m_nCount = 0;
    m_bBegun = false;
    if (nCount == 0)
        return;
    if (m_pPipe)
        m_pPipe->Hand(m_aRecords, nCount);
    else if (!m_table.AppendRecords(m_aRecords, nCount))
        m_table.State().Fail("the records could not be appended");
}

namespace {

// The pipe whose maker runs on this thread, and the thread's place in it.
thread_local const CTempView::CAppendPipe* t_pLanePipe = nullptr;
// Hand takes no lane argument: it finds its lane through these two, which Run sets for each
// thread.
thread_local size_t t_nLane = 0;

}  // namespace

CTempView::CAppendPipe::CAppendPipe(CTempView& table, size_t nWaiting)
    : m_table(table), m_nWaiting(std::max<size_t>(nWaiting, 1))
{
    // The table points to one pipe at a time; a second would take over the writers made after it.
    if (m_table.m_pPipe)
        m_table.State().Fail("a second fill in two threads");
    m_table.m_pPipe = this;
}

CTempView::CAppendPipe::~CAppendPipe()
{
    // The threads are joined first, since they use the lanes, the mutex and the table until they
    // end.
    Stop();
    m_table.m_pPipe = nullptr;
}

// May be called more than once: Write calls it on a stop or a maker's failure and the destructor
// calls it again, when the joined threads are passed over. The caller must not hold m_mutex, which
// is taken here and by the threads being joined.
void CTempView::CAppendPipe::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    for (const std::unique_ptr<SLane>& pLane : m_aLanes)
        pLane->cvRoom.notify_all();
    for (std::thread& thread : m_aThreads)
        if (thread.joinable())
            thread.join();
}

void CTempView::CAppendPipe::Start(std::function<void()> fnMake)
{
    // The one slice's number is dropped and fnMake makes all the records.
    Start(1, 1, [fnMake = std::move(fnMake)]() -> FSlice { return [fnMake](size_t) { fnMake(); }; });
}

void CTempView::CAppendPipe::Start(size_t nSlices, size_t nThreads, const std::function<FSlice()>& fnMaker)
{
    if (!m_aLanes.empty())
        m_table.State().Fail("a fill in two threads started twice");
    // No more threads than slices, and at least one: 40 slices on 64 threads use 40, and 0 slices
    // still start one thread, which makes nothing.
    nThreads = std::max<size_t>(std::min(nThreads, nSlices), 1);
    m_nSlices = nSlices;
    // All lanes exist before the first thread starts, because Run reads their count and addresses
    // without the lock.
    for (size_t n = 0; n < nThreads; ++n)
        m_aLanes.push_back(std::make_unique<SLane>());
    // The threads are told apart by their lane, fixed before they start.
    for (size_t n = 0; n < nThreads; ++n)
        m_aThreads.emplace_back([this, n, nSlices, &fnMaker] { Run(n, nSlices, fnMaker); });
    // The threads hold fnMaker by reference, so this wait also keeps it alive until each has
    // finished calling it. bDone counts as well, or a maker that threw would leave this waiting
    // for ever.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvMade.wait(lock, [&] {
        return std::all_of(m_aLanes.begin(), m_aLanes.end(),
                           [](const std::unique_ptr<SLane>& pLane) { return pLane->bReady || pLane->bDone; });
    });
}

void CTempView::CAppendPipe::Run(size_t nLane, size_t nSlices, const std::function<FSlice()>& fnMaker)
{
    t_pLanePipe = this;
    t_nLane = nLane;
    SLane& lane = *m_aLanes[nLane];
    const size_t nThreads = m_aLanes.size();
    std::exception_ptr pError;
    try
    {
        // A maker that cannot be made ends the thread, which Start takes
        // for ready too.
        const FSlice fnSlice = fnMaker();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            lane.bReady = true;
        }
        m_cvMade.notify_all();
        // With 3 threads, lane 1 makes slices 1, 4, 7 and so on; Write relies on the same spacing
        // to find a slice's lane.
        for (size_t nSlice = nLane; nSlice < nSlices; nSlice += nThreads)
        {
            fnSlice(nSlice);
            SBatch end;
            end.bSliceEnd = true;
            Queue(nLane, std::move(end), nullptr);
        }
    }
    catch (const SStopped&)
    {
    }
    catch (...)
    {
        pError = std::current_exception();
    }
    t_pLanePipe = nullptr;
    {
        // Error and bDone are set under one lock, so Write cannot see the lane done without its
        // error.
        std::lock_guard<std::mutex> lock(m_mutex);
        lane.pError = pError;
        lane.bDone = true;
    }
    m_cvMade.notify_all();
}

void CTempView::CAppendPipe::Queue(size_t nLane, SBatch&& batch, std::vector<qordb::SRecord>* pSpent)
{
    SLane& lane = *m_aLanes[nLane];
    std::unique_lock<std::mutex> lock(m_mutex);
    // An end mark carries no records, so it neither waits for room nor counts towards it.
    if (!batch.bSliceEnd)
        lane.cvRoom.wait(lock, [&] { return m_bStop || lane.nWaiting < m_nWaiting; });
    // Unwinds the maker's own code back to Run, which ends the thread without recording an error.
    if (m_bStop)
        throw SStopped();
    if (!batch.bSliceEnd)
        ++lane.nWaiting;
    lane.qMade.push_back(std::move(batch));
    // The maker gets back a written batch's vector with its strings' memory. When none is spent
    // yet it goes on with the empty vector left by Hand.
    if (pSpent && !lane.aSpent.empty())
    {
        pSpent->swap(lane.aSpent.back());
        lane.aSpent.pop_back();
    }
    lock.unlock();
    m_cvMade.notify_one();
}

void CTempView::CAppendPipe::Hand(std::vector<qordb::SRecord>& aRecords, size_t nCount)
{
    if (t_pLanePipe != this)
        m_table.State().Fail("records handed to a fill from a thread not its own");
    SBatch batch;
    batch.aRecords.swap(aRecords);
    batch.nCount = nCount;
    Queue(t_nLane, std::move(batch), &aRecords);
}

bool CTempView::CAppendPipe::Write(const std::function<bool(size_t)>& fnKeep)
{
    if (m_aLanes.empty())
        m_table.State().Fail("a fill in two threads written before it started");
    for (size_t nSlice = 0; nSlice < m_nSlices;)
    {
        SLane& lane = *m_aLanes[nSlice % m_aLanes.size()];
        SBatch batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Queued batches are taken before bDone matters, so what a maker made before failing
            // is still written.
            m_cvMade.wait(lock, [&] { return !lane.qMade.empty() || lane.bDone; });
            if (lane.qMade.empty())
            {
                // The thread ended before the slice did: it failed there.
                const std::exception_ptr pError = lane.pError;
                // Stop locks the same mutex and joins threads that may need it, so holding it here
                // would deadlock.
                lock.unlock();
                Stop();
                if (pError)
                    std::rethrow_exception(pError);
                m_table.State().Fail("a fill's maker ended before its records");
            }
            batch = std::move(lane.qMade.front());
            lane.qMade.pop_front();
            // Room is freed when the batch is taken, not when it is stored, so the maker can queue
            // another during the write.
            if (!batch.bSliceEnd)
                --lane.nWaiting;
        }
        if (batch.bSliceEnd)
        {
            // Moves on to the next lane; batches of later slices wait in their own lanes until
            // their turn.
            ++nSlice;
            continue;
        }
        lane.cvRoom.notify_one();
        // Asked before the append, so the batch refused here is not written.
        if (!fnKeep(batch.nCount))
        {
            Stop();
            return false;
        }
        if (!m_table.AppendRecords(batch.aRecords, batch.nCount))
            m_table.State().Fail("the records could not be appended");
        // The lock is taken again only to return the vector; the append above ran without it, so
        // makers were not held up.
        std::lock_guard<std::mutex> lock(m_mutex);
        lane.aSpent.push_back(std::move(batch.aRecords));
    }
    return true;
}
