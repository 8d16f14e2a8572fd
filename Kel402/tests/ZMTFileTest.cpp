// The layout language end to end without a database: small layouts and the
// units they must produce, and malformed layouts with their exact format
// errors. Blocks run once here, because the test database has no views.
#include "LayoutRun.h"

#include "../ZMTFile.h"
#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A layout that has to run to its end without an error. The units are compared as a whole vector,
// so a missing unit, an extra one or a changed order fails the row just as wrong text does.
struct SLayoutCase
{
    const char* pszWhat;
    const char* pszLayout;
    // In this notation the unit's kind and page options stand before the colon, joined by commas,
    // and its content after it. Lines are separated by " / ", columns by "|" and the fields of one
    // column by "+"; ">2 " is an indent of 2, "~" marks a hidden line, and <blank>, <solid> and
    // <dashed> are lines without text. So "thispage:a / b" is one unit of two lines, while ":a",
    // ":b" are two units. The first entry is the start unit, which is ":" unless a HEADING block
    // fills it.
    std::vector<std::string> vecUnits;
};

const SLayoutCase s_aLayouts[] = {
    {"an empty report still starts with the start unit", "REPORT 80 ENDREPORT", {":"}},
    {"a literal line becomes a line unit", R"(REPORT 80 LINE COLUMN 10 FIELD "Hello" ENDREPORT)", {":", ":Hello"}},
    {"keywords in any case", R"(report 80 Line column 10 field "Hi" EndReport)", {":", ":Hi"}},
    {"blank lines and rules always print", "REPORT 80 LINE LINE SOLID LINE DASHED ENDREPORT",
     {":", ":<blank>", ":<solid>", ":<dashed>"}},
    {"a word after LINE belongs to the body", R"(REPORT 80 LINE INSERT B ENDREPORT BLOCK B LINE COLUMN 3 FIELD "b" ENDBLOCK)",
     {":", ":<blank>", ":b"}},
    {"columns make a rule a text line", R"(REPORT 80 LINE SOLID COLUMN 5 FIELD "x" ENDREPORT)", {":", ":x"}},
    {"TEXT without columns is dropped", "REPORT 80 LINE TEXT ENDREPORT", {":"}},
    {"a line whose only literal is empty is dropped", R"(REPORT 80 LINE COLUMN 5 FIELD "" ENDREPORT)", {":"}},
    {"a literal keeps its blanks", R"(REPORT 80 LINE COLUMN 9 FIELD "  a b  " ENDREPORT)", {":", ":  a b  "}},
    {"fields and columns in order", R"(REPORT 80 LINE COLUMN 5 FIELD "a" FIELD "b" COLUMN 5 FIELD "c" ENDREPORT)",
     {":", ":a+b|c"}},
    {"a hidden line", R"(REPORT 80 LINE HIDDEN COLUMN 5 FIELD "h" ENDREPORT)", {":", ":~h"}},
    {"the HEADING block fills the start unit",
     R"(BLOCK HEADING LINE COLUMN 5 FIELD "Head" ENDBLOCK REPORT 80 ENDREPORT)", {"heading:Head"}},
    {"an inserted heading block makes a heading unit and no page unit",
     R"(BLOCK H HEADER NEWPAGE HEADING=FIRST LINE COLUMN 5 FIELD "h" ENDBLOCK REPORT 80 INSERT H ENDREPORT)",
     {":", "heading:h"}},
    {"HEADING with HEADER is one heading block",
     R"(BLOCK HEADING HEADER LINE COLUMN 5 FIELD "h" ENDBLOCK REPORT 80 INSERT HEADING ENDREPORT)",
     {"heading:h", "heading:h"}},
    {"a heading block is indented alike at the start and where it is inserted",
     R"(BLOCK HEADING INDENT=2 LINE COLUMN 5 FIELD "h" ENDBLOCK REPORT 80 INSERT HEADING ENDREPORT)",
     {"heading:>2 h", "heading:>2 h"}},
    {"a page option puts a page-control unit first",
     R"(BLOCK B FIRSTPAGE HEADING=NOTFIRST LINE COLUMN 3 FIELD "x" ENDBLOCK REPORT 80 INSERT B ENDREPORT)",
     {":", "newpage,firstpage,hmode=4:", ":x"}},
    {"PHYSICALPAGE", "BLOCK B PHYSICALPAGE ENDBLOCK REPORT 80 INSERT B ENDREPORT", {":", "newpage,physicalpage:"}},
    {"HEADING=ALWAYS alone starts a page", "BLOCK B HEADING=ALWAYS ENDBLOCK REPORT 80 INSERT B ENDREPORT",
     {":", "newpage,hmode=1:"}},
    {"a UNIT keeps its lines together",
     R"(REPORT 80 UNIT THISPAGE LINE COLUMN 3 FIELD "a" LINE COLUMN 3 FIELD "b" ENDUNIT ENDREPORT)",
     {":", "thispage:a / b"}},
    {"an empty UNIT is still a unit", "REPORT 80 UNIT ENDUNIT ENDREPORT", {":", ":"}},
    {"a UNIT collects inserted lines", R"(REPORT 80 UNIT INSERT B ENDUNIT ENDREPORT BLOCK B LINE COLUMN 3 FIELD "b" UNIT ENDUNIT ENDBLOCK)",
     {":", ":b"}},
    {"block and line indents add up; a UNIT adds none of its own",
     R"(BLOCK B INDENT=2 LINE INDENT COLUMN 3 FIELD "x" UNIT LINE COLUMN 3 FIELD "u" ENDUNIT ENDBLOCK
        REPORT 80 INSERT B ENDREPORT)",
     {":", ":>6 x", ":>2 u"}},
    {"INDENT with a colon reads as with an equals sign",
     R"(BLOCK B INDENT:3 LINE COLUMN 3 FIELD "x" ENDBLOCK REPORT 80 INSERT B ENDREPORT)", {":", ":>3 x"}},
    {"an INSERT in a heading block starts from indent 0",
     R"(BLOCK HEADING INDENT=2 LINE COLUMN 3 FIELD "h" INSERT SUB ENDBLOCK
        BLOCK SUB INDENT=1 LINE COLUMN 3 FIELD "s" ENDBLOCK REPORT 80 ENDREPORT)",
     {"heading:>2 h / >1 s"}},
    {"nested blocks, defined in any order",
     R"(BLOCK A LINE COLUMN 3 FIELD "a" INSERT B ENDBLOCK REPORT 80 INSERT A ENDREPORT BLOCK B LINE COLUMN 3 FIELD "b" ENDBLOCK)",
     {":", ":a", ":b"}},
    {"a footer without a view comes once, before the block",
     R"(BLOCK B LINE COLUMN 3 FIELD "b" ENDBLOCK BLOCK F LINE COLUMN 3 FIELD "f" ENDBLOCK
        REPORT 80 INSERT B FOOTER=F ENDREPORT)",
     {":", "footer:f", ":b"}},
    {"an INSERT of an unknown block prints nothing", "REPORT 80 INSERT NOPE ENDREPORT", {":"}},
    {"an unknown footer block leaves the block without footers",
     R"(BLOCK B LINE COLUMN 3 FIELD "b" ENDBLOCK REPORT 80 INSERT B FOOTER=NOPE ENDREPORT)", {":", ":b"}},
    {"the word after INSERT is always the block name",
     R"(BLOCK NOLOOP LINE COLUMN 3 FIELD "n" ENDBLOCK REPORT 80 INSERT NOLOOP ENDREPORT)", {":", ":n"}},
    {"counters: N whole, $ two decimals, no type letter prints nothing",
     R"(REPORT 80 CREATE #N INCREMENT #N INCREMENT #n ADD #N "0.5" LINE COLUMN 9 FIELD #N N FIELD #N FIELD #n $ ENDREPORT)",
     {":", ":2++2.50"}},
    {"ADD adds reals; R writes the decimals it needs",
     R"(REPORT 80 ADD #T "2.5" ADD #T "1.25" LINE COLUMN 9 FIELD #T R ENDREPORT)", {":", ":3.75"}},
    {"a counter never created reads 0", R"(REPORT 80 LINE COLUMN 9 FIELD #NEVER N ENDREPORT)", {":", ":0"}},
    {"ZERO resets", R"(REPORT 80 INCREMENT #C ZERO #C LINE COLUMN 9 FIELD #C N ENDREPORT)", {":", ":0"}},
    {"counter statements run where they stand",
     R"(BLOCK B INCREMENT #C LINE COLUMN 3 FIELD #C N ENDBLOCK REPORT 80 INSERT B INSERT B ENDREPORT)",
     {":", ":1", ":2"}},
    {"report values", R"(REPORT 80 LINE COLUMN 9 FIELD REPORT->PAGE FIELD report->tab FIELD REPORT->DQUOTE
        FIELD REPORT->SQUOTE FIELD REPORT->CRLF FIELD REPORT->NONE ENDREPORT)",
     {":", ":xPAGEx+\t+\"+'+\r\n+"}},
    {"a line whose data fields are all empty is dropped despite its caption",
     R"(REPORT 80 LINE COLUMN 9 FIELD "Name:" FIELD REPORT->NONE ENDREPORT)", {":"}},
    {"a view field without a view is empty", R"(REPORT 80 LINE COLUMN 9 FIELD "Name:" FIELD SURNAME ENDREPORT)", {":"}},
    {"two REPORT elements: the second runs",
     R"(REPORT 80 LINE COLUMN 3 FIELD "one" ENDREPORT REPORT 80 LINE COLUMN 3 FIELD "two" ENDREPORT)", {":", ":two"}},
    {"two blocks of one name: the second is kept",
     R"(BLOCK B LINE COLUMN 3 FIELD "1" ENDBLOCK BLOCK B LINE COLUMN 3 FIELD "2" ENDBLOCK REPORT 80 INSERT B ENDREPORT)",
     {":", ":2"}},
    {"free text between elements is skipped, the word REPORT is not",
     R"(Some notes, then report 80 LINE COLUMN 3 FIELD "x" ENDREPORT and more notes)", {":", ":x"}},
    {"a quoted token needs no blank before the next word",
     "REPORT 80 LINE COLUMN 3 FIELD \"x\"FIELD \"y\" ENDREPORT", {":", ":x+y"}},
    {"SKIP alone and with a number parse", "BLOCK B SKIP SKIP=2 ENDBLOCK REPORT 80 INSERT B ENDREPORT", {":"}},
    {"master, detail and sub-detail nest, their indents adding up",
     R"(BLOCK M LINE COLUMN 3 FIELD "m" INSERT D ENDBLOCK BLOCK D INDENT=2 LINE COLUMN 3 FIELD "d" INSERT S ENDBLOCK
        BLOCK S INDENT=2 LINE COLUMN 3 FIELD "s" UNIT INSERT T ENDUNIT ENDBLOCK BLOCK T LINE COLUMN 3 FIELD "t" ENDBLOCK
        REPORT 80 INSERT M ENDREPORT)",
     {":", ":m", ":>2 d", ":>4 s", ":>4 t"}},
};

