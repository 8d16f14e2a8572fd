// An INSERT whose block's lines depend only on the record, built on worker
// threads: the same units, counters, errors and cancel as on the layout
// thread alone, and blocks that depend on more keep the layout thread.
#include "LayoutRun.h"

#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <strings.h>

namespace {

using Units = std::vector<std::string>;

// Borrowers by barcode that give the layout's workers readers. The
// computed field FAIL is empty, but throws on the borrower m_strFailAt.
class CReadableBorrowers : public CBorrBarcode
{
public:
    CDBViewOuter* NewReader() override
    {
        ++m_nReaders;
        auto pReader = std::make_unique<CReadableBorrowers>();
        CopyViewSettingsTo(*pReader);
        pReader->m_strFailAt = m_strFailAt;
        return pReader.release();
    }
    CText GetString(const char* pszName, int nTrim = 1) override
    {
        if (strcasecmp(pszName, "FAIL") != 0)
            return CBorrBarcode::GetString(pszName, nTrim);
        if (!m_strFailAt.IsEmpty() && CBorrBarcode::GetString("BARCODE") == m_strFailAt)
            throw new CQorException(3, "The record of " + m_strFailAt + " cannot be read", "Failure");
        return CText();
    }

    CText m_strFailAt;
    int m_nReaders = 0;  // NewReader calls
};

// Two counters, a line of several columns and sources (a string field that
// proves to be a date, a report value, a parameter), a line that drops out
// where its one data field is empty, and a rule.
const char* const kLayout = R"(
    BLOCK BORROWERS INCREMENT #N
      LINE COLUMN 6 FIELD BARCODE FIELD FAIL COLUMN 20 FIELD SURNAME FIELD "/" FIELD EXPIRY
           COLUMN 8 RIGHT FIELD REPORT->SQUOTE FIELD PARAM->REPHEAD
      INCREMENT #LINES
      LINE INDENT=2 COLUMN 10 FIELD "given" FIELD GIVENNAME
      LINE DASHED
    ENDBLOCK
    REPORT 80 CREATE #N CREATE #LINES LINE COLUMN 10 FIELD "Start"
      INSERT BORROWERS
      LINE COLUMN 10 FIELD "Total" FIELD #N N FIELD #LINES N ENDREPORT)";

class CZMTRecordWorkersTest : public CLibraryTest
{
protected:
    // Records a worker is handed at a time, for batch edges in a small table.
    static constexpr size_t kBatch = 16;

    void SetUp() override
    {
        Library().SetToday(1, 3, 2027);
        Library().SetParameter("RepHead", "Hill");
        m_db.m_mapViews["BORROWERS"] = &m_borrowers;
    }

    // Borrowers B0000 on, to nCount in all; every third without a given name.
    void AddBorrowers(int nCount)
    {
        for (; m_nBorrowers < nCount; ++m_nBorrowers)
        {
            CFieldValues aMore;
            if (m_nBorrowers % 3 == 2)
                aMore.emplace_back("GIVENNAME", "");
            Library().AddBorrower(CText().Format("B%04d", m_nBorrowers), aMore);
        }
    }

    SLayoutRun Run(const std::string& strLayout, int nWorkers, bool* pAbort = nullptr,
                   const std::function<void(int)>& pfnOnUnit = {})
    {
        m_borrowers.Close();
        m_borrowers.MustUse(0);
        m_borrowers.m_nReaders = 0;
        return RunLayoutFile(m_folder.Write(strLayout), &m_db, pAbort, pfnOnUnit, nWorkers, kBatch);
    }

