// The typed tables as the desk reads them: links through several tables,
// computed names, the second names of columns, copies of restricted views,
// keys built from display dates and fixed key parts, and a table file that
// gains a field.
#include "QORDB32/DBView.h"
#include "QORDB32/Date.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LContfee.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LReserve.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks what the typed views add to plain columns by storing a few records and reading them back
// by link path, computed name or key. Records go in through the Library() helpers or
// CTestLibrary::AddRecord, and a view is then opened on the same table. The views follow one
// order: MustUse opens the table, Seek with a Key or GoTop finds a record, and only then are
// fields read. Several tests add a near miss, such as a code sharing a prefix, that a loose key
// comparison would wrongly pick up.
class CTypedTablesTest : public CLibraryTest
{
protected:
    // A loan of copy C1 (title T1) to borrower B1 of roll class 7A.
    void AddLoanOfOneCopy()
    {
        // The roll class must carry the code that the borrower's GROUPCODE holds, since the link
        // from borrower to class is followed by that value.
        CLRoll roll;
        CTestLibrary::AddRecord(roll, {{"CODE", "7A"}, {"DESC", "Year seven A"}}, {});
        Library().AddBorrower("B1", {{"SURNAME", "Smith"}, {"GIVENNAME", "Ann"}, {"GROUPCODE", "7A"}});
        Library().AddTitle("T1", "Wind in the willows");
        Library().AddCopy("C1", "T1");
        Library().AddLoan("C1", "B1", CDate(20, 1, 2027));
    }
};

// A path is followed from left to right: loan C1 leads to borrower B1, whose class 7A leads to the
// description. The last part may also be a computed name or a second column name, worked out on
// the linked record.
TEST_F(CTypedTablesTest, LoanReadsThroughLinksTwoDeep)
{
    AddLoanOfOneCopy();
    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C1")));

    EXPECT_EQ(loans.GetString("BorrBarcode->LRoll->DESC"), "Year seven A");
    EXPECT_EQ(loans.GetString("CopyBarcode->ResBRLK->TITLE"), "Wind in the willows");
    EXPECT_EQ(loans.GetString("BorrBarcode->BORROWER_NAME_ROLLCLASS"), "Smith, Ann (7A)");
    EXPECT_EQ(loans.GetString("BorrBarcode->ROLLCLASS"), "7A");
}

// Runs a table of barcode, field and expected text against one open view, so a new computed name
// needs only a new row.
TEST_F(CTypedTablesTest, BorrowerComputedNames)
{
    Library().AddBorrower("S1", {{"SURNAME", "Smith"}, {"GIVENNAME", "Ann"}, {"GROUPCODE", "7A"}, {"SCHYEAR_CODE", "7"},
                                 {"COMMENT", "Reads at lunch"}});
    // The blanks are given outright because AddBorrower otherwise fills in a given name of its
    // own, as the "S100, Given" expected further down shows.
    Library().AddBorrower("S2", {{"SURNAME", "Jones"}, {"GIVENNAME", ""}, {"GROUPCODE", ""}, {"SCHYEAR_CODE", ""}});
    Library().AddBorrower("I1", {{"INTEXT", "I"}, {"INSTITUTION", "Town museum"}, {"SURNAME", ""}, {"GIVENNAME", ""}});

    struct SCase
    {
        const char* pszBarcode;
        const char* pszField;
        const char* pszExpected;
    };
    // Separators belong to the parts they join: without a given name the comma goes, and without a
    // class the brackets go. S2 has neither year nor class, so the slash between them goes too.
    const SCase aCases[] = {
        {"S1", "BORROWER_NAME", "Smith, Ann"},
        {"S1", "BORROWER_NAME_ROLLCLASS", "Smith, Ann (7A)"},
        {"S1", "BORROWER_NAME_NOTICE", "Ann Smith"},
        {"S1", "SCHYEAR_ROLLCLASS", "7 / 7A"},
        {"S1", "INTEXT_DESC", "Student"},
        {"S1", "BARCODE_NAME", "S1  Smith, Ann"},
        {"S1", "BARCODE_NAME_ROLLCLASS", "S1  Smith, Ann (7A)"},
        // any case; a column named like an address field (CONTACT) is still the column
        {"S1", "borrower_name", "Smith, Ann"},
        {"S1", "Barcode_Name_RollClass", "S1  Smith, Ann (7A)"},
        {"S1", "intext_desc", "Student"},
        {"S1", "COMMENT", "Reads at lunch"},
        {"S1", "comment", "Reads at lunch"},
        {"S1", "rollclass", "7A"},
        // no given name, no roll class: nothing dangling
        {"S2", "BORROWER_NAME", "Jones"},
        {"S2", "BORROWER_NAME_ROLLCLASS", "Jones"},
        {"S2", "SCHYEAR_ROLLCLASS", ""},
        // an institution is known by its name
        {"I1", "BORROWER_NAME", "Town museum"},
        {"I1", "INTEXT_DESC", "Institution"},
    };
    CBorrBarcode borrowers;
    ASSERT_TRUE(borrowers.MustUse(0, 1));
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszBarcode) + " " + c.pszField);
        // Each row seeks afresh, so the rows may stand in any order and mix borrowers.
        ASSERT_TRUE(borrowers.Seek(borrowers.Key(c.pszBarcode)));
        EXPECT_EQ(borrowers.GetString(c.pszField), c.pszExpected);
    }
}

