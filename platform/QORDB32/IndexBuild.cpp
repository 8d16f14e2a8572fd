#include "IndexBuild.h"

#include "DBView.h"
#include "QorException.h"
#include "internal/Connection.h"
#include "internal/TableFile.h"
#include "internal/ViewState.h"

#include <sqlite3.h>

#include <utility>

namespace
{

// While it lives, the build's connection can be interrupted from another
// thread; it is let go before the connection may close.
class CInterruptible
{
public:
    CInterruptible(std::mutex& mutex, sqlite3*& pSlot, sqlite3* pDb) : m_mutex(mutex), m_pSlot(pSlot)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pSlot = pDb;
    }
    ~CInterruptible()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pSlot = nullptr;
    }
    CInterruptible(const CInterruptible&) = delete;
    CInterruptible& operator=(const CInterruptible&) = delete;

private:
    std::mutex& m_mutex;
    sqlite3*& m_pSlot;
};

} // namespace

CIndexBuild::CIndexBuild(CDBView& table)
{
    // The fill's transaction, on the table's own connection, must have
    // ended: the build's connection would wait for its write lock.
    const std::shared_ptr<qordb::CConnection> pOwn = qordb::ConnectionOf(table);
    if (pOwn && pOwn->nTxDepth > 0)
        throw CQorException(1, "the indexes of a fill are built apart only once its transaction has ended");
    // A closed view of the same table for the build's thread, which opens
    // it there on a connection of its own.
    std::unique_ptr<CDBViewOuter> pView(table.NewView());
    pView->SetPath(table.GetPath().c_str());
    pView->SetName(table.GetName().c_str());
    pView->SetExtension(table.GetExtension().c_str());
    qordb::SViewState::Of(*pView).bTrimKeys = qordb::SViewState::Of(table).bTrimKeys;
    m_thread = std::thread(&CIndexBuild::Run, this, std::move(pView));
}

CIndexBuild::~CIndexBuild()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
        if (m_pDb)
            sqlite3_interrupt(m_pDb);
    }
    if (m_thread.joinable())
        m_thread.join();
}

void CIndexBuild::Run(std::unique_ptr<CDBViewOuter> pView)
{
    std::exception_ptr pError;
    try
    {
        pView->MustUse(1, 1);
        const std::shared_ptr<qordb::CConnection> pConn = qordb::ConnectionOf(*pView);
        const CInterruptible interruptible(m_mutex, m_pDb, pConn->Db());
        bool bStop;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            bStop = m_bStop;
        }
        qordb::CTableFile& file = qordb::SViewState::Of(*pView).File();
        for (size_t i = 0; i < file.Schema().aIndexes.size(); ++i)
            if (qordb::ConsumeIndexFaultForTest(pView->GetName().str(), static_cast<int>(i) + 1))
                throw CQorException(1, "the indexes could not be built (test fault)");
        if (!bStop)
            file.MakeKeySearch();
    }
    catch (...)
    {
        pError = std::current_exception();
    }
    // The view and its connection go on the thread that used them.
    pView.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pError = pError;
    m_bEnded = true;
    m_cvEnded.notify_all();
}

void CIndexBuild::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvEnded.wait(lock, [&] { return m_bEnded; });
    if (m_pError)
        std::rethrow_exception(m_pError);
}
