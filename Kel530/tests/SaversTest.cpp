// The record savers: how a periodical finds its record (item code, then
// title) and what it writes, and how a supplier is updated or added.
#include "528Component.h"
#include "529Component.h"
#include "ImportFixture.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"

#include "QORDB32/RecordLock.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using CSaverTest = CImportTest;

// Runs the record saver once on the caller's object and returns its success flag. The object and
// the operation must be set before Do, and an Exists check leaves its answer in the object itself.
int Save(CKelPeriodical500& periodical, IPeriodicalDB::Operation eOperation = IPeriodicalDB::Save,
         bool* pbHeld = nullptr)
{
    C528Component saver;
    auto* pDB = static_cast<IPeriodicalDB*>(saver.ConvertTo("IPeriodicalDB"));
    pDB->SetPeriodical(&periodical);
    pDB->SetOperation(eOperation);
    EXPECT_TRUE(saver.Do(true));
    // A held record does not count as failure, so it has to be asked for separately, while the
    // saver still exists.
    if (pbHeld)
        *pbHeld = pDB->WasHeld();
    return saver.m_bSucceeded;
}

// The supplier's counterpart, with a new saver for each call so that nothing carries over from the
// one before.
int Save(CKelSupplier500& supplier, ISupplierDB::Operation eOperation = ISupplierDB::Save)
{
    C529Component saver;
    auto* pDB = static_cast<ISupplierDB*>(saver.ConvertTo("ISupplierDB"));
    pDB->SetSupplier(&supplier);
    pDB->SetOperation(eOperation);
    EXPECT_TRUE(saver.Do(true));
    return saver.m_bSucceeded;
}

// Puts a record on file directly, without the saver, as the state a test starts from. The table
// object is gone again before any saver runs.
long AddPeriodical(const char* pszCode, const char* pszTitle, const char* pszItemCode, const CFieldValues& aMore = {})
{
    CLPeriod table;
    table.MustUse(1, 1);
    return CLibraryBuilder::AddRecord(table, {{"PERCODE", pszCode}, {"TITLE", pszTitle}, {"ITEMCODE", pszItemCode}},
                                      aMore);
}

// Sets title and item code only. Whatever a test does not add stays empty, which matters because
// empty values are not written.
std::unique_ptr<CKelPeriodical500> Periodical(const char* pszTitle, const char* pszItemCode)
{
    auto p = std::make_unique<CKelPeriodical500>();
    p->SetTitle(pszTitle);
    p->SetItemCode(pszItemCode);
    return p;
}

TEST_F(CSaverTest, FindsByItemCodeThenByTitleAndAddsOtherwise)
{
    AddPeriodical("P1", "Old title", "01-001");
    AddPeriodical("P2", "Nature", "");
    AddPeriodical("P3", "Science", "02-001");

    struct
    {
        const char* pszTitle;
        const char* pszItemCode;
        // The answer of the check: 1 for no record, 2 for one found by item code, 3 for one found
        // by title.
        int nExists;
    } aCases[] = {
        {"New title", "01-001", 2}, // by item code, title differs
        {"Nature", "03-001", 3},    // by title, the record has no item code
        {"Science", "04-001", 3},   // by title, but only with an item code
        {"Unknown", "05-001", 1},
    };
    // All checks come before the first save, because the saves below change what later cases would
    // find.
    for (const auto& c : aCases)
    {
        auto p = Periodical(c.pszTitle, c.pszItemCode);
        EXPECT_EQ(Save(*p, IPeriodicalDB::Exists), 1);
        EXPECT_EQ(p->GetExists(), c.nExists) << c.pszTitle;
    }
    EXPECT_EQ(Periodicals({"TITLE"}).size(), 3u) << "a check writes nothing";

    for (const auto& c : aCases)
    {
        auto p = Periodical(c.pszTitle, c.pszItemCode);
        // A match by title only is saved with SaveAll, the others with Save.
        EXPECT_EQ(Save(*p, c.nExists == 3 ? IPeriodicalDB::SaveAll : IPeriodicalDB::Save), 1);
    }
    const auto aRecords = Periodicals({"PERCODE", "TITLE", "ITEMCODE"});
    // Three records to begin with and two added. "Unknown" matches nothing, and "Science" matches
    // P3 by title, but P3 already has item code 02-001, so 04-001 gets a record of its own.
    ASSERT_EQ(aRecords.size(), 5u);
    EXPECT_EQ(aRecords[0].at("TITLE"), "New title");
    EXPECT_EQ(aRecords[1].at("ITEMCODE"), "03-001") << "the title's record gets the item code";
    EXPECT_EQ(aRecords[2].at("ITEMCODE"), "02-001") << "a record with an item code is not taken by title";
    EXPECT_EQ(aRecords[3].at("TITLE"), "Science");
    EXPECT_EQ(aRecords[3].at("ITEMCODE"), "04-001");
    EXPECT_FALSE(aRecords[3].at("PERCODE").empty()) << "an added periodical gets a code";
    EXPECT_EQ(aRecords[4].at("TITLE"), "Unknown");
}

