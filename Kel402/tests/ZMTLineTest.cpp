// What a LINE and its COLUMNs carry into the line and column commands:
// border and style bits, alignment, wrap, size, colour and kind.
#include "LayoutRun.h"

#include <gtest/gtest.h>

namespace {

// The one line command of the second unit (the first is the start unit).
const CLLineCommand& OnlyLine(const SLayoutRun& run)
{
    EXPECT_FALSE(run.bFailed) << run.strCaption;
    EXPECT_EQ(run.vecRaw.size(), 2u);
    static CLLineCommand empty;
    if (run.vecRaw.size() != 2 || run.vecRaw[1].NumLines() != 1)
        return empty;
    return *run.vecRaw[1].GetLLine(0);
}

TEST(CZMTLineTest, LineOptionsGoIntoTheLineCommand)
{
    const SLayoutRun run = RunLayout(R"(REPORT 80 LINE TS BN LS RT HIDDEN INDENT=3 COLUMN 5 FIELD "x" ENDREPORT)");
    const CLLineCommand& line = OnlyLine(run);
    EXPECT_EQ(line.m_nBorders, 0x01 | 0x80 | 0x100 | 0x4000);
    EXPECT_EQ(line.m_bVisible, 0);
    EXPECT_EQ(line.m_nIndent, 3);
    EXPECT_EQ(line.m_nType, 1);
}

struct SColumnCase
{
    const char* pszOptions;
    int nWidth, nAlign, nWrap, nSize, nStyle, nColour, nKind, bLocal;
};

const SColumnCase s_aColumns[] = {
    {"10", 10, 1, 0, 4, 0, 0, 1, 1},  // the defaults
    {"0", 0, 1, 0, 4, 0, 0, 1, 1},    // a width of 0 is accepted
    {"7 RIGHT", 7, 2, 0, 4, 0, 0, 1, 1},
    {"7 CENTRE", 7, 3, 0, 4, 0, 0, 1, 1},
    {"7 center LEFT", 7, 1, 0, 4, 0, 0, 1, 1},  // the last one wins
    {"7 WRAP", 7, 1, -1, 4, 0, 0, 1, 1},
    {"7 WRAP=", 7, 1, -1, 4, 0, 0, 1, 1},   // no number keeps -1
    {"7 WRAP=3", 7, 1, 3, 4, 0, 0, 1, 1},
    {"7 SIZE=6", 7, 1, 0, 6, 0, 0, 1, 1},
    {"7 B U I E", 7, 1, 0, 4, 0x0F, 0, 1, 1},
    {"7 LS RN", 7, 1, 0, 4, 0x10 | 0x800, 0, 1, 1},  // column edge bits differ from a line's
    {"7 TOPDOWN BOTTOMUP TRANSPARENT", 7, 1, 0, 4, 0x7000, 0, 1, 1},
    {"7 COLOUR=LBLUE", 7, 1, 0, 4, 0, 0xFF0000, 1, 1},
    {"7 COLOR=red", 7, 1, 0, 4, 0, 0x80, 1, 1},
    {"7 COLOUR=LYELLOW COLOUR=PURPLE", 7, 1, 0, 4, 0, 0x00FFFF, 1, 1},  // an unknown name keeps the colour
    {"7 COLOUR=PURPLE", 7, 1, 0, 4, 0, 0, 1, 1},
    {"7 BARCODE", 7, 1, 0, 4, 0, 0, 2, 1},
    {"7 GRAPHIC", 7, 1, 0, 4, 0, 0, 3, 1},
    {"7 EMAILIMPORTANCE", 7, 1, 0, 4, 0, 0, 10, 1},
    {"7 NONLOCAL", 7, 1, 0, 4, 0, 0, 1, 0},
};

TEST(CZMTLineTest, ColumnOptionsGoIntoTheColumnCommand)
{
    for (const SColumnCase& c : s_aColumns)
    {
        SCOPED_TRACE(c.pszOptions);
        const SLayoutRun run =
            RunLayout(std::string("REPORT 80 LINE COLUMN ") + c.pszOptions + " FIELD \"x\" ENDREPORT");
        const CLLineCommand& line = OnlyLine(run);
        ASSERT_EQ(line.NumColumns(), 1);
        const CLColumnCommand& column = *line.GetColumn(0);
        EXPECT_EQ(column.m_nWidth, c.nWidth);
        EXPECT_EQ(column.m_nAlign, c.nAlign);
        EXPECT_EQ(column.m_nWrap, c.nWrap);
        EXPECT_EQ(column.m_nSize, c.nSize);
        EXPECT_EQ(column.m_nStyle, c.nStyle);
        EXPECT_EQ(column.m_nColour, c.nColour);
        EXPECT_EQ(column.m_nKind, c.nKind);
        EXPECT_EQ(column.m_bLocal, c.bLocal);
    }
}

} // namespace

TEST(CZMTLineTest, ALineCommandNamesItsLayoutLineAndFields)
{
    // The title is line 1 of the file.
    const SLayoutRun run = RunLayout("REPORT 80\n"
                                     "  LINE\n"
                                     "    COLUMN 5 FIELD \"Total\" FIELD #N N COLUMN 6 FIELD REPORT->DATE\n"
                                     "ENDREPORT\n");
    const CLLineCommand& line = OnlyLine(run);
    ASSERT_NE(line.m_pSource, nullptr);
    EXPECT_EQ(line.m_pSource->strLayout, CText("TESTRP01.ZMT"));
    EXPECT_EQ(line.m_pSource->nLine, 3);
    EXPECT_EQ(line.m_pSource->vecFields, (std::vector<CText>{"\"Total\"+#N", "REPORT->DATE"}));
}
