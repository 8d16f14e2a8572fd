// Table views: seeking and skipping on expression indexes, restrictions,
// unique, links, computed fields, writing, packing, temporary tables,
// bad input, the change log, and locks and durability across processes.
#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBView.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/KeepTablesOpen.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/GatheringVfs.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/ViewState.h"
#include "QORDB32/internal/TextWidth.h"
#include "QORDB32/internal/ThreadConnections.h"
#include "QORDB32/internal/TrimmedKeys.h"

#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"
#include "QORDB32/Progress.h"
#include "QORDB32/QorException.h"
#include "QORDB32/QorFile.h"
#include "VUMAX32/TempView.h"
#include "testing/SqliteProbe.h"
#include "testing/TempRuntime.h"
#include "win/Path.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// A fresh library home per test; the data directory is home/LZEMAR.
class CDBViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home.emplace();
        ASSERT_FALSE(Home().empty());
    }
    void TearDown() override
    {
        m_home.reset();
    }
    std::string DataDir() const { return Home() + "/LZEMAR/"; }
    const std::string& Home() const { return m_home->Home(); }
    std::optional<CTempLibraryHome> m_home;
};

// Loans keyed by borrower and due date, with a second index on the item.
const STableDef& LoanDef();
const STableDef& BorrowerDef();
const STableDef& RollDef();

class CTestRoll : public CDBViewOuter
{
public:
    CTestRoll() : CDBViewOuter(RollDef()) { SetOrderTo(1); }
};

class CTestBorrower : public CDBViewOuter
{
public:
    CTestBorrower() : CDBViewOuter(BorrowerDef()) { SetOrderTo(1); }
    // A computed field, reached through links as well.
    CText GetString(const char* pszName, int nTrim = 1) override
    {
        if (CText(pszName).CompareNoCase("NAME_ROLL") == 0)
            return GetString("SURNAME", 1) + " (" + GetString("LRoll->DESC", 1) + ")";
        return CDBViewOuter::GetString(pszName, nTrim);
    }
};

class CTestLoan : public CDBViewOuter
{
public:
    CTestLoan() : CDBViewOuter(LoanDef()) { SetOrderTo(1); }
};

CDBViewOuter* NewRoll() { return new CTestRoll; }
CDBViewOuter* NewBorrower() { return new CTestBorrower; }

const STableDef& RollDef()
{
    static const STableDef def{"TRoll", {{"CODE", 'C', 4}, {"DESC", 'C', 20}}, {{"CODE"}}, {}};
    return def;
}

const STableDef& BorrowerDef()
{
    static const STableDef def{"TBorrow",
                               {{"BARCODE", 'C', 6}, {"SURNAME", 'C', 12}, {"ROLL", 'C', 4}},
                               {{"BARCODE"}},
                               {{"LRoll", "ROLL", &NewRoll}}};
    return def;
}

const STableDef& LoanDef()
{
    static const STableDef def{"TLoan",
                               {{"BORRCODE", 'C', 6}, {"BARCODE", 'C', 8}, {"DUEDATE", 'D', 8}, {"FINE", 'N', 8, 2},
                                {"RENEW", 'L', 1}},
                               {{"BORRCODE+DTOS(DUEDATE)"}, {"UPPER(BARCODE)"}},
                               {{"BorrBarcode", "BORRCODE", &NewBorrower}}};
    return def;
}

void AddLoan(CDBView& v, const char* pszBorr, const char* pszItem, const char* pszDue)
{
    ASSERT_TRUE(v.AppendBlank());
    v.Replace("BORRCODE", pszBorr);
    v.Replace("BARCODE", pszItem);
    v.Replace("DUEDATE", pszDue);
    v.ReplaceRecord();
}

// Item barcodes in the view's order from the top, as one text.
std::string Walk(CDBView& v)
{
    std::string s;
    for (int b = v.GoTop(); b; b = v.Skip(1))
        s += v.GetString("BARCODE").str() + " ";
    return s;
}

// The loan fixture: duplicates (A1 twice on one date), a blank borrower,
// and borrowers that share a beginning (A1, A12).
void FillLoans(CDBView& v)
{
    AddLoan(v, "A1", "i1", "20240105");
    AddLoan(v, "A1", "i2", "20240101");
    AddLoan(v, "A1", "i3", "20240105");
    AddLoan(v, "A12", "i4", "20240101");
    AddLoan(v, "", "i5", "");
    AddLoan(v, "B2", "i6", "20240301");
}

TEST_F(CDBViewTest, SeekAndSkipOnCompoundIndex)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    EXPECT_EQ(v.GetKeyLength(), 14);
    EXPECT_EQ(Walk(v), "i5 i2 i1 i3 i4 i6 ");

    struct SCase
    {
        const char* pszWhat;
        int (CDBView::*pfn)(const char*);
        std::string strKey;
        int nResult;
        const char* pszItem;  // "" when the view stands on no record
    };
    const SCase aCases[] = {
        {"found, first of duplicates", &CDBView::Seek, CText("A1").Pad(6).str() + "20240105", 1, "i1"},
        {"shorter key finds the first that begins with it", &CDBView::Seek, "A1", 1, "i2"},
        {"padded part is an exact code", &CDBView::Seek, CText("A1").Pad(6).str(), 1, "i2"},
        {"not found", &CDBView::Seek, "A2", 0, ""},
        {"blank key", &CDBView::Seek, "      ", 1, "i5"},
        {"soft: next greater", &CDBView::SeekSoft, "A2", 1, "i6"},
        {"soft: past the end", &CDBView::SeekSoft, "C", 0, ""},
        {"last of a key", &CDBView::SeekLast, CText("A1").Pad(6).str(), 1, "i3"},
        {"last of a shorter key", &CDBView::SeekLast, "A", 1, "i4"},
        {"before a key", &CDBView::SeekLess, "B", 1, "i4"},
        {"before the first", &CDBView::SeekLess, " ", 0, ""},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ((v.*c.pfn)(c.strKey.c_str()), c.nResult);
        EXPECT_EQ(v.RecNo() == -1 ? std::string() : v.GetString("BARCODE").str(), c.pszItem);
    }

    // Key() pads each part to its term and turns a date into its key form.
    EXPECT_EQ(v.Key("A1", "20240105").str(), "A1    20240105");
    EXPECT_TRUE(v.Seek(v.Key("A12")));
    EXPECT_EQ(v.GetString("BARCODE"), "i4");

    // First and last; skipping past either end stands on no record.
    ASSERT_TRUE(v.GoBottom());
    EXPECT_EQ(v.GetString("BARCODE"), "i6");
    EXPECT_EQ(v.Skip(1), 0);
    EXPECT_EQ(v.RecNo(), -1);
    EXPECT_EQ(v.Skip(-1), 1) << "back from past the end is the last record";
    EXPECT_EQ(v.GetString("BARCODE"), "i6");
    ASSERT_TRUE(v.GoTop());
    EXPECT_EQ(v.Skip(-1), 0);
    ASSERT_TRUE(v.GoTop());
    EXPECT_EQ(v.Skip(3), 1);
    EXPECT_EQ(v.GetString("BARCODE"), "i3");
    EXPECT_EQ(v.Skip(10), 0);

    // Second index, and record order.
    v.SetOrderTo(2);
    EXPECT_EQ(Walk(v), "i1 i2 i3 i4 i5 i6 ");
    EXPECT_TRUE(v.Seek("I4"));
    v.SetOrderTo(0);
    ASSERT_TRUE(v.GoBottom());
    EXPECT_EQ(v.RecNo(), 6);
    EXPECT_EQ(v.RecCount(), 6);
}

TEST_F(CDBViewTest, RestrictionPrefixAndUnique)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);

    ASSERT_TRUE(v.GoTo(6));
    v.SetRestrictTo("A1", "A12");
    EXPECT_EQ(v.RecNo(), 6) << "setting a restriction does not move";
    EXPECT_EQ(v.GetRestrictLower(), "A1");
    EXPECT_EQ(v.GetRestrictUpper(), "A12");
    EXPECT_EQ(Walk(v), "i2 i1 i3 i4 ");
    ASSERT_TRUE(v.GoBottom());
    EXPECT_EQ(v.GetString("BARCODE"), "i4");
    EXPECT_FALSE(v.Seek("B2")) << "a seek outside the range is not found";
    v.SetRestrictTo(CText("A1").Pad(6));
    EXPECT_EQ(Walk(v), "i2 i1 i3 ") << "one key";
    v.SetRestrictTo("", nullptr);
    EXPECT_EQ(Walk(v), "i5 i2 i1 i3 i4 i6 ") << "lifted";

    v.SetKeyPrefix(0, "A1");
    EXPECT_EQ(v.Key().str(), "A1    ");
    EXPECT_EQ(v.Key("20240105").str(), "A1    20240105") << "the prefix is the first part";
    EXPECT_EQ(Walk(v), "i2 i1 i3 ");
    ASSERT_TRUE(v.GoBottom());
    EXPECT_EQ(v.GetString("BARCODE"), "i3");
    v.SetKeyPrefix(0, nullptr);

    v.SetUnique(6);
    EXPECT_EQ(Walk(v), "i5 i2 i4 i6 ") << "one per borrower";
    ASSERT_TRUE(v.GoBottom());
    EXPECT_EQ(v.Skip(-1), 1);
    EXPECT_EQ(v.GetString("BARCODE"), "i4");
    EXPECT_EQ(v.Skip(-1), 1);
    EXPECT_EQ(v.GetString("BARCODE"), "i2") << "a group is its first record going back too";
    v.SetUnique(0);
    EXPECT_EQ(Walk(v), "i5 i2 i1 i3 i4 i6 ");
}

// "All" in a report is the key of an empty text, which the engine pads to
// the first term (blanks): it must lift a bound, not keep to blank keys.
TEST_F(CDBViewTest, TheKeyOfAnEmptyTextLiftsEveryBound)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    const std::string strAll = "i5 i2 i1 i3 i4 i6 ";
    const CText strEmpty = v.Key("");
    ASSERT_EQ(strEmpty.str(), "      ") << "a key of blanks";

    v.SetRestrictTo(strEmpty);
    EXPECT_EQ(Walk(v), strAll) << "one bound";
    EXPECT_EQ(v.GetRestrictLower(), "");
    v.SetRestrictTo(strEmpty, strEmpty);
    EXPECT_EQ(Walk(v), strAll) << "both bounds";
    v.SetRestrictTo("A1", "A12");
    v.SetRestrictLower(strEmpty);
    EXPECT_EQ(Walk(v), "i5 i2 i1 i3 i4 ") << "the lower bound alone lifted";
    v.SetRestrictUpper(strEmpty);
    EXPECT_EQ(Walk(v), strAll) << "then the upper";

    v.SetRestrictTo(v.Key("A1"));
    EXPECT_EQ(Walk(v), "i2 i1 i3 ") << "a key of a value still restricts";
    v.SetRestrictTo(v.Key("", ""));
    EXPECT_EQ(Walk(v), "i5 ") << "a longer key of blanks is a key, not the empty text";
    v.SetRestrictTo("");
    v.SetKeyPrefix(0, "");
    EXPECT_EQ(Walk(v), "i5 ") << "the blank keys alone, by prefix";
}

// A filter that reads other records of its own view while it decides.
class CFilteredLoan : public CTestLoan
{
public:
    int PassFilter() override
    {
        const CText strBorr = GetString("BORRCODE");
        const long nHere = RecNo();
        const bool bAnyOther = Skip(1) != 0;  // moves this very view
        (void)bAnyOther;
        GoTo(nHere);
        return strBorr == "A1" ? 0 : 1;
    }
};

TEST_F(CDBViewTest, FilterMayMoveTheViewAndCanBeSwitchedOff)
{
    CFilteredLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    EXPECT_EQ(Walk(v), "i5 i4 i6 ");
    EXPECT_FALSE(v.Seek("A1    ")) << "a seek finds only a record that passes";
    v.SetFilterActive(false);
    EXPECT_EQ(Walk(v), "i5 i2 i1 i3 i4 i6 ");
}

// A filter that refuses borrower A1 and leaves the view where it is.
class CNoA1Loan : public CTestLoan
{
public:
    int PassFilter() override { return GetString("BORRCODE") == "A1" ? 0 : 1; }
};

// The next step of a walk keeps to the filter, record range and key range
// as they stand when it is taken, whatever they were at the step before.
TEST_F(CDBViewTest, SettingsChangedBetweenTheStepsOfAWalkHoldFromTheNextStep)
{
    CNoA1Loan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);  // in order: i5 i2 i1 i3 i4 i6, numbered 5 2 1 3 4 6
    auto step = [&](long n) { return v.Skip(n) ? v.GetString("BARCODE").str() : std::string("eof"); };
    ASSERT_TRUE(v.GoTop());
    v.SetFilterActive(false);
    EXPECT_EQ(step(1), "i2") << "filter off";
    v.SetFilterActive(true);
    EXPECT_EQ(step(1), "i4") << "filter on again";
    v.SetFilterActive(false);
    EXPECT_EQ(step(-1), "i3");
    EXPECT_EQ(step(-1), "i1");
    v.SetFilterActive(true);
    EXPECT_EQ(step(1), "i4") << "from a record the filter refuses";

    CTestLoan w;  // no filter of its own
    ASSERT_TRUE(w.MustUse(1, 1));
    auto wstep = [&](long n) { return w.Skip(n) ? w.GetString("BARCODE").str() : std::string("eof"); };
    ASSERT_TRUE(w.GoTop());
    w.SetRecNoFilter(1, 1, 3);
    EXPECT_EQ(wstep(1), "i2");
    EXPECT_EQ(wstep(1), "i1");
    EXPECT_EQ(wstep(1), "i3");
    EXPECT_EQ(wstep(1), "eof") << "4 and 6 are outside the numbers";
    EXPECT_TRUE(w.IsEof());
    w.SetRecNoFilter(0);
    EXPECT_EQ(wstep(-1), "i6") << "back from past the end";
    ASSERT_TRUE(w.GoTop());  // i5, whose blank key lies below the bound set now
    w.SetRestrictLower("A12");
    EXPECT_EQ(wstep(1), "i4") << "from below the range, to its first record";
    ASSERT_TRUE(w.GoTop());  // i4
    w.SetRestrictTo(CText("A1").Pad(6));
    EXPECT_EQ(wstep(-1), "i3") << "into the range from above it";
    EXPECT_EQ(wstep(1), "eof") << "the range ends before A12";
    ASSERT_TRUE(w.GoTop());
    EXPECT_EQ(wstep(1), "i1");
    EXPECT_EQ(wstep(1), "i3");
    EXPECT_EQ(wstep(1), "eof");
}

TEST_F(CDBViewTest, LinksTwoDeepAndComputedFieldThroughALink)
{
    {
        CTestRoll roll;
        ASSERT_TRUE(roll.MustUse(1, 1));
        ASSERT_TRUE(roll.AppendBlank());
        roll.Replace("CODE", "7B");
        roll.Replace("DESC", "Year seven blue");
        CTestBorrower borr;
        ASSERT_TRUE(borr.MustUse(1, 1));
        ASSERT_TRUE(borr.AppendBlank());
        borr.Replace("BARCODE", "A1");
        borr.Replace("SURNAME", "Ngata");
        borr.Replace("ROLL", "7B");
        ASSERT_TRUE(borr.AppendBlank());
        borr.Replace("BARCODE", "A12");
        borr.Replace("SURNAME", "Smith");
    }
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    ASSERT_TRUE(v.Seek("A1    "));
    EXPECT_EQ(v.GetString("BorrBarcode->SURNAME"), "Ngata") << "A1 is not taken for A12";
    EXPECT_EQ(v.GetString("BorrBarcode->LRoll->DESC"), "Year seven blue");
    EXPECT_EQ(v.GetString("BorrBarcode->LRoll->DESC", 0).str(), CText("Year seven blue").Pad(20).str());
    EXPECT_EQ(v.GetString("BorrBarcode->NAME_ROLL"), "Ngata (Year seven blue)");
    ASSERT_TRUE(v.Seek("A12"));
    EXPECT_EQ(v.GetString("BorrBarcode->SURNAME"), "Smith");
    EXPECT_EQ(v.GetString("BorrBarcode->LRoll->DESC"), "") << "a borrower without a roll class";
    ASSERT_TRUE(v.Seek("B2"));
    EXPECT_EQ(v.GetString("BorrBarcode->SURNAME"), "") << "no such borrower";
    EXPECT_THROW(v.GetString("NoLink->X"), CQorException);
}

TEST_F(CDBViewTest, FieldKindsRoundTrip)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    EXPECT_EQ(v.GetString("BORRCODE", 0).str(), "      ");
    EXPECT_TRUE(v.GetDate("DUEDATE").IsEmpty());
    v.Replace("FINE", 2.345);
    v.Replace("RENEW", "T");
    v.Replace("DUEDATE", CDate(29, 2, 2024));
    v.ReplaceRecord();
    ASSERT_TRUE(v.GoTo(1));
    EXPECT_DOUBLE_EQ(v.GetDouble("FINE"), 2.35) << "rounded to the field's decimals";
    EXPECT_EQ(v.GetString("FINE", 0).str(), "    2.35");
    EXPECT_TRUE(v.GetBool("RENEW"));
    EXPECT_EQ(v.GetString("RENEW"), "T");
    EXPECT_EQ(v.GetDate("DUEDATE").DtoS(), "20240229");
    v.Replace("RENEW", 0);
    v.Replace("fine", 3L);  // field names ignore case
    v.ReplaceRecord();
    ASSERT_TRUE(v.GoTo(1));
    EXPECT_FALSE(v.GetBool("RENEW"));
    EXPECT_EQ(v.GetLong("FINE"), 3);
    EXPECT_EQ(v.GetFieldType("DUEDATE"), 'D');
    EXPECT_EQ(v.GetFieldLength("BARCODE"), 8);
    EXPECT_EQ(v.GetFieldLength("NOSUCH"), 0);
    EXPECT_EQ(v.GetFieldName(1), "BARCODE");
}

// Two spellings of columns, one of them the key of a link; "CODE" is both a
// stored field and a second name (the field wins), "GHOST" names no field.
const STableDef& MemberDef()
{
    static const STableDef def{"TMember",
                               {{"CODE", 'C', 6}, {"LIMITCAT1", 'N', 4}, {"GROUPCODE", 'C', 4}, {"DONE", 'L', 1},
                                {"JOINED", 'D', 8}, {"NOTE", 'C', 10}},
                               {{"CODE"}, {"GROUPCODE+CODE"}},
                               {{"LRoll", "ROLLCLASS", &NewRoll}},
                               {{"FICTION", "LIMITCAT1"},
                                {"ROLLCLASS", "GROUPCODE"},
                                {"Finished", "done"},
                                {"SINCE", "JOINED"},
                                {"CODE", "NOTE"},
                                {"GHOST", "NOSUCH"}}};
    return def;
}

TEST_F(CDBViewTest, SecondNamesOfFieldsAnswerEveryAccessor)
{
    {
        CTestRoll roll;
        ASSERT_TRUE(roll.MustUse(1, 1));
        ASSERT_TRUE(roll.AppendBlank());
        roll.Replace("CODE", "8C");
        roll.Replace("DESC", "Eight C");
    }
    // Through the base class: the typed setters and the metadata calls are
    // not virtual, so the engine itself must know the second names.
    std::unique_ptr<CDBViewOuter> p = std::make_unique<CDBViewOuter>(MemberDef());
    CDBViewOuter& v = *p;
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    v.Replace("CODE", "M1");
    v.Replace("LIMITCAT1", 5);
    EXPECT_EQ(v.GetLong("FICTION"), 5);
    v.Replace("FICTION", 7L);
    EXPECT_EQ(v.GetLong("LIMITCAT1"), 7);
    v.Replace("fiction", 9.0);
    v.Replace("RollClass", CText("8C"));
    v.Replace("FINISHED", true);
    v.Replace("since", CDate(3, 2, 2027));
    v.ReplaceRecord();

    ASSERT_TRUE(v.GoTo(1));
    EXPECT_EQ(v.GetLong("LIMITCAT1"), 9);
    EXPECT_EQ(v.GetString("FICTION", 0).str(), "   9");
    EXPECT_EQ(v.GetString("GROUPCODE"), "8C");
    EXPECT_TRUE(v.GetBool("DONE"));
    EXPECT_DOUBLE_EQ(v.GetDouble("finished"), 1.0);
    EXPECT_EQ(v.GetDate("JOINED"), CDate(3, 2, 2027));
    EXPECT_EQ(v.GetString("CODE"), "M1") << "a stored field is never taken for a second name";
    EXPECT_EQ(v.GetString("NOTE"), "");

    EXPECT_EQ(v.GetFieldLength("ROLLCLASS"), v.GetFieldLength("GROUPCODE"));
    EXPECT_EQ(v.GetFieldLength("rollclass"), 4);
    EXPECT_EQ(v.GetFieldType("Fiction"), 'N');
    EXPECT_EQ(v.GetFieldType("SINCE"), 'D');
    EXPECT_EQ(v.GetFieldDecimals("FICTION"), 0);
    EXPECT_EQ(v.GetFieldLength("GHOST"), 0) << "a second name of a missing field is no field";
    EXPECT_THROW(v.GetString("GHOST"), CQorException);
    EXPECT_EQ(v.GetFieldCount(), 6) << "second names are not fields of their own";

    EXPECT_EQ(v.GetString("LRoll->DESC"), "Eight C") << "a link keyed by a second name";
    v.SetOrderTo(2);
    EXPECT_TRUE(v.Seek(v.Key("8C", "M1")));

    // The file knows nothing of the second names: a view without the
    // declaration reads it by the stored names only.
    CDBViewOuter plain;
    plain.SetName("TMember");
    ASSERT_TRUE(plain.MustUse(0, 1));
    ASSERT_TRUE(plain.GoTo(1));
    EXPECT_EQ(plain.GetLong("LIMITCAT1"), 9);
    EXPECT_EQ(plain.GetFieldLength("FICTION"), 0);
}

