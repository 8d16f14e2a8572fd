// The layout processor as a component: its interfaces, when it agrees to
// run, what a run leaves behind (result, reason, the queue's writer
// release), and a whole report through the report printer "401".
#include "LayoutRun.h"

#include "../402Component.h"
#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "outside/ReportPrinter.h"
#include "testing/Library.h"
#include "VUMAX32/LBorrow.h"
#include "win/Path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace {

using Units = std::vector<std::string>;

TEST(C402ComponentTest, ModuleEntryMakesTheProcessorAtIndexZeroOnly)
{
    std::unique_ptr<CQorComponent> pComponent(GetMenuComponent(0));
    ASSERT_NE(pComponent, nullptr);
    EXPECT_STREQ(pComponent->GetID(), "402");
    EXPECT_NE(dynamic_cast<C402Component*>(pComponent.get()), nullptr);
    EXPECT_EQ(GetMenuComponent(1), nullptr);
    EXPECT_EQ(pComponent->GetAliasPosition("IReportOutput", 0), 0xFFFFFFFFu);  // never in a menu
}

TEST(C402ComponentTest, ConvertToKnowsItsTwoInterfacesByExactName)
{
    C402Component component;
    EXPECT_EQ(component.ConvertTo("IProcessZMT"), static_cast<IProcessZMT*>(&component));
    EXPECT_EQ(component.ConvertTo("IWriteReportBuffer"), static_cast<IWriteReportBuffer*>(&component));
    EXPECT_EQ(component.ConvertTo("IAbortable"), static_cast<IAbortable*>(&component));
    EXPECT_EQ(component.ConvertTo("iprocesszmt"), nullptr);
    EXPECT_EQ(component.ConvertTo("IWRITEREPORTBUFFER"), nullptr);
}

