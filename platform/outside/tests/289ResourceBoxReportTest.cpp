// The resource-box report stand-in "289": found by number with its
// interface, it runs to success with a box and fails with a reason without
// one, and deletes itself when started with Invoke.
#include "outside/289ResourceBoxReport.h"

#include "KELCPNT/MenuComponents.h"
#include "win/Sync.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

struct SEnd
{
    int nSucceeded = -1;
    std::string strReason;
};

// Reads the result before the stand-in deletes itself.
class CWatchedReport : public CResourceBoxReport289
{
public:
    explicit CWatchedReport(SEnd* pEnd) : m_pEnd(pEnd) {}
    void Post() override
    {
        m_pEnd->nSucceeded = m_bSucceeded;
        m_pEnd->strReason = GetReason().str();
        CResourceBoxReport289::Post();
    }

private:
    SEnd* m_pEnd;
};

TEST(CResourceBoxReport289Test, RunsForABoxAndFailsWithoutOne)
{
    std::unique_ptr<CQorComponent> pRegistered(CMenuComponents().GetComponent("289"));
    ASSERT_NE(pRegistered, nullptr);
    EXPECT_NE(pRegistered->ConvertTo("IResourceBoxReport"), nullptr);

    for (const char* pszBox : {"BOX1", "  "})
    {
        SCOPED_TRACE(pszBox);
        SEnd end;
        auto* pReport = new CWatchedReport(&end);
        static_cast<IResourceBoxReport*>(pReport->ConvertTo("IResourceBoxReport"))->SetBarcode(pszBox);
        CEvent done;
        ASSERT_TRUE(pReport->Invoke(&done));
        ASSERT_TRUE(done.Lock(10000));
        EXPECT_EQ(end.nSucceeded, pszBox[0] == 'B' ? 1 : 0);
        EXPECT_EQ(end.strReason, pszBox[0] == 'B' ? "" : "No resource box was given to report.");
    }
}

} // namespace