// The title's text is built from three other tables: the material by GMDCODE, and the authors
// through the title-author records to their names.
TEST_F(CTypedTablesTest, TitleWithMaterialAndAuthors)
{
    CLGMD materials;
    CTestLibrary::AddRecord(materials, {{"GMDCODE", "VR"}, {"DESC", "videorecording"}}, {});
    CLAuthor authors;
    CTestLibrary::AddRecord(authors, {{"AUTCODE", "A1"}, {"AUTNAME", "Grahame, Kenneth"}}, {});
    CTestLibrary::AddRecord(authors, {{"AUTCODE", "A2"}, {"AUTNAME", "Shepard, E. H."}}, {});
    CLAutCat titleAuthors;
    CTestLibrary::AddRecord(titleAuthors, {{"BRLK", "T1"}, {"AUTCODE", "A1"}}, {});
    CTestLibrary::AddRecord(titleAuthors, {{"BRLK", "T1"}, {"AUTCODE", "A2"}}, {});
    // T10 begins with T1. If the authors were gathered by bare prefix, Shepard would be listed a
    // second time under T1.
    CTestLibrary::AddRecord(titleAuthors, {{"BRLK", "T10"}, {"AUTCODE", "A2"}}, {});
    Library().AddTitle("T1", "Wind in the willows", {{"GMDCODE", "VR"}});
    Library().AddTitle("T2", "Atlas");

    CResBRLK titles;
    ASSERT_TRUE(titles.MustUse(0, 1));
    ASSERT_TRUE(titles.Seek(titles.Key("T1")));
    EXPECT_EQ(titles.GetString("TITLE_GMD"), "Wind in the willows [videorecording]");
    EXPECT_EQ(titles.GetString("AUTHORS"), "Grahame, Kenneth; Shepard, E. H.");
    // The longest form is TITLE_GMD, then a slash, then AUTHORS, so a change to either of those
    // shows here as well.
    EXPECT_EQ(titles.GetString("TITLE_GMD_SOR"), "Wind in the willows [videorecording] / Grahame, Kenneth; Shepard, E. H.");
    ASSERT_TRUE(titles.Seek(titles.Key("T2")));
    EXPECT_EQ(titles.GetString("TITLE_GMD"), "Atlas");
    // T2 has neither material nor authors, and so gets no empty brackets and no trailing slash.
    EXPECT_EQ(titles.GetString("TITLE_GMD_SOR"), "Atlas");
}

// The slot is added to the date only when ENDSLOT is filled: C1 has 3 and reads "Period 3", while
// C2 leaves it out and shows the bare date.
TEST_F(CTypedTablesTest, DueDateWithTheClosingSlot)
{
    Library().AddLoan("C1", "B1", CDate(20, 1, 2027), {{"ENDSLOT", "3"}});
    Library().AddLoan("C2", "B1", CDate(21, 1, 2027));
    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C1")));
    EXPECT_EQ(loans.GetString("DUEDATE_ENDSLOT"), "20/01/2027 Period 3");
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    EXPECT_EQ(loans.GetString("DUEDATE_ENDSLOT"), "21/01/2027");
}