TEST(C402ComponentTest, PreNeedsDatabaseQueueAndLayout)
{
    CTestReportDatabase db;
    CReportBuffer buffer(1, 1);
    struct SCase
    {
        const char* pszWhat;
        bool bDB, bBuffer;
        const char* pszPath;
        bool bPre;
    } aCases[] = {
        {"all three", true, true, "x.ZMT", true},
        {"no database", false, true, "x.ZMT", false},
        {"no queue", true, false, "x.ZMT", false},
        {"an empty path", true, true, "", false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        C402Component component;
        component.SetZMT(c.pszPath);
        if (c.bDB)
            component.SetReportDB(&db);
        if (c.bBuffer)
            component.SetWriteBuffer(&buffer);
        EXPECT_EQ(component.Pre(), c.bPre);
    }
}

// Runs the component on a worker thread and reads the queue here, as an
// output would; returns the units read.
Units RunAndRead(C402Component& component, CReportBuffer& buffer, const std::function<void(int)>& pfnOnUnit = {})
{
    std::thread runner([&] { (void)component.Do(true); });
    Units vecUnits;
    CBufferPosition pos;
    while (CReportUnit* pUnit = buffer.GetNext(pos))
    {
        vecUnits.push_back(DescribeUnit(*pUnit));
        if (pfnOnUnit)
            pfnOnUnit(static_cast<int>(vecUnits.size()));
    }
    buffer.ReleaseReader(pos);
    runner.join();
    return vecUnits;
}

TEST(C402ComponentTest, AMissingLayoutFailsBeforeAnyUnitAndStillEndsTheQueue)
{
    CLayoutFolder folder;
    CTestReportDatabase db;
    CReportBuffer buffer(1, 1);
    C402Component component;
    component.SetZMT((folder.GetPath() + "/NOSUCH01.ZMT").c_str());
    component.SetReportDB(&db);
    component.SetWriteBuffer(&buffer);

    EXPECT_TRUE(RunAndRead(component, buffer).empty());
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_FALSE(component.GetReason().IsEmpty());
    EXPECT_TRUE(buffer.IsWriteFinished());
}

TEST(C402ComponentTest, AFormatErrorsReasonNamesTheFaultAndItsLine)
{
    CLayoutFolder folder;
    CTestReportDatabase db;
    CReportBuffer buffer(1, 1);
    C402Component component;
    component.SetZMT(folder.Write("REPORT 80\r\n  BOGUS\r\nENDREPORT\r\n").c_str());
    component.SetReportDB(&db);
    component.SetWriteBuffer(&buffer);

    EXPECT_TRUE(RunAndRead(component, buffer).empty());
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_STREQ(component.GetReason(), "Report Format Error\r\nSyntax error\r\nBOGUS\r\nLine 3");
}

class C402ComponentLibraryTest : public CLibraryTest
{
};

// A layout run over borrowers B000, B001, ... as the report's BORROWERS
// block, writing into a queue whose writer hands units over nBatch at a time.
struct SBorrowerRun
{
    SBorrowerRun(CTestLibrary& library, int nBorrowers, const std::string& strLayout, unsigned nBatch)
        : buffer(1, 1, nBatch)
    {
        for (int i = 0; i < nBorrowers; ++i)
            library.AddBorrower(CText().Format("B%03d", i));
        borrowers.MustUse(0);
        db.m_mapViews["BORROWERS"] = &borrowers;
        component.SetZMT(folder.Write(strLayout).c_str());
        component.SetReportDB(&db);
        component.SetWriteBuffer(&buffer);
    }

    CBorrBarcode borrowers;
    CTestReportDatabase db;
    CLayoutFolder folder;
    CReportBuffer buffer;
    C402Component component;
};

TEST_F(C402ComponentLibraryTest, AbortKeepsTheQueuedUnitsAndReleasesTheWriter)
{
    SBorrowerRun run(Library(), 40,
                     "BLOCK BORROWERS LINE COLUMN 5 FIELD BARCODE ENDBLOCK REPORT 80 INSERT BORROWERS ENDREPORT", 1);
    C402Component& component = run.component;
    CReportBuffer& buffer = run.buffer;
    bool bAbort = false;
    component.SetAbortPtr(&bAbort);

    const Units vecUnits = RunAndRead(component, buffer, [&](int nUnits) {
        if (nUnits == 3)
            std::atomic_ref<bool>(bAbort).store(true);
    });
    EXPECT_EQ(component.m_bSucceeded, 0);
    EXPECT_STREQ(component.GetReason(), "Report terminated by user request");
    EXPECT_GE(vecUnits.size(), 3u);
    EXPECT_LT(vecUnits.size(), 41u);
}

// A long run reuses the units and lines its reader has passed (the queue
// holds a few entries only): each record's units read as the first
// record's, whatever kind of unit or line the reused one was before.
TEST_F(C402ComponentLibraryTest, UnitsReusedFromTheQueueCarryNothingOfTheirRecordBefore)
{
    constexpr int kBorrowers = 80;
    SBorrowerRun run(Library(), kBorrowers,
                     "BLOCK BORROWERS PHYSICALPAGE HEADING=NOTFIRST"
                     " UNIT THISPAGE LINE VISIBLE INDENT=3 TS COLUMN 5 FIELD BARCODE COLUMN 4 FIELD \"x\""
                     "  LINE COLUMN 3 FIELD \"a\" FIELD \"b\" ENDUNIT"
                     " LINE HIDDEN COLUMN 6 FIELD BARCODE"
                     " LINE SOLID ENDBLOCK"
                     " REPORT 80 INSERT BORROWERS LINE COLUMN 5 FIELD \"end\" ENDREPORT",
                     4);
    C402Component& component = run.component;
    CReportBuffer& buffer = run.buffer;

    const Units vecUnits = RunAndRead(component, buffer);
    EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();
    constexpr size_t kPerRecord = 4;
    ASSERT_EQ(vecUnits.size(), 1 + kPerRecord * kBorrowers + 1);
    for (int i = 0; i < kBorrowers; ++i)
        for (size_t u = 0; u < kPerRecord; ++u)
        {
            std::string strWanted = vecUnits[1 + u];
            const std::string strFirst = "B000";
            const std::string strBarcode = CText().Format("B%03d", i).str();
            for (size_t nAt = 0; (nAt = strWanted.find(strFirst, nAt)) != std::string::npos; nAt += strBarcode.size())
                strWanted.replace(nAt, strFirst.size(), strBarcode);
            EXPECT_EQ(vecUnits[1 + kPerRecord * static_cast<size_t>(i) + u], strWanted) << i << ' ' << u;
        }
    EXPECT_EQ(vecUnits.back(), ":end");
}

// Lines reused from the queue name the layout line they were built from
// now, not the one they came from before: each record's lines name the
// same layout lines as the first record's.
TEST_F(C402ComponentLibraryTest, ReusedLinesNameTheirOwnLayoutLine)
{
    constexpr int kBorrowers = 60;
    SBorrowerRun run(Library(), kBorrowers,
                     "BLOCK BORROWERS\n"
                     "LINE COLUMN 5 FIELD BARCODE\n"
                     "UNIT LINE COLUMN 3 FIELD \"a\"\n"
                     "LINE COLUMN 3 FIELD \"b\" ENDUNIT\n"
                     "LINE COLUMN 6 FIELD BARCODE ENDBLOCK\n"
                     "REPORT 80 INSERT BORROWERS ENDREPORT",
                     4);
    C402Component& component = run.component;
    CReportBuffer& buffer = run.buffer;

    std::thread runner([&] { (void)component.Do(true); });
    std::vector<int> vecLines;
    CBufferPosition pos;
    while (CReportUnit* pUnit = buffer.GetNext(pos))
        for (int i = 0; i < pUnit->NumLines(); ++i)
        {
            const CLLineCommand* pLine = pUnit->GetLLine(i);
            vecLines.push_back(pLine && pLine->m_pSource ? pLine->m_pSource->nLine : -1);
        }
    buffer.ReleaseReader(pos);
    runner.join();
    EXPECT_EQ(component.m_bSucceeded, 1) << component.GetReason().str();

    // The title is line 1 of the file, the block line 2.
    const std::vector<int> vecRecord = {3, 4, 5, 6};
    ASSERT_EQ(vecLines.size(), vecRecord.size() * kBorrowers);
    for (int i = 0; i < kBorrowers; ++i)
        EXPECT_EQ(std::vector<int>(vecLines.begin() + i * 4, vecLines.begin() + i * 4 + 4), vecRecord) << i;
}

// An output that records the units it reads and ends with a chosen result.
class CRecordingOutput : public CQorComponent, public IReportOutput, public IReadReportBuffer
{
public:
    explicit CRecordingOutput(int nResult = 1) : CQorComponent("406", 1, false), m_nResult(nResult) {}

    void* ConvertTo(const char* pszName) override
    {
        if (pszName && std::strcmp(pszName, "IReportOutput") == 0)
            return static_cast<IReportOutput*>(this);
        if (pszName && std::strcmp(pszName, "IReadReportBuffer") == 0)
            return static_cast<IReadReportBuffer*>(this);
        return CQorComponent::ConvertTo(pszName);
    }
    int GetInputType() override { return 0; }
    void SetPrefix(const char* pszPrefix) override { m_strPrefix = pszPrefix; }
    void SetReadBuffer(CReportBuffer* pBuffer) override { m_pBuffer = pBuffer; }
    void Run() override
    {
        CBufferPosition pos;
        while (CReportUnit* pUnit = m_pBuffer->GetNext(pos))
            m_vecUnits->push_back(DescribeUnit(*pUnit));
        m_pBuffer->ReleaseReader(pos);
        m_bSucceeded = m_nResult;
    }

    // Outlives the output, which the printer deletes.
    std::shared_ptr<Units> m_vecUnits = std::make_shared<Units>();
    std::string m_strPrefix;

private:
    int m_nResult;
    CReportBuffer* m_pBuffer = nullptr;
};

TEST_F(C402ComponentLibraryTest, AReportThroughThePrinterReachesEveryOutput)
{
    CMenuComponents::RegisterModule("Kel402", &GetMenuComponent);
    Library().AddBorrower("B1");
    Library().AddBorrower("B2");
    CBorrBarcode borrowers;
    borrowers.MustUse(0);
    CTestReportDatabase db;
    db.m_mapViews["BORROWERS"] = &borrowers;
    // The layout in the library's layout folder, named as the desk names
    // its layouts: a Windows path in other letter case.
    const std::string strFolder = CPath::GetLayoutDirectory();
    std::filesystem::create_directories(strFolder);
    std::ofstream(strFolder + "/BORRWL01.ZMT", std::ios::binary)
        << "Borrowers\r\n"
           "BLOCK HEADING LINE COLUMN 9 FIELD \"Borrowers\" ENDBLOCK\n"
           "BLOCK BORROWERS LINE COLUMN 5 FIELD BARCODE ENDBLOCK REPORT 80 INSERT BORROWERS ENDREPORT\n";
    const std::string strPath = ".\\rzemar\\borrwl01.zmt";

    std::unique_ptr<CQorComponent> pPrinter(CMenuComponents().GetComponent("401"));
    ASSERT_NE(pPrinter, nullptr);
    auto* pReport = static_cast<IReportPrinter*>(pPrinter->ConvertTo("IReportPrinter"));
    ASSERT_NE(pReport, nullptr);
    auto* pFirst = new CRecordingOutput;
    auto* pSecond = new CRecordingOutput;
    auto vecFirst = pFirst->m_vecUnits;
    auto vecSecond = pSecond->m_vecUnits;
    pReport->SetDatabase(&db);
    (void)pReport->SetReportFile(strPath.c_str());
    (void)pReport->SetReportPrefix("BORRWL");
    pReport->AddOutput(pFirst);
    pReport->AddOutput(pSecond);
    EXPECT_TRUE(pPrinter->Do(true)) << pPrinter->GetReason().str();

    const Units vecExpected{"heading:Borrowers", ":B1", ":B2"};
    EXPECT_EQ(*vecFirst, vecExpected);
    EXPECT_EQ(*vecSecond, vecExpected);
    pPrinter.reset();
    CMenuComponents::UnregisterModule(&GetMenuComponent);
}

} // namespace