// To cover a new layout rule, add a row to the table; the loop needs no change. A row without a
// view can show the effect of INSERT, indents and counters, but not looping over records, which
// needs a registered view.
TEST(CZMTFileTest, LayoutsProduceTheirUnits)
{
    for (const SLayoutCase& c : s_aLayouts)
    {
        // The checks below are shared by the whole table, so without the trace a failure would not
        // say which row caused it.
        SCOPED_TRACE(c.pszWhat);
        const SLayoutRun run = RunLayout(c.pszLayout);
        // EXPECT and not ASSERT, so that one failing row does not hide the results of the rows
        // after it. The message and caption are printed because a layout that should run may
        // instead end with a format error.
        EXPECT_FALSE(run.bFailed) << run.strMessage << " / " << run.strCaption;
        EXPECT_EQ(run.vecUnits, c.vecUnits);
    }
}

// The first line of a file is its title, whatever it holds. A complete REPORT element standing
// there must leave no trace in the units, and parsing starts with the line after it.
TEST(CZMTFileTest, TitleLineIsNeverParsed)
{
    CLayoutFolder folder;
    // The two lines differ only in their literal, so the unit that comes out tells which of them
    // was run.
    const std::string strPath = folder.Write("REPORT 80 LINE COLUMN 3 FIELD \"lost\" ENDREPORT\r\n"
                                             "REPORT 80 LINE COLUMN 3 FIELD \"kept\" ENDREPORT",
                                             "TITLE01.ZMT", false);
    const SLayoutRun run = RunLayoutFile(strPath);
    ASSERT_FALSE(run.bFailed) << run.strMessage;
    EXPECT_EQ(run.vecUnits, (std::vector<std::string>{":", ":kept"}));
}