// The flag is stored as "T" but its text reads "Y", so code comparing the text with "T" would miss
// it; GetBool avoids the question. A loan added without the flag reads "N", not blank.
TEST_F(CTypedTablesTest, AdvanceBookingFlagOfALoanReadsYesOrNo)
{
    Library().AddLoan("C1", "B1", CDate(20, 1, 2027), {{"ADVBOOK", "T"}});
    Library().AddLoan("C2", "B1", CDate(20, 1, 2027));
    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C1")));
    EXPECT_EQ(loans.GetString("ADVBOOK"), "Y");
    EXPECT_TRUE(loans.GetBool("ADVBOOK"));
    ASSERT_TRUE(loans.Seek(loans.Key("C2")));
    EXPECT_EQ(loans.GetString("ADVBOOK"), "N");
}

// Debits less credits over the borrower's ledger records: 5.50 - 2 + 1.25 = 4.75. The second
// record has no credit and counts as its debit alone. B10's 100 would show at once if the records
// were matched by prefix.
TEST_F(CTypedTablesTest, FinesOutstandingSumsTheAccountOnly)
{
    Library().AddBorrower("B1");
    Library().AddBorrower("B10");
    CLFineled ledger;
    CTestLibrary::AddRecord(ledger, {{"BORRCODE", "B1"}, {"DEBIT", "5.50"}, {"CREDIT", "2"}}, {});
    CTestLibrary::AddRecord(ledger, {{"BORRCODE", "B1"}, {"DEBIT", "1.25"}}, {});
    CTestLibrary::AddRecord(ledger, {{"BORRCODE", "B10"}, {"DEBIT", "100"}}, {});  // shares the prefix "B1"
    CBorrBarcode borrowers;
    ASSERT_TRUE(borrowers.MustUse(0, 1));
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
    EXPECT_DOUBLE_EQ(borrowers.GetDouble("FINES_OUTSTANDING"), 4.75);
    EXPECT_EQ(borrowers.GetString("FINES_OUTSTANDING"), "4.75");
}

// These texts are lines for lists, and the tabs part their columns. A missing description must
// keep its tab, or the columns after it would shift.
TEST_F(CTypedTablesTest, ListLinesOfSmallTables)
{
    CLBorrhol holidays;
    CTestLibrary::AddRecord(holidays, {{"BORRCODE", "B1"}, {"START", CTestLibrary::Day(1, 3, 2027)},
                                       {"END", CTestLibrary::Day(5, 3, 2027)}}, {});
    ASSERT_TRUE(holidays.MustUse(0, 1));
    ASSERT_TRUE(holidays.GoTop());
    EXPECT_EQ(holidays.GetString("START_END"), "01/03/2027\t05/03/2027");

    Library().AddTitle("T1", "Atlas");
    Library().AddCopy("BOX1", "T1", {{"COMMENT", "blue box"}});
    CLGroupl boxes;
    CTestLibrary::AddRecord(boxes, {{"OWNING", "BOX1"}, {"OWNED", "C9"}}, {});
    ASSERT_TRUE(boxes.MustUse(0, 1));
    ASSERT_TRUE(boxes.GoTop());
    EXPECT_EQ(boxes.GetString("OWNING_DESC"), "BOX1\tAtlas");
    EXPECT_EQ(boxes.GetString("OWNING_DESC_COMMENT"), "BOX1\tAtlas\tblue box");
    EXPECT_EQ(boxes.GetString("OWNED_DESC"), "C9\t");  // an item not on file

    CLPercirc lists;
    CTestLibrary::AddRecord(lists, {{"PERCODE", "P1"}, {"LIST", "0"}, {"BORRCODE", "B1"}}, {});
    ASSERT_TRUE(lists.MustUse(0, 1));
    ASSERT_TRUE(lists.GoTop());
    // LIST is stored counting from 0 and shown counting from 1.
    EXPECT_EQ(lists.GetString("LIST_TEXT"), "1");

    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "A"}, {"CODE", "AV"}, {"DESC", "Audio-visual"}}, {});
    CLContfee fees;
    CTestLibrary::AddRecord(fees, {{"BORRCAT", "A"}, {"CFRC", "AV"}}, {});
    ASSERT_TRUE(fees.MustUse(0, 1));
    ASSERT_TRUE(fees.GoTop());
    // The description is fetched from the lookup codes by the code AV, and is joined with a space
    // here rather than a tab.
    EXPECT_EQ(fees.GetString("CFRC_DESC"), "AV Audio-visual");
}

