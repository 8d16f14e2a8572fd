// The load source over small load tables: the fields it reads, the issue
// pattern a table's own values override, and the supplier code found or
// added by name.
#include "532Component.h"
#include "ImportFixture.h"
#include "KelPeriodical500.h"
#include "KelSupplier500.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using CLoadSourceTest = CImportTest;

// Holds what one run of the source gave: objects made from the queued entries, so they can outlive
// the buffers, which are local to Load.
struct SLoaded
{
    std::vector<std::unique_ptr<CKelPeriodical500>> aPeriodicals;
    std::vector<std::unique_ptr<CKelSupplier500>> aSuppliers;
    // Neither 0 nor 1, the two outcomes the tests compare with, so a value that was not filled in
    // matches no expected result.
    int nSucceeded = -1;
    std::string strReason;
};

// Runs the load source of load type 0 over PERIODCL.PLD and takes what it
// queued (the tables here are small enough for the queues).
SLoaded Load(const std::vector<CRow>& aRows, std::vector<CDBField> aFields = {})
{
    MakeLoadTable(".\\", "PERIODCL.PLD", aRows, std::move(aFields));
    // Declared before the source so that they are destroyed after it: the source is given pointers
    // to them.
    CPeriodicalBuffer periodicals(1, 1);
    CSupplierBuffer suppliers(1, 1);
    C532Component source;
    source.SetWritePerBuffer(&periodicals);
    source.SetWriteSupBuffer(&suppliers);
    source.SetLoadType(0);
    // Do runs to its end on this thread before anything is read, and the loops below then drain
    // both queues.
    EXPECT_TRUE(source.Do(true));
    SLoaded loaded;
    loaded.nSucceeded = source.m_bSucceeded;
    loaded.strReason = source.GetReason().str();
    CBufferPosition pos;
    // Null from GetNext ends the loop. The position belongs to one reader of one buffer and is
    // given back to that buffer afterwards.
    while (CKelPeriodical500* p = periodicals.GetNext(pos))
        loaded.aPeriodicals.push_back(std::make_unique<CKelPeriodical500>(p));
    periodicals.ReleaseReader(pos);
    CBufferPosition supplierPos;
    while (CKelSupplier500* p = suppliers.GetNext(supplierPos))
        loaded.aSuppliers.push_back(std::make_unique<CKelSupplier500>(p));
    suppliers.ReleaseReader(supplierPos);
    return loaded;
}

// Gives the load table's fields in their usual order without the named ones. Leaving out every
// field would give an empty list, which MakeLoadTable takes to mean all of them.
std::vector<CDBField> FieldsWithout(std::initializer_list<const char*> aLeftOut)
{
    std::vector<CDBField> a;
    for (const CDBField& field : CPeriodicalLoadTable::Fields())
    {
        bool bLeftOut = false;
        for (const char* psz : aLeftOut)
            bLeftOut = bLeftOut || field.GetName() == psz;
        if (!bLeftOut)
            a.push_back(field);
    }
    return a;
}

// Puts the five unit fields in order so that one comparison covers them all, with an unused field
// showing as an empty string.
std::vector<std::string> Units(const CKelPeriodical500& p)
{
    return {p.GetUnit1().str(), p.GetUnit2().str(), p.GetUnit3().str(), p.GetUnit4().str(), p.GetUnit5().str()};
}