TEST_F(CDBViewTest, NewViewAndCopyKeepEveryViewSetting)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    AddLoan(v, "A1", "i7", "20240201");
    v.SetKeyPrefix(0, "A1");
    v.SetRestrictTo("A1    20240102", "A1    20240201");
    v.SetUnique(14);
    v.SetRecNoFilter(1, 1, 6);
    v.SetFilterActive(false);
    v.SetLogFile(0);
    const std::string strWalk = Walk(v);
    ASSERT_EQ(strWalk, "i1 ") << "i3 is a duplicate key, i2 below the range, i7 outside the numbers";
    ASSERT_TRUE(v.GoTop());

    std::unique_ptr<CDBViewOuter> pNew(v.NewView());
    EXPECT_FALSE(pNew->IsOpen());
    EXPECT_EQ(pNew->GetNumKeyPrefix(), 1);
    EXPECT_EQ(pNew->GetRestrictLower(), "A1    20240102");
    EXPECT_EQ(pNew->GetRestrictUpper(), "A1    20240201");
    EXPECT_EQ(pNew->GetUnique(), 14);
    EXPECT_FALSE(pNew->IsFilterActive());
    EXPECT_EQ(pNew->GetLogFile(), 0);
    ASSERT_TRUE(pNew->MustUse(0, 1));
    EXPECT_EQ(Walk(*pNew), strWalk);

    std::unique_ptr<CDBViewOuter> pCopy(v.Copy());
    EXPECT_EQ(pCopy->RecNo(), v.RecNo()) << "the copy stands where the original does";
    EXPECT_EQ(Walk(*pCopy), strWalk);
    v.ClearKeyPrefixes();
    EXPECT_EQ(pCopy->GetNumKeyPrefix(), 1) << "the copy's settings are its own";
}

TEST_F(CDBViewTest, BadInputIsRefusedWithItsName)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    auto message = [&](auto fn) {
        try
        {
            fn();
        }
        catch (const CQorException& e)
        {
            return std::string(e.GetMessage());
        }
        return std::string("no exception");
    };
    EXPECT_NE(message([&] { v.GetString("NOSUCH"); }).find("NOSUCH"), std::string::npos);
    EXPECT_NE(message([&] { v.Replace("NOSUCH", "x"); }).find("NOSUCH"), std::string::npos);
    const std::string strDate = message([&] { v.Replace("DUEDATE", "abc"); });
    EXPECT_NE(strDate.find("DUEDATE"), std::string::npos) << strDate;
    EXPECT_NE(strDate.find("abc"), std::string::npos) << strDate;
    EXPECT_NE(message([&] { v.Replace("FINE", "12x"); }).find("FINE"), std::string::npos);
    EXPECT_NE(message([&] { v.Replace("RENEW", "maybe"); }).find("RENEW"), std::string::npos);
    EXPECT_NE(message([&] { v.Replace("DUEDATE", "20240230"); }).find("DUEDATE"), std::string::npos);

    v.Replace("BARCODE", "1234567890AB");
    v.ReplaceRecord();
    ASSERT_TRUE(v.GoTo(1));
    EXPECT_EQ(v.GetString("BARCODE"), "12345678") << "cut to the width";

    CDBViewOuter missing;
    missing.SetName("NOTABLE");
    EXPECT_EQ(missing.Use(1, 1), 0);
    EXPECT_NE(message([&] { missing.MustUse(1, 1); }).find("NOTABLE"), std::string::npos);

    CTestLoan readOnly;
    ASSERT_TRUE(readOnly.MustUse(0, 1));
    ASSERT_TRUE(readOnly.GoTo(1));
    readOnly.Replace("BARCODE", "x");
    EXPECT_THROW(readOnly.ReplaceRecord(), CQorException);
}

TEST_F(CDBViewTest, DeleteRecallPackAndZap)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    ASSERT_TRUE(v.Seek("A12"));
    const long nRec = v.RecNo();
    v.Delete();
    EXPECT_TRUE(v.IsDeleted());
    EXPECT_EQ(v.Skip(1), 1) << "skips on from a deleted record";
    EXPECT_EQ(v.GetString("BARCODE"), "i6");
    EXPECT_FALSE(v.Seek("A12")) << "a deleted record is not found";
    EXPECT_EQ(Walk(v), "i5 i2 i1 i3 i6 ");
    EXPECT_EQ(v.RecCount(), 5);
    EXPECT_TRUE(v.GoTo(nRec)) << "but can be gone to";

    EXPECT_EQ(v.Recall(nRec), 1);
    EXPECT_TRUE(v.Seek("A12"));
    v.Delete();
    v.Pack();
    EXPECT_FALSE(v.GoTo(nRec));
    EXPECT_EQ(v.Recall(nRec), 0);
    ASSERT_TRUE(v.Seek("B2"));
    EXPECT_EQ(v.RecNo(), 6) << "pack keeps record numbers";
    ASSERT_TRUE(v.AppendBlank());
    EXPECT_EQ(v.RecNo(), 7) << "and never reuses one";

    v.Zap();
    EXPECT_EQ(v.RecCount(), 0);
    EXPECT_FALSE(v.GoTop());
    ASSERT_TRUE(v.AppendBlank());
    EXPECT_EQ(v.RecNo(), 1) << "numbering starts again after a zap";
}

// A replace sets only what changed: the row's page alone for a field no key
// is made of, as one UPDATE of that field writes; a key that changes moves
// its record in that order and no other.
TEST_F(CDBViewTest, AReplaceWritesTheRowAndOnlyTheKeysThatChange)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    {
        // Enough records that the rows and each index's entries fill
        // pages of their own.
        CDBTransaction tx("fill");
        for (int i = 0; i < 400; ++i)
            AddLoan(v, ("B" + std::to_string(i % 50)).c_str(), ("item" + std::to_string(i)).c_str(), "20240105");
        tx.Commit();
    }
    ASSERT_NE(qordb::GatheringVfsName(), nullptr);
    const auto pagesOf = [&](const std::function<void()>& fnChange) -> long {
        if (!v.GoTo(200))
            return -1;
        const long nBefore = qordb::GatheringCounts().nFrames;
        fnChange();
        v.ReplaceRecord();
        return qordb::GatheringCounts().nFrames - nBefore;
    };
    struct SCase
    {
        const char* pszWhat;
        std::function<void()> fnChange;
        long nPages;
    };
    const SCase aCases[] = {
        {"a number", [&] { v.Replace("FINE", 2.5); }, 1},
        {"a logical", [&] { v.Replace("RENEW", true); }, 1},
        {"a text whose key (its upper case) stays", [&] { v.Replace("BARCODE", "ITEM199"); }, 1},
        {"a value as it was", [&] { v.Replace("FINE", 2.5); }, 0},
        {"a text as it was but for the blanks that pad it", [&] { v.Replace("BARCODE", "ITEM199 "); }, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(pagesOf(c.fnChange), c.nPages);
    }
    ASSERT_TRUE(v.GoTo(200));
    EXPECT_EQ(v.GetDouble("FINE"), 2.5);
    EXPECT_TRUE(v.GetBool("RENEW"));
    EXPECT_EQ(v.GetString("BARCODE"), "ITEM199");

    // A key's field changed: found by the new key, not by the old, in its
    // own order; the other order finds it where it was.
    ASSERT_TRUE(v.GoTo(200));
    v.Replace("BARCODE", "moved");
    v.Replace("DUEDATE", "20250101");
    v.ReplaceRecord();
    v.SetOrderTo(2);
    EXPECT_FALSE(v.Seek("ITEM199"));
    ASSERT_TRUE(v.Seek("MOVED"));
    EXPECT_EQ(v.RecNo(), 200);
    v.SetOrderTo(1);
    // Seven records still share the old key, three of them before record
    // 200: the borrower's run from that key meets them in record order and
    // 200 after them all, by its new key.
    std::vector<long> aRun;
    for (int b = v.Seek("B49   20240105"); b && v.GetString("BORRCODE") == "B49"; b = v.Skip(1))
        aRun.push_back(v.RecNo());
    EXPECT_EQ(aRun, (std::vector<long>{50, 100, 150, 250, 300, 350, 400, 200}));
    ASSERT_TRUE(v.Seek("B49   20250101"));
    EXPECT_EQ(v.RecNo(), 200);
    int nB49 = 0;
    for (int b = v.Seek("B49   "); b && v.GetString("BORRCODE") == "B49"; b = v.Skip(1))
        ++nB49;
    EXPECT_EQ(nB49, 8) << "the record once in its borrower's run";
    EXPECT_EQ(sqliteprobe::IntegrityCheck(DataDir() + "library.db"), "ok");
}

// SQLite rolls a transaction back by itself after a full disk, an I/O
// error or a lack of memory (a ROLLBACK on the library's connection stands
// in for it here). A record the view wrote in that transaction is then not
// taken as stored: the next replace of the same view writes what the view
// shows or fails, and when the transaction is over the table holds what
// the view shows. Never a fine the view shows and the table lost, nor one
// the table kept and the view does not show.
TEST_F(CDBViewTest, AWriteSqliteRolledBackByItselfIsNotTakenAsStored)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    AddLoan(v, "B1", "item1", "20240105");
    const long nRec = v.RecNo();
    ASSERT_GT(nRec, 0);
    const auto stored = [&] {
        const auto rows = sqliteprobe::Query(DataDir() + "library.db",
                                             "SELECT printf('%.2f', FINE) || '/' || rtrim(BARCODE) FROM TLOAN "
                                             "WHERE _recno=" + std::to_string(nRec));
        return rows.empty() || rows[0].empty() ? std::string("?") : rows[0][0];
    };
    const auto shown = [&] {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%.2f", v.GetDouble("FINE"));
        return std::string(sz) + "/" + v.GetString("BARCODE", 1).str();
    };
    CTestLoan other;
    ASSERT_TRUE(other.MustUse(1, 1));
    bool bRefused = false;
    {
        CDBTransaction tx("fine and move");
        ASSERT_TRUE(v.GoTo(nRec));
        v.Replace("FINE", 9.0);
        v.ReplaceRecord();
        ASSERT_EQ(sqlite3_exec(qordb::LibraryConnection()->Db(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(stored(), "0.00/item1");
        // Handed to another view as the chain hands a record on: read as stored.
        ASSERT_TRUE(other.GoToRecordOf(v));
        EXPECT_EQ(other.GetDouble("FINE"), 0.0);
        try
        {
            v.Replace("BARCODE", "moved");
            v.ReplaceRecord();
            EXPECT_EQ(stored(), shown()) << "written as the view shows it";
            tx.Commit();
        }
        catch (const CQorException&)
        {
            bRefused = true;
        }
        if (!bRefused)
        {
            EXPECT_EQ(stored(), shown());
        }
    }
    EXPECT_EQ(stored(), shown()) << (bRefused ? "refused" : "written");
    ASSERT_TRUE(v.GoTo(nRec));
    EXPECT_EQ(stored(), shown());
    EXPECT_EQ(sqliteprobe::IntegrityCheck(DataDir() + "library.db"), "ok");
}

// A key that is more than joined fields follows every change of a field it
// reads, replace after replace of the same record, whichever branch of an
// IIF reads them, and stays as it was when only fields it does not read
// change.
TEST_F(CDBViewTest, AnEvaluatedKeyFollowsEachReplaceOfTheFieldsItReads)
{
    static const STableDef def{"TPick",
                               {{"KIND", 'C', 1}, {"A", 'C', 4}, {"B", 'C', 4}, {"N", 'N', 6, 2}, {"FLAG", 'L', 1}},
                               {{"IIF(FLAG, A, B)"}, {"KIND+STR(N,6,2)"}},
                               {}};
    CDBViewOuter v(def);
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    v.Replace("KIND", "x");
    v.Replace("A", "aaaa");
    v.Replace("B", "bbbb");
    v.Replace("N", 1.0);
    v.ReplaceRecord();
    struct SStep
    {
        const char* pszField;
        const char* pszValue;
        const char* pszKey1;
        const char* pszKey2;
    };
    const SStep aSteps[] = {
        {"A", "cccc", "bbbb", "x  1.00"},  // A is not read while FLAG is false
        {"FLAG", "T", "cccc", "x  1.00"},
        {"B", "dddd", "cccc", "x  1.00"},
        {"A", "eeee", "eeee", "x  1.00"},
        {"N", "2.5", "eeee", "x  2.50"},
        {"KIND", "y", "eeee", "y  2.50"},
        {"FLAG", "F", "dddd", "y  2.50"},
    };
    std::string strOld1 = "bbbb", strOld2 = "x  1.00";
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(std::string(step.pszField) + "=" + step.pszValue);
        ASSERT_TRUE(v.GoTo(1));
        v.Replace(step.pszField, step.pszValue);
        v.ReplaceRecord();
        for (const auto& [nOrder, strKey, strOld] :
             {std::tuple{1, std::string(step.pszKey1), strOld1}, std::tuple{2, std::string(step.pszKey2), strOld2}})
        {
            v.SetOrderTo(nOrder);
            EXPECT_TRUE(v.Seek(strKey.c_str()) && v.RecNo() == 1) << "order " << nOrder << " by " << strKey;
            if (strOld != strKey)
                EXPECT_FALSE(v.Seek(strOld.c_str())) << "order " << nOrder << " by " << strOld;
        }
        v.SetOrderTo(0);
        strOld1 = step.pszKey1;
        strOld2 = step.pszKey2;
    }
    EXPECT_EQ(sqliteprobe::IntegrityCheck(DataDir() + "library.db"), "ok");
}

// A record another workstation changed after this view read it, or after
// this view itself wrote it (which the view takes as stored while nobody
// else has committed), written without a lock: it ends as the view's
// record, every field and key, as a write of the whole record leaves it.
TEST_F(CDBViewTest, AReplaceOverARecordChangedSinceItWasReadLeavesTheViewsRecord)
{
    for (const bool bWrittenFirst : {false, true})
    {
        SCOPED_TRACE(bWrittenFirst ? "written by the view first" : "read");
        // Codes of their own in each round.
        const std::string strBorr = bWrittenFirst ? "W1" : "A1";
        const std::string strItem = bWrittenFirst ? "w1" : "i1";
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        AddLoan(v, strBorr.c_str(), strItem.c_str(), "20240105");
        const long nRecNo = v.RecNo();
        AddLoan(v, "A2", "i2", "20240105");
        ASSERT_TRUE(v.GoTo(nRecNo));
        if (bWrittenFirst)
        {
            // Twice: the second write takes the first as stored.
            for (const double d : {0.5, 0.75})
            {
                v.Replace("FINE", d);
                v.ReplaceRecord();
            }
        }
        std::thread([nRecNo] {
            CTestLoan other;
            ASSERT_TRUE(other.MustUse(1, 1));
            ASSERT_TRUE(other.GoTo(nRecNo));
            other.Replace("BORRCODE", "Z9");
            other.Replace("BARCODE", "elsewhere");
            other.ReplaceRecord();
        }).join();
        v.Replace("FINE", 1.25);
        v.ReplaceRecord();

        CTestLoan check;
        ASSERT_TRUE(check.MustUse(0, 1));
        ASSERT_TRUE(check.GoTo(nRecNo));
        EXPECT_EQ(check.GetString("BORRCODE"), strBorr.c_str());
        EXPECT_EQ(check.GetString("BARCODE"), strItem.c_str());
        EXPECT_EQ(check.GetDouble("FINE"), 1.25);
        EXPECT_TRUE(check.Seek((strBorr + "    20240105").c_str()));
        EXPECT_EQ(check.RecNo(), nRecNo);
        EXPECT_FALSE(check.Seek("Z9"));
        check.SetOrderTo(2);
        EXPECT_TRUE(check.Seek(bWrittenFirst ? "W1" : "I1"));
        EXPECT_EQ(check.RecNo(), nRecNo);
        EXPECT_FALSE(check.Seek("ELSEWHERE"));
    }
}

TEST_F(CDBViewTest, FieldAndIndexAddedLaterKeepTheRecords)
{
    static const STableDef oldDef{"TGrow", {{"CODE", 'C', 4}}, {{"CODE"}}, {}};
    static const STableDef newDef{"TGrow", {{"CODE", 'C', 4}, {"NAME", 'C', 10}}, {{"CODE"}, {"NAME+CODE"}}, {}};
    {
        CDBViewOuter v(oldDef);
        ASSERT_TRUE(v.MustUse(1, 1));
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("CODE", "K1");
    }
    CDBViewOuter v(newDef);
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.GoTo(1));
    EXPECT_EQ(v.GetString("CODE"), "K1");
    v.Replace("NAME", "Kea");
    v.ReplaceRecord();
    v.SetOrderTo(2);
    EXPECT_TRUE(v.Seek("Kea       K1"));
    // One database holds the library's tables; found without regard to case.
    EXPECT_TRUE(std::filesystem::exists(DataDir() + "library.db"));
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "TGrow.d"));
    CDBViewOuter lower;
    lower.SetName("tgrow");
    EXPECT_TRUE(lower.MustUse(0, 1));
}

// A view opened again takes the schema the last view of its declaration
// built; a changed declaration, a layout grown meanwhile or a grown layout
// rolled back is seen by the next view all the same.
TEST_F(CDBViewTest, AViewOpenedAgainSeesItsDeclarationAndTheLayoutAsTheyStandNow)
{
    STableDef def{"TKept", {{"CODE", 'C', 4}, {"NAME", 'C', 10}}, {{"CODE"}}, {}, {{"TITLE", "NAME"}}};
    static const STableDef grownDef{"TKept", {{"CODE", 'C', 4}, {"NAME", 'C', 10}, {"NOTE", 'C', 6}}, {{"CODE"}}, {}};
    {
        CDBViewOuter v(def);
        ASSERT_TRUE(v.MustUse(1, 1));
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("CODE", "K1");
        v.Replace("TITLE", "Kea");
        v.ReplaceRecord();
    }
    const auto reopened = [&](const char* pszName) {
        CDBViewOuter v(def);
        EXPECT_TRUE(v.MustUse(0, 1));
        v.SetOrderTo(1);
        EXPECT_TRUE(v.Seek("K1"));
        return std::make_pair(v.GetFieldCount(), v.GetFieldLength(pszName));
    };
    EXPECT_EQ(reopened("TITLE"), std::make_pair(2, 10)) << "the second name, from the schema kept";
    def.aAliases = {{"LABEL", "NAME"}};  // another declaration at the same address
    EXPECT_EQ(reopened("TITLE"), std::make_pair(2, 0));
    EXPECT_EQ(reopened("LABEL"), std::make_pair(2, 10));
    def.aFields[1].nWidth = 12;  // the same name at the same address, declared wider
    EXPECT_EQ(reopened("NAME"), std::make_pair(2, 12));
    const STableDef copy = def;  // the same declaration at another address
    {
        CDBViewOuter v(copy);
        EXPECT_TRUE(v.MustUse(0, 1));
        EXPECT_EQ(v.GetFieldLength("LABEL"), 12);
    }
    EXPECT_EQ(reopened("LABEL"), std::make_pair(2, 12));
    {
        CDBTransaction transaction("grow and take back");
        CDBViewOuter grown(grownDef);
        ASSERT_TRUE(grown.MustUse(0, 1));
        EXPECT_EQ(reopened("NOTE"), std::make_pair(3, 6)) << "inside, the grown layout";
    }
    EXPECT_EQ(reopened("NOTE"), std::make_pair(2, 0)) << "rolled back, the layout before";
    {
        CDBViewOuter grown(grownDef);
        ASSERT_TRUE(grown.MustUse(0, 1));
    }
    EXPECT_EQ(reopened("NOTE"), std::make_pair(3, 6));
    CDBViewOuter plain;
    plain.SetName("TKept");
    ASSERT_TRUE(plain.MustUse(0, 1));
    EXPECT_EQ(plain.GetFieldLength("LABEL"), 0) << "a view without the declaration has no second names";
}