    CReadableBorrowers m_borrowers;
    CTestReportDatabase m_db;
    CLayoutFolder m_folder;
    int m_nBorrowers = 0;
};

TEST_F(CZMTRecordWorkersTest, WorkersPutTheUnitsTheLayoutThreadWould)
{
    // One record, exactly one batch, and batches with a short last one.
    for (const int nRecords : {1, 16, 40})
    {
        SCOPED_TRACE(nRecords);
        AddBorrowers(nRecords);
        const SLayoutRun alone = Run(kLayout, 0);
        ASSERT_FALSE(alone.bFailed) << alone.strMessage;
        EXPECT_EQ(m_borrowers.m_nReaders, 0);
        // The report's start, "Start", three lines a record less the
        // missing given names, the total.
        const int nUnits = 3 + 3 * nRecords - nRecords / 3;
        ASSERT_EQ(alone.vecUnits.size(), static_cast<size_t>(nUnits));
        EXPECT_EQ(alone.vecUnits[2], ":B0000+|SurnameB0000+/+01/03/2028|'+Hill");
        EXPECT_EQ(alone.vecUnits[3], ":>2 given+Given");
        EXPECT_EQ(alone.vecUnits[4], ":<dashed>");
        EXPECT_EQ(alone.vecUnits.back(), CText().Format(":Total+%d+%d", nRecords, nRecords).str());
        for (const int nWorkers : {1, 3})
        {
            SCOPED_TRACE(nWorkers);
            const SLayoutRun run = Run(kLayout, nWorkers);
            ASSERT_FALSE(run.bFailed) << run.strMessage;
            EXPECT_EQ(m_borrowers.m_nReaders, nWorkers);
            EXPECT_EQ(run.vecUnits, alone.vecUnits);
        }
    }
}

// Many more batches than are ever handed over at once: each batch is
// handed over again once put, with lines left over from the records before
// (the missing given names), and the units are still those the layout
// thread would put.
TEST_F(CZMTRecordWorkersTest, BatchesHandedOverAgainPutTheSameUnits)
{
    AddBorrowers(200);
    const SLayoutRun alone = Run(kLayout, 0);
    ASSERT_FALSE(alone.bFailed) << alone.strMessage;
    ASSERT_EQ(alone.vecUnits.size(), static_cast<size_t>(3 + 3 * 200 - 200 / 3));
    for (const int nWorkers : {1, 2})
    {
        SCOPED_TRACE(nWorkers);
        const SLayoutRun run = Run(kLayout, nWorkers);
        ASSERT_FALSE(run.bFailed) << run.strMessage;
        EXPECT_EQ(run.vecUnits, alone.vecUnits);
    }
}

TEST_F(CZMTRecordWorkersTest, AFieldThatThrowsEndsTheRunAtItsRecord)
{
    AddBorrowers(40);
    m_borrowers.m_strFailAt = "B0021";
    const SLayoutRun alone = Run(kLayout, 0);
    ASSERT_TRUE(alone.bFailed);
    EXPECT_EQ(alone.strMessage, "The record of B0021 cannot be read");
    // The units of the records before it, and none of its own.
    ASSERT_EQ(alone.vecUnits.size(), static_cast<size_t>(2 + 3 * 21 - 21 / 3));
    for (const int nWorkers : {1, 3})
    {
        SCOPED_TRACE(nWorkers);
        const SLayoutRun run = Run(kLayout, nWorkers);
        ASSERT_TRUE(run.bFailed);
        EXPECT_EQ(run.strMessage, alone.strMessage);
        EXPECT_EQ(run.strCaption, "Failure");
        EXPECT_EQ(run.vecUnits, alone.vecUnits);
    }
}

TEST_F(CZMTRecordWorkersTest, CancelStopsTheWorkersAndTheRun)
{
    AddBorrowers(520);
    const SLayoutRun alone = Run(kLayout, 0);
    ASSERT_FALSE(alone.bFailed);
    bool bAbort = false;
    const SLayoutRun run = Run(kLayout, 3, &bAbort, [&](int nUnits) {
        if (nUnits == 5)
            std::atomic_ref<bool>(bAbort).store(true);
    });
    EXPECT_TRUE(run.bFailed);
    EXPECT_EQ(run.nCode, 4);
    EXPECT_EQ(run.strCaption, "Report aborted");
    ASSERT_GE(run.vecUnits.size(), 5u);
    ASSERT_LT(run.vecUnits.size(), alone.vecUnits.size() - 1);
    EXPECT_EQ(run.vecUnits, Units(alone.vecUnits.begin(), alone.vecUnits.begin() + run.vecUnits.size()));
}

TEST_F(CZMTRecordWorkersTest, BlocksThatDependOnMoreThanTheRecordKeepTheLayoutThread)
{
    AddBorrowers(4);
    m_db.m_mapValues["WHO"] = "w";
    const struct
    {
        const char* pszWhat;
        const char* pszBlock;
        const char* pszInsert;
    } aCases[] = {
        {"a counter on a line", "LINE COLUMN 6 FIELD BARCODE FIELD #N N", "INSERT BORROWERS"},
        {"a dialog value", "LINE COLUMN 6 FIELD BARCODE FIELD REPORTDB->WHO", "INSERT BORROWERS"},
        {"an ADD", "ADD #N \"2\" LINE COLUMN 6 FIELD BARCODE", "INSERT BORROWERS"},
        {"a UNIT", "UNIT LINE COLUMN 6 FIELD BARCODE ENDUNIT", "INSERT BORROWERS"},
        {"a footer", "LINE COLUMN 6 FIELD BARCODE", "INSERT BORROWERS FOOTER=BORROWERS"},
        {"one record", "LINE COLUMN 6 FIELD BARCODE", "INSERT BORROWERS NOLOOP"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string strLayout = std::string("BLOCK BORROWERS ") + c.pszBlock +
                                      " ENDBLOCK REPORT 80 CREATE #N " + c.pszInsert + " ENDREPORT";
        const SLayoutRun alone = Run(strLayout, 0);
        const SLayoutRun run = Run(strLayout, 3);
        EXPECT_EQ(m_borrowers.m_nReaders, 0);
        EXPECT_FALSE(run.bFailed) << run.strMessage;
        EXPECT_GT(run.vecUnits.size(), 1u);
        EXPECT_EQ(run.vecUnits, alone.vecUnits);
    }
}

} // namespace