// Rows A, E and F have only SUBNO to go by, while B, C and D also bring a pattern of their own. Of
// these only B's is used: C fails on UNITS 0 and D on SUBNO 0.
TEST_F(CLoadSourceTest, TheTablesOwnPatternOverridesOnlyWhenWhole)
{
    const SLoaded loaded = Load({
        {{"TITLE", "A"}, {"SUBNO", "48"}},
        {{"TITLE", "B"}, {"SUBNO", "12"}, {"TIMEUNIT", "W"}, {"ISSUES", "U"}, {"UNITS", "2"}, {"UNIT1", " 3"}},
        {{"TITLE", "C"}, {"SUBNO", "12"}, {"TIMEUNIT", "W"}, {"ISSUES", "U"}, {"UNITS", "0"}},
        {{"TITLE", "D"}, {"SUBNO", "0"}, {"TIMEUNIT", "W"}, {"ISSUES", "U"}, {"UNITS", "2"}, {"UNIT1", "3"}},
        {{"TITLE", "E"}, {"SUBNO", "-1"}},
        {{"TITLE", "F"}, {"SUBNO", "1000"}},
    });
    // Both conditions must stop the test, since the checks below index six entries.
    ASSERT_EQ(loaded.nSucceeded, 1) << loaded.strReason;
    ASSERT_EQ(loaded.aPeriodicals.size(), 6u);
    const auto& a = loaded.aPeriodicals;
    // SUBNO 48 derives four issues a month of kind I, on days 7, 14, 21 and 28, and the fifth unit
    // stays empty.
    EXPECT_EQ(a[0]->GetTimeUnit().str(), "M");
    EXPECT_EQ(a[0]->GetUnits(), 4);
    EXPECT_EQ(a[0]->GetIssues().str(), "I");
    EXPECT_EQ(Units(*a[0]), (std::vector<std::string>{"7", "14", "21", "28", ""}));
    EXPECT_EQ(a[1]->GetTimeUnit().str(), "W");
    EXPECT_EQ(a[1]->GetUnits(), 2);
    // UNIT1 was written as " 3" and arrives without its leading blank.
    EXPECT_EQ(Units(*a[1]), (std::vector<std::string>{"3", "", "", "", ""}));
    // Row C falls back to what SUBNO 12 derives: unit M, count 1, kind U. Neither its W nor its
    // zero count gets through.
    EXPECT_EQ(a[2]->GetTimeUnit().str(), "M") << "UNITS 0 leaves the derived values";
    EXPECT_EQ(a[2]->GetUnits(), 1);
    EXPECT_EQ(a[2]->GetIssues().str(), "U");
    // Rows D and E have SUBNO 0 and -1. D names unit, kind and count itself and still gets no
    // pattern, so a SUBNO above zero is needed before the table's own values count.
    for (int i : {3, 4})
    {
        EXPECT_EQ(a[i]->GetUnits(), 0);
        EXPECT_TRUE(a[i]->GetTimeUnit().IsEmpty());
        EXPECT_TRUE(a[i]->GetIssues().IsEmpty());
        EXPECT_TRUE(a[i]->GetUnit1().IsEmpty());
    }
    // A number above 365 still derives a count of one day, not zero, and SUBNO itself is passed on
    // uncapped.
    EXPECT_EQ(a[5]->GetTimeUnit().str(), "D");
    EXPECT_EQ(a[5]->GetUnits(), 1);
    EXPECT_EQ(a[5]->GetSubNo(), 1000);
}

// A table may lack fields. An absent one counts as empty or zero, and the rest of the row is
// loaded as usual.
TEST_F(CLoadSourceTest, MissingFieldsAreNeverRead)
{
    const SLoaded loaded = Load({{{"TITLE", "A"}, {"SUBNO", "48"}, {"ITEMCODE", "7-15"}, {"PUBCODE", "ABC"}}},
                                FieldsWithout({"UNIT1"}));
    ASSERT_EQ(loaded.nSucceeded, 1) << loaded.strReason;
    ASSERT_EQ(loaded.aPeriodicals.size(), 1u);
    EXPECT_EQ(Units(*loaded.aPeriodicals[0]), (std::vector<std::string>{"7", "14", "21", "28", ""}));
    EXPECT_EQ(loaded.aPeriodicals[0]->GetItemCode().str(), "07-015");
    EXPECT_EQ(loaded.aPeriodicals[0]->GetPubCode().str(), "ABC");

    // Without the field SUBNO reads as 0, so W, U and 3 are ignored just as in a row whose SUBNO
    // is 0.
    const SLoaded noSubNo = Load({{{"TITLE", "A"}, {"UNITS", "3"}, {"TIMEUNIT", "W"}, {"ISSUES", "U"}}},
                                 FieldsWithout({"SUBNO"}));
    ASSERT_EQ(noSubNo.aPeriodicals.size(), 1u);
    EXPECT_EQ(noSubNo.aPeriodicals[0]->GetSubNo(), 0);
    EXPECT_EQ(noSubNo.aPeriodicals[0]->GetUnits(), 0);
    EXPECT_TRUE(noSubNo.aPeriodicals[0]->GetTimeUnit().IsEmpty());
}