// Names asked in turns from many buffers - their addresses a fixed stride
// apart, as in the objects of a layout - each read their own field, and a
// buffer that holds another name since reads that name's field.
TEST_F(CDBViewTest, ManyNamesAskedInTurnsEachReadTheirOwnField)
{
    static const STableDef def{"TNames",
                               {{"F0", 'C', 4}, {"F1", 'C', 4}, {"F2", 'C', 4}, {"F3", 'C', 4}, {"F4", 'C', 4},
                                {"F5", 'C', 4}},
                               {{"F0"}},
                               {}};
    CDBViewOuter v(def);
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    for (int i = 0; i < 6; ++i)
        v.Replace(("F" + std::to_string(i)).c_str(), ("v" + std::to_string(i)).c_str());
    v.ReplaceRecord();
    ASSERT_TRUE(v.GoTop());
    struct alignas(128) SName
    {
        char sz[8];
    };
    std::vector<SName> aNames(40);
    for (size_t i = 0; i < aNames.size(); ++i)
        std::snprintf(aNames[i].sz, sizeof aNames[i].sz, "f%zu", i % 6);
    for (int nRound = 0; nRound < 3; ++nRound)
        for (size_t i = 0; i < aNames.size(); ++i)
            ASSERT_EQ(v.GetString(aNames[i].sz), CText("v" + std::to_string(i % 6))) << nRound << " " << i;
    for (size_t i = 0; i < aNames.size(); ++i)
        std::snprintf(aNames[i].sz, sizeof aNames[i].sz, "F%zu", (i + 1) % 6);
    for (size_t i = 0; i < aNames.size(); ++i)
        ASSERT_EQ(v.GetString(aNames[i].sz), CText("v" + std::to_string((i + 1) % 6))) << i;
}

// A walk reads each text into the buffer a longer or shorter one was read
// into: every record answers its own text, padded to the field's width or
// trimmed, and its own key, across the read-ahead's batches.
TEST_F(CDBViewTest, TextsOfEveryLengthReadAlongAWalkAsStored)
{
    const std::vector<std::string> aNames = {
        std::string(40, 'w'), "a", "", "abcdefgh", "abcdefghijklmnop       x", "tab\t", " lead", "x" + std::string(30, ' ') + "y",
        std::string(39, 'v'), "b", "abcdefghabcdefgh", "c  ", std::string(24, 'u'), "d"};
    CTempView t;
    t.SetName("LTEMPPAD.D");
    ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("ID", 'N', 4, 0), CDBField("NAME", 'C', 40, 0)}));
    ASSERT_TRUE(t.CreateIndex(t.GetPath() + "LTEMPPAD.X1", 'C', "NAME", 40));
    ASSERT_TRUE(t.MustUse(1, 1));
    for (int nRound = 0; nRound < 2; ++nRound)
        for (size_t i = 0; i < aNames.size(); ++i)
        {
            ASSERT_TRUE(t.AppendBlank());
            t.Replace("ID", static_cast<long>(nRound * 100 + static_cast<int>(i)));
            t.Replace("NAME", aNames[i].c_str());
            t.ReplaceRecord();
        }
    const auto trimmed = [](std::string str) {
        str.erase(0, str.find_first_not_of(" \t"));
        str.erase(str.find_last_not_of(" \t") + 1);
        return str;
    };
    for (int nOrder : {0, 1})
    {
        SCOPED_TRACE(nOrder);
        t.SetOrderTo(nOrder);
        int nRecords = 0;
        for (int bOn = t.GoTop(); bOn; bOn = t.Skip(1), ++nRecords)
        {
            const std::string& strName = aNames[static_cast<size_t>(t.GetLong("ID") % 100)];
            const std::string strPadded = strName + std::string(40 - strName.size(), ' ');
            EXPECT_EQ(t.GetString("NAME", 0).str(), strPadded);
            EXPECT_EQ(t.GetString("NAME").str(), trimmed(strName));
            if (nOrder == 1)
            {
                EXPECT_EQ(t.GetKey().str(), strPadded);
            }
        }
        EXPECT_EQ(nRecords, static_cast<int>(2 * aNames.size()));
    }
}

// The same for dates and memos, read into buffers that held a value of
// another length or of the same length, and for the keys: a walk forward
// and back across batches, in either order, answers each record's own.
TEST_F(CDBViewTest, DatesMemosAndKeysOfEveryLengthReadAlongAWalkAsStored)
{
    static const STableDef def{"TWALKLEN",
                               {{"ID", 'N', 4}, {"DUE", 'D', 8}, {"NOTE", 'M', 10}, {"CODE", 'C', 6}},
                               {{"STR(ID,4)"}, {"CODE"}},
                               {}};
    const std::vector<std::string> aNotes = {"", "a", std::string(40, 'n'), "b", std::string(16, 'm'), "",
                                             std::string(16, 'k'), "c d", std::string(3, 'z')};
    const auto note = [&](int n) { return aNotes[static_cast<size_t>(n) % aNotes.size()]; };
    const auto due = [](int n) { return n % 3 == 0 ? std::string() : "2024" + std::to_string(10 + n % 3) + "15"; };
    CDBViewOuter v(def);
    ASSERT_TRUE(v.MustUse(1, 1));
    constexpr int kRecords = 70;  // more than the first batches of a walk
    {
        CDBTransaction tx;
        for (int n = 0; n < kRecords; ++n)
        {
            ASSERT_TRUE(v.AppendBlank());
            v.Replace("ID", static_cast<long>(n));
            v.Replace("DUE", due(n).c_str());
            v.Replace("NOTE", note(n).c_str());
            v.Replace("CODE", std::string(static_cast<size_t>(n % 7), 'c').c_str());
            v.ReplaceRecord();
        }
        tx.Commit();
    }
    v.SetOrderTo(1);
    const auto check = [&](int n) {
        EXPECT_EQ(v.GetLong("ID"), n);
        EXPECT_EQ(v.GetString("DUE", 0).str(), n % 3 == 0 ? std::string(8, ' ') : due(n)) << n;
        EXPECT_EQ(v.GetString("NOTE", 0).str(), note(n)) << n;
        EXPECT_EQ(v.GetString("CODE", 0).str(), std::string(static_cast<size_t>(n % 7), 'c') + std::string(6 - n % 7, ' '))
            << n;
    };
    int n = 0;
    for (int bOn = v.GoTop(); bOn; bOn = v.Skip(1), ++n)
        check(n);
    EXPECT_EQ(n, kRecords);
    n = kRecords - 1;
    for (int bOn = v.GoBottom(); bOn; bOn = v.Skip(-1), --n)
        check(n);
    EXPECT_EQ(n, -1);
    // In the order of the codes: every key as the record's own.
    v.SetOrderTo(2);
    int nSeen = 0;
    for (int bOn = v.GoTop(); bOn; bOn = v.Skip(1), ++nSeen)
    {
        const int nId = static_cast<int>(v.GetLong("ID"));
        check(nId);
        EXPECT_EQ(v.GetKey().str(), v.GetString("CODE", 0).str()) << nId;
    }
    EXPECT_EQ(nSeen, kRecords);
}

TEST_F(CDBViewTest, TemporaryTableWithTwoIndexes)
{
    std::string strPath;
    {
        CTempView t;
        t.SetName("LTEMP266.D");
        std::vector<CDBField*> aFields{new CDBField("TITLE", 'C', 40, 0), new CDBField("BARCODE", 'C', 14, 0),
                                       new CDBField("COPYDATE", 'D', 8, 0)};
        ASSERT_TRUE(t.CreateTable(aFields));
        for (CDBField* p : aFields)
            delete p;
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + "LTEMP266.X1", 'C', "COMPACT(TITLE)+DATE3(COPYDATE)", 38));
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + "LTEMP266.X2", 'C', "BARCODE", 14));
        ASSERT_TRUE(t.MustUse(3, 1));
        const char* aRows[][3] = {{"the cat", "B2", "20200101"}, {"A dog", "B1", "20210101"}, {"thecat", "B3", "20190101"}};
        for (auto& row : aRows)
        {
            ASSERT_TRUE(t.AppendBlank());
            t.Replace("TITLE", row[0]);
            t.Replace("BARCODE", row[1]);
            t.Replace("COPYDATE", row[2]);
        }
        t.ReIndex(-1, nullptr);
        t.SetOrderTo(1);
        EXPECT_EQ(t.GetKeyLength(), 38);
        std::string s;
        for (int b = t.GoTop(); b; b = t.Skip(1))
            s += t.GetString("BARCODE").str() + " ";
        EXPECT_EQ(s, "B1 B3 B2 ") << "compacted titles, then by date";
        t.SetOrderTo(2);
        EXPECT_TRUE(t.Seek("B3"));
        EXPECT_EQ(t.GetString("TITLE"), "thecat");
        strPath = t.GetPath().str();
        EXPECT_NE(strPath.find("kel-session-"), std::string::npos);
        t.Close();
        EXPECT_EQ(t.EraseTable(1), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(strPath + "LTEMP266.D"));
}

// A temporary table stores its keys without their trailing blanks; a table
// of its own file elsewhere keeps them padded. Filled alike, the two answer
// every seek, walk, range, prefix and unique walk alike: keys with bytes
// below a blank, empty keys, characters cut at a term's width, and keys
// asked shorter, padded or longer than the key.
TEST_F(CDBViewTest, TrimmedKeysAnswerEverySeekAndWalkAsPaddedKeysDo)
{
    const std::vector<CDBField> aFields{CDBField("ID", 'N', 4, 0), CDBField("CODE", 'C', 3, 0),
                                        CDBField("NAME", 'C', 6, 0)};
    const char* aRows[][2] = {
        {"A", ""},          {"A", "b"},       {"A", "b\x01"},  {"A", "b \x01"},   {"A", "b"},
        {"A\x01", "x"},     {"", ""},         {"", "\x1f"},    {" A", "q"},       {"AB", "abcde\xc3\xa9"},
        {"AB\xc3\xa9", "c"}, {"B", "zz"},     {"B", "zz  ~"},  {"~", "\x7f"},     {"\xc3\xa9", ""},
        {"A", "\x01"},      {"A", " "},       {"B", ""},
    };
    CTempView trimmed;
    trimmed.SetName("LTEMPTRM.D");
    CDBViewOuter padded;
    const std::string strPadded = Home() + "/padded/";
    std::filesystem::create_directories(strPadded);
    padded.SetPath(strPadded.c_str());
    padded.SetName("LTEMPTRM.D");
    for (CDBView* p : {static_cast<CDBView*>(&trimmed), static_cast<CDBView*>(&padded)})
    {
        ASSERT_TRUE(p->CreateTable(aFields));
        ASSERT_TRUE(p->CreateIndex((p->GetPath() + "LTEMPTRM.X1").c_str(), 'C', "CODE+NAME", 9));
        ASSERT_TRUE(p->CreateIndex((p->GetPath() + "LTEMPTRM.X2").c_str(), 'C', "NAME", 8));
        ASSERT_TRUE(p->MustUse(1, 1));
        int nId = 0;
        for (auto& row : aRows)
        {
            ASSERT_TRUE(p->AppendBlank());
            p->Replace("ID", ++nId);
            p->Replace("CODE", row[0]);
            p->Replace("NAME", row[1]);
            p->ReplaceRecord();
        }
        // A deleted record is outside every order.
        ASSERT_TRUE(p->GoTo(2));
        p->Delete();
    }
    {
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open_v2((trimmed.GetPath() + "LTEMPTRM.D").c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* pStmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(pDb, "SELECT max(length(_k1)) FROM LTEMPTRM", -1, &pStmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(pStmt), SQLITE_ROW);
        EXPECT_LT(sqlite3_column_int(pStmt, 0), 9) << "stored without the blanks that end them";
        sqlite3_finalize(pStmt);
        sqlite3_close(pDb);
    }

    const auto at = [](CDBView& v, int bFound) {
        return bFound ? std::to_string(v.GetLong("ID")) + ":" + v.GetKey().str() : std::string("-");
    };
    // At most a few more steps than records: a walk that goes round fails.
    const auto walk = [&](CDBView& v) {
        std::string s;
        int n = 0;
        for (int b = v.GoTop(); b && n < 30; b = v.Skip(1), ++n)
            s += at(v, 1) + "|";
        s += " back ";
        for (int b = v.GoBottom(); b && n < 60; b = v.Skip(-1), ++n)
            s += at(v, 1) + "|";
        return s;
    };
    const std::vector<std::string> aProbes = {
        "",          " ",          "A",          "A ",          "A  ",          "A  b",           "A  b\x01",
        "A  b ",     "A  b     ",  "A  b      X", "A  b\x01    ", "A  b\x01     X", "A\x01",        "A\x01 x",
        "\x01",      "\x1f",       " ",          " A",          "AB",          "AB abcde",       "AB abcde ",
        "AB\xc3\xa9", "B",         "B  zz",      "B  zz    ",   "B  zz     ",   "B  zz  ~",       "~",
        "\xc3\xa9",  "\xff",       "A  \x01",    "A  \x01     ", "A         ",  "AAAAAAAAAAAAAAAA",
    };
    for (int nOrder : {1, 2})
    {
        std::vector<std::string> aAnswers[2];
        int n = 0;
        for (CDBViewOuter* p : {static_cast<CDBViewOuter*>(&trimmed), &padded})
        {
            CDBViewOuter& v = *p;
            std::vector<std::string>& a = aAnswers[n++];
            v.SetOrderTo(nOrder);
            a.push_back("walk " + walk(v));
            for (const std::string& strKey : aProbes)
            {
                a.push_back("seek " + strKey + " " + at(v, v.Seek(strKey.c_str())));
                a.push_back("soft " + strKey + " " + at(v, v.SeekSoft(strKey.c_str())));
                a.push_back("last " + strKey + " " + at(v, v.SeekLast(strKey.c_str())));
                a.push_back("less " + strKey + " " + at(v, v.SeekLess(strKey.c_str())));
                v.SetRestrictTo(strKey.c_str());
                a.push_back("only " + strKey + " " + walk(v));
                v.SetRestrictTo(strKey.c_str(), "B");
                a.push_back("to B " + strKey + " " + walk(v));
                v.SetRestrictTo("\x01", strKey.c_str());
                a.push_back("up to " + strKey + " " + walk(v));
                v.SetRestrictTo("", nullptr);
            }
            v.SetKeyPrefix(0, "A");
            a.push_back("prefix A " + walk(v));
            v.SetKeyPrefix(0, "");
            a.push_back("prefix blank " + walk(v));
            v.ClearKeyPrefixes();
            v.SetUnique(3);
            a.push_back("unique " + walk(v));
            v.SetUnique(0);
        }
        ASSERT_EQ(aAnswers[0].size(), aAnswers[1].size());
        for (size_t i = 0; i < aAnswers[0].size(); ++i)
            EXPECT_EQ(aAnswers[0][i], aAnswers[1][i]) << "order " << nOrder;
    }
    // The keys come back padded, as a record's fields do.
    trimmed.SetOrderTo(1);
    ASSERT_TRUE(trimmed.Seek("B  zz"));
    EXPECT_EQ(trimmed.GetKey().str(), "B  zz    ");
    trimmed.Close();
    EXPECT_EQ(trimmed.EraseTable(1), 1);
}

// A view class that stops a walk after n steps, stepped as callers hold
// views: through CDBViewOuter*.
namespace
{
class CStopAfter : public CTempView
{
public:
    int Skip(long nCount = 1) override { return m_nLeft-- > 0 ? CTempView::Skip(nCount) : 0; }
    long m_nLeft = 1;
};
} // namespace

TEST_F(CDBViewTest, SkipIsAClassesOwnAndTheIndexFaultFailsOneCreation)
{
    CStopAfter t;
    t.SetName("LTEMPSKP.D");
    ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("CODE", 'C', 4, 0)}));
    ASSERT_TRUE(t.CreateIndex(t.GetPath() + "LTEMPSKP.X1", 'C', "CODE", 4));
    // The second index fails once, as a failing store would, and adds nothing.
    CDBView::FailIndexCreationForTest("ltempskp.d", 2);
    EXPECT_THROW(t.CreateIndex(t.GetPath() + "LTEMPSKP.X2", 'C', "CODE", 4), CQorException);
    EXPECT_TRUE(t.CreateIndex(t.GetPath() + "LTEMPSKP.X2", 'C', "CODE", 4));
    ASSERT_TRUE(t.MustUse(3, 1));
    for (const char* psz : {"A", "B", "C"})
    {
        ASSERT_TRUE(t.AppendBlank());
        t.Replace("CODE", psz);
    }
    t.ReIndex(-1, nullptr);
    t.SetOrderTo(1);
    CDBViewOuter* pView = &t;
    std::string s;
    for (int b = pView->GoTop(); b; b = pView->Skip(1))
        s += pView->GetString("CODE").str();
    EXPECT_EQ(s, "AB");
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}

TEST_F(CDBViewTest, ChangeLogOfAppendEditAndDelete)
{
    CDBView::SetOperatorProvider([] { return 42L; });
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.OpenLogFile("new loan"));
    ASSERT_TRUE(v.AppendBlank());
    v.Replace("BORRCODE", "A1");
    v.ReplaceRecord();
    v.CloseLogFile();

    ASSERT_TRUE(v.OpenLogFile("edit"));
    v.Replace("BARCODE", std::string(8, 'X').c_str());
    v.Replace("RENEW", true);
    v.Replace("BORRCODE", "B77777");
    v.ReplaceRecord();
    v.Delete();
    v.CloseLogFile();
    CDBView::SetOperatorProvider(nullptr);

    CDBViewOuter log(CChangeLog::Definition());
    ASSERT_TRUE(log.MustUse(0, 1));
    struct SRow
    {
        const char* pszType;
        long nRecNo;
        const char* pszField;
        std::string strData;
    };
    const std::vector<SRow> aExpected = {
        {"O", 0, "", "new loan"},
        {"A", 1, "", ""},
        {"E", 1, "BORRCODE", "|A1"},
        {"C", 0, "", ""},
        {"O", 0, "", "edit"},
        {"E", 1, "BORRCODE", "A1|B77777"},
        {"E", 1, "BARCODE", "|XXXXXXXX"},
        {"E", 1, "RENEW", "F|T"},
        {"D", 1, "", ""},
        {"C", 0, "", ""},
    };
    size_t i = 0;
    for (int b = log.GoTop(); b; b = log.Skip(1), ++i)
    {
        ASSERT_LT(i, aExpected.size());
        SCOPED_TRACE("log record " + std::to_string(i + 1));
        EXPECT_EQ(log.GetString("TYPE"), aExpected[i].pszType);
        EXPECT_EQ(log.GetLong("RECNO"), aExpected[i].nRecNo);
        EXPECT_EQ(log.GetString("FNAME"), "TLOAN");
        EXPECT_EQ(log.GetLong("OPERATOR"), 42);
        EXPECT_EQ(log.GetString("FLDNAME"), aExpected[i].pszField);
        EXPECT_EQ(log.GetString("DATA").str(), aExpected[i].strData);
    }
    EXPECT_EQ(i, aExpected.size());
}

