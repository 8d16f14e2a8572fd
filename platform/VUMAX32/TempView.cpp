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
    return nWidth > 0 ? qordb::FitText(strValue, static_cast<size_t>(nWidth)) : std::string();
}

CTempView::CFillApartFromLog::CFillApartFromLog(CTempView& table)
{
    qordb::SViewState& s = table.State();
    if (!s.pFile)
        return;
    std::shared_ptr<qordb::CConnection> pConn = s.File().Connection();
    if (pConn && pConn->ApartFromLog())
        m_pConn = std::move(pConn);
}

CTempView::CFillApartFromLog::~CFillApartFromLog()
{
    if (!m_pConn)
        return;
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
    if (m_bStored)
        qordb::CTableFile::MakeStoredKeys(*m_pSchema, rec);
    m_bBegun = false;
    if (++m_nCount >= m_nBatch)
        Flush();
}

void CTempView::CAppendBatch::Flush()
{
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

CTempView::CAppendPipe::CAppendPipe(CTempView& table, size_t nWaiting)
    : m_table(table), m_nWaiting(std::max<size_t>(nWaiting, 1))
{
    if (m_table.m_pPipe)
        m_table.State().Fail("a second fill in two threads");
    m_table.m_pPipe = this;
}

CTempView::CAppendPipe::~CAppendPipe()
{
    Stop();
    m_table.m_pPipe = nullptr;
}

void CTempView::CAppendPipe::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_cvRoom.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CTempView::CAppendPipe::Start(std::function<void()> fnMake)
{
    if (m_thread.joinable())
        m_table.State().Fail("a fill in two threads started twice");
    m_thread = std::thread([this, fnMake = std::move(fnMake)] {
        std::exception_ptr pError;
        try
        {
            fnMake();
        }
        catch (const SStopped&)
        {
        }
        catch (...)
        {
            pError = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pError = pError;
            m_bDone = true;
        }
        m_cvMade.notify_all();
    });
}

void CTempView::CAppendPipe::Hand(std::vector<qordb::SRecord>& aRecords, size_t nCount)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvRoom.wait(lock, [&] { return m_bStop || m_qMade.size() < m_nWaiting; });
    if (m_bStop)
        throw SStopped();
    SBatch& batch = m_qMade.emplace_back();
    batch.aRecords.swap(aRecords);
    batch.nCount = nCount;
    if (!m_aSpent.empty())
    {
        aRecords.swap(m_aSpent.back());
        m_aSpent.pop_back();
    }
    lock.unlock();
    m_cvMade.notify_one();
}

bool CTempView::CAppendPipe::Write(const std::function<bool(size_t)>& fnKeep)
{
    for (;;)
    {
        SBatch batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cvMade.wait(lock, [&] { return !m_qMade.empty() || m_bDone; });
            if (m_qMade.empty())
            {
                if (m_pError)
                    std::rethrow_exception(m_pError);
                return true;
            }
            batch = std::move(m_qMade.front());
            m_qMade.pop_front();
        }
        m_cvRoom.notify_one();
        if (!fnKeep(batch.nCount))
        {
            Stop();
            return false;
        }
        if (!m_table.AppendRecords(batch.aRecords, batch.nCount))
            m_table.State().Fail("the records could not be appended");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_aSpent.push_back(std::move(batch.aRecords));
    }
}