TEST_F(CSaverTest, AnEmptyTitleIsNeverWrittenAndEmptyValuesClearNothing)
{
    AddPeriodical("P1", "Nature", "01-001",
                  {{"ISSN", "1234-5678"}, {"SUBNO", "12"}, {"PUBCODE", "OLD"}, {"LOCATION", "LIB"}});
    // The item code does find the record, yet without a title nothing is written, not even the
    // ISSN.
    auto untitled = Periodical("", "01-001");
    untitled->SetISSN("9999-9999");
    EXPECT_EQ(Save(*untitled), 1);
    // With neither a title nor a match no record is added, and the saver still reports success.
    auto another = Periodical("", "09-009");
    EXPECT_EQ(Save(*another), 1);
    auto aRecords = Periodicals({"ISSN", "SUBNO", "PUBCODE", "LOCATION"});
    ASSERT_EQ(aRecords.size(), 1u);
    EXPECT_EQ(aRecords[0].at("ISSN"), "1234-5678");

    // Finds its record and brings no other values, so all four fields must stay as they were.
    auto empty = Periodical("Nature", "01-001");
    EXPECT_EQ(Save(*empty), 1);
    aRecords = Periodicals({"ISSN", "SUBNO", "PUBCODE", "LOCATION"});
    EXPECT_EQ(aRecords[0].at("ISSN"), "1234-5678");
    EXPECT_EQ(aRecords[0].at("SUBNO"), "12");
    EXPECT_EQ(aRecords[0].at("PUBCODE"), "OLD");
    EXPECT_EQ(aRecords[0].at("LOCATION"), "LIB");

    // A publisher without a blank clears the location; one that starts with
    // a blank writes an empty publisher and the location.
    struct
    {
        const char* pszJoined;
        const char* pszPub;
        const char* pszLocation;
    } aCases[] = {{"NEW", "NEW", ""}, {" MN", "", "MN"}, {"ABC XY", "ABC", "XY"}};
    // The cases run one after another on the same record. "NEW" has to clear the location LIB, and
    // " MN" then has to clear the publisher NEW that the first case wrote.
    for (const auto& c : aCases)
    {
        auto p = Periodical("Nature", "01-001");
        p->SetPubCode(c.pszJoined);
        EXPECT_EQ(Save(*p), 1);
        aRecords = Periodicals({"PUBCODE", "LOCATION"});
        EXPECT_EQ(aRecords[0].at("PUBCODE"), c.pszPub) << c.pszJoined;
        EXPECT_EQ(aRecords[0].at("LOCATION"), c.pszLocation) << c.pszJoined;
    }
}