TEST_F(CDBViewTest, LongEditGoesOnInContinuationRecords)
{
    static const STableDef def{"TLongName9", {{"NOTE", 'M', 10}}, {}, {}};
    CDBViewOuter v(def);
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    ASSERT_TRUE(v.OpenLogFile("note"));
    const std::string strNote(100, 'n');
    v.Replace("NOTE", strNote.c_str());
    v.CloseLogFile();

    CDBViewOuter log(CChangeLog::Definition());
    ASSERT_TRUE(log.MustUse(0, 1));
    ASSERT_TRUE(log.GoTo(2));
    EXPECT_EQ(log.GetString("TYPE"), "E");
    EXPECT_EQ(log.GetString("FNAME"), "TLONGNAM");
    std::string strData = log.GetString("DATA", 0).str();
    ASSERT_TRUE(log.Skip(1));
    EXPECT_EQ(log.GetString("TYPE"), "") << "continuation";
    EXPECT_EQ(log.GetString("FLDNAME"), "NOTE");
    strData += log.GetString("DATA").str();
    EXPECT_EQ(strData, "|" + strNote);
}

// What the log stores of each value, byte for byte: texts without their
// trailing blanks (a continuation's blank type stored empty), a name cut to
// its field, a long edit's DATA cut every 60 bytes whatever falls there (a
// blank at a cut is dropped, a character split keeps its bytes), numbers
// as numbers. A log table given a field and an index stores the same.
TEST_F(CDBViewTest, ChangeLogStoresEachValueAsGiven)
{
    const std::string strLong = std::string(57, 'a') + "  " + std::string(59, 'b') + "\xC3\xA9" + "ccc";
    const std::vector<CChangeLog::SEntry> aEntries = {
        {'O', 0, "", "", "title  "},
        {'A', 7, "", "", ""},
        {'E', 7, "BORRCODE", "A1   ", "  B2  "},
        {'E', 7, "FIELDNAMEISLONG", "", ""},
        {'E', 1234567890, "NOTE", "", strLong},
        {'D', -3, "", "", ""},
        {'C', 0, "", "", ""},
    };
    // type, recno, field, data, per record
    using SRow = std::tuple<std::string, double, std::string, std::string>;
    const std::vector<SRow> aExpected = {
        {"O", 0, "", "title"},
        {"A", 7, "", ""},
        {"E", 7, "BORRCODE", "A1|  B2"},
        {"E", 7, "FIELDNAMEI", "|"},
        {"E", 1234567890, "NOTE", "|" + strLong.substr(0, 57)},  // the blanks before the cut dropped
        {"", 1234567890, "NOTE", strLong.substr(59, 60)},
        {"", 1234567890, "NOTE", strLong.substr(119)},
        {"D", -3, "", ""},
        {"C", 0, "", ""},
    };
    ASSERT_EQ(strLong.substr(119), "\xA9" "ccc") << "the split character's second byte opens the third record";

    auto readBack = [&](const char* pszExtra) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open((DataDir() + "library.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* p = nullptr;
        const std::string strSql = std::string("SELECT \"TYPE\", \"RECNO\", \"FNAME\", \"OPERATOR\", \"FLDNAME\", \"DATA\"") +
                                   pszExtra + " FROM \"LCHGLOG\" WHERE _recno>? ORDER BY _recno";
        EXPECT_EQ(sqlite3_prepare_v2(db, strSql.c_str(), -1, &p, nullptr), SQLITE_OK);
        return std::make_pair(db, p);
    };
    for (const bool bWider : {false, true})
    {
        SCOPED_TRACE(bWider ? "a field and an index more" : "as declared");
        long nBefore = 0;
        if (bWider)
        {
            STableDef wider = CChangeLog::Definition();
            wider.aFields.push_back({"EXTRA", 'N', 4});
            wider.aFields.push_back({"EXTRATEXT", 'C', 5});
            wider.aIndexes.push_back({"FNAME+FLDNAME"});
            CDBViewOuter log(wider);
            ASSERT_TRUE(log.MustUse(1, 1));
            nBefore = log.RecCount();
        }
        CChangeLog::SetOperatorProvider([] { return 42L; });
        CChangeLog log;
        ASSERT_TRUE(log.Open(DataDir()));
        log.Write("tloan.dbf", aEntries);
        log.Close();
        CChangeLog::SetOperatorProvider(nullptr);

        auto [db, p] = readBack(bWider ? ", \"EXTRA\", \"EXTRATEXT\", typeof(\"RECNO\")" : ", 0, '', typeof(\"RECNO\")");
        sqlite3_bind_int64(p, 1, nBefore);
        size_t i = 0;
        for (; sqlite3_step(p) == SQLITE_ROW; ++i)
        {
            ASSERT_LT(i, aExpected.size());
            SCOPED_TRACE("log record " + std::to_string(i + 1));
            auto text = [&](int n) {
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(p, n)),
                                   static_cast<size_t>(sqlite3_column_bytes(p, n)));
            };
            EXPECT_EQ(text(0), std::get<0>(aExpected[i]));
            EXPECT_EQ(sqlite3_column_double(p, 1), std::get<1>(aExpected[i]));
            EXPECT_EQ(text(2), "TLOAN");
            EXPECT_EQ(sqlite3_column_double(p, 3), 42);
            EXPECT_EQ(text(4), std::get<2>(aExpected[i]));
            EXPECT_EQ(text(5), std::get<3>(aExpected[i]));
            EXPECT_EQ(sqlite3_column_double(p, 6), 0);
            EXPECT_EQ(text(7), "");
            EXPECT_EQ(text(8), "real");
        }
        EXPECT_EQ(i, aExpected.size());
        sqlite3_finalize(p);
        sqlite3_close(db);
    }
}

// A view keeps what it wrote its last log records with; the log table may
// have been given another field since, by a view that declares it.
TEST_F(CDBViewTest, ChangeLogWritesOnAfterTheLogTableGainedAField)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.OpenLogFile("first"));
    ASSERT_TRUE(v.AppendBlank());
    v.Replace("BORRCODE", "A1");
    v.ReplaceRecord();
    v.CloseLogFile();

    STableDef wider = CChangeLog::Definition();
    wider.aFields.push_back({"EXTRA", 'N', 4});
    {
        CDBViewOuter log(wider);
        ASSERT_TRUE(log.MustUse(1, 1));
    }

    ASSERT_TRUE(v.OpenLogFile("second"));
    v.Replace("BORRCODE", "B2");
    v.ReplaceRecord();
    v.CloseLogFile();

    CDBViewOuter log(wider);
    ASSERT_TRUE(log.MustUse(0, 1));
    std::string strSeen;
    for (int b = log.GoTop(); b; b = log.Skip(1))
    {
        strSeen += log.GetString("TYPE").str() + ":" + log.GetString("DATA").str() + ";";
        EXPECT_EQ(log.GetLong("EXTRA"), 0);
        EXPECT_EQ(log.GetString("FNAME"), "TLOAN");
    }
    EXPECT_EQ(strSeen, "O:first;A:;E:|A1;C:;O:second;E:A1|B2;C:;");
}

TEST_F(CDBViewTest, WritesAreRefusedWhenTheLogCannotBeOpened)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    ASSERT_TRUE(v.AppendBlank());
    // A log table whose stored index cannot be compiled cannot be opened.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((DataDir() + "library.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE \"LCHGLOG\"(_recno INTEGER PRIMARY KEY AUTOINCREMENT, _del INTEGER);"
                               "INSERT INTO _qor_index VALUES('LCHGLOG', 0, 'NO_SUCH_FIELD', 4)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_FALSE(v.OpenLogFile("edit"));
    v.Replace("BORRCODE", "A1");
    EXPECT_THROW(v.ReplaceRecord(), CQorException);
    v.CloseLogFile();
}

TEST_F(CDBViewTest, LocksExcludeOtherViewsOfTheProcess)
{
    CTestLoan a, b;
    ASSERT_TRUE(a.MustUse(1, 1));
    ASSERT_TRUE(b.MustUse(1, 1));
    FillLoans(a);
    EXPECT_TRUE(a.Lock(0, 2));
    EXPECT_FALSE(b.Lock(0, 2));
    EXPECT_TRUE(b.Lock(0, 3));
    EXPECT_FALSE(a.Lock(0, -2)) << "no table lock while another view holds a record";
    b.Unlock(3);
    EXPECT_TRUE(a.Lock(0, -2)) << "its own record locks do not stand in the way";
    EXPECT_FALSE(b.Lock(0, 4));
    a.Unlock(-2);
    a.Unlock(2);
    EXPECT_TRUE(b.Lock(0, 2));

    EXPECT_TRUE(a.LogicalLock(1));
    EXPECT_FALSE(b.LogicalLock(1));
    a.LogicalUnlock();
    EXPECT_TRUE(b.LogicalLock(1));

    CTestLoan c;
    EXPECT_EQ(c.Use(2, 1), 0) << "exclusive while others have it open";
}

// ---- text widths ---------------------------------------------------------------

bool IsUtf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

const STableDef& NameDef()
{
    static const STableDef def{"TName", {{"NAME", 'C', 3}, {"FIRST", 'C', 3}, {"LAST", 'C', 3}}, {{"FIRST+LAST"}}, {}};
    return def;
}

TEST_F(CDBViewTest, TextFieldsAreCutAtTheLastWholeCharacterThatFits)
{
    CDBViewOuter v(NameDef());
    ASSERT_TRUE(v.MustUse(1, 1));
    struct SCase
    {
        const char* pszWhat;
        const char* pszGiven;
        const char* pszStored;  // as the field reads, padded to 3 bytes
    } const aCases[] = {
        {"ASCII at the width", "abcd", "abc"},
        {"2-byte character straddling the width", "ab\xC3\xA9", "ab "},
        {"2-byte character ending at the width", "a\xC3\xA9x", "a\xC3\xA9"},
        {"3-byte character straddling the width", "\\N\xE2\x82\xAC", "\\N "},
        {"4-byte character straddling the width", "a\xF0\x9F\x98\x80", "a  "},
        {"3-byte character exactly at the width", "\xE2\x82\xAC!", "\xE2\x82\xAC"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("NAME", c.pszGiven);
        v.ReplaceRecord();
        const long nRecNo = v.RecNo();
        v.GoTo(-1);
        ASSERT_TRUE(v.GoTo(nRecNo));
        EXPECT_EQ(v.GetString("NAME", 0).str(), c.pszStored);
        EXPECT_TRUE(IsUtf8(v.GetString("NAME", 0).str()));
    }

    // A key of two joined fields lines up field by field: each part is cut
    // at a whole character and padded to its own width, so the keys sort
    // by the first field, then the second.
    v.Zap();
    const std::pair<const char*, const char*> aNames[] = {
        {"b\xC3\xA9", "z"},           // fits: "bé"
        {"a\xC3\xA9", "\xC3\xA9y"},   // "aé", "éy"
        {"ab\xC3\xA9", "x"},          // "ab " after the cut
        {"a", "\xE2\x82\xAC\xC3\xA9"} // "€ " after the cut
    };
    for (const auto& [pszFirst, pszLast] : aNames)
    {
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("FIRST", pszFirst);
        v.Replace("LAST", pszLast);
        v.ReplaceRecord();
    }
    v.SetOrderTo(1);
    std::vector<std::string> aKeys;
    for (int b = v.GoTop(); b; b = v.Skip(1))
    {
        aKeys.push_back(v.GetKey().str());
        EXPECT_TRUE(IsUtf8(aKeys.back()));
        EXPECT_EQ(aKeys.back(), v.GetString("FIRST", 0).str() + v.GetString("LAST", 0).str());
    }
    EXPECT_EQ(aKeys, (std::vector<std::string>{"a  \xE2\x82\xAC", "ab x  ", "a\xC3\xA9\xC3\xA9y", "b\xC3\xA9z  "}));
    EXPECT_TRUE(v.Seek(v.Key("ab\xC3\xA9", "x")));
    EXPECT_EQ(v.GetString("LAST"), "x");
}

// ---- the library folder ------------------------------------------------------

// The message of opening a loan view, or empty when it opened.
std::string OpenRefusal()
{
    try
    {
        CTestLoan v;
        v.MustUse(1, 1);
        return {};
    }
    catch (const CException& e)
    {
        return e.what();
    }
}

TEST_F(CDBViewTest, MissingLibraryFolderSaysSoNamingIt)
{
    const std::string strHome = Home() + "/gone/home";
    CPath::SetHome(strHome.c_str());
    EXPECT_EQ(OpenRefusal(), "Table TLoan: the folder " + strHome + "/LZEMAR does not exist");
}

TEST_F(CDBViewTest, ReadOnlyLibraryFolderSaysSoNamingIt)
{
    // A folder others may read and nobody may write; root passes over
    // permissions, so the child that opens the view gives root up first.
    const std::string strData = Home() + "/LZEMAR";
    ASSERT_EQ(::mkdir(strData.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(Home().c_str(), 0755), 0);
    int aPipe[2];
    ASSERT_EQ(::pipe(aPipe), 0);
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(aPipe[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const std::string strMessage = OpenRefusal();
        (void)!::write(aPipe[1], strMessage.data(), strMessage.size());
        ::_exit(0);
    }
    ::close(aPipe[1]);
    std::string strMessage;
    char sz[256];
    for (ssize_t n; (n = ::read(aPipe[0], sz, sizeof sz)) > 0;)
        strMessage.append(sz, static_cast<size_t>(n));
    ::close(aPipe[0]);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    ::chmod(strData.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    EXPECT_EQ(strMessage, "Table TLoan: the folder " + strData + " cannot be written");
}

// A view reads on the connection its thread may use now: after the thread
// let its connections go, and in a child forked after the view read, it
// binds to another, never going on with the one it read through before.
TEST_F(CDBViewTest, AViewBindsAgainAfterItsThreadLetItsConnectionsGoAndInAForkedChild)
{
    class CBoundLoan : public CTestLoan
    {
    public:
        qordb::CConnection& Bound() { return State().File().Conn(); }
    };
    CBoundLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    FillLoans(v);
    ASSERT_TRUE(v.Seek("A12"));
    qordb::CConnection* pBefore = &v.Bound();
    ASSERT_TRUE(v.Seek("B2"));  // read again on it
    ASSERT_EQ(&v.Bound(), pBefore);

    qordb::ReleaseThreadConnections();
    ASSERT_TRUE(v.Seek("A12"));
    qordb::CConnection* pAfter = &v.Bound();
    EXPECT_NE(pAfter, pBefore) << "the thread let it go";
    EXPECT_TRUE(pAfter->IsCurrent());

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const bool bRead = v.Seek("B2") != 0 && v.GetString("BARCODE") == "i6";
        ::_exit(!bRead ? 2 : &v.Bound() == pAfter || !v.Bound().IsCurrent() ? 3 : 0);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 0) << "2: the child could not read; 3: it read on the parent's connection";
}

// ---- other processes ---------------------------------------------------------

// A child process that does one thing on request and answers through pipes.
// Forked before the test makes any thread of its own.
class CChild
{
public:
    template <typename F>
    explicit CChild(F fnBody)
    {
        int aToChild[2], aFromChild[2];
        if (::pipe(aToChild) != 0 || ::pipe(aFromChild) != 0)
            std::abort();
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(aToChild[1]);
            ::close(aFromChild[0]);
            m_nIn = aToChild[0];
            m_nOut = aFromChild[1];
            fnBody(*this);
            ::_exit(0);
        }
        ::close(aToChild[0]);
        ::close(aFromChild[1]);
        m_nOut = aToChild[1];
        m_nIn = aFromChild[0];
    }
    ~CChild()
    {
        ::close(m_nIn);
        ::close(m_nOut);
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    void Send(char c) { (void)!::write(m_nOut, &c, 1); }
    // The next byte from the other side; 0 when it is gone.
    char Receive()
    {
        char c = 0;
        return ::read(m_nIn, &c, 1) == 1 ? c : 0;
    }
    void Kill()
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    pid_t m_pid = -1;
    int m_nIn = -1, m_nOut = -1;
};

TEST_F(CDBViewTest, LocksHoldBetweenProcessesAndDieWithTheirHolder)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        FillLoans(v);
    }
    // The child locks record 2 and the logical lock on 'L', releases on 'U'.
    CChild child([](CChild& self) {
        CTestLoan v;
        v.MustUse(1, 1);
        for (char c; (c = self.Receive()) != 0;)
        {
            if (c == 'L')
                self.Send(v.Lock(0, 2) && v.LogicalLock(1) ? 'y' : 'n');
            else if (c == 'U')
            {
                v.Unlock(2);
                v.LogicalUnlock();
                self.Send('y');
            }
        }
    });
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    child.Send('L');
    ASSERT_EQ(child.Receive(), 'y');
    EXPECT_FALSE(v.Lock(0, 2));
    EXPECT_FALSE(v.LogicalLock(1));
    EXPECT_FALSE(v.Lock(0, -2));
    EXPECT_TRUE(v.Lock(0, 3));
    v.Unlock(3);
    child.Send('U');
    ASSERT_EQ(child.Receive(), 'y');
    EXPECT_TRUE(v.Lock(0, 2));
    EXPECT_TRUE(v.LogicalLock(1));
    v.Unlock(2);
    v.LogicalUnlock();

    child.Send('L');
    ASSERT_EQ(child.Receive(), 'y');
    EXPECT_FALSE(v.Lock(0, 2));
    child.Kill();
    EXPECT_TRUE(v.Lock(0, 2)) << "a killed process's locks are free";
    EXPECT_TRUE(v.LogicalLock(1));
}

// While a CKeepTablesOpen lives, a table whose views here all closed stays
// open to other processes until the guard ends; this process opens it as
// before, exclusively too, and other processes open it shared and lock its
// records.
TEST_F(CDBViewTest, TablesKeptOpenByARunStayOpenToOtherDesksUntilItEnds)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        FillLoans(v);
    }
    // The child answers 'X': opening exclusively, 'S': opening shared and
    // locking record 2, each let go again before it answers.
    CChild child([](CChild& self) {
        for (char c; (c = self.Receive()) != 0;)
        {
            CTestLoan v;
            const bool bDone = v.Use(c == 'X' ? 2 : 1, 1) != 0 && (c == 'X' || v.Lock(0, 2));
            v.Close();
            self.Send(bDone ? 'y' : 'n');
        }
    });
    const auto ask = [&](char c) {
        child.Send(c);
        return child.Receive() == 'y';
    };
    EXPECT_TRUE(ask('X')) << "nobody has it open";
    {
        CKeepTablesOpen keep;
        {
            CTestLoan v;
            ASSERT_TRUE(v.MustUse(1, 1));
            EXPECT_FALSE(ask('X')) << "open here";
        }
        EXPECT_FALSE(ask('X')) << "closed here, kept open by the run";
        EXPECT_TRUE(ask('S'));
        {
            CTestLoan v;
            ASSERT_TRUE(v.MustUse(1, 1)) << "opened again";
            CTestLoan w;
            ASSERT_TRUE(w.MustUse(1, 1));
        }
        {
            CTestLoan v;
            EXPECT_TRUE(v.Use(2, 1)) << "this process opens it exclusively";
            EXPECT_FALSE(ask('S'));
        }
        EXPECT_TRUE(ask('X')) << "let go with the exclusive open";
        {
            CTestLoan v;
            ASSERT_TRUE(v.MustUse(1, 1));
        }
        {
            CKeepTablesOpen inner;
        }
        EXPECT_FALSE(ask('X')) << "the outer guard keeps it";
    }
    EXPECT_TRUE(ask('X')) << "let go when the run ended";
}

TEST_F(CDBViewTest, AppendsReportedByAKilledProcessAreThere)
{
    CChild child([](CChild& self) {
        CTestLoan v;
        v.MustUse(1, 1);
        for (long n = 1;; ++n)
        {
            if (!v.AppendBlank())
                ::_exit(1);
            v.Replace("BARCODE", std::to_string(n).c_str());
            v.ReplaceRecord();
            const long nRec = v.RecNo();
            if (::write(self.m_nOut, &nRec, sizeof nRec) != sizeof nRec)
                ::_exit(1);
        }
    });
    std::vector<long> aReported;
    while (aReported.size() < 200)
    {
        long n = 0;
        ASSERT_EQ(::read(child.m_nIn, &n, sizeof n), static_cast<ssize_t>(sizeof n));
        aReported.push_back(n);
    }
    child.Kill();
    long n = 0;
    while (::read(child.m_nIn, &n, sizeof n) == static_cast<ssize_t>(sizeof n))
        aReported.push_back(n);

    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    for (long nRec : aReported)
    {
        ASSERT_TRUE(v.GoTo(nRec)) << nRec;
        EXPECT_EQ(v.GetLong("BARCODE"), nRec);
    }
    EXPECT_GE(v.RecCount(), static_cast<long>(aReported.size()));
}