// S1 names a family, so the address is read from the family record with that FAMCODE. F1 has
// INTEXT "F" and takes it from the non-student record with the same barcode.
TEST_F(CTypedTablesTest, AddressLinesComeFromFamilyOrOwnRecord)
{
    CLFamily families;
    CTestLibrary::AddRecord(families, {{"FAMCODE", "SMI001"}, {"STNUM", "12"}, {"STNAME", "High St"},
                                       {"ADDR1", "Northtown"}, {"ADDR2", ""}, {"ADDR3", "Shire"}, {"POSTCODE", "4000"}}, {});
    CLNonStud others;
    CTestLibrary::AddRecord(others, {{"BARCODE", "F1"}, {"STNAME", "Low Rd"}, {"ADDR1", "Southtown"}}, {});
    Library().AddBorrower("S1", {{"FAMCODE", "SMI001"}});
    Library().AddBorrower("F1", {{"INTEXT", "F"}});

    CBorrFBarcode borrowers;
    ASSERT_TRUE(borrowers.MustUse(0, 1));
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("S1")));
    EXPECT_EQ(borrowers.GetString("BORR_ADDRLINE1"), "12 High St");
    EXPECT_EQ(borrowers.GetString("BORR_ADDRLINE2"), "Northtown");
    EXPECT_EQ(borrowers.GetString("BORR_ADDRLINE4"), "Shire 4000");
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("F1")));
    EXPECT_EQ(borrowers.GetString("BORR_ADDRLINE1"), "Low Rd");
    EXPECT_EQ(borrowers.GetString("BORR_ADDRLINE2"), "Southtown");
}

// The next family code follows the highest number of its prefix, whatever
// widths, leading zeros and other characters the codes on file have.
TEST_F(CTypedTablesTest, FamilyCodeFollowsTheHighestNumberOfItsPrefix)
{
    struct SCase
    {
        std::vector<const char*> aCodes;
        const char* pszPrefix;
        const char* pszNext;
    };
    // A new code is ten characters: the prefix, then the number padded with zeros. In the third
    // case the rests are 12, 99 and 5, so the next is 100 and the code "0120000100", although
    // "0120000012" is the widest. In the fourth, "ABC" and " 7" are no numbers and are passed
    // over, leaving 12 as the highest. In the fifth, 400 beats 3 and gives 401.
    const SCase aCases[] = {
        {{}, "012", "0120000001"},
        {{"0120000007", "0120000012", "0130000099"}, "012", "0120000013"},
        // Narrower rests sort after wider ones but may be higher.
        {{"0120000012", "01299", "0125"}, "012", "0120000100"},
        {{"0120000012", "0129", "012ABC", "012 7"}, "012", "0120000013"},
        // A wide rest of leading zeros below a narrow, higher one.
        {{"0120000003", "012400"}, "012", "0120000401"},
        {{"SMI001", "SMI0002"}, "SMI", "SMI0000003"},
        {{"SMI001", "0000000009", "12"}, "", "0000000013"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszPrefix);
        CLFamily families;
        ASSERT_TRUE(families.MustUse(1, 1));
        // The cases share one table, so it is emptied first; a code left from an earlier case
        // could raise the next number.
        families.Zap();
        families.Close();
        for (const char* pszCode : c.aCodes)
            CTestLibrary::AddRecord(families, {{"FAMCODE", pszCode}}, {});
        // Opened again after the records are added, since the view was closed above and
        // GenerateCode is called on an open one.
        ASSERT_TRUE(families.MustUse(1, 1));
        EXPECT_EQ(families.GenerateCode(c.pszPrefix), c.pszNext);
    }
}