// Page settings belong to the REPORT element but are copied to its units, so a reader can lay out
// a unit without looking at the others. The layout gives two units, the start unit and the line
// "x", and both must carry the same values.
TEST(CZMTFileTest, EveryUnitCarriesThePageSettings)
{
    const SLayoutRun run = RunLayout(R"(REPORT 132 WIDTH=21000 HEIGHT=-5 XOFFSET=10 YOFFSET=20 COLUMNS=3 ROWS=8
        XGAP=5 YGAP=6 WIDTH=20000 EMAILREPORT LINE COLUMN 3 FIELD "x" ENDREPORT)");
    ASSERT_FALSE(run.bFailed) << run.strMessage;
    // The count has to hold before the loop: with an empty vector the loop would check nothing and
    // the test would pass.
    ASSERT_EQ(run.vecRaw.size(), 2u);
    for (const CReportUnit& unit : run.vecRaw)
    {
        EXPECT_EQ(unit.m_nLineWidth, 132);
        EXPECT_EQ(unit.m_nWidth, 20000);  // the last value wins
        EXPECT_EQ(unit.m_nHeight, -5);    // negative geometry goes through unchanged
        EXPECT_EQ(unit.m_nXOffset, 10);
        EXPECT_EQ(unit.m_nYOffset, 20);
        EXPECT_EQ(unit.m_nColumns, 3);
        EXPECT_EQ(unit.m_nRows, 8);
        EXPECT_EQ(unit.m_nXGap, 5);
        EXPECT_EQ(unit.m_nYGap, 6);
        EXPECT_EQ(unit.m_bEmail, 1);
    }
    // With no options given, columns and rows are 1 and not 0, and the mail flag is off. Only the
    // line width has to be written in the layout.
    const SLayoutRun plain = RunLayout("REPORT 40 ENDREPORT");
    // Stops the test here if the unit is missing, since indexing an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(plain.vecRaw.size(), 1u);
    EXPECT_EQ(plain.vecRaw[0].m_nColumns, 1);
    EXPECT_EQ(plain.vecRaw[0].m_nRows, 1);
    EXPECT_EQ(plain.vecRaw[0].m_bEmail, 0);
}