// A walk reads rows ahead; whatever another connection (here or in another
// process) or the view itself writes meanwhile shows at the next step.
TEST_F(CDBViewTest, StepsSeeWritesMadeWhileWalking)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    v.SetOrderTo(2);
    for (int i = 10; i < 60; i += 2)
        AddLoan(v, "A1", ("i" + std::to_string(i)).c_str(), "20240101");
    CChild child([](CChild& self) {
        CTestLoan w;
        w.MustUse(1, 1);
        for (char c; (c = self.Receive()) != 0;)
        {
            AddLoan(w, "A1", c == '1' ? "i15" : "i17", "20240101");
            self.Send('y');
        }
    });
    auto here = [&] { return v.GetString("BARCODE").str(); };

    ASSERT_TRUE(v.Seek("I10"));
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(here(), "i12");
    {
        CTestLoan other;  // another connection of this process
        ASSERT_TRUE(other.MustUse(1, 1));
        AddLoan(other, "A1", "i13", "20240101");
        AddLoan(other, "A1", "i11", "20240101");
        other.SetOrderTo(2);
        ASSERT_TRUE(other.Seek("I14"));
        other.Replace("BARCODE", "i99");
        other.ReplaceRecord();
    }
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(here(), "i13") << "appended ahead by another view";
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(here(), "i16") << "i14 moved away";
    ASSERT_EQ(v.Skip(-3), 1);
    EXPECT_EQ(here(), "i11") << "appended behind";

    ASSERT_TRUE(v.Seek("I16"));
    ASSERT_EQ(v.Skip(-1), 1);
    EXPECT_EQ(here(), "i13");
    child.Send('1');  // appends i15
    ASSERT_EQ(child.Receive(), 'y');
    ASSERT_EQ(v.Skip(2), 1);
    EXPECT_EQ(here(), "i16") << "appended by another process";
    child.Send('2');  // appends i17
    ASSERT_EQ(child.Receive(), 'y');
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(here(), "i17");
    ASSERT_EQ(v.Skip(-2), 1);
    EXPECT_EQ(here(), "i15");
    ASSERT_EQ(v.Skip(2), 1);

    // The view's own edit moves the record it stands on.
    v.Replace("BARCODE", "i57");
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(here(), "i58");
    ASSERT_EQ(v.Skip(-1), 1);
    EXPECT_EQ(here(), "i57");
    v.Delete();
    ASSERT_EQ(v.Skip(-1), 1);
    EXPECT_EQ(here(), "i56");

    std::string strAll;
    for (int b = v.GoTop(); b; b = v.Skip(1))
        strAll += here() + " ";
    EXPECT_EQ(strAll.substr(0, 28), "i10 i11 i12 i13 i15 i16 i18 ");
    EXPECT_EQ(strAll.substr(strAll.size() - 12), "i56 i58 i99 ");
}

// Runs of one key of lengths on either side of the longest a walk passes
// over in one statement, walked both ways across fills of every size, and a
// record given the key the walk stands on between two steps: every record
// comes once, in key and then record order.
TEST_F(CDBViewTest, AWalkThroughRunsOfEqualKeysGivesEveryRecordOnceInOrder)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    const int aRuns[] = {1, 2, 3, 9, 63, 64, 65, 66, 1, 130, 300, 1, 5};
    std::vector<std::string> aOrder;
    {
        CDBTransaction tx("fill");
        int nItem = 0;
        for (size_t r = 0; r < std::size(aRuns); ++r)
        {
            const std::string strBorr = "B" + std::to_string(10 + r);
            for (int i = 0; i < aRuns[r]; ++i, ++nItem)
            {
                const std::string strItem = "i" + std::to_string(nItem);
                AddLoan(v, strBorr.c_str(), strItem.c_str(), "20240101");
                aOrder.push_back(strItem);
            }
        }
        tx.Commit();
    }
    v.SetOrderTo(1);
    auto walk = [&](bool bForward) {
        std::vector<std::string> a;
        for (int b = bForward ? v.GoTop() : v.GoBottom(); b; b = v.Skip(bForward ? 1 : -1))
            a.push_back(v.GetString("BARCODE").str());
        if (!bForward)
            std::reverse(a.begin(), a.end());
        return a;
    };
    EXPECT_EQ(walk(true), aOrder);
    EXPECT_EQ(walk(false), aOrder);

    // Standing inside the run of 66 (items 207 to 272), a record of its key
    // added by another view comes after the run's last.
    ASSERT_TRUE(v.GoTop());
    while (v.GetString("BARCODE").str() != "i230")
        ASSERT_EQ(v.Skip(1), 1);
    {
        CTestLoan other;
        ASSERT_TRUE(other.MustUse(1, 1));
        AddLoan(other, "B17", "n1", "20240101");
    }
    std::vector<std::string> aRest;
    while (aRest.size() < 60 && v.Skip(1) == 1)
        aRest.push_back(v.GetString("BARCODE").str());
    std::vector<std::string> aWant(aOrder.begin() + 231, aOrder.begin() + 273);
    aWant.push_back("n1");
    aWant.insert(aWant.end(), aOrder.begin() + 273, aOrder.begin() + 290);
    EXPECT_EQ(aRest, aWant);
}

// A view kept to a key prefix walks exactly the keys that begin with it, both
// ways, whatever lies just before and just after, and sees what another view
// writes between its steps. Enough records share one prefix for a walk to
// read ahead more than once.
TEST_F(CDBViewTest, AKeyPrefixWalksItsOwnKeysAndSeesWritesBetweenSteps)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    auto due = [](int i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "2024%02d%02d", 1 + i / 28, 1 + i % 28);
        return std::string(sz);
    };
    AddLoan(v, "", "blank", "20240101");
    AddLoan(v, "A0", "a0", "20241231");  // just before A1
    for (int i = 0; i < 40; ++i)
        AddLoan(v, "A1", ("p" + std::to_string(i)).c_str(), due(i).c_str());
    AddLoan(v, "A1", "pblank", "");        // the prefix itself, then blanks
    AddLoan(v, "A1   !", "after", "20240101");  // the first key past A1's
    AddLoan(v, "A12", "a12", "20240101");
    AddLoan(v, "B9", "last", "20240101");    // the last key

    // What each prefix must give: the records of that borrower, in the
    // order of a walk without a prefix.
    std::vector<std::pair<std::string, std::string>> aAll;
    for (int b = v.GoTop(); b; b = v.Skip(1))
        aAll.emplace_back(v.GetString("BORRCODE").str(), v.GetString("BARCODE").str());
    ASSERT_EQ(aAll.size(), 46u);
    for (const char* pszPrefix : {"", "A0", "A1", "A1   !", "A12", "A2", "B9", "A1", ""})
    {
        std::string strWant, strWantBack;
        for (const auto& [strBorr, strItem] : aAll)
            if (strBorr == pszPrefix)
            {
                strWant += strItem + " ";
                strWantBack = strItem + " " + strWantBack;
            }
        v.SetKeyPrefix(0, pszPrefix);
        EXPECT_EQ(Walk(v), strWant) << "'" << pszPrefix << "' forward";
        std::string strBack;
        for (int b = v.GoBottom(); b; b = v.Skip(-1))
            strBack += v.GetString("BARCODE").str() + " ";
        EXPECT_EQ(strBack, strWantBack) << "'" << pszPrefix << "' backward";
        EXPECT_EQ(v.Seek(v.Key().str().c_str()) != 0, !strWant.empty()) << "'" << pszPrefix << "' seek";
    }

    // The prefix lifted on its last record: the walk goes on past it. Twice,
    // one record apart, so that the prefix ends inside a batch read ahead.
    auto here = [&] { return v.GetString("BARCODE").str(); };
    for (int nLast = 39; nLast <= 40; ++nLast)
    {
        if (nLast == 40)
            AddLoan(v, "A1", "p40", due(40).c_str());
        v.SetKeyPrefix(0, "A1");
        ASSERT_TRUE(v.GoTop());
        ASSERT_EQ(v.Skip(nLast + 1), 1);
        ASSERT_EQ(here(), "p" + std::to_string(nLast));
        v.SetKeyPrefix(0, nullptr);
        std::string strOn;
        for (int b = v.Skip(1); b; b = v.Skip(1))
            strOn += here() + " ";
        EXPECT_EQ(strOn, "after a12 last ") << nLast;
        v.SetKeyPrefix(0, "A1");
        ASSERT_TRUE(v.GoBottom());
        ASSERT_EQ(v.Skip(-(nLast + 1)), 1);
        ASSERT_EQ(here(), "pblank");
        v.SetKeyPrefix(0, nullptr);
        strOn.clear();
        for (int b = v.Skip(-1); b; b = v.Skip(-1))
            strOn += here() + " ";
        EXPECT_EQ(strOn, "a0 blank ") << nLast;
    }

    // Another view writes inside and just outside the prefix between steps.
    v.SetKeyPrefix(0, "A1");
    ASSERT_TRUE(v.GoTop());
    ASSERT_EQ(v.Skip(3), 1);
    EXPECT_EQ(v.GetString("BARCODE"), "p2");
    {
        CTestLoan other;
        ASSERT_TRUE(other.MustUse(1, 1));
        AddLoan(other, "A1", "new", due(2).c_str());  // right after p2
        AddLoan(other, "A1   ", "new2", "20991231");  // the last of A1
        AddLoan(other, "A1  !", "out", "20240101");   // past A1
    }
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(v.GetString("BARCODE"), "new") << "written ahead by another view";
    ASSERT_TRUE(v.GoBottom());
    EXPECT_EQ(v.GetString("BARCODE"), "new2");
    {
        CTestLoan other;
        ASSERT_TRUE(other.MustUse(1, 1));
        AddLoan(other, "A1", "newer", "20991231");
    }
    ASSERT_EQ(v.Skip(1), 1) << "written past the last by another view";
    EXPECT_EQ(v.GetString("BARCODE"), "newer");
    EXPECT_EQ(v.Skip(1), 0);
    int n = 0;
    for (int b = v.GoTop(); b; b = v.Skip(1))
        ++n;
    EXPECT_EQ(n, 45);
}

// Seeks that go forward through the order read ahead as a walk does; what
// another connection (here or in another process) or the view itself
// writes between them shows at the next seek.
TEST_F(CDBViewTest, ForwardSeeksSeeWritesMadeBetweenThem)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    v.SetOrderTo(2);
    for (int i = 10; i < 90; i += 2)
        AddLoan(v, "A1", ("i" + std::to_string(i)).c_str(), "20240101");
    CChild child([](CChild& self) {
        CTestLoan w;
        w.MustUse(1, 1);
        for (char c; (c = self.Receive()) != 0;)
        {
            AddLoan(w, "A1", "i31", "20240101");
            self.Send('y');
        }
    });
    auto here = [&] { return v.GetString("BARCODE").str(); };

    for (int i = 10; i <= 20; i += 2)
    {
        ASSERT_TRUE(v.Seek(("I" + std::to_string(i)).c_str())) << i;
        EXPECT_EQ(here(), "i" + std::to_string(i));
    }
    {
        CTestLoan other;  // another connection of this process
        ASSERT_TRUE(other.MustUse(1, 1));
        AddLoan(other, "A1", "i23", "20240101");
        other.SetOrderTo(2);
        ASSERT_TRUE(other.Seek("I26"));
        other.Replace("BARCODE", "i99");
        other.ReplaceRecord();
    }
    EXPECT_TRUE(v.Seek("I23")) << "appended ahead by another view";
    EXPECT_FALSE(v.Seek("I26")) << "moved away by another view";
    EXPECT_TRUE(v.IsEof());
    EXPECT_FALSE(v.Seek("I25")) << "no such key: the next one is not it";
    ASSERT_TRUE(v.Seek("I28"));
    child.Send('1');  // appends i31
    ASSERT_EQ(child.Receive(), 'y');
    ASSERT_TRUE(v.Seek("I31")) << "appended by another process";
    EXPECT_EQ(here(), "i31");
    ASSERT_TRUE(v.Seek("I3")) << "a seek back";
    EXPECT_EQ(here(), "i30");

    ASSERT_TRUE(v.Seek("I40"));
    v.Replace("BARCODE", "i45");
    ASSERT_TRUE(v.Seek("I42"));
    EXPECT_TRUE(v.Seek("I45")) << "the view's own write";
    ASSERT_EQ(v.Skip(1), 1);
    EXPECT_EQ(here(), "i46");
    ASSERT_TRUE(v.Seek("I88"));
    EXPECT_FALSE(v.Seek("I89")) << "past the last key";
    EXPECT_TRUE(v.Seek("I99"));
    EXPECT_FALSE(v.Seek("J"));
}

// A view moved onto the record another view of its table stands on holds
// what is stored: whatever anyone wrote since the other view read it, not
// the other view's edit still unwritten nor a write taken back. Going to
// its own record again, or locking it, reads what was written since.
TEST_F(CDBViewTest, AViewMovedOntoAnotherViewsRecordHoldsWhatIsStored)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        for (int i = 10; i < 20; ++i)
            AddLoan(v, "A1", ("i" + std::to_string(i)).c_str(), "20240101");
    }
    // Gives the loan of item i1<c> the borrower P.
    CChild child([](CChild& self) {
        CTestLoan w;
        w.MustUse(1, 1);
        w.SetOrderTo(2);
        for (char c; (c = self.Receive()) != 0;)
        {
            const bool bFound = w.Seek((std::string("I1") + c).c_str()) && w.Lock(0, -1);
            if (bFound)
            {
                w.Replace("BORRCODE", "P");
                w.ReplaceRecord();
                w.Unlock(-1);
            }
            self.Send(bFound ? 'y' : 'n');
        }
    });
    const auto rename = [](const std::string& strItem, const char* pszBorrower) {
        CTestLoan other;
        ASSERT_TRUE(other.MustUse(1, 1));
        other.SetOrderTo(2);
        ASSERT_TRUE(other.Seek(strItem.c_str()));
        ASSERT_TRUE(other.Lock(0, -1));
        other.Replace("BORRCODE", pszBorrower);
        other.ReplaceRecord();
        other.Unlock(-1);
    };
    const auto byChild = [&](char c) {
        child.Send(c);
        ASSERT_EQ(child.Receive(), 'y');
    };
    struct SCase
    {
        const char* pszWhat;
        // Between the first view's read and the move: writes, or edits the
        // first view, or neither.
        std::function<void(CTestLoan& from, const std::string& strItem)> fnBetween;
        const char* pszStored;  // the borrower stored then
    };
    const std::vector<SCase> aCases = {
        {"nothing", [](CTestLoan&, const std::string&) {}, "A1"},
        {"another process", [&](CTestLoan&, const std::string& strItem) { byChild(strItem.back()); }, "P"},
        {"another thread's connection",
         [&](CTestLoan&, const std::string& strItem) { std::thread([&] { rename(strItem, "T"); }).join(); }, "T"},
        {"another view of this connection", [&](CTestLoan&, const std::string& strItem) { rename(strItem, "V"); },
         "V"},
        {"the first view's edit, not written",
         [](CTestLoan& from, const std::string&) { from.Replace("BORRCODE", "E"); }, "A1"},
    };
    for (size_t n = 0; n < aCases.size(); ++n)
    {
        const SCase& c = aCases[n];
        SCOPED_TRACE(c.pszWhat);
        const std::string strItem = "I1" + std::to_string(n);
        CTestLoan from;
        ASSERT_TRUE(from.MustUse(1, 1));
        from.SetOrderTo(2);
        ASSERT_TRUE(from.Seek(strItem.c_str()));
        c.fnBetween(from, strItem);
        CTestLoan to;
        ASSERT_TRUE(to.MustUse(1, 1));
        ASSERT_TRUE(to.GoToRecordOf(from));
        EXPECT_EQ(to.RecNo(), from.RecNo());
        EXPECT_EQ(to.GetString("BORRCODE").str(), c.pszStored);
        EXPECT_EQ(to.GetString("BARCODE").str(), "i1" + std::to_string(n));

        // What was moved so is read again once anyone writes.
        ASSERT_TRUE(to.GoTo(to.RecNo()));
        EXPECT_EQ(to.GetString("BORRCODE").str(), c.pszStored) << "nothing written since";
        std::thread([&] { rename(strItem, "R"); }).join();
        ASSERT_TRUE(to.GoTo(to.RecNo()));
        EXPECT_EQ(to.GetString("BORRCODE").str(), "R") << "going to its own record again";
        ASSERT_TRUE(to.GoToRecordOf(from));
        EXPECT_EQ(to.GetString("BORRCODE").str(), "R") << "moved again";
        byChild(strItem.back());
        ASSERT_TRUE(to.Lock(0, -1));
        EXPECT_EQ(to.GetString("BORRCODE").str(), "P") << "locked";
        to.Unlock(-1);
    }

    // A write taken back: the first view read it inside the transaction.
    CTestLoan from;
    ASSERT_TRUE(from.MustUse(1, 1));
    from.SetOrderTo(2);
    {
        CDBTransaction transaction("taken back");
        rename("I18", "X");
        ASSERT_TRUE(from.Seek("I18"));
        EXPECT_EQ(from.GetString("BORRCODE").str(), "X");
    }
    CTestLoan to;
    ASSERT_TRUE(to.MustUse(1, 1));
    ASSERT_TRUE(to.GoToRecordOf(from));
    EXPECT_EQ(to.GetString("BORRCODE").str(), "A1") << "rolled back";

    // A view of another table goes to the record of that number in its own.
    CTestBorrower borrowers;
    ASSERT_TRUE(borrowers.MustUse(1, 1));
    ASSERT_TRUE(borrowers.AppendBlank());
    borrowers.Replace("BARCODE", "B1");
    borrowers.ReplaceRecord();
    ASSERT_TRUE(to.GoTo(1));
    ASSERT_TRUE(borrowers.GoToRecordOf(to));
    EXPECT_EQ(borrowers.GetString("BARCODE").str(), "B1");
}

// A view opened where another view of its table went (its file and its
// record buffers taken up again) starts off every record, its fields
// blank, and reads its records whole.
TEST_F(CDBViewTest, AViewOpenedAfterAnotherOfItsTableWentStartsBlank)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        AddLoan(v, "A1", "i1", "20240101");
        AddLoan(v, "B2", "i2", "20240202");
    }
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        SCOPED_TRACE(nRound);
        {
            CTestLoan gone;
            ASSERT_TRUE(gone.MustUse(1, 1));
            gone.SetOrderTo(2);
            ASSERT_TRUE(gone.Seek("I1"));
            gone.Replace("FINE", 2.5 + nRound);
            gone.Replace("RENEW", true);
            gone.ReplaceRecord();
        }
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        EXPECT_EQ(v.RecNo(), -1);
        EXPECT_EQ(v.GetString("BARCODE").str(), "");
        EXPECT_EQ(v.GetDouble("FINE"), 0.0);
        EXPECT_FALSE(v.GetBool("RENEW"));
        EXPECT_TRUE(v.GetDate("DUEDATE").IsEmpty());
        v.SetOrderTo(2);
        ASSERT_TRUE(v.Seek("I2"));
        EXPECT_EQ(v.GetString("BORRCODE").str(), "B2");
        EXPECT_EQ(v.GetDouble("FINE"), 0.0);
        ASSERT_TRUE(v.Seek("I1"));
        EXPECT_EQ(v.GetDouble("FINE"), 2.5 + nRound);
        EXPECT_TRUE(v.GetBool("RENEW"));
        EXPECT_EQ(v.GetDate("DUEDATE").DtoS(), "20240101");
    }
}