// A second name must reach the same column in reading, writing, and asking for its width or type.
// The pairs are FICTION and LIMITCAT1, NONFICTION and LIMITCAT5, ROLLCLASS and GROUPCODE, SCHYEAR
// and SCHYEAR_CODE.
TEST_F(CTypedTablesTest, BorrowerColumnsAnswerToBothNames)
{
    Library().AddBorrower("B1");
    {
        // Held as the base class, as desks and global changes hold it.
        std::unique_ptr<CDBViewOuter> p = std::make_unique<CBorrBarcode>();
        ASSERT_TRUE(p->MustUse(1, 1));
        ASSERT_TRUE(p->Seek(p->Key("B1")));
        // Written under one name and read under the other before ReplaceRecord, so both names must
        // share the pending value too. The calls below also pass a long, plain text and a CText,
        // as each may take its own overload of Replace.
        p->Replace("LIMITCAT1", 5);
        EXPECT_EQ(p->GetLong("FICTION"), 5);
        p->Replace("FICTION", 6L);
        EXPECT_EQ(p->GetLong("LIMITCAT1"), 6);
        p->Replace("NONFICTION", "7");
        p->Replace("GROUPCODE", "8C");
        p->Replace("SCHYEAR", CText("8"));
        // Widths are compared with each other, not with a number, so the test holds when the
        // column is widened.
        EXPECT_EQ(p->GetFieldLength("ROLLCLASS"), p->GetFieldLength("GROUPCODE"));
        EXPECT_EQ(p->GetFieldLength("nonfiction"), p->GetFieldLength("LIMITCAT5"));
        EXPECT_EQ(p->GetFieldType("SchYear"), 'C');
        EXPECT_EQ(p->GetFieldType("FICTION"), 'N');
        p->ReplaceRecord();
    }
    // A separate view shows that the values reached the table and did not stay in the first view's
    // record.
    CBorrBarcode borrowers;
    ASSERT_TRUE(borrowers.MustUse(0, 1));
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
    EXPECT_EQ(borrowers.GetLong("fiction"), 6);
    EXPECT_EQ(borrowers.GetLong("LIMITCAT5"), 7);
    EXPECT_EQ(borrowers.GetString("RollClass"), "8C");
    EXPECT_EQ(borrowers.GetString("SCHYEAR_CODE"), "8");
    EXPECT_EQ(borrowers.GetString("SCHYEAR_ROLLCLASS"), "8 / 8C");
}

// NOTE is no column of its own here: the record is written through NOTES and must read back the
// same.
TEST_F(CTypedTablesTest, PeriodicalNotesAnswerToBothNames)
{
    CLPeriod periodicals;
    CTestLibrary::AddRecord(periodicals, {{"PERCODE", "P1"}, {"NOTES", "Bound yearly"}}, {});
    ASSERT_TRUE(periodicals.MustUse(0, 1));
    ASSERT_TRUE(periodicals.GoTop());
    EXPECT_EQ(periodicals.GetString("NOTE"), "Bound yearly");
}

// A copy has to carry the fixed key part, the range and the unique length, or it would walk other
// records than its source.
TEST_F(CTypedTablesTest, CopyOfARestrictedUniqueViewWalksTheSameRecords)
{
    for (const char* pszCode : {"100", "101", "110", "120", "200"})
        Library().AddBorrower((CText("D") + pszCode).c_str(), {{"CODE", pszCode}, {"SURNAME", CText("S") + pszCode}});
    // Has the same CODE as D100 but another INTEXT, so only the fixed first key part keeps it out
    // of the walk.
    Library().AddBorrower("F100", {{"INTEXT", "F"}, {"CODE", "100"}, {"SURNAME", "Staff"}});

    CBorrInCode borrowers;
    ASSERT_TRUE(borrowers.MustUse(0, 1));
    borrowers.SetKeyPrefix(0, "D");
    borrowers.SetRestrictTo("D1", "D11");
    // The range is given with the fixed part in front and takes in keys that begin with its upper
    // end: D100, D101 and D110 are inside, D120 and D200 outside. Unique on 3 characters then
    // keeps one record for each of D10 and D11, so D101 drops out and S100 and S110 remain.
    borrowers.SetUnique(3);
    // Takes the base class so that the source, its copy and the new view are walked by the same
    // code. It leaves the view past its last record.
    auto walk = [](CDBViewOuter& v) {
        std::string s;
        for (int b = v.GoTop(); b; b = v.Skip())
            s += v.GetString("BORROWER_NAME").str() + "; ";
        return s;
    };
    const std::string strWalk = walk(borrowers);
    ASSERT_EQ(strWalk, "S100, Given; S110, Given; ");
    // The walk ran off the end; the copy is to be taken while the view stands on a record.
    ASSERT_TRUE(borrowers.GoTop());

    // Copy and NewView are called through the base class, as code that does not know the type
    // would call them, and the copy must still be a CBorrInCode.
    CDBViewOuter* pBase = &borrowers;
    std::unique_ptr<CDBViewOuter> pCopy(pBase->Copy());
    EXPECT_NE(dynamic_cast<CBorrInCode*>(pCopy.get()), nullptr);
    // The copy can be read at once and stands on the source's record, D100.
    EXPECT_EQ(pCopy->GetString("BARCODE_NAME"), "D100  S100, Given");
    EXPECT_EQ(walk(*pCopy), strWalk);
    std::unique_ptr<CDBViewOuter> pNew(pBase->NewView());
    // Unlike the copy, the new view is opened before use, and the restrictions must still hold
    // after that.
    ASSERT_TRUE(pNew->MustUse(0, 1));
    EXPECT_EQ(walk(*pNew), strWalk);
}