TEST_F(CSaverTest, ARecordHeldByAnotherDeskIsLeftAloneAndSaidSo)
{
    AddPeriodical("P1", "Nature", "01-001");
    CPeriodItemCode desk;
    desk.MustUse(1, 1);
    ASSERT_TRUE(desk.Seek(desk.Key("01-001")));
    // Held to the end of the test, so the saver meets the lock.
    CRecordLock lock(desk);
    ASSERT_TRUE(lock.IsLocked());
    auto p = Periodical("Nature weekly", "01-001");
    bool bHeld = false;
    // Success and held come together: the saver returns 1 though it wrote nothing. A caller that
    // looks only at the result would take the record for saved.
    EXPECT_EQ(Save(*p, IPeriodicalDB::Save, &bHeld), 1);
    EXPECT_TRUE(bHeld);
    EXPECT_EQ(Periodicals({"TITLE"})[0].at("TITLE"), "Nature");
}

TEST_F(CSaverTest, ASupplierFoundByCodeIsUpdatedAndOneWithoutANameWritesNothing)
{
    CLSupplr table;
    table.MustUse(1, 1);
    CLibraryBuilder::AddRecord(table, {{"SUPCODE", "000001"}, {"SUPNAME", "Books Ltd"}, {"PHONE", "111"}}, {});
    // Closed so that the saver and the check below work on the table without this one open.
    table.Close();

    CKelSupplier500 supplier;
    supplier.SetSupCode("000001");
    supplier.SetSupName("Books Ltd");
    // The phone is left unset on purpose, to show that 111 survives the update.
    supplier.SetAccount("AC-7");
    supplier.SetLead(5);
    EXPECT_EQ(Save(supplier, ISupplierDB::Exists), 1);
    // 2 means that the code found the record. The check comes first and the save follows with the
    // same object.
    EXPECT_EQ(supplier.GetExists(), 2);
    EXPECT_EQ(Save(supplier), 1);

    // Has neither code nor name. The save succeeds, reports no record found and adds none.
    CKelSupplier500 nameless;
    nameless.SetPhone("222");
    EXPECT_EQ(Save(nameless), 1);
    EXPECT_EQ(nameless.GetExists(), 1);

    const auto aRecords = Suppliers({"SUPCODE", "SUPNAME", "PHONE", "ACCOUNT", "LEAD"});
    ASSERT_EQ(aRecords.size(), 1u);
    EXPECT_EQ(aRecords[0].at("PHONE"), "111") << "an empty value clears nothing";
    EXPECT_EQ(aRecords[0].at("ACCOUNT"), "AC-7");
    EXPECT_EQ(aRecords[0].at("LEAD"), "5");
}

TEST_F(CSaverTest, ModuleCatalogueAndAliases)
{
    // The order in which the module hands out its components. Index 7 gives null, which is how a
    // caller walking the catalogue knows where to stop.
    const char* aNumbers[] = {"528", "529", "530", "531", "532", "534", "536"};
    for (unsigned i = 0; i < 7; ++i)
    {
        std::unique_ptr<CQorComponent> p(GetMenuComponent(i));
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->GetID(), aNumbers[i]);
    }
    EXPECT_EQ(GetMenuComponent(7), nullptr);

    C530Component start;
    C536Component shutdown;
    EXPECT_EQ(start.GetAliasPosition("ISTAProcess", 0), 199u);
    // 0xFFFFFFFF stands for no such alias: either the component lacks it or the index is past its
    // last one.
    EXPECT_EQ(start.GetAliasPosition("ISTAProcess", 1), 0xFFFFFFFFu);
    EXPECT_EQ(start.GetAliasPosition("IShutdown", 0), 0xFFFFFFFFu);
    EXPECT_EQ(shutdown.GetAliasPosition("IShutdown", 0), 221u);
    EXPECT_EQ(shutdown.GetAliasPosition("IShutdown", 1), 0xFFFFFFFFu);
    EXPECT_EQ(shutdown.GetAliasPart("IShutdown", 0, 0).str(), "Periodical data import");
    auto* pShutdown = static_cast<IShutdown*>(shutdown.ConvertTo("IShutdown"));
    ASSERT_TRUE(pShutdown);
    EXPECT_TRUE(pShutdown->GetRunByDefault());
    EXPECT_TRUE(pShutdown->GetUserModify());
    // An interface that the component does not offer converts to null, which is why RunProcess
    // tests each pointer before it sets the progress.
    EXPECT_EQ(start.ConvertTo("IShutdown"), nullptr);
}
} // namespace