// A seek that found nothing at or after its key is remembered until a
// commit: every writer's record is found by the next seek all the same,
// one rolled back is not, and a view kept to a key range that found
// nothing finds what is added in it.
TEST_F(CDBViewTest, SeeksPastTheLastKeyFindWhatIsWrittenSince)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    v.SetOrderTo(2);
    for (int i = 10; i <= 20; i += 2)
        AddLoan(v, "A1", ("i" + std::to_string(i)).c_str(), "20240101");
    CChild child([](CChild& self) {
        CTestLoan w;
        w.MustUse(1, 1);
        for (char c; (c = self.Receive()) != 0;)
        {
            AddLoan(w, "A1", (std::string("i") + c + "1").c_str(), "20240101");
            self.Send('y');
        }
    });
    auto here = [&] { return v.GetString("BARCODE").str(); };
    struct SWriter
    {
        const char* pszWho;
        char cDecade;  // the writer adds i<cDecade>1
        std::function<void(const std::string&)> fnAdd;
    };
    const auto addHere = [](const std::string& strItem) {
        CTestLoan other;  // another view on this thread's connection
        ASSERT_TRUE(other.MustUse(1, 1));
        AddLoan(other, "A1", strItem.c_str(), "20240101");
    };
    const std::vector<SWriter> aWriters = {
        {"another process", '3', [&](const std::string&) {
             child.Send('3');
             ASSERT_EQ(child.Receive(), 'y');
         }},
        {"another thread's connection", '4', [&](const std::string& strItem) { std::thread([&] { addHere(strItem); }).join(); }},
        {"another view of this connection", '5', addHere},
        {"a write of this connection's transaction", '6', [&](const std::string& strItem) {
             CDBTransaction transaction("kept");
             addHere(strItem);
             transaction.Commit();
         }},
    };
    for (const SWriter& w : aWriters)
    {
        SCOPED_TRACE(w.pszWho);
        const std::string strDecade = std::string("I") + w.cDecade;
        EXPECT_FALSE(v.Seek((strDecade + "0").c_str()));
        EXPECT_FALSE(v.Seek(strDecade.c_str())) << "a later key";
        w.fnAdd(std::string("i") + w.cDecade + "1");
        ASSERT_TRUE(v.Seek(strDecade.c_str()));
        EXPECT_EQ(here(), std::string("i") + w.cDecade + "1");
    }

    EXPECT_FALSE(v.Seek("I7"));
    {
        CDBTransaction transaction("taken back");
        addHere("i71");
        EXPECT_TRUE(v.Seek("I7")) << "inside the transaction";
    }
    EXPECT_FALSE(v.Seek("I7")) << "rolled back";
    EXPECT_FALSE(v.Seek("I8"));

    // As a rule looks for a copy's bookings day by day.
    v.SetRestrictTo("I81", "I81");
    EXPECT_FALSE(v.GoTop());
    v.SetRestrictTo("I82", "I82");
    EXPECT_FALSE(v.GoTop());
    addHere("i82");
    EXPECT_TRUE(v.GoTop());
    EXPECT_EQ(here(), "i82");
    v.SetRestrictTo("I83", "I83");
    EXPECT_FALSE(v.GoTop());
    v.SetRestrictTo("", nullptr);
    EXPECT_TRUE(v.Seek("I1"));
    EXPECT_EQ(here(), "i10");
}

// Records counted by ReIndex's progress object.
class CCountingProgress : public IProgress
{
public:
    void SetRange(long nTotal, int) override { m_nTotal = nTotal; }
    void SetStep(long nSize, int) override { m_nStepSize = nSize; }
    void SetCaption(const char*, int) override {}
    void Step(long nSteps, int) override { m_nDone += nSteps * m_nStepSize; }
    void Reset(int) override { ++m_nResets; }
    void Init(int) override {}
    long m_nTotal = -1, m_nStepSize = 0, m_nDone = 0;
    int m_nResets = 0;
};

// A date field reads its stored text as the key form: eight digits of a
// real day, else the empty date; blanks and a day the month lacks read empty.
TEST_F(CDBViewTest, AStoredDateReadsAsItsKeyFormOrEmpty)
{
    const struct
    {
        const char* pszStored;
        const char* pszRead;  // DtoS of GetDate
    } aCases[] = {
        {"20240229", "20240229"}, {"20230229", "        "}, {"00000101", "        "}, {"99991231", "99991231"},
        {"20241301", "        "}, {"        ", "        "}, {"", "        "},       {" 2024022", "        "},
        {"2024022x", "        "}, {"202402291", "        "},
    };
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((DataDir() + "library.db").c_str(), &db), SQLITE_OK);
    for (const auto& c : aCases)
    {
        const std::string strSql = "INSERT INTO TLOAN(_del, BORRCODE, BARCODE, DUEDATE, _k1, _k2) VALUES(0, 'B', 'x', '" +
                                   std::string(c.pszStored) + "', 'B', 'x')";
        ASSERT_EQ(sqlite3_exec(db, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    for (size_t n = 0; n < std::size(aCases); ++n)
    {
        SCOPED_TRACE(aCases[n].pszStored);
        ASSERT_TRUE(v.GoTo(static_cast<long>(n) + 1));
        EXPECT_EQ(v.GetDate("DUEDATE").DtoS().str(), aCases[n].pszRead);
    }
}

TEST_F(CDBViewTest, ReIndexRebuildsEveryKeyInBatchesAndReportsProgress)
{
    constexpr long kRecords = 2345;  // more than one batch
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
    }
    // Rows written behind the engine's back, without keys.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((DataDir() + "library.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    for (long i = 0; i < kRecords; ++i)
    {
        const std::string strSql = "INSERT INTO TLOAN(_del, BORRCODE, BARCODE, DUEDATE, _k1, _k2) VALUES(" +
                                   std::string(i % 100 == 7 ? "1" : "0") + ", 'B', 'x" + std::to_string(kRecords - i) +
                                   "', '20240101', 'stale', 'stale')";
        ASSERT_EQ(sqlite3_exec(db, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    CCountingProgress progress;
    v.ReIndex(-1, &progress);
    const long nLive = kRecords - (kRecords + 92) / 100;
    EXPECT_EQ(progress.m_nTotal, nLive);
    EXPECT_EQ(progress.m_nDone, nLive);
    EXPECT_EQ(progress.m_nResets, 1);

    v.SetOrderTo(2);
    long nWalked = 0;
    std::string strPrev;
    for (int b = v.GoTop(); b; b = v.Skip(1), ++nWalked)
    {
        const std::string strKey = v.GetKey().str();
        EXPECT_EQ(strKey, CText("X" + v.GetString("BARCODE").str().substr(1)).Pad(8).str());
        EXPECT_LT(strPrev, strKey);
        strPrev = strKey;
    }
    EXPECT_EQ(nWalked, nLive) << "deleted records stay outside the index";
    EXPECT_TRUE(v.Seek("X1 "));
    v.ReIndex(1);  // without a progress object
    v.SetOrderTo(1);
    EXPECT_TRUE(v.Seek("B     20240101"));
}

}  // namespace

TEST_F(CDBViewTest, ATableOfItsOwnFileMovesWholeAndNeverOverAnother)
{
    const std::string strDir = Home() + "/OUT/";
    std::filesystem::create_directories(strDir);
    {
        CDBViewOuter t;
        t.SetName("ML000001.PLN");
        t.SetPath(strDir.c_str(), 1);
        ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("CODE", 'C', 4, 0)}));
        ASSERT_TRUE(t.Use(1, 0));
        for (const char* pszCode : {"A", "B", "C"})
        {
            ASSERT_TRUE(t.AppendBlank());
            t.Replace("CODE", pszCode);
            t.ReplaceRecord();
        }
        EXPECT_EQ(0, CQorFile::MoveTable(strDir.c_str(), "ML000001.PLN", "ML000001.PLD")) << "still open";
        t.Close();
    }
    std::ofstream(strDir + "TAKEN.PLD") << "x";
    EXPECT_EQ(0, CQorFile::MoveTable(strDir.c_str(), "ML000001.PLN", "TAKEN.PLD"));
    EXPECT_EQ(1, CQorFile::MoveTable(strDir.c_str(), "ML000001.PLN", "ML000001.PLD"));
    std::vector<std::string> aNames;
    for (const auto& entry : std::filesystem::directory_iterator(strDir))
        aNames.push_back(entry.path().filename().string());
    std::sort(aNames.begin(), aNames.end());
    EXPECT_EQ(aNames, std::vector<std::string>({"ML000001.PLD", "TAKEN.PLD"})) << "one file, nothing beside it";
    CDBViewOuter moved;
    moved.SetName("ML000001.PLD");
    moved.SetPath(strDir.c_str(), 1);
    ASSERT_TRUE(moved.Use(0, 0));
    EXPECT_EQ(3, moved.RecCount());
    moved.Close();
    EXPECT_EQ(0, CQorFile::MoveTable(nullptr, "LLoan.d", "LLoan.x")) << "the library's own tables stay";
}

// ---- walks that read only what they are asked --------------------------------

namespace {

// Every field of the current record as text, FINE left out when asked.
std::string Whole(CDBView& v, bool bFine = true)
{
    std::string s;
    for (const char* psz : {"BORRCODE", "BARCODE", "DUEDATE", "FINE", "RENEW"})
        if (bFine || std::string(psz) != "FINE")
            s += v.GetString(psz, 0).str() + "|";
    return s;
}

}  // namespace

// A read-only view learns the fields its walk asks for and then reads only
// those; a field asked later, a key, another order, a link or a change must
// still see the whole record as a full read does.
TEST_F(CDBViewTest, AWalkReadingSomeFieldsAnswersAsAFullRead)
{
    {
        CTestRoll rolls;
        ASSERT_TRUE(rolls.MustUse(1, 1));
        CTestBorrower borrowers;
        ASSERT_TRUE(borrowers.MustUse(1, 1));
        for (int i = 0; i < 7; ++i)
        {
            ASSERT_TRUE(borrowers.AppendBlank());
            borrowers.Replace("BARCODE", ("B" + std::to_string(i)).c_str());
            borrowers.Replace("SURNAME", ("NAME" + std::to_string(i)).c_str());
            borrowers.ReplaceRecord();
        }
        CTestLoan loans;
        ASSERT_TRUE(loans.MustUse(1, 1));
        for (int i = 0; i < 600; ++i)
        {
            ASSERT_TRUE(loans.AppendBlank());
            loans.Replace("BORRCODE", ("B" + std::to_string(i % 7)).c_str());
            loans.Replace("BARCODE", ("i" + std::to_string(1000 + i)).c_str());
            loans.Replace("DUEDATE", CDate(1, 1, 2024) + i % 50);
            loans.Replace("FINE", 0.25 * (i % 9));
            loans.Replace("RENEW", i % 3 == 0);
            loans.ReplaceRecord();
        }
    }
    CTestLoan full;
    ASSERT_TRUE(full.MustUse(1, 1));
    full.SetOrderTo(2);

    CTestLoan walk;
    ASSERT_TRUE(walk.MustUse(0, 1));
    walk.SetOrderTo(2);
    int nRecords = 0;
    for (int bOn = walk.GoTop(); bOn; bOn = walk.Skip(1), ++nRecords)
    {
        SCOPED_TRACE(nRecords);
        ASSERT_TRUE(full.GoTo(walk.RecNo()));
        // Two fields on every record; the others only now and then, so that
        // they are missing from what the walk has learned to read.
        EXPECT_EQ(walk.GetString("BARCODE"), full.GetString("BARCODE"));
        EXPECT_DOUBLE_EQ(walk.GetDouble("FINE"), full.GetDouble("FINE"));
        if (nRecords % 97 == 50)
        {
            EXPECT_EQ(walk.GetDate("DUEDATE").DtoS(), full.GetDate("DUEDATE").DtoS());
        }
        if (nRecords == 300)
        {
            EXPECT_EQ(Whole(walk), Whole(full));
        }
        if (nRecords % 131 == 70)
        {
            EXPECT_EQ(walk.GetString("BorrBarcode->SURNAME"), full.GetString("BorrBarcode->SURNAME"));
            EXPECT_EQ(walk.GetKey(), full.GetKey());
        }
    }
    EXPECT_EQ(nRecords, 600);

    // A walk that asks one field only reads that field from then on; what
    // it was not asked still answers as a full read.
    CTestLoan single;
    ASSERT_TRUE(single.MustUse(0, 1));
    single.SetOrderTo(2);
    nRecords = 0;
    for (int bOn = single.GoTop(); bOn; bOn = single.Skip(1), ++nRecords)
    {
        SCOPED_TRACE(nRecords);
        ASSERT_TRUE(full.GoTo(single.RecNo()));
        EXPECT_EQ(single.GetString("BORRCODE"), full.GetString("BORRCODE"));
        if (nRecords == 450)
        {
            EXPECT_EQ(Whole(single), Whole(full));
        }
    }
    EXPECT_EQ(nRecords, 600);

    // Into another order in the middle: the key of that order is the
    // record's, and the walk goes on from it.
    ASSERT_TRUE(walk.Seek("I1300"));
    walk.SetOrderTo(1);
    full.SetOrderTo(1);
    ASSERT_TRUE(full.GoTo(walk.RecNo()));
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(walk.Skip(1), full.Skip(1));
        EXPECT_EQ(walk.RecNo(), full.RecNo());
    }
    EXPECT_EQ(Whole(walk), Whole(full));

    // Told its fields, a writable view changes one field and keeps the rest.
    CTestLoan told;
    ASSERT_TRUE(told.MustUse(1, 1));
    told.SetOrderTo(2);
    told.SetFieldList({"BARCODE"});
    ASSERT_TRUE(told.GoTop());
    ASSERT_EQ(told.Skip(40), 1);
    ASSERT_TRUE(full.GoTo(told.RecNo()));
    const std::string strBefore = Whole(full, false);
    told.Replace("FINE", 9.5);
    told.ReplaceRecord();
    ASSERT_TRUE(full.GoTo(told.RecNo()));
    EXPECT_EQ(Whole(full, false), strBefore);
    EXPECT_DOUBLE_EQ(full.GetDouble("FINE"), 9.5);
}

// A walk over noted record numbers stands on each as a step reads it, with
// the fields the view has learned (or was told) and the key of its order:
// it answers as GoTo does, for the fields it read and those it did not, a
// deleted record, one that is not there, a numbers-only walk, and a record
// another connection changed since; a change writes the whole record.
TEST_F(CDBViewTest, GoingToNotedRecordsAsWalkedAnswersAsGoTo)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        for (int i = 0; i < 120; ++i)
        {
            ASSERT_TRUE(v.AppendBlank());
            v.Replace("BORRCODE", ("B" + std::to_string(i % 7)).c_str());
            v.Replace("BARCODE", ("i" + std::to_string(1000 + i)).c_str());
            v.Replace("DUEDATE", CDate(1, 1, 2024) + i % 50);
            v.Replace("FINE", 0.25 * (i % 9));
            v.Replace("RENEW", i % 3 == 0);
            v.ReplaceRecord();
        }
        ASSERT_TRUE(v.GoTo(30));
        v.Delete();
    }
    CTestLoan full;
    ASSERT_TRUE(full.MustUse(1, 1));
    full.SetOrderTo(2);
    // Learns BARCODE and FINE from a few steps.
    const auto learn = [](CTestLoan& v) {
        ASSERT_TRUE(v.MustUse(0, 1));
        v.SetOrderTo(2);
        for (int b = v.GoTop(), n = 0; b && n < 5; b = v.Skip(1), ++n)
        {
            (void)v.GetString("BARCODE");
            (void)v.GetDouble("FINE");
        }
    };
    CTestLoan walk;
    learn(walk);
    // Backwards and forwards, the deleted record, its neighbours, the ends,
    // and numbers no record has.
    const std::vector<long> aRecNos = {7, 3, 29, 30, 31, 30, 120, 1, 121, 0, -1, 64, 64, 12};
    for (const bool bAskOthers : {false, true})
        for (const long nRecNo : aRecNos)
        {
            SCOPED_TRACE(std::to_string(nRecNo) + (bAskOthers ? ", every field" : ""));
            const int nWant = full.GoTo(nRecNo);
            ASSERT_EQ(walk.GoToAsWalked(nRecNo), nWant);
            EXPECT_EQ(walk.RecNo(), full.RecNo());
            EXPECT_EQ(walk.IsEof(), full.IsEof());
            EXPECT_EQ(walk.IsDeleted(), full.IsDeleted());
            EXPECT_EQ(walk.GetString("BARCODE"), full.GetString("BARCODE"));
            EXPECT_DOUBLE_EQ(walk.GetDouble("FINE"), full.GetDouble("FINE"));
            if (!full.IsDeleted())
            {
                EXPECT_EQ(walk.GetKey(), full.GetKey());
            }
            if (bAskOthers)
            {
                EXPECT_EQ(Whole(walk), Whole(full));
                EXPECT_EQ(walk.GetString("BorrBarcode->BARCODE"), full.GetString("BorrBarcode->BARCODE"));
            }
        }
    // The walk goes on in its order from a record stood on so.
    ASSERT_TRUE(walk.GoToAsWalked(40));
    ASSERT_TRUE(full.GoTo(40));
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_EQ(walk.Skip(i < 3 ? 1 : -2), full.Skip(i < 3 ? 1 : -2));
        EXPECT_EQ(walk.RecNo(), full.RecNo());
    }
    // And in another order, whose key it was not read with either.
    ASSERT_TRUE(walk.GoToAsWalked(45));
    ASSERT_TRUE(full.GoTo(45));
    walk.SetOrderTo(1);
    full.SetOrderTo(1);
    EXPECT_EQ(walk.GetKey(), full.GetKey());
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(walk.Skip(1), full.Skip(1));
        EXPECT_EQ(walk.RecNo(), full.RecNo());
    }
    walk.SetOrderTo(2);
    full.SetOrderTo(2);
    // A walk of numbers only: no field read, the deleted mark still told.
    {
        CReadNumbersOnly numbers(walk);
        for (const long nRecNo : {30L, 31L})
        {
            SCOPED_TRACE(nRecNo);
            ASSERT_TRUE(walk.GoToAsWalked(nRecNo));
            ASSERT_TRUE(full.GoTo(nRecNo));
            EXPECT_EQ(walk.IsDeleted(), full.IsDeleted());
            EXPECT_EQ(Whole(walk), Whole(full));
        }
    }

    // Another connection changes a learned and an unlearned field of the
    // record the walk stands on, and of the next one it goes to.
    CTestLoan lean;
    learn(lean);
    const auto change = [](long nRecNo, const char* pszItem, const char* pszDue) {
        std::thread([&] {
            CTestLoan other;
            ASSERT_TRUE(other.MustUse(1, 1));
            ASSERT_TRUE(other.GoTo(nRecNo));
            ASSERT_TRUE(other.Lock(0, -1));
            other.Replace("BARCODE", pszItem);
            other.Replace("DUEDATE", pszDue);
            other.ReplaceRecord();
            other.Unlock(-1);
        }).join();
    };
    ASSERT_TRUE(lean.GoToAsWalked(50));
    EXPECT_EQ(lean.GetString("BARCODE"), "i1049");
    change(50, "x50", "20300101");
    change(51, "x51", "20300202");
    EXPECT_EQ(lean.GetDate("DUEDATE").DtoS(), "20300101") << "the whole record read fresh";
    EXPECT_EQ(lean.GetString("BARCODE"), "x50");
    ASSERT_TRUE(lean.GoToAsWalked(51));
    EXPECT_EQ(lean.GetString("BARCODE"), "x51");
    EXPECT_EQ(lean.GetDate("DUEDATE").DtoS(), "20300202");
    change(51, "y51", "20300303");
    ASSERT_TRUE(lean.GoToAsWalked(51)) << "the record it stands on, read again";
    EXPECT_EQ(lean.GetString("BARCODE"), "y51");
    EXPECT_EQ(lean.GetDate("DUEDATE").DtoS(), "20300303");

    // Told its fields, a writable view stands on a record so, changes one
    // field, locked or not, and keeps the rest.
    CTestLoan told;
    ASSERT_TRUE(told.MustUse(1, 1));
    told.SetOrderTo(2);
    told.SetFieldList({"BARCODE"});
    for (const bool bLock : {false, true})
    {
        SCOPED_TRACE(bLock ? "locked" : "unlocked");
        const long nRecNo = bLock ? 51 : 70;
        ASSERT_TRUE(told.GoTop());  // the list applies from a move on
        ASSERT_TRUE(told.GoToAsWalked(nRecNo));
        ASSERT_TRUE(full.GoTo(nRecNo));
        const std::string strBefore = Whole(full, false);
        if (bLock)
        {
            change(nRecNo, "z51", "20310101");  // read again under the lock
            ASSERT_TRUE(told.Lock(0, -1));
        }
        told.Replace("FINE", 9.5);
        told.ReplaceRecord();
        if (bLock)
            told.Unlock(-1);
        ASSERT_TRUE(full.GoTo(nRecNo));
        EXPECT_DOUBLE_EQ(full.GetDouble("FINE"), 9.5);
        std::string strWant = strBefore;
        if (bLock)
        {
            // The other connection's change is kept.
            strWant.replace(7, 8, "z51     ");
            strWant.replace(16, 8, "20310101");
        }
        EXPECT_EQ(Whole(full, false), strWant);
    }
}

