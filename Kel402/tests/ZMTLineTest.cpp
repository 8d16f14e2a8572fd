// What a LINE and its COLUMNs carry into the line and column commands:
// border and style bits, alignment, wrap, size, colour and kind; and the text
// of a money field.
#include "LayoutRun.h"

#include "../ZMTField.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <random>
#include <vector>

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

// A $ field writes a whole number of cents from its digits and anything
// else through the formatted print: either way exactly as the formatted
// print would (halves of a cent, values just off a whole cent, signs, zero
// below zero, the largest values, values that are no number).
TEST(CZMTFieldTest, MoneyIsWrittenAsTheFormattedPrintWritesIt)
{
    std::vector<double> vecValues = {0.0, -0.0, 0.005, 0.015, 1.005, 2.675, 1e-9, -1e-9, 0.1 + 0.2, 0.29, -0.29,
                                     19.99, -5.5, 123456789.125, 99999999999.99, 1e11, -1e11, 1e12, 1e20, 4.35,
                                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::denorm_min()};
    std::mt19937_64 random(642);
    for (int i = 0; i < 20000; ++i)
    {
        const double dCents = static_cast<double>(static_cast<long long>(random() % 2000000001) - 1000000000);
        vecValues.push_back(dCents / 100);
        vecValues.push_back(dCents * 0.01);
        vecValues.push_back(dCents / 100 + 1e-7);
    }
    for (double dValue : vecValues)
        ASSERT_EQ(CZMTField::MoneyText(dValue), CText().FromDouble(dValue, 2, 0)) << std::setprecision(17) << dValue;
}