// A layout that must be refused while it is read or checked, before any of it is run.
struct SErrorCase
{
    const char* pszLayout;
    // The fault without its line number, which the test appends. For a syntax error the token at
    // fault follows on a second line, in upper case whatever its case in the layout.
    const char* pszFault;
};

// Neighbouring rows mark the limits of a rule. REPORT, INDENT and SKIP need a value of at least 1,
// though HEIGHT=-5 is accepted elsewhere. SKIPPY is taken as SKIP with a bad number, not as an
// unknown word. A block may INCREMENT a counter but not CREATE one. A UNIT written directly in a
// UNIT is refused, while one that arrives through an INSERT is accepted. A doubled quote is no
// escape: "a""b" is read as two tokens, and the second is the one at fault.
const SErrorCase s_aErrors[] = {
    {"REPORT", "Unexpected end of file"},
    {"REPORT 80", "Unexpected end of file"},
    {"REPORT 80 LINE", "Unexpected end of file"},
    {"REPORT 80 LINE COLUMN 5 FIELD", "Unexpected end of file"},
    {"REPORT 80 LINE COLUMN 5 FIELD \"cut off", "Unexpected end of file"},
    {"REPORT 80 UNIT ENDUNIT", "Unexpected end of file"},
    {"REPORT 80 INSERT B", "Unexpected end of file"},
    {"BLOCK B LINE", "Unexpected end of file"},
    {"REPORT x ENDREPORT", "Numerical value expected"},
    {"REPORT 0 ENDREPORT", "Numerical value must be positive"},
    {"REPORT -3 ENDREPORT", "Numerical value must be positive"},
    {"REPORT 80 WIDTH=abc ENDREPORT", "Numerical value expected"},
    {"REPORT 80 ROWS= ENDREPORT", "Numerical value expected"},
    {"REPORT 80 LINE COLUMN abc ENDREPORT", "Numerical value expected"},
    {"REPORT 80 LINE COLUMN 5 WRAP=x ENDREPORT", "Numerical value expected"},
    {"REPORT 80 LINE COLUMN 5 SIZE=big ENDREPORT", "Numerical value expected"},
    {"REPORT 80 LINE INDENT=0 ENDREPORT", "Numerical value must be positive"},
    {"BLOCK B SKIP= ENDBLOCK", "Numerical value expected"},
    {"BLOCK B SKIPPY ENDBLOCK", "Numerical value expected"},
    {"BLOCK B SKIP=0 ENDBLOCK", "Numerical value must be positive"},
    {"BLOCK B INDENT=x ENDBLOCK", "Numerical value expected"},
    {"BLOCK B INDENT=-1 ENDBLOCK", "Numerical value must be positive"},
    {"BLOCK B HEADING=SOMETIMES ENDBLOCK", "Invalid heading type"},
    {"REPORT 80 BOGUS ENDREPORT", "Syntax error\r\nBOGUS"},
    {"REPORT 80 LINE WIDTH=5 ENDREPORT", "Syntax error\r\nWIDTH=5"},
    {"REPORT 80 ENDBLOCK", "Syntax error\r\nENDBLOCK"},
    {"BLOCK B CREATE #X ENDBLOCK", "Syntax error\r\nCREATE"},
    {"REPORT 80 UNIT UNIT ENDUNIT ENDUNIT ENDREPORT", "Syntax error\r\nUNIT"},
    {"REPORT 80 UNIT CREATE #X ENDUNIT ENDREPORT", "Syntax error\r\nCREATE"},
    {"REPORT 80 LINE COLUMN 5 FIELD \"a\"\"b\" ENDREPORT", "Syntax error\r\n\"B\""},
    {"BLOCK B ENDBLOCK", "The layout has no REPORT element"},
    // A layout that does not nest: the end of an element never begun.
    {"ENDBLOCK BLOCK B ENDBLOCK REPORT 80 INSERT B ENDREPORT", "Syntax error\r\nENDBLOCK"},
    {"BLOCK B ENDBLOCK endblock REPORT 80 INSERT B ENDREPORT", "Syntax error\r\nENDBLOCK"},
    {"ENDREPORT REPORT 80 ENDREPORT", "Syntax error\r\nENDREPORT"},
    {"REPORT 80 ENDREPORT ENDUNIT", "Syntax error\r\nENDUNIT"},
};

