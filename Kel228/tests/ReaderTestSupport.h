// What the tests of the foreign-system import share: a fresh library with a
// foreign database beside it (SQLite through the SQLite ODBC driver), the
// scripted user, running a reader as the orchestrator does, reading the
// MARC load directory, progress objects that stop or freeze a reader at its
// first report of rows, and a child process that a test kills there.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Progress.h"
#include "SQLData.h"
#include "sqldb/DataSource.h"
#include "testing/ChildProcess.h"
#include "testing/ForeignDatabase.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace readertest {

// Waits for a reader frozen in a child process (ms).
constexpr int kChildWaitMs = 60000;

// Environment of a child that runs a reader and freezes at its first
// report of rows: the library home and the FIFO it reports on.
constexpr const char* kEnvHome = "KEL228_CHILD_HOME";
constexpr const char* kEnvFifo = "KEL228_CHILD_FIFO";

inline std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string LoadDirectory() { return CMarcLoadHeader::GetMarcLoadDirectory().str(); }

// The names in the MARC load directory, sorted.
inline std::vector<std::string> LoadFiles()
{
    std::vector<std::string> aNames;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(LoadDirectory(), error))
        aNames.push_back(entry.path().filename().string());
    std::sort(aNames.begin(), aNames.end());
    return aNames;
}

// Runs a reader as the orchestrator does: the connection and session of
// the library's driver setting, the progress object and abort flag given,
// then Do on this thread. The reader is deleted afterwards; its result and
// reason are returned.
struct SResult
{
    int nSucceeded = -1;
    std::string strReason;
    std::string strSetAside;  // the completion's paragraph on records set aside
};
inline SResult RunReader(CQorComponent* pReader, const std::string& strDatabase, IProgress* pProgress = nullptr,
                         bool* pAbort = nullptr)
{
    std::unique_ptr<CQorComponent> p(pReader);
    CDataSource source;
    EXPECT_EQ(S_OK, source.Open("", strDatabase.c_str(), "", "")) << source.GetError().c_str();
    CSession session;
    EXPECT_EQ(S_OK, session.Open(source));
    auto* pData = static_cast<ISQLData*>(p->ConvertTo("ISQLData"));
    EXPECT_NE(pData, nullptr);
    pData->SetDataSource(source);
    pData->SetSession(session);
    if (auto* pSupport = static_cast<IProgressSupport*>(p->ConvertTo("IProgressSupport")))
        pSupport->SetProgress(pProgress);
    if (pAbort)
        p->SetAbortPtr(pAbort);
    p->UpdateState(nullptr);
    EXPECT_TRUE(p->Do(true));
    return {p->m_bSucceeded, p->GetReason().str(), pData ? pData->GetSetAside().str() : std::string()};
}

// Raises its abort flag at the first report of rows written.
class CAbortingProgress : public IProgress
{
public:
    void SetRange(long, int) override {}
    void SetStep(long, int) override {}
    void SetCaption(const char* pszText, int) override
    {
        m_aCaptions.emplace_back(pszText ? pszText : "");
        std::atomic_ref<bool>(m_bAbort).store(true);
    }
    void Step(long, int) override {}
    void Reset(int) override {}
    void Init(int) override {}

    bool m_bAbort = false;
    std::vector<std::string> m_aCaptions;
};

// At the first report of rows: tells the parent (CChildSignal), then waits
// on standard input, which the parent never closes: the parent kills the
// process there.
class CFreezingProgress : public IProgress
{
public:
    explicit CFreezingProgress(std::string strFifo) : m_strFifo(std::move(strFifo)) {}
    void SetRange(long, int) override {}
    void SetStep(long, int) override {}
    void SetCaption(const char*, int) override
    {
        CChildSignal::Raise(m_strFifo);
        char c;
        while (::read(0, &c, 1) > 0)
        {
        }
        std::_Exit(3);  // the parent did not kill: it has failed already
    }
    void Step(long, int) override {}
    void Reset(int) override {}
    void Init(int) override {}

private:
    std::string m_strFifo;
};

// Starts this test executable as a child running one test (the child's
// half of a kill test) and waits until it reports that it is frozen.
// False when it did not get there in time.
inline bool StartFrozenChild(CChildProcess& child, const std::string& strTest, const std::string& strHome)
{
    CChildSignal frozen(strHome + "/frozen.fifo");
    return frozen.IsReady() &&
           child.Start(CChildProcess::Self(), {CChildProcess::Self(), "--gtest_filter=" + strTest},
                       {{kEnvHome, strHome}, {kEnvFifo, frozen.GetPath()}}, true) &&
           frozen.Wait(kChildWaitMs);
}

// A test of the import: a fresh library, its foreign database in the
// library home's folder "foreign", the library's driver setting naming it,
// and the scripted user.
class CForeignImportTest : public CLibraryTest
{
protected:
    CForeignImportTest() : m_foreign(Library().GetHome() + "/foreign") { m_foreign.UseForImport(); }

    CForeignDatabase& Foreign() { return m_foreign; }
    SResult Run(CQorComponent* pReader, IProgress* pProgress = nullptr, bool* pAbort = nullptr)
    {
        return RunReader(pReader, m_foreign.GetPath(), pProgress, pAbort);
    }

    CForeignDatabase m_foreign;
    CScriptedUser m_user;
};

// The child's half of a kill test: runs in the library home the parent
// gave, on the parent's foreign database, and freezes at the first report
// of rows. Returns false (the test is then skipped) when not run as a child.
inline bool RunAsFrozenChild(const std::function<CQorComponent*()>& fnReader)
{
    const char* pszHome = std::getenv(kEnvHome);
    const char* pszFifo = std::getenv(kEnvFifo);
    if (!pszHome || !pszFifo)
        return false;
    CPath::SetHome(pszHome);
    CForeignDatabase foreign(std::string(pszHome) + "/foreign", false);
    foreign.UseForImport();
    CFreezingProgress progress(pszFifo);
    (void)RunReader(fnReader(), foreign.GetPath(), &progress);
    std::_Exit(4);  // the reader ended before its first report of rows
}

}  // namespace readertest