// The format list and the processor read one layout the same way: a title
// and a text with a character beyond ASCII, and a stray byte that is not
// UTF-8.
TEST_F(C402ComponentLibraryTest, TheFormatListAndThePrintReadALayoutAlike)
{
    const std::string strWord = "Pr\xC3\xAAts \xC3\xA9l\xC3\xA8ves";  // "Prêts élèves"
    const std::string strStray = "Caf\xE9";                             // Latin-1, not UTF-8
    const std::string strDecoded = "Caf\xEF\xBF\xBD";
    {
        std::ofstream out(std::filesystem::path(Library().GetHome()) / "RZEMAR" / "UTFTST01.ZMT", std::ios::binary);
        out << strWord << ' ' << strStray << "\r\n"
            << "REPORT 80 LINE COLUMN 40 FIELD \"" << strWord << "\" COLUMN 10 FIELD \"" << strStray
            << "\" ENDREPORT\r\n";
    }
    const auto vecLayouts = CReportCombo::FindLayouts("UTFTST");
    ASSERT_EQ(vecLayouts.size(), 1u);
    EXPECT_EQ(vecLayouts[0].strTitle.str(), strWord + ' ' + strDecoded);

    CTestReportDatabase db;
    const SLayoutRun run =
        RunLayoutFile((std::filesystem::path(Library().GetHome()) / "RZEMAR" / "UTFTST01.ZMT").string(), &db);
    ASSERT_FALSE(run.bFailed) << run.strMessage;
    ASSERT_EQ(run.vecUnits.size(), 2u);
    EXPECT_EQ(run.vecUnits[1], ":" + strWord + "|" + strDecoded);
}