// Code and caption are the same for every row, so it is the message that tells the faults apart.
TEST(CZMTFileTest, MalformedLayoutsRaiseTheirFormatError)
{
    for (const SErrorCase& c : s_aErrors)
    {
        SCOPED_TRACE(c.pszLayout);
        const SLayoutRun run = RunLayout(c.pszLayout);
        EXPECT_TRUE(run.bFailed);
        // The user's abort carries code 4 as well, so code that must tell an abort from a bad
        // layout has to look at the caption or message.
        EXPECT_EQ(run.nCode, 4);
        // The fault is the message, so whoever shows the exception shows it;
        // a fault found while reading names its line (the title is line 1).
        const bool bWhileReading = std::string(c.pszFault) != "The layout has no REPORT element";
        EXPECT_EQ(run.strMessage, std::string(c.pszFault) + (bWhileReading ? "\r\nLine 2" : ""));
        EXPECT_EQ(run.strCaption, "Report Format Error");
        // Not even the start unit may come out. The last row has a complete report followed by a
        // stray ENDUNIT, so this holds only if the whole file is read before the first unit is
        // made.
        EXPECT_TRUE(run.vecUnits.empty());
    }
}

TEST(CZMTFileTest, AFormatErrorNamesTheLineOfTheTokenAtFault)
{
    const struct
    {
        const char* pszLayout;
        // The whole message, with the line number, unlike the error table above where the test
        // adds it.
        const char* pszMessage;
    } aCases[] = {
        {"REPORT 80\r\n  LINE\r\n    COLUMN 5 FIELD \"a\"\r\n  BOGUS\r\nENDREPORT\r\n",
         "Syntax error\r\nBOGUS\r\nLine 5"},
        // Line ends of any kind; a CR alone does not end a line.
        {"REPORT 80\n\n\nLINE COLUMN\rabc\n", "Numerical value expected\r\nLine 5"},
        {"BLOCK B\r\nHEADING=SOMETIMES\r\nENDBLOCK REPORT 80 ENDREPORT", "Invalid heading type\r\nLine 3"},
        // The stray end of a block before the block it ends.
        {"BLOCK HEADING\r\n  LINE COLUMN 5 FIELD \"h\"\r\nENDBLOCK\r\nENDBLOCK\r\nBLOCK LOANS\r\n"
         "  LINE COLUMN 5 FIELD BARCODE\r\nREPORT 80\r\n  INSERT LOANS\r\nENDREPORT\r\n",
         "Syntax error\r\nENDBLOCK\r\nLine 5"},
        // The end of the file: the line of the last token read.
        {"REPORT 80\r\nLINE COLUMN 5\r\n\r\n", "Unexpected end of file\r\nLine 3"},
        // A quoted token spanning lines is placed where it starts.
        {"REPORT 80\r\n\"x\r\ny\"\r\nENDREPORT", "Syntax error\r\n\"X\r\nY\"\r\nLine 3"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszLayout);
        const SLayoutRun run = RunLayout(c.pszLayout);
        // Without a failure there is no message to compare, so the test stops at the first layout
        // that is accepted.
        ASSERT_TRUE(run.bFailed);
        EXPECT_EQ(run.strMessage, c.pszMessage);
        EXPECT_EQ(run.strCaption, "Report Format Error");
    }
}

