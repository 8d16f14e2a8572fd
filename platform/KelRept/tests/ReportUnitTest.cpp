// Report units and commands: deep copies that outlive the queue's unit,
// removing lines as an output consumes them, and the settings copies.
#include "KelRept/ReportUnit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CLLineCommand* TextLine(const char* pszText)
{
    auto* pField = new CLFieldCommand;
    pField->SetText(pszText);
    auto* pColumn = new CLColumnCommand;
    pColumn->m_nWidth = 10;
    pColumn->AddField(pField);
    auto* pLine = new CLLineCommand;
    pLine->m_nType = 1;
    pLine->AddColumn(pColumn);
    return pLine;
}

CText FirstText(const CReportUnit& unit, int nLine)
{
    return unit.GetLLine(nLine)->GetColumn(0)->GetField(0)->GetText();
}

TEST(CReportUnitTest, ANewUnitIsEmptyAndClear)
{
    CReportUnit unit;
    EXPECT_EQ(unit.NumLines(), 0);
    EXPECT_EQ(unit.GetLine(0), nullptr);
    EXPECT_EQ(unit.m_nLineWidth, 0);
    EXPECT_EQ(unit.m_bHeading, 0);
    CLLineCommand line;
    EXPECT_EQ(line.m_bVisible, 0);
    EXPECT_EQ(line.GetColumn(0), nullptr);
}

// A line of another kind than text, as an output may meet one.
class COtherLine : public CLineCommand
{
public:
    COtherLine* Duplicate() const override { return new COtherLine(*this); }
    void Serialize(CText& strOut) const override { strOut += "OTHER"; }
};

// GetLLine answers a text line and nothing else; a unit made as new keeps
// its text lines for reuse and frees the others.
TEST(CReportUnitTest, GetLLineAnswersTextLinesOnly)
{
    CReportUnit unit;
    unit.AddLine(TextLine("one"));
    unit.AddLine(new COtherLine);
    ASSERT_NE(unit.GetLLine(0), nullptr);
    EXPECT_EQ(unit.GetLLine(0), unit.GetLine(0));
    EXPECT_EQ(FirstText(unit, 0), "one");
    EXPECT_NE(unit.GetLine(1), nullptr);
    EXPECT_EQ(unit.GetLLine(1), nullptr);
    EXPECT_EQ(unit.GetLLine(2), nullptr);
    EXPECT_EQ(unit.GetLLine(-1), nullptr);

    const CLineCommand* pText = unit.GetLine(0);
    std::vector<std::unique_ptr<CLLineCommand>> vecLines;
    unit.Clear(vecLines, 10);
    EXPECT_EQ(unit.NumLines(), 0);
    ASSERT_EQ(vecLines.size(), 1U);
    EXPECT_EQ(vecLines[0].get(), pText);
}

// A unit made as new hands on its text lines however they were added, and
// never a line of another kind: in a copy, after lines were removed, or
// in a unit used again.
TEST(CReportUnitTest, ClearHandsOnTextLinesOnly)
{
    CReportUnit unit;
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        SCOPED_TRACE(nRound);
        unit.AddLine(TextLine("typed"));
        unit.AddLine(static_cast<CLineCommand*>(TextLine("untyped")));
        unit.AddLine(new COtherLine);
        unit.AddLine(TextLine("last"));
        CReportUnit copy(unit);
        unit.RemoveLines(0, 1);
        for (CReportUnit* pUnit : {&copy, &unit})
        {
            const size_t nText = pUnit == &copy ? 3 : 2;
            std::vector<std::unique_ptr<CLLineCommand>> vecLines;
            pUnit->Clear(vecLines, 10);
            EXPECT_EQ(pUnit->NumLines(), 0);
            ASSERT_EQ(vecLines.size(), nText);
            EXPECT_EQ(vecLines.back()->GetColumn(0)->GetField(0)->GetText(), "last");
        }
        // Cleared, it holds text lines only until another kind comes.
        unit.AddLine(TextLine("only"));
        std::vector<std::unique_ptr<CLLineCommand>> vecLines;
        unit.Clear(vecLines, 10);
        EXPECT_EQ(vecLines.size(), 1U);
    }
}

