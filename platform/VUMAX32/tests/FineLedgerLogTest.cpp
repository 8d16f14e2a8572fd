// The fine ledger keeps its fines log itself: an entry for each change of
// an amount, written with the change or not at all, and in the change log
// when the ledger's change is, so that a replica of the library gets both.
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LFinelog.h"
#include "testing/ChangeLogReplay.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CFineLedgerLogTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        Library().SetToday(10, 3, 2027);
        Library().SetOperator("JS", 3);
    }
    void TearDown() override { CChangeLog::RefuseOpenForTesting(""); }

    // "EVENT|AMOUNT|RECEIPT", in record order.
    static std::vector<std::string> Entries()
    {
        std::vector<std::string> rows;
        CLFinelog log;
        EXPECT_TRUE(log.Use(0, 1));
        for (int bOn = log.GoTop(); bOn; bOn = log.Skip(1))
        {
            CText strAmount;
            strAmount.Format("%.2f", log.GetDouble("AMOUNT"));
            rows.push_back((log.GetString("EVENT") + "|" + strAmount + "|" + log.GetString("RECEIPT")).str());
        }
        return rows;
    }

    static double StoredDebit()
    {
        CLFineled ledger;
        EXPECT_TRUE(ledger.Use(0, 1));
        return ledger.GoTop() ? ledger.GetDouble("DEBIT") : -1;
    }
};

TEST_F(CFineLedgerLogTest, ALoggedChangeOfTheLedgerReplaysWithItsFinesLogEntries)
{
    {
        CLFineled ledger;
        ASSERT_TRUE(ledger.MustUse(1, 1));
        ASSERT_TRUE(ledger.OpenLogFile("B1 B1"));
        ASSERT_TRUE(ledger.AppendBlank());
        ledger.Replace("CONTEXT", "O");
        ledger.Replace("BORRCODE", "B1");
        ledger.Replace("DEBIT", 2.5);
        ledger.ReplaceRecord();
        ledger.CloseLogFile();
        ASSERT_TRUE(ledger.OpenLogFile("B1 B1 paid"));
        ledger.Replace("CONTEXT", "P");
        ledger.Replace("CREDIT", 1.0);
        ledger.Replace("RECEIPT", "7");
        ledger.ReplaceRecord();
        ledger.Delete();
        ledger.CloseLogFile();
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"O|2.50|", "P|1.00|7", "D|1.50|"}));

    CLFineled ledger;
    CLFinelog log;
    ASSERT_TRUE(ledger.Use(0, 1));
    ASSERT_TRUE(log.Use(0, 1));
    EXPECT_EQ(ReplayChangeLog({{"LFINELED", &ledger, 0}, {"LFINELOG", &log, 0}}), std::vector<std::string>{});
}

TEST_F(CFineLedgerLogTest, AFinesLogThatCannotBeWrittenLeavesTheFineAsItWas)
{
    Library().AddFine("B1", "2.00");
    CLFineled ledger;
    ASSERT_TRUE(ledger.MustUse(1, 1));
    ASSERT_TRUE(ledger.GoTop());

    // The ledger's own write goes through; the log's cannot be logged.
    CChangeLog::RefuseOpenForTesting("LFinelog");
    ASSERT_TRUE(ledger.OpenLogFile("B1"));
    ledger.Replace("DEBIT", 3.0);
    EXPECT_THROW(ledger.ReplaceRecord(), CQorException);
    EXPECT_DOUBLE_EQ(StoredDebit(), 2.0);
    EXPECT_EQ(Entries(), std::vector<std::string>{});

    // Inside an operator's transaction the whole action goes back.
    {
        CDBTransaction transaction("pay");
        ledger.Replace("DEBIT", 4.0);
        EXPECT_THROW(ledger.ReplaceRecord(), CQorException);
    }
    EXPECT_DOUBLE_EQ(StoredDebit(), 2.0);
    EXPECT_EQ(Entries(), std::vector<std::string>{});
    CChangeLog::RefuseOpenForTesting("");
    ledger.CloseLogFile();
}

// Written past any change log, the ledger writes its fines log past it too.
TEST_F(CFineLedgerLogTest, AnUnloggedChangeWritesAnUnloggedEntry)
{
    CDBViewOuter changes(CChangeLog::Definition());
    ASSERT_TRUE(changes.MustUse(1, 1));
    const long nChanges = changes.RecCount();
    CLFineled ledger;
    ASSERT_TRUE(ledger.MustUse(1, 1));
    ASSERT_TRUE(ledger.AppendBlank());
    ledger.Replace("CONTEXT", "M");
    ledger.Replace("DEBIT", 5.0);
    ledger.ReplaceRecord();
    EXPECT_EQ(Entries(), std::vector<std::string>{"M|5.00|"});
    EXPECT_EQ(changes.RecCount(), nChanges);
}

} // namespace