// Loads each text by its number and compares it with the literal. The other tests expect the same
// wording in messages and captions, so a renumbered or reworded text shows up here first, by its
// ID.
TEST(CZMTFileTest, TheFormatTextsHaveTheirNumbers)
{
    const struct
    {
        unsigned nID;
        const char* pszText;
    } aTexts[] = {
        {40201, "Report Format Error"},          {40202, "Unexpected end of file"},
        {40203, "Numerical value expected"},     {40204, "Numerical value must be positive"},
        {40205, "Invalid heading type"},         {40206, "Syntax error"},
        {40207, "T"},                            {40208, "F"},
        {40209, "Report terminated by user request"}, {40210, "Report aborted"},
    };
    for (const auto& t : aTexts)
        EXPECT_EQ(CText(t.nID, true), CText(t.pszText)) << t.nID;
    // A number without a text gives an empty string and raises nothing. The u suffix gives the
    // literal the same type as nID above.
    EXPECT_TRUE(CText(40200u, true).IsEmpty());
}

// A layout whose INSERTs lead back to a block that is still running. It parses without a fault, so
// the error can only come up while the report runs.
struct SCycleCase
{
    const char* pszWhat;
    const char* pszLayout;
    std::vector<std::string> vecBlocks;  // the fault may name any block of the cycle
};

// The depth of nesting is limited by kMaxInsertDepth, and a cycle ends when it reaches that limit.
// Which block of the cycle is named depends on where the limit falls, so a longer cycle lists each
// of its blocks. In the third case A only leads into the cycle of B and C and must not be named.
TEST(CZMTFileTest, ABlockInsertedWithinItselfEndsTheRunWithAFormatError)
{
    const SCycleCase aCases[] = {
        {"directly", R"(BLOCK A LINE COLUMN 3 FIELD "a" INSERT A ENDBLOCK REPORT 80 INSERT A ENDREPORT)", {"A"}},
        {"through another block",
         R"(BLOCK A INSERT B ENDBLOCK BLOCK B LINE COLUMN 3 FIELD "b" INSERT A ENDBLOCK REPORT 80 INSERT A ENDREPORT)",
         {"A", "B"}},
        {"inside a unit, below a block outside the cycle",
         R"(BLOCK A UNIT INSERT B ENDUNIT ENDBLOCK BLOCK B INSERT C ENDBLOCK BLOCK C LINE COLUMN 3 FIELD "c" INSERT B ENDBLOCK
            REPORT 80 INSERT A ENDREPORT)",
         {"B", "C"}},
        {"the heading block at the start of the report", "BLOCK HEADING INSERT HEADING ENDBLOCK REPORT 80 ENDREPORT",
         {"HEADING"}},
    };
    for (const SCycleCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const SLayoutRun run = RunLayout(c.pszLayout);
        ASSERT_TRUE(run.bFailed);
        EXPECT_EQ(run.nCode, 4);
        EXPECT_EQ(run.strCaption, "Report Format Error");
        const std::string strFault = "A block is inserted within itself\r\n";
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix. It must be an ASSERT, because the substr below throws if the message is shorter
        // than the prefix.
        ASSERT_EQ(run.strMessage.rfind(strFault, 0), 0u) << run.strMessage;
        // What follows the prefix must be exactly one block name; unlike a parse error, this
        // message has no line number after it.
        EXPECT_NE(std::find(c.vecBlocks.begin(), c.vecBlocks.end(), run.strMessage.substr(strFault.size())),
                  c.vecBlocks.end())
            << run.strMessage;
        // Units made before the limit is reached are kept. A block makes at most one unit per
        // level here, so the start unit plus one for each level is the most there can be.
        EXPECT_LE(run.vecUnits.size(), 1u + CZMTFile::kMaxInsertDepth);
    }
}