// A link followed for every record remembers its last few targets; another
// connection's commit between two records makes it seek again, with a walk
// holding its read open or without.
TEST_F(CDBViewTest, ALinkFollowedAcrossACommitSeesTheNewTarget)
{
    {
        CTestBorrower borrowers;
        ASSERT_TRUE(borrowers.MustUse(1, 1));
        for (const char* psz : {"A1", "B2", "C3"})
        {
            ASSERT_TRUE(borrowers.AppendBlank());
            borrowers.Replace("BARCODE", psz);
            borrowers.Replace("SURNAME", (std::string("OLD") + psz).c_str());
            borrowers.ReplaceRecord();
        }
        CTestLoan loans;
        ASSERT_TRUE(loans.MustUse(1, 1));
        // In item order the borrowers alternate, so the last target is never
        // the one wanted.
        AddLoan(loans, "A1", "i1", "20240101");
        AddLoan(loans, "B2", "i2", "20240101");
        AddLoan(loans, "A1", "i3", "20240101");
        AddLoan(loans, "C3", "i4", "20240101");
        AddLoan(loans, "A1", "i5", "20240101");
        AddLoan(loans, "B2", "i6", "20240101");
    }
    auto commitElsewhere = [&](const char* pszSql) {
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open((DataDir() + "library.db").c_str(), &pDb), SQLITE_OK);
        sqlite3_busy_timeout(pDb, 5000);
        EXPECT_EQ(sqlite3_exec(pDb, pszSql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
        sqlite3_close(pDb);
    };
    for (bool bWalk : {false, true})
    {
        SCOPED_TRACE(bWalk ? "inside a walk" : "without a walk");
        commitElsewhere("UPDATE TBORROW SET SURNAME = 'OLD' || BARCODE, _del = 0, _k1 = substr(BARCODE || '      ', 1, 6)");
        std::unique_ptr<CDBWalk> pWalk(bWalk ? new CDBWalk : nullptr);
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(0, 1));
        v.SetOrderTo(2);
        auto name = [&] { return v.GetString("BorrBarcode->SURNAME").str(); };
        ASSERT_TRUE(v.GoTop());
        EXPECT_EQ(name(), "OLDA1");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "OLDB2");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "OLDA1") << "remembered";
        commitElsewhere("UPDATE TBORROW SET SURNAME = 'NEW' || BARCODE WHERE BARCODE IN ('A1', 'B2')");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "OLDC3");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "NEWA1") << "a target remembered from before the commit";
        commitElsewhere("UPDATE TBORROW SET _del = 1, _k1 = NULL WHERE BARCODE = 'B2'");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "") << "a target deleted since";
    }
}

// Whether this process maps the library file into memory now.
bool LibraryMapped(const std::string& strFile)
{
    std::ifstream maps("/proc/self/maps");
    std::string strLine;
    while (std::getline(maps, strLine))
        if (strLine.size() >= strFile.size() && strLine.compare(strLine.size() - strFile.size(), strFile.size(), strFile) == 0)
            return true;
    return false;
}

// A walk reads the library through a mapping of its file, and only a walk:
// every other connection's commit would make a mapped reader take its
// mapping down and up again. What the reads see is the same either way,
// a commit of another connection between them included.
TEST_F(CDBViewTest, OnlyAWalkMapsTheLibraryAndEveryReadSeesEachCommit)
{
    {
        CTestBorrower borrowers;
        ASSERT_TRUE(borrowers.MustUse(1, 1));
        ASSERT_TRUE(borrowers.AppendBlank());
        borrowers.Replace("BARCODE", "A1");
        borrowers.Replace("SURNAME", "FIRST");
        borrowers.ReplaceRecord();
    }
    const std::string strFile = DataDir() + "library.db";
    auto elsewhere = [&](const std::string& strSql) {
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open(strFile.c_str(), &pDb), SQLITE_OK);
        sqlite3_busy_timeout(pDb, 5000);
        EXPECT_EQ(sqlite3_exec(pDb, strSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(pDb);
        sqlite3_close(pDb);
    };
    auto rename = [&](const char* psz) { elsewhere(std::string("UPDATE TBORROW SET SURNAME = '") + psz + "'"); };
    // Copied back, the pages are read from the file itself, not the WAL.
    auto checkpoint = [&] { elsewhere("PRAGMA wal_checkpoint(FULL)"); };
    CTestBorrower v;
    ASSERT_TRUE(v.MustUse(0, 1));
    auto surname = [&] { return v.Seek("A1") ? v.GetString("SURNAME").str() : std::string("(none)"); };
    checkpoint();
    EXPECT_EQ(surname(), "FIRST");
    EXPECT_FALSE(LibraryMapped(strFile)) << "a read outside a walk";
    {
        CDBWalk walk;
        EXPECT_EQ(surname(), "FIRST");
        EXPECT_TRUE(LibraryMapped(strFile)) << "a walk's read";
        rename("SECOND");
        EXPECT_EQ(surname(), "SECOND") << "a walk's read after a commit elsewhere";
        {
            CDBWalk inner;
            rename("THIRD");
            EXPECT_EQ(surname(), "THIRD");
        }
        EXPECT_EQ(surname(), "THIRD") << "the outer walk goes on";
    }
    EXPECT_FALSE(LibraryMapped(strFile)) << "the walk ended";
    rename("FOURTH");
    checkpoint();
    EXPECT_EQ(surname(), "FOURTH");
    EXPECT_FALSE(LibraryMapped(strFile)) << "a read after the walk";
}

// Records in a row with one target (a report's lines of one copy): the
// target the record before read is read again after a commit.
TEST_F(CDBViewTest, ALinkToTheSameTargetAsTheRecordBeforeSeesACommitBetween)
{
    {
        CTestBorrower borrowers;
        ASSERT_TRUE(borrowers.MustUse(1, 1));
        ASSERT_TRUE(borrowers.AppendBlank());
        borrowers.Replace("BARCODE", "A1");
        borrowers.Replace("SURNAME", "OLD");
        borrowers.ReplaceRecord();
        CTestLoan loans;
        ASSERT_TRUE(loans.MustUse(1, 1));
        for (const char* pszItem : {"i1", "i2", "i3"})
            AddLoan(loans, "A1", pszItem, "20240101");
    }
    for (bool bWalk : {false, true})
    {
        SCOPED_TRACE(bWalk ? "inside a walk" : "without a walk");
        CTestBorrower borrowers;
        ASSERT_TRUE(borrowers.MustUse(1, 1));
        auto rename = [&](const char* pszSurname) {
            ASSERT_TRUE(borrowers.GoTop());
            ASSERT_TRUE(borrowers.Lock(0, -1));
            borrowers.Replace("SURNAME", pszSurname);
            borrowers.ReplaceRecord();
            borrowers.Unlock(-1);
        };
        rename("OLD");
        std::unique_ptr<CDBWalk> pWalk(bWalk ? new CDBWalk : nullptr);
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(0, 1));
        v.SetOrderTo(2);
        auto name = [&] { return v.GetString("BorrBarcode->SURNAME").str(); };
        ASSERT_TRUE(v.GoTop());
        EXPECT_EQ(name(), "OLD");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "OLD") << "remembered";
        pWalk.reset();
        rename("NEW");
        ASSERT_EQ(v.Skip(1), 1);
        EXPECT_EQ(name(), "NEW") << "the same target after a commit of this process";
    }
}

namespace {

// A temporary table of names and codes, ordered by name (1) and by code and
// name (2), standing in the second order.
void MakeNameCodeTable(CTempView& t, const char* pszName)
{
    t.SetName(pszName);
    ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("NAME", 'C', 20), CDBField("CODE", 'C', 4)}));
    ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X1", 'C', "UPPER(NAME)", 20));
    ASSERT_TRUE(t.CreateIndex(t.GetPath() + "X.X2", 'C', "CODE+NAME", 24));
    ASSERT_TRUE(t.MustUse(2, 1));
}

}  // namespace

// A temporary table filled with its indexes held back answers every order
// as one filled with them kept in step (keys that tie stay in the order
// the records came), and its indexes stand again after the fill; a fill
// rolled back leaves the table and its indexes as they were.
TEST_F(CDBViewTest, AFillWithTheIndexesBuiltAfterwardsAnswersAsOneKeptInStep)
{
    const char* aRows[][2] = {{"mary", "B"}, {"Adam", "A"}, {"MARY", "A"}, {"zoe", "B"}, {"adam", "B"},
                              {"Mary", "B"}, {"", "C"}, {"zoe", "A"}};
    auto fill = [&](CTempView& t, int nFrom) {
        for (int i = nFrom; i < static_cast<int>(std::size(aRows)); ++i)
        {
            ASSERT_TRUE(t.AppendBlank());
            t.Replace("NAME", aRows[i][0]);
            t.Replace("CODE", aRows[i][1]);
            t.ReplaceRecord();
        }
    };
    auto walk = [](CTempView& t, int nOrder) {
        t.SetOrderTo(nOrder);
        std::string s;
        for (int b = t.GoTop(); b; b = t.Skip(1))
            s += std::to_string(t.RecNo()) + " ";
        return s;
    };
    CTempView kept;
    MakeNameCodeTable(kept, "LTEMPKPT.D");
    fill(kept, 0);
    CTempView held;
    MakeNameCodeTable(held, "LTEMPHLD.D");
    {
        CDBTransaction transaction(held, "fill");
        CIndexesAfterFill indexes(held);
        fill(held, 0);
        indexes.Build();
        transaction.Commit();
    }
    const std::string strDb = qordb::CTableFile::Resolve(held.GetPath().str(), "LTEMPHLD.D").strDbPath;
    auto indexCount = [&] { return sqliteprobe::KeySearchCount(strDb); };
    EXPECT_EQ(indexCount(), 2);
    for (int nOrder : {0, 1, 2})
        EXPECT_EQ(walk(held, nOrder), walk(kept, nOrder)) << "order " << nOrder;
    EXPECT_EQ(walk(held, 1), "7 2 5 1 3 6 4 8 ");
    held.SetOrderTo(2);
    ASSERT_TRUE(held.Seek("A   MARY"));
    EXPECT_EQ(held.RecNo(), 3);

    // Half a fill, not committed: the indexes are back and the records gone.
    {
        CDBTransaction transaction(held, "fill again");
        held.Zap();
        CIndexesAfterFill indexes(held);
        fill(held, 5);
    }
    EXPECT_EQ(indexCount(), 2);
    EXPECT_EQ(walk(held, 1), walk(kept, 1));
    held.Close();
    kept.Close();
    EXPECT_EQ(held.EraseTable(1), 1);
    EXPECT_EQ(kept.EraseTable(1), 1);
}

// A fill that comes in the order of one of its indexes keeps that index in
// step and builds the others after: it answers every order as a table kept
// in step, whether the records keep that order or break it halfway, and a
// fill rolled back leaves the table and both indexes as they were. The
// records go in through the batch writer, as a report's run writes them.
TEST_F(CDBViewTest, AFillKeepingTheIndexOfItsOrderInStepAnswersAsOneKeptInStep)
{
    // In CODE+NAME order up to the last three, which break it.
    const char* aRows[][2] = {{"", "A"},     {"Adam", "A"}, {"MARY", "A"}, {"zoe", "A"},  {"adam", "B"},
                              {"mary", "B"}, {"Mary", "B"}, {"zoe", "B"},  {"ann", "A"},  {"", "C"},
                              {"bob", "A"}};
    auto fill = [&](CTempView& t, size_t nCount) {
        CTempView::CAppendBatch batch(t, 4);
        const int nName = batch.Field("NAME"), nCode = batch.Field("CODE");
        for (size_t i = 0; i < nCount; ++i)
        {
            batch.Begin();
            batch.SetText(nName, aRows[i][0]);
            batch.SetText(nCode, aRows[i][1]);
            batch.Add();
        }
        batch.Flush();
    };
    auto walk = [](CTempView& t, int nOrder) {
        t.SetOrderTo(nOrder);
        std::string s;
        for (int b = t.GoTop(); b; b = t.Skip(1))
            s += std::to_string(t.RecNo()) + " ";
        s += "back ";
        for (int b = t.GoBottom(); b; b = t.Skip(-1))
            s += std::to_string(t.RecNo()) + " ";
        return s;
    };
    const std::string strHeld = qordb::CTableFile::Resolve(CTempView().GetPath().str(), "LTEMPINO.D").strDbPath;
    auto indexCount = [&] { return sqliteprobe::KeySearchCount(strHeld); };
    for (const size_t nCount : {size_t{8}, std::size(aRows)})
    {
        SCOPED_TRACE(nCount == 8 ? "in order" : "order broken");
        CTempView kept;
        MakeNameCodeTable(kept, "LTEMPKPO.D");
        {
            CDBTransaction transaction(kept, "fill");
            kept.Zap();
            fill(kept, nCount);
            transaction.Commit();
        }
        CTempView held;
        MakeNameCodeTable(held, "LTEMPINO.D");
        {
            CDBTransaction transaction(held, "fill");
            held.Zap();
            CIndexesAfterFill indexes(held, 2);
            fill(held, nCount);
            held.SetOrderTo(2);
            ASSERT_TRUE(held.Seek("A   MARY")) << "the kept index answers during the fill";
            EXPECT_EQ(held.RecNo(), 3);
            indexes.Build();
            transaction.Commit();
        }
        EXPECT_EQ(indexCount(), 2);
        for (int nOrder : {0, 1, 2})
            EXPECT_EQ(walk(held, nOrder), walk(kept, nOrder)) << "order " << nOrder;

        // Half a fill, not committed: the indexes are back and the records
        // as they were.
        {
            CDBTransaction transaction(held, "fill again");
            held.Zap();
            CIndexesAfterFill indexes(held, 2);
            fill(held, 5);
        }
        EXPECT_EQ(indexCount(), 2);
        for (int nOrder : {0, 1, 2})
            EXPECT_EQ(walk(held, nOrder), walk(kept, nOrder)) << "order " << nOrder;
        held.Close();
        kept.Close();
        EXPECT_EQ(held.EraseTable(1), 1);
        EXPECT_EQ(kept.EraseTable(1), 1);
    }
}

// The keys a table stores are the bytes its index expressions give, fitted
// to the key's length: a key that only joins text fields is made without
// evaluating the expression, and must be the same. Values cut inside a
// character at a field's width, keys cut at the key's length, blank and
// over-long values, and keys of other forms beside them.
TEST_F(CDBViewTest, StoredKeysAreTheBytesTheirExpressionsGive)
{
    const std::vector<CDBField> aFields{CDBField("CODE", 'C', 3), CDBField("NAME", 'C', 6), CDBField("D", 'D', 8),
                                        CDBField("N", 'N', 4, 0)};
    const std::vector<std::pair<std::string, int>> aIndexes{
        {"CODE+NAME", 9}, {"NAME", 6},           {"NAME+CODE+NAME", 11}, {"(CODE+NAME)+CODE", 14},
        {"CODE", 2},      {"UPPER(NAME)+CODE", 9}, {"CODE+DTOS(D)", 11},   {"CODE+STR(N,4)", 7}};
    const char* aRows[][3] = {
        {"ab", "Mary", "20240102"}, {"", "", ""},          {"abcd", "abcdefgh", "20001231"},
        {"a\xc3\xa9", "x\xc3\xa9\xc3\xa9y", ""}, {"\xc3\xa9\xc3\xa9", "    z", "19991010"},
        {" a ", "b \x01", ""},      {"zz", "\xe2\x82\xac\xe2\x82\xac", "20240229"},
    };
    CTempView t;
    t.SetName("LTEMPKEY.D");
    ASSERT_TRUE(t.CreateTable(aFields));
    int nIndex = 0;
    for (const auto& [strExpression, nLength] : aIndexes)
        ASSERT_TRUE(t.CreateIndex(t.GetPath() + ("LTEMPKEY.X" + std::to_string(++nIndex)).c_str(), 'C',
                                  strExpression.c_str(), nLength));
    ASSERT_TRUE(t.MustUse(1, 1));
    {
        CDBTransaction transaction(t, "fill");
        CTempView::CAppendBatch batch(t, 3);
        for (size_t i = 0; i < std::size(aRows); ++i)
        {
            batch.Begin();
            batch.SetText(batch.Field("CODE"), aRows[i][0]);
            batch.SetText(batch.Field("NAME"), aRows[i][1]);
            const std::string strDate = aRows[i][2];
            CDate date;
            if (!strDate.empty())
                date = CDate(std::stoi(strDate.substr(6, 2)), std::stoi(strDate.substr(4, 2)),
                             std::stoi(strDate.substr(0, 4)));
            batch.SetDate(batch.Field("D"), date);
            batch.SetNumber(batch.Field("N"), static_cast<double>(i * 7));
            batch.Add();
        }
        batch.Flush();
        transaction.Commit();
    }
    // The record appended alone and then changed goes the same way.
    ASSERT_TRUE(t.AppendBlank());
    t.Replace("CODE", "q\xc3\xa9");
    t.Replace("NAME", "r");
    t.ReplaceRecord();
    const std::vector<CExpression::SVariable> aVariables{
        {"CODE", 'C', 3, 0}, {"NAME", 'C', 6, 0}, {"D", 'D', 8, 0}, {"N", 'N', 4, 0}};
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(qordb::CTableFile::Resolve(t.GetPath().str(), "LTEMPKEY.D").strDbPath.c_str(), &pDb,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::string strColumns = "CODE, NAME, D, N";
    for (size_t i = 0; i < aIndexes.size(); ++i)
        strColumns += ", _k" + std::to_string(i + 1);
    sqlite3_stmt* p = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(pDb, ("SELECT " + strColumns + " FROM LTEMPKEY ORDER BY _recno").c_str(), -1, &p,
                                 nullptr),
              SQLITE_OK);
    int nRows = 0;
    while (sqlite3_step(p) == SQLITE_ROW)
    {
        ++nRows;
        auto text = [&](int nColumn) {
            const auto* psz = reinterpret_cast<const char*>(sqlite3_column_text(p, nColumn));
            return std::string(psz ? psz : "");
        };
        const double dN = sqlite3_column_double(p, 3);
        const auto lookup = [&](int nVariable) {
            switch (nVariable)
            {
            case 0: return SExprValue::Text(qordb::FitText(text(0), 3));
            case 1: return SExprValue::Text(qordb::FitText(text(1), 6));
            case 2: return SExprValue::Date(text(2));
            default: return SExprValue::Number(dN);
            }
        };
        for (size_t i = 0; i < aIndexes.size(); ++i)
        {
            SCOPED_TRACE(aIndexes[i].first + " row " + std::to_string(nRows));
            const CExpression expression(aIndexes[i].first.c_str(), aVariables);
            std::string strKey = qordb::FitText(expression.Evaluate(lookup).str, static_cast<size_t>(aIndexes[i].second));
            strKey.resize(qordb::TrimmedKeySize(strKey));
            EXPECT_EQ(text(4 + static_cast<int>(i)), strKey);
        }
    }
    sqlite3_finalize(p);
    sqlite3_close(pDb);
    EXPECT_EQ(nRows, static_cast<int>(std::size(aRows)) + 1);
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}