TEST_F(CLoadSourceTest, ASupplierNameFindsItsCodeOrAddsTheSupplier)
{
    {
        // The table lives only in this block, so it is gone before the source looks the name up.
        CLSupplr table;
        table.MustUse(1, 1);
        CLibraryBuilder::AddRecord(table, {{"SUPCODE", "000007"}, {"SUPNAME", "Known"}}, {});
    }
    const SLoaded loaded = Load({
        {{"TITLE", "A"}, {"SUPNAME", "Known"}, {"PHONE", "1"}},
        {{"TITLE", "B"}, {"SUPNAME", "New one"}, {"ACCOUNT", "X1"}},
        {{"TITLE", "C"}, {"SUPNAME", ""}},
    });
    ASSERT_EQ(loaded.nSucceeded, 1) << loaded.strReason;
    // Each row queues a supplier entry, even row C, which has no name.
    ASSERT_EQ(loaded.aSuppliers.size(), 3u);
    EXPECT_EQ(loaded.aSuppliers[0]->GetSupCode().str(), "000007");
    EXPECT_EQ(loaded.aPeriodicals[0]->GetSupCode().str(), "000007");
    // The new code is not predicted. It only has to be filled in and the same in the supplier and
    // in its periodical, as that is what links the two.
    const std::string strNew = loaded.aSuppliers[1]->GetSupCode().str();
    EXPECT_FALSE(strNew.empty());
    EXPECT_EQ(loaded.aPeriodicals[1]->GetSupCode().str(), strNew);
    EXPECT_EQ(loaded.aSuppliers[1]->GetAccount().str(), "X1");
    EXPECT_TRUE(loaded.aSuppliers[2]->GetSupCode().IsEmpty());
    EXPECT_TRUE(loaded.aPeriodicals[2]->GetSupCode().IsEmpty());

    // The new supplier is on file before any saver sees it.
    const auto aSuppliers = Suppliers({"SUPCODE", "SUPNAME"});
    // No saver runs in Load, so the second record can only come from the source itself. The count
    // also shows that the empty name of row C added none.
    ASSERT_EQ(aSuppliers.size(), 2u);
    EXPECT_EQ(aSuppliers[1].at("SUPNAME"), "New one");
    EXPECT_EQ(aSuppliers[1].at("SUPCODE"), strNew);
}

// Having no load table is a normal outcome, whatever the load type, and also when the source has
// been given no buffers.
TEST_F(CLoadSourceTest, NoTableLoadsNothingAndSucceeds)
{
    CPeriodicalBuffer periodicals(1, 1);
    CSupplierBuffer suppliers(1, 1);
    for (int nType : {0, 1, 7})
    {
        C532Component source;
        source.SetLoadType(nType);
        EXPECT_TRUE(source.Do(true));
        EXPECT_EQ(source.m_bSucceeded, 1) << nType;
    }
    CPeriodicalBuffer queue(1, 1);
    C532Component source;
    source.SetWritePerBuffer(&queue);
    EXPECT_TRUE(source.Do(true));
    // This must hold even though no row was queued, as a reader depends on it to know that nothing
    // more will come.
    EXPECT_TRUE(queue.IsWriteFinished()) << "the writer is released";
}
} // namespace