// Guards the other side of the limit: depth counts the INSERTs open at one moment, not all those
// run so far.
TEST(CZMTFileTest, InsertsSideBySideDoNotCountAsNesting)
{
    // Many more INSERTs than the nesting limit, each two deep, one after
    // another: every one leaves its level when it ends, thrown or not.
    std::string strLayout = R"(BLOCK A INSERT B ENDBLOCK BLOCK B LINE COLUMN 3 FIELD "b" ENDBLOCK REPORT 80)";
    // A goes two levels deep, so if levels were not given back, the limit would be used up long
    // before the last INSERT.
    const int nInserts = 3 * CZMTFile::kMaxInsertDepth;
    // Takes turns between INSERTs collected into a UNIT and INSERTs that send their units straight
    // out, so that both ways have to give their levels back.
    for (int i = 0; i < nInserts; ++i)
        strLayout += i % 2 ? " INSERT A" : " UNIT INSERT A ENDUNIT";
    strLayout += " ENDREPORT";
    const SLayoutRun run = RunLayout(strLayout);
    ASSERT_FALSE(run.bFailed) << run.strMessage;
    // Both forms give exactly one unit, either the UNIT holding b or the line b by itself, and the
    // start unit makes one more.
    EXPECT_EQ(run.vecUnits.size(), 1u + nInserts);
}

// The file object keeps a pointer to a flag owned by the caller and reads through it at each
// question. The flag must therefore outlive its use or be detached with nullptr.
TEST(CZMTFileTest, AbortInterfaceFollowsTheFlag)
{
    CZMTFile file;
    // The cast yields the address of the IAbortable part of the object, which is what ConvertTo
    // must return for that name. A name it does not serve gives null.
    EXPECT_EQ(file.ConvertTo("IAbortable"), static_cast<IAbortable*>(&file));
    EXPECT_EQ(file.ConvertTo("IInterface"), nullptr);
    EXPECT_FALSE(file.IsAborting());
    bool bFlag = false;
    // The previous pointer is returned, null at first, so a caller can put it back later.
    EXPECT_EQ(file.SetAbortPtr(&bFlag), nullptr);
    EXPECT_FALSE(file.IsAborting());
    // Changed after the pointer was handed over and still seen, so the value is not copied when
    // the pointer is set.
    bFlag = true;
    EXPECT_TRUE(file.IsAborting());
    EXPECT_EQ(file.SetAbortPtr(nullptr), &bFlag);
    try
    {
        // The flag is detached by now, so Abort raises by itself and does not depend on what a
        // flag says.
        file.Abort();
        FAIL() << "Abort must raise";
    }
    catch (CException* pEx)
    {
        // The exception is thrown as a pointer to the base class; the code and the caption are
        // read through the derived class.
        auto* pQor = dynamic_cast<CQorException*>(pEx);
        ASSERT_NE(pQor, nullptr);
        EXPECT_EQ(pQor->GetCode(), 4);
        EXPECT_STREQ(pQor->GetMessage(), "Report terminated by user request");
        EXPECT_STREQ(pQor->GetCaption(), "Report aborted");
        // An exception thrown by pointer belongs to whoever catches it, so it has to be released
        // here.
        pEx->Delete();
    }
}

} // namespace