TEST(CReportUnitTest, ACopyIsDeepAndOutlivesTheOriginal)
{
    auto pUnit = std::make_unique<CReportUnit>();
    pUnit->m_bFooter = 1;
    pUnit->m_nWidth = 21000;
    pUnit->AddLine(TextLine("one"));
    pUnit->AddLine(TextLine("two"));
    CReportUnit copy(*pUnit);
    EXPECT_NE(copy.GetLine(0), pUnit->GetLine(0));
    pUnit.reset();
    ASSERT_EQ(copy.NumLines(), 2);
    EXPECT_EQ(FirstText(copy, 1), "two");
    EXPECT_EQ(copy.m_bFooter, 1);
    EXPECT_EQ(copy.m_nWidth, 21000);
    EXPECT_EQ(copy.GetLLine(0)->GetColumn(0)->m_nWidth, 10);
}

TEST(CReportUnitTest, RemoveLinesClipsToTheLinesThereAre)
{
    struct SCase
    {
        int nFirst, nCount;
        std::vector<std::string> vecLeft;
    } aCases[] = {
        {0, 1, {"b", "c"}},
        {1, -1, {"a"}},
        {2, 5, {"a", "b"}},
        {0, -1, {}},
        {-3, 2, {"c"}},
        {3, 1, {"a", "b", "c"}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nFirst << ", " << c.nCount);
        CReportUnit unit;
        for (const char* psz : {"a", "b", "c"})
            unit.AddLine(TextLine(psz));
        unit.RemoveLines(c.nFirst, c.nCount);
        std::vector<std::string> vecLeft;
        for (int i = 0; i < unit.NumLines(); ++i)
            vecLeft.push_back(FirstText(unit, i).str());
        EXPECT_EQ(vecLeft, c.vecLeft);
    }
}

TEST(CReportUnitTest, LogicalFromLogicalTakesSettingsAndKeepsLines)
{
    CReportUnit heading;
    heading.m_bHeading = 1;
    heading.m_nColumns = 3;
    heading.m_nRows = 8;
    heading.AddLine(TextLine("head"));
    CReportUnit body;
    body.AddLine(TextLine("body"));
    body.LogicalFromLogical(heading);
    EXPECT_EQ(body.m_bHeading, 1);
    EXPECT_EQ(body.m_nRows, 8);
    ASSERT_EQ(body.NumLines(), 1);
    EXPECT_EQ(FirstText(body, 0), "body");
    body.FromLogical(heading);
    ASSERT_EQ(body.NumLines(), 1);
    EXPECT_EQ(FirstText(body, 0), "head");
}

TEST(CReportUnitTest, SerializeNamesMarksAndLines)
{
    CReportUnit unit;
    unit.m_bNewPage = 1;
    unit.m_nHeadingMode = 3;
    unit.AddLine(TextLine("x"));
    CText str;
    unit.Serialize(str);
    EXPECT_STREQ(str, "UNIT newpage headingmode=3\n"
                      "LINE type=1 borders=0 visible=0 indent=0 | "
                      "COLUMN w=10 a=0 wrap=0 size=0 style=0 colour=0 kind=0 local=0 \"x\"");
}