// Computed and second names are resolved by the typed view, so a copy that fell back to the plain
// base class would lose them.
TEST_F(CTypedTablesTest, CopiesKeepComputedNamesAndKeptKeyParts)
{
    Library().AddBorrower("B1", {{"SURNAME", "Smith"}, {"GIVENNAME", "Ann"}, {"GROUPCODE", "7A"}});
    CBorrBarcode borrowers;
    ASSERT_TRUE(borrowers.MustUse(0, 1));
    ASSERT_TRUE(borrowers.Seek(borrowers.Key("B1")));
    std::unique_ptr<CDBViewOuter> pCopy(borrowers.Copy());
    EXPECT_EQ(pCopy->GetString("BORROWER_NAME_ROLLCLASS"), "Smith, Ann (7A)");
    EXPECT_EQ(pCopy->GetString("ROLLCLASS"), "7A");
    EXPECT_EQ(pCopy->GetOrder(), borrowers.GetOrder());

    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "P"}, {"CODE", "1"}, {"DESC", "Main site"}}, {});
    CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "1"}, {"DESC", "Cash"}}, {});
    // The view is never opened itself: NewView has to pass on its type Q. Both records have code
    // 1, so without the type the key could land on "Main site".
    CALUCodes payMethods('Q');
    std::unique_ptr<CDBViewOuter> pNew(payMethods.NewView());
    ASSERT_TRUE(pNew->MustUse(0, 1));
    ASSERT_TRUE(pNew->Seek(pNew->Key("1")));
    EXPECT_EQ(pNew->GetString("DESC"), "Cash");
}