// A report prints the records of one key after another, each range a prefix
// walked from its top: what each walk gives is what the whole order holds
// for that key, forward and back, whether the ranges come in order or not,
// and a record another view writes into a range still to come is there when
// the walk gets to it. Enough ranges for the rows read ahead to run on past
// several of them.
TEST_F(CDBViewTest, RangeAfterRangeGivesEachRangeItsOwnRecords)
{
    CTestLoan v;
    ASSERT_TRUE(v.MustUse(1, 1));
    auto borrower = [](int i) {
        char sz[8];
        std::snprintf(sz, sizeof sz, "B%03d", i);
        return std::string(sz);
    };
    constexpr int kBorrowers = 120;
    for (int i = 0; i < kBorrowers; ++i)
        for (int n = 0; n < 1 + i % 3; ++n)
            AddLoan(v, borrower(i).c_str(), (borrower(i) + "-" + std::to_string(n)).c_str(),
                    ("202401" + std::to_string(10 + n)).c_str());
    CTestLoan other;
    ASSERT_TRUE(other.MustUse(1, 1));

    CTestLoan walk;
    ASSERT_TRUE(walk.MustUse(0, 1));
    auto expected = [&](const std::string& strBorrower, bool bBack) {
        std::string s;
        for (int b = other.GoTop(); b; b = other.Skip(1))
            if (other.GetString("BORRCODE").str() == strBorrower)
                s = bBack ? other.GetString("BARCODE").str() + " " + s : s + other.GetString("BARCODE").str() + " ";
        return s;
    };
    auto range = [&](const std::string& strBorrower, bool bBack) {
        walk.SetKeyPrefix(0, strBorrower.c_str());
        std::string s;
        if (bBack)
            for (int b = walk.GoBottom(); b; b = walk.Skip(-1))
                s += walk.GetString("BARCODE").str() + " ";
        else
            for (int b = walk.GoTop(); b; b = walk.Skip(1))
                s += walk.GetString("BARCODE").str() + " ";
        return s;
    };
    for (bool bInWalk : {false, true})
    {
        std::unique_ptr<CDBWalk> pWalk(bInWalk ? new CDBWalk : nullptr);
        for (int i = 0; i < kBorrowers; ++i)
        {
            SCOPED_TRACE(borrower(i) + (bInWalk ? " in a walk" : ""));
            if (i % 17 == 5)
                AddLoan(other, borrower(i + 1).c_str(), (borrower(i + 1) + "-new" + (bInWalk ? "w" : "")).c_str(),
                        "20240111");
            EXPECT_EQ(range(borrower(i), false), expected(borrower(i), false));
            if (i % 29 == 3)
                EXPECT_EQ(range(borrower(i), true), expected(borrower(i), true));
            if (i % 31 == 7)
                EXPECT_EQ(range(borrower(kBorrowers - i), false), expected(borrower(kBorrowers - i), false));
        }
        EXPECT_EQ(range("B999", false), "");
        EXPECT_EQ(range("B0", false), expected("B0", false)) << "no borrower is B0 alone";
    }
    // The prefix lifted where the last range ended: the walk goes on.
    walk.SetKeyPrefix(0, borrower(40).c_str());
    ASSERT_TRUE(walk.GoBottom());
    walk.SetKeyPrefix(0, nullptr);
    ASSERT_EQ(walk.Skip(1), 1);
    EXPECT_EQ(walk.GetString("BORRCODE"), borrower(41));
}

// A view with a filter of its own, read only so that it learns the fields it
// is asked for: it gives exactly the records a full read gives that pass.
namespace
{
class CEveryOtherLoan : public CTestLoan
{
public:
    int PassFilter() override { return GetString("BARCODE").str().back() % 2 == 0 ? 1 : 0; }
};
} // namespace

TEST_F(CDBViewTest, AFilteredWalkReadingSomeFieldsGivesThePassingRecords)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        for (int i = 0; i < 300; ++i)
            AddLoan(v, ("A" + std::to_string(i % 5)).c_str(), ("i" + std::to_string(1000 + i)).c_str(),
                    ("202402" + std::to_string(10 + i % 15)).c_str());
    }
    CTestLoan full;
    ASSERT_TRUE(full.MustUse(1, 1));
    std::string strWant;
    for (int b = full.GoTop(); b; b = full.Skip(1))
        if (full.GetString("BARCODE").str().back() % 2 == 0)
            strWant += full.GetString("BARCODE").str() + full.GetDate("DUEDATE").DtoS() + " ";
    CEveryOtherLoan v;
    ASSERT_TRUE(v.MustUse(0, 1));
    std::string strGot, strBack;
    for (int b = v.GoTop(); b; b = v.Skip(1))
        strGot += v.GetString("BARCODE").str() + v.GetDate("DUEDATE").DtoS() + " ";
    EXPECT_EQ(strGot, strWant);
    // The whole record of one that passed, asked after the walk learned.
    v.SetKeyPrefix(0, "A3");
    ASSERT_TRUE(v.GoTop());
    ASSERT_TRUE(full.GoTo(v.RecNo()));
    EXPECT_EQ(Whole(v), Whole(full));
}

// A walk that reads only its records' numbers (a report's walk that hands
// them to readers) walks the same records, in a writable view as in one
// that learns its fields, with a filter that asks a field or without; a
// field asked along it, a change made on the way, and every field after it
// answer as a full read.
TEST_F(CDBViewTest, AWalkOfNumbersOnlyGivesTheRecordsAndAnswersAsAFullRead)
{
    {
        CTestLoan v;
        ASSERT_TRUE(v.MustUse(1, 1));
        for (int i = 0; i < 300; ++i)
            AddLoan(v, ("A" + std::to_string(i % 5)).c_str(), ("i" + std::to_string(1000 + i)).c_str(),
                    ("202402" + std::to_string(10 + i % 15)).c_str());
    }
    CTestLoan full;
    ASSERT_TRUE(full.MustUse(1, 1));
    full.SetOrderTo(2);
    // A deleted record is passed over by every walk.
    ASSERT_TRUE(full.GoTo(77));
    full.Delete();
    const auto recNos = [](CDBView& v, int nStop) {
        std::vector<long> vec;
        for (int b = v.GoTop(); b && static_cast<int>(vec.size()) < nStop; b = v.Skip(1))
            vec.push_back(v.RecNo());
        return vec;
    };
    CEveryOtherLoan fullFiltered;
    ASSERT_TRUE(fullFiltered.MustUse(1, 1));
    fullFiltered.SetOrderTo(2);
    for (const bool bFilter : {false, true})
        for (const int nMode : {0, 1})
        {
            SCOPED_TRACE(std::string(bFilter ? "filtered, " : "") + (nMode == 0 ? "read only" : "writable"));
            const std::vector<long> vecWant = recNos(bFilter ? static_cast<CDBView&>(fullFiltered) : full, 1000);
            std::unique_ptr<CTestLoan> pWalk(bFilter ? new CEveryOtherLoan : new CTestLoan);
            CTestLoan& walk = *pWalk;
            ASSERT_TRUE(walk.MustUse(nMode, 1));
            walk.SetOrderTo(2);
            if (nMode == 0)
                (void)recNos(walk, 20);  // learns BARCODE, with the filter
            std::vector<long> vecGot;
            ASSERT_TRUE(walk.GoTop());
            {
                const CReadNumbersOnly numbersOnly(walk);
                for (int b = 1; b; b = walk.Skip(1))
                {
                    vecGot.push_back(walk.RecNo());
                    if (vecGot.size() == 20)
                    {
                        const qordb::SViewState& s = qordb::SViewState::Of(walk);
                        EXPECT_EQ(bFilter, s.File().HasField(s.rec, 1)) << "BARCODE is read only for the filter";
                    }
                    if (vecGot.size() % 37 == 30)
                    {
                        ASSERT_TRUE(full.GoTo(walk.RecNo()));
                        EXPECT_EQ(Whole(walk), Whole(full));
                    }
                    if (nMode == 1 && vecGot.size() == 25)
                    {
                        ASSERT_TRUE(full.GoTo(walk.RecNo()));
                        const std::string strBefore = Whole(full, false);
                        walk.Replace("FINE", 4.5);
                        walk.ReplaceRecord();
                        ASSERT_TRUE(full.GoTo(walk.RecNo()));
                        EXPECT_EQ(Whole(full, false), strBefore);
                        EXPECT_DOUBLE_EQ(full.GetDouble("FINE"), 4.5);
                    }
                }
            }
            EXPECT_EQ(vecGot, vecWant);
            // After it, the view reads what it read before.
            ASSERT_TRUE(walk.GoTop());
            ASSERT_EQ(walk.Skip(50), 1);
            EXPECT_EQ(nMode == 1 || !bFilter, qordb::SViewState::Of(walk).File().ReadsAllColumns());
            ASSERT_TRUE(full.GoTo(walk.RecNo()));
            EXPECT_EQ(Whole(walk), Whole(full));
        }
}

namespace
{

// A temporary table of a code and a name, indexed by code (strBase.D,
// strBase.X1), made and closed; OpenCodeNameTable opens it with its index.
void MakeCodeNameTable(const std::string& strBase)
{
    CTempView t;
    t.SetName((strBase + ".D").c_str());
    ASSERT_TRUE(t.CreateTable(std::vector<CDBField>{CDBField("CODE", 'C', 6, 0), CDBField("NAME", 'C', 10, 0)}));
    ASSERT_TRUE(t.MustUse(3, 1));
    ASSERT_TRUE(t.CreateIndex(t.GetPath() + (strBase + ".X1").c_str(), 'C', "CODE", 6));
    t.Close();
}

bool OpenCodeNameTable(CTempView& t, const std::string& strBase)
{
    t.SetName((strBase + ".D").c_str());
    t.SetNumberOfIndices(1);
    return t.MustUse(1, 1) != 0;
}

} // namespace

// Inside a walk a temporary table's reads share one read transaction; what
// another thread commits to the table, and what this thread writes, is seen
// by the next read, and the walk's end leaves nothing open that keeps the
// table's log from being copied back.
TEST_F(CDBViewTest, ATemporaryTableReadInAWalkSeesEveryCommit)
{
    auto open = [](CTempView& t) { return OpenCodeNameTable(t, "LTEMPWLK"); };
    ASSERT_NO_FATAL_FAILURE(MakeCodeNameTable("LTEMPWLK"));
    CTempView t;
    ASSERT_TRUE(open(t));
    t.SetOrderTo(1);
    auto add = [](CTempView& v, const char* pszCode) {
        ASSERT_TRUE(v.AppendBlank());
        v.Replace("CODE", pszCode);
        v.Replace("NAME", std::string("n") + pszCode);
        v.ReplaceRecord();
    };
    for (const char* psz : {"A", "C", "E"})
        add(t, psz);
    auto all = [&] {
        std::string s;
        for (int b = t.GoTop(); b; b = t.Skip(1))
            s += t.GetString("CODE").str() + " ";
        return s;
    };
    std::string strFile;
    for (const auto& entry : std::filesystem::directory_iterator(t.GetPath().str()))
        if (CText(entry.path().filename().string()).CompareNoCase("LTEMPWLK.D") == 0)
            strFile = entry.path().string();
    ASSERT_FALSE(strFile.empty());
    {
        CDBWalk walk;
        EXPECT_EQ(all(), "A C E ");
        EXPECT_TRUE(t.Seek("C"));
        std::thread([&] {
            CTempView elsewhere;
            ASSERT_TRUE(open(elsewhere));
            add(elsewhere, "B");
        }).join();
        EXPECT_EQ(all(), "A B C E ") << "another thread's commit";
        EXPECT_TRUE(t.Seek("B"));
        {
            CTempView mine;
            ASSERT_TRUE(open(mine));
            add(mine, "D");
            CDBTransaction transaction(mine, "two more");
            add(mine, "F");
            add(mine, "G");
            transaction.Commit();
        }
        EXPECT_EQ(all(), "A B C D E F G ") << "this thread's writes";
        EXPECT_TRUE(t.Seek("G"));
    }
    // No read is left open: the log copies back to its start.
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(strFile.c_str(), &pDb), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
    int nLog = -1, nCopied = -1;
    EXPECT_EQ(sqlite3_wal_checkpoint_v2(pDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &nLog, &nCopied), SQLITE_OK)
        << sqlite3_errmsg(pDb);
    EXPECT_EQ(nLog, 0);
    sqlite3_close(pDb);
    EXPECT_EQ(all(), "A B C D E F G ");
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}

// A temporary table another thread filled, walked at length in an index's
// order inside a walk: its file is read through a mapping while the walk
// lasts and not after, and the walk gives every record as a read without
// the mapping does, a record another thread changed and one it added
// between two steps included.
TEST_F(CDBViewTest, ATemporaryTableWalkedAtLengthIsMappedForTheWalkAndSeesCommits)
{
    constexpr int kRecords = 1500;
    auto code = [](int i) {
        char sz[8];
        std::snprintf(sz, sizeof sz, "%05d", i);
        return std::string(sz);
    };
    auto open = [](CTempView& t) { return OpenCodeNameTable(t, "LTEMPMAP"); };
    ASSERT_NO_FATAL_FAILURE(MakeCodeNameTable("LTEMPMAP"));
    auto elsewhere = [&](const std::function<void(CTempView&)>& fn) {
        std::thread([&] {
            CTempView v;
            ASSERT_TRUE(open(v));
            v.SetOrderTo(1);
            fn(v);
            v.Close();
        }).join();
    };
    // Filled backwards: the index's order is not the records' order.
    elsewhere([&](CTempView& v) {
        CDBTransaction transaction(v, "fill");
        for (int i = kRecords; i >= 1; --i)
        {
            ASSERT_TRUE(v.AppendBlank());
            v.Replace("CODE", code(2 * i));
            v.Replace("NAME", "n" + code(2 * i));
            v.ReplaceRecord();
        }
        transaction.Commit();
    });
    CTempView t;
    ASSERT_TRUE(open(t));
    t.SetOrderTo(1);
    std::string strFile;
    for (const auto& entry : std::filesystem::directory_iterator(t.GetPath().str()))
        if (CText(entry.path().filename().string()).CompareNoCase("LTEMPMAP.D") == 0)
            strFile = entry.path().string();
    ASSERT_FALSE(strFile.empty());
    {
        // Copied back, the pages are read from the file itself, not the WAL.
        sqlite3* pDb = nullptr;
        ASSERT_EQ(sqlite3_open(strFile.c_str(), &pDb), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(pDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
        int nLog = -1;
        EXPECT_EQ(sqlite3_wal_checkpoint_v2(pDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &nLog, nullptr), SQLITE_OK)
            << sqlite3_errmsg(pDb);
        EXPECT_EQ(nLog, 0);
        sqlite3_close(pDb);
    }
    auto walk = [&](bool bChangeHalfWay) {
        std::string s;
        int n = 0;
        for (int b = t.GoTop(); b; b = t.Skip(1))
        {
            s += t.GetString("CODE").str() + "=" + t.GetString("NAME").str() + " ";
            if (bChangeHalfWay && ++n == kRecords / 2)
                elsewhere([&](CTempView& v) {
                    ASSERT_TRUE(v.Seek(code(kRecords + 2).c_str()));
                    v.Replace("NAME", "changed");
                    v.ReplaceRecord();
                    ASSERT_TRUE(v.AppendBlank());
                    v.Replace("CODE", code(kRecords + 3));
                    v.Replace("NAME", "added");
                    v.ReplaceRecord();
                });
        }
        return s;
    };
    std::string strExpected;
    for (int i = 1; i <= kRecords; ++i)
    {
        const std::string str = code(2 * i);
        strExpected += str + "=" + (i == kRecords / 2 + 1 ? std::string("changed") : "n" + str) + " ";
        if (i == kRecords / 2 + 1)
            strExpected += code(kRecords + 3) + "=added ";
    }
    EXPECT_FALSE(LibraryMapped(strFile));
    {
        CDBWalk dbWalk;
        EXPECT_EQ(walk(true), strExpected);
        EXPECT_TRUE(LibraryMapped(strFile)) << "a long walk of the table";
        EXPECT_EQ(walk(false), strExpected) << "walked again";
    }
    EXPECT_FALSE(LibraryMapped(strFile)) << "the walk ended";
    EXPECT_EQ(walk(false), strExpected) << "without a walk";
    EXPECT_FALSE(LibraryMapped(strFile));
    t.Close();
    EXPECT_EQ(t.EraseTable(1), 1);
}

// A table filled in the sequence of its second order, that order's index
// left to build: a walk of one code's records by their numbers gives what
// the index's walk of the code gives (ties, a deleted record, the filter,
// the fields learned, a walk of numbers only), answers the order and the
// key, and reads no index. A step back, or a step after the order was set
// again, is the index's own walk, which builds it then.
namespace {
class CNoBobs : public CTempView
{
public:
    int PassFilter() override { return GetString("NAME").Left(3) == "bob" ? 0 : 1; }
};
}  // namespace

TEST_F(CDBViewTest, AWalkByRecordNumbersGivesTheRecordsOfTheIndexsWalk)
{
    const char* aRows[][2] = {{"Adam", "A"}, {"bob", "A"}, {"bob", "A"}, {"ida", "A"}, {"zoe", "A"},
                              {"ann", "B"},  {"carl", "B"}, {"", "C"},   {"dora", "C"}};
    auto fill = [&](CTempView& t) {
        for (const auto& row : aRows)
        {
            ASSERT_TRUE(t.AppendBlank());
            t.Replace("NAME", row[0]);
            t.Replace("CODE", row[1]);
            t.ReplaceRecord();
        }
        ASSERT_TRUE(t.GoTo(4));
        t.Delete();
    };
    CTempView kept;
    MakeNameCodeTable(kept, "LTEMPRWK.D");
    fill(kept);
    CTempView held;
    MakeNameCodeTable(held, "LTEMPRWH.D");
    {
        CDBTransaction transaction(held, "fill");
        CIndexesAfterFill indexes(held);
        fill(held);
        indexes.LeaveToBuildApart();
        transaction.Commit();
    }
    const std::string strDb = qordb::CTableFile::Resolve(held.GetPath().str(), "LTEMPRWH.D").strDbPath;
    auto indexCount = [&] { return sqliteprobe::KeySearchCount(strDb); };
    ASSERT_EQ(indexCount(), 0);
    const auto line = [](CTempView& v) { return std::to_string(v.RecNo()) + v.GetString("NAME").str() + " "; };
    const auto indexWalk = [&](const char* pszCode, bool bFilter) {
        CNoBobs v;
        v.SetName("LTEMPRWK.D");
        EXPECT_TRUE(v.Use(0, 1));
        v.SetOrderTo(2);
        v.SetFilterActive(bFilter);
        v.SetRestrictTo(pszCode, pszCode);
        std::string s;
        for (int b = v.GoTop(); b; b = v.Skip(1))
            s += line(v);
        return s;
    };
    struct SCase
    {
        const char* pszCode;
        long nFrom, nTo;
    };
    for (const SCase& c : {SCase{"A", 1, 5}, SCase{"B", 6, 7}, SCase{"C", 8, 9}})
        for (const bool bFilter : {false, true})
            for (const bool bNumbers : {false, true})
            {
                SCOPED_TRACE(std::string(c.pszCode) + (bFilter ? " filtered" : "") + (bNumbers ? " numbers" : ""));
                CNoBobs v;
                v.SetName("LTEMPRWH.D");
                ASSERT_TRUE(v.Use(0, 1));
                v.SetOrderTo(2);
                v.SetFilterActive(bFilter);
                v.SetRestrictTo(c.pszCode, c.pszCode);
                // Learns NAME, as a report's walk would.
                ASSERT_TRUE(v.GoTopOverRecords(c.nFrom, c.nTo));
                (void)v.GetString("NAME");
                std::string s;
                std::vector<long> vecRecNos;
                {
                    std::optional<CReadNumbersOnly> numbers;
                    if (bNumbers)
                        numbers.emplace(v);
                    for (int b = v.GoTopOverRecords(c.nFrom, c.nTo); b; b = v.Skip(1))
                    {
                        EXPECT_EQ(v.GetOrder(), 2);
                        vecRecNos.push_back(v.RecNo());
                        if (!bNumbers)
                            s += line(v);
                    }
                }
                EXPECT_TRUE(v.IsEof());
                if (bNumbers)
                    for (const long nRecNo : vecRecNos)
                    {
                        ASSERT_TRUE(v.GoTo(nRecNo));
                        s += line(v);
                    }
                EXPECT_EQ(s, indexWalk(c.pszCode, bFilter));
                // The key of the order, read when asked.
                ASSERT_TRUE(v.GoTopOverRecords(c.nFrom, c.nTo));
                ASSERT_TRUE(kept.GoTo(v.RecNo()));
                kept.SetOrderTo(2);
                EXPECT_EQ(v.GetKey(), kept.GetKey());
            }
    EXPECT_EQ(indexCount(), 0) << "no index read";

    // A step back from the middle of the walk, and a step after the order
    // was set again, are the index's walk.
    held.SetOrderTo(2);
    held.SetRestrictTo("A", "A");
    ASSERT_TRUE(held.GoTopOverRecords(1, 5));
    ASSERT_TRUE(held.Skip(1));
    ASSERT_TRUE(held.Skip(1));
    EXPECT_EQ(held.RecNo(), 3);
    ASSERT_TRUE(held.Skip(-1));
    EXPECT_EQ(held.RecNo(), 2);
    EXPECT_EQ(indexCount(), 1) << "built for the step back";
    ASSERT_TRUE(held.GoTopOverRecords(1, 5));
    held.SetOrderTo(2);
    held.SetRestrictTo("A", "C");
    std::string s;
    for (int b = held.Skip(1); b; b = held.Skip(1))
        s += line(held);
    EXPECT_EQ(s, "2bob 3bob 5zoe 6ann 7carl 8 9dora ");
    held.Close();
    kept.Close();
    EXPECT_EQ(held.EraseTable(1), 1);
    EXPECT_EQ(kept.EraseTable(1), 1);
}