// A column keeps its fields in order whatever their number, through the
// copies of a unit and the moves of a line's columns as it grows; a column
// moved from holds none.
TEST(CReportUnitTest, AColumnKeepsItsFieldsThroughCopiesAndMoves)
{
    auto fields = [](const CLColumnCommand& column) {
        CText str;
        for (int i = 0; i < column.NumFields(); ++i)
            str += column.GetField(i)->GetText() + ";";
        return str;
    };
    const std::vector<std::vector<const char*>> aCases = {
        {}, {"one"}, {"one", "a text longer than a short string's room"}, {"1", "2", "3", "4", "5"}};
    auto pLine = std::make_unique<CLLineCommand>();
    for (const auto& aTexts : aCases)
    {
        CLColumnCommand& column = pLine->AddColumn();  // the columns before it move
        for (const char* pszText : aTexts)
            column.AddFieldText(pszText);
        EXPECT_EQ(column.GetField(static_cast<int>(aTexts.size())), nullptr);
    }
    CReportUnit unit;
    unit.AddLine(pLine.release());
    const CReportUnit copy(unit);
    unit.RemoveLines();
    ASSERT_EQ(copy.GetLLine(0)->NumColumns(), 4);
    for (int i = 0; i < 4; ++i)
    {
        CText strWanted;
        for (const char* pszText : aCases[static_cast<size_t>(i)])
            strWanted += CText(pszText) + ";";
        EXPECT_EQ(fields(*copy.GetLLine(0)->GetColumn(i)), strWanted) << i;
        EXPECT_EQ(copy.GetLLine(0)->GetColumn(i)->NumFields(), static_cast<int>(aCases[static_cast<size_t>(i)].size()));
    }
    CLColumnCommand moved(std::move(*copy.GetLLine(0)->GetColumn(3)));
    EXPECT_EQ(fields(moved), "1;2;3;4;5;");
    EXPECT_EQ(copy.GetLLine(0)->GetColumn(3)->NumFields(), 0);
    EXPECT_EQ(copy.GetLLine(0)->GetColumn(3)->GetField(0), nullptr);
    *copy.GetLLine(0)->GetColumn(3) = std::move(moved);
    EXPECT_EQ(fields(*copy.GetLLine(0)->GetColumn(3)), "1;2;3;4;5;");
    EXPECT_EQ(moved.NumFields(), 0);
}

// A line cleared and built again keeps its columns and fields as room, and
// reads in every way as a line built new: no column, field, setting or text
// of before shows through, whether the new line has more or fewer of them.
TEST(CReportUnitTest, ALineBuiltAgainReadsAsANewOne)
{
    using Columns = std::vector<std::vector<const char*>>;
    const auto fill = [](CLLineCommand& line, const Columns& aColumns, int nWidth) {
        line.m_nType = 1;
        for (const auto& aTexts : aColumns)
        {
            CLColumnCommand& column = line.AddColumn();
            if (nWidth != 0)
                column.m_nWidth = nWidth, column.m_nStyle = 0x01, column.m_bLocal = 1;
            for (const char* pszText : aTexts)
                column.AddFieldText(pszText);
        }
    };
    const std::vector<Columns> aCases = {
        {{"a name longer than a short string's room", "2", "3"}, {"x"}, {"y", "z"}},
        {{"short"}},
        {},
        {{}, {"one", "two"}, {"a title longer than a short string's room as well"}, {"4"}},
    };
    CLLineCommand reused;
    for (size_t nCase = 0; nCase < aCases.size(); ++nCase)
    {
        reused.Clear();
        // Settings only on every other case, so that none carry over.
        const int nWidth = nCase % 2 == 0 ? 7 : 0;
        fill(reused, aCases[nCase], nWidth);
        CLLineCommand fresh;
        fill(fresh, aCases[nCase], nWidth);
        CText strReused, strFresh;
        reused.Serialize(strReused);
        fresh.Serialize(strFresh);
        EXPECT_EQ(strReused, strFresh) << nCase;
        EXPECT_EQ(reused.NumColumns(), static_cast<int>(aCases[nCase].size()));
        EXPECT_EQ(reused.GetColumn(reused.NumColumns()), nullptr);
        for (int i = 0; i < reused.NumColumns(); ++i)
            EXPECT_EQ(reused.GetColumn(i)->GetField(reused.GetColumn(i)->NumFields()), nullptr);
        const std::unique_ptr<CLLineCommand> pCopy(reused.Duplicate());
        CText strCopy;
        pCopy->Serialize(strCopy);
        EXPECT_EQ(strCopy, strFresh) << nCase;
    }
    // Columns and fields given whole take the places kept as room too.
    const std::unique_ptr<CLLineCommand> pFresh(TextLine("given"));
    reused.Clear();
    reused.m_nType = 1;
    reused.AddColumn(pFresh->GetColumn(0)->Duplicate());
    reused.GetColumn(0)->AddField(new CLFieldCommand("second"));
    pFresh->GetColumn(0)->AddField(new CLFieldCommand("second"));
    CText strReused, strFresh;
    reused.Serialize(strReused);
    pFresh->Serialize(strFresh);
    EXPECT_EQ(strReused, strFresh);
}

} // namespace