// Makes the file with a shortened declaration, then opens it with the full one. The old record
// must survive, and the new field must be there, empty and writable.
TEST_F(CTypedTablesTest, FieldAddedToTheDeclarationJoinsAnExistingFile)
{
    // The loan file as an earlier build declared it: without its last field.
    STableDef older = CLLoan::Definition();
    // Whatever field is declared last is the one tested. The checks further down read and write it
    // as a flag, so they need another look if a field of another type is added at the end.
    const SFieldDef added = older.aFields.back();
    older.aFields.pop_back();
    older.aLinks.clear();
    {
        CDBViewOuter oldLoans(older);
        ASSERT_TRUE(oldLoans.MustUse(1, 1));
        ASSERT_TRUE(oldLoans.AppendBlank());
        oldLoans.Replace("BARCODE", "C1");
        oldLoans.Replace("BORRCODE", "B1");
        oldLoans.Replace("DUEDATE", CDate(3, 2, 2027));
        oldLoans.ReplaceRecord();
        // A field the view does not know has length 0, which shows that the file really starts
        // without it.
        ASSERT_EQ(oldLoans.GetFieldLength(added.pszName), 0);
        oldLoans.Close();
    }
    CLoanBarcode loans;
    // Opening with the current declaration is the step that brings the new field in; nothing else
    // is called for it.
    ASSERT_TRUE(loans.MustUse(1, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C1")));
    EXPECT_EQ(loans.GetString("BORRCODE"), "B1");
    EXPECT_EQ(loans.GetDate("DUEDATE"), CDate(3, 2, 2027));
    EXPECT_EQ(loans.GetFieldLength(added.pszName), added.nWidth);
    EXPECT_FALSE(loans.GetBool(added.pszName));
    loans.Replace(added.pszName, true);
    loans.ReplaceRecord();
    EXPECT_TRUE(loans.GetBool(added.pszName));
    // Still one record: the old one was kept in place and not added a second time.
    EXPECT_EQ(loans.RecCount(), 1);
}

// Key parts must be compared at their full width, so that a short barcode is not mistaken for the
// start of a longer one.
TEST_F(CTypedTablesTest, LoanKeysLineUpPaddedParts)
{
    // "C1" and "C12" share a prefix: the compound key must keep them apart.
    Library().AddLoan("C12", "B1", CDate(1, 2, 2027));
    Library().AddLoan("C1", "B2", CDate(1, 2, 2027));
    CLoanBarcode loans;
    ASSERT_TRUE(loans.MustUse(0, 1));
    ASSERT_TRUE(loans.Seek(loans.Key("C1", "B2")));
    EXPECT_EQ(loans.GetString("BARCODE"), "C1");
    // B1 does have a loan, but of C12; a match here would mean the barcode was compared only as a
    // prefix.
    EXPECT_FALSE(loans.Seek(loans.Key("C1", "B1")));

    // The same table under an order that starts with the borrower, so the borrower's code alone is
    // enough to find the loan.
    CLoanBorrower byBorrower;
    ASSERT_TRUE(byBorrower.MustUse(0, 1));
    ASSERT_TRUE(byBorrower.Seek(byBorrower.Key("B1")));
    EXPECT_EQ(byBorrower.GetString("BARCODE"), "C12");
}

// With the first two key parts fixed, the walk covers one title and runs by start date: B1 on 2
// January comes before B2 on 5 January, though B2 was added first. B3 waits for another title and
// stays out.
TEST_F(CTypedTablesTest, ReservationsOfATitleInOrderReservedUnderTheFixedPart)
{
    Library().AddReservation("B2", "T1", {{"STARTDATE", CTestLibrary::Day(5, 1, 2027)}});
    Library().AddReservation("B1", "T1", {{"STARTDATE", CTestLibrary::Day(2, 1, 2027)}, {"AVAIL", "T"}});
    Library().AddReservation("B3", "T2", {{"STARTDATE", CTestLibrary::Day(1, 1, 2027)}});
    CRsvResource reservations;
    ASSERT_TRUE(reservations.MustUse(0, 1));
    reservations.SetKeyPrefix(0, "T1");
    // The second part "N" takes in both reservations of T1, even though B1's has AVAIL set.
    reservations.SetKeyPrefix(1, "N");
    std::vector<std::string> aBorrowers;
    for (int bOn = reservations.GoTop(); bOn; bOn = reservations.Skip())
        aBorrowers.push_back(reservations.GetString("BORRCODE").str());
    EXPECT_EQ(aBorrowers, (std::vector<std::string>{"B1", "B2"}));
}

// Callers pass a day as the text from Export(-2), and Key must turn it into the form the index
// holds. The day after the closed one must not be found.
TEST_F(CTypedTablesTest, DayKeysAreGivenAsDisplayText)
{
    Library().CloseDay(CDate(25, 12, 2026));
    CLCalendr calendar;
    ASSERT_TRUE(calendar.MustUse(0, 1));
    ASSERT_TRUE(calendar.Seek(calendar.Key(CDate(25, 12, 2026).Export(-2))));
    EXPECT_EQ(calendar.GetString("DAY"), "H");
    EXPECT_FALSE(calendar.Seek(calendar.Key(CDate(26, 12, 2026).Export(-2))));

    CLBooking bookings;
    CTestLibrary::AddRecord(bookings, {{"BARCODE", "C1"}, {"BORRCODE", "B1"}, {"BOOKDATE", CTestLibrary::Day(3, 3, 2027)},
                                       {"STARTSLOT", "4"}, {"ENDSLOT", "5"}}, {});
    CTestLibrary::AddRecord(bookings, {{"BARCODE", "C1"}, {"BORRCODE", "B2"}, {"BOOKDATE", CTestLibrary::Day(3, 3, 2027)},
                                       {"STARTSLOT", "2"}, {"ENDSLOT", "2"}}, {});
    CBookBarcode byItem;
    ASSERT_TRUE(byItem.MustUse(0, 1));
    // The key stops at the date and leaves the slot open, so the seek lands on the first slot of
    // that day: 2, not 4, although the booking for slot 4 was added first.
    ASSERT_TRUE(byItem.Seek(byItem.Key("C1", CDate(3, 3, 2027).Export(-2))));
    EXPECT_EQ(byItem.GetString("BORRCODE"), "B2");  // earliest slot first
}

// Both records have code 1 and differ only in TYPE. The type given to the constructor becomes a
// fixed part of the key, so callers seek by the code alone.
TEST_F(CTypedTablesTest, LookupCodesOfOneType)
{
    CLLucodes codes;
    CTestLibrary::AddRecord(codes, {{"TYPE", "P"}, {"CODE", "1"}, {"DESC", "Main site"}}, {});
    CTestLibrary::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", "1"}, {"DESC", "Cash"}}, {});
    CALUCodes sites('P');
    ASSERT_TRUE(sites.MustUse(0, 1));
    ASSERT_TRUE(sites.Seek(sites.Key("1")));
    EXPECT_EQ(sites.GetString("DESC"), "Main site");
    EXPECT_EQ(sites.GetString("CODE_DESC"), "1 Main site");
    long nCount = 0;
    for (int bOn = sites.GoTop(); bOn; bOn = sites.Skip())
        ++nCount;
    // The fixed type limits walking as well as seeking: one of the two records is counted.
    EXPECT_EQ(nCount, 1);

    Library().AddCopy("C1", "T1", {{"SITE", "1"}});
    CCopyBarcode copies;
    ASSERT_TRUE(copies.MustUse(0, 1));
    ASSERT_TRUE(copies.Seek(copies.Key("C1")));
    // The link from a copy must fix the type in the same way, or site 1 could read "Cash".
    EXPECT_EQ(copies.GetString("Site->DESC"), "Main site");
}

// The subject and the series have the same SUBCODE on purpose; only SUBTYPE, S or R, tells them
// apart, and each typed view must stay with its own kind.
TEST_F(CTypedTablesTest, SubjectsSeriesAndTopicsShareATableButNotTheirKeys)
{
    CLSubhead entries;
    CTestLibrary::AddRecord(entries, {{"SUBCODE", "000001"}, {"SUBNAME", "Birds"}, {"SUBTYPE", "S"}}, {});
    CTestLibrary::AddRecord(entries, {{"SUBCODE", "000001"}, {"SUBNAME", "Famous Five"}, {"SUBTYPE", "R"}}, {});
    CLSubCat links;
    CTestLibrary::AddRecord(links, {{"BRLK", "T1"}, {"SUBCODE", "000001"}, {"SUBSER", "R"}}, {});

    CSeriesCode series;
    ASSERT_TRUE(series.MustUse(0, 1));
    ASSERT_TRUE(series.Seek(series.Key("000001")));
    EXPECT_EQ(series.GetString("SUBNAME"), "Famous Five");
    CSubjectName subjects;
    ASSERT_TRUE(subjects.MustUse(0, 1));
    EXPECT_TRUE(subjects.Seek(subjects.Key("Birds")));
    // The name is on file, but as a series, so the subject view must not find it.
    EXPECT_FALSE(subjects.Seek(subjects.Key("Famous Five")));

    CSerCatBRLK seriesOfTitle;
    ASSERT_TRUE(seriesOfTitle.MustUse(0, 1));
    ASSERT_TRUE(seriesOfTitle.Seek(seriesOfTitle.Key("T1")));
    // The link record holds only the code, which a subject shares, so the link itself has to lead
    // to the series.
    EXPECT_EQ(seriesOfTitle.GetString("SeriesCode->SUBNAME"), "Famous Five");
    CSubCatBRLK subjectsOfTitle;
    ASSERT_TRUE(subjectsOfTitle.MustUse(0, 1));
    // T1's one link record is marked R in SUBSER and must not be seen as a subject of the title.
    EXPECT_FALSE(subjectsOfTitle.Seek(subjectsOfTitle.Key("T1")));
}

}  // namespace
