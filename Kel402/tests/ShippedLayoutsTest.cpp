// Every layout the system ships fits its report: each line it can print
// (the heading, every block it inserts, footers, the totals), laid out with
// the gaps the printer outputs leave between columns, ends inside the width
// its REPORT gives. One row per layout in RZEMAR; a failure names the line
// of the file, its block and the first column past the width.
#include "../ZMTBlock.h"
#include "../ZMTColumn.h"
#include "../ZMTFile.h"
#include "../ZMTInsert.h"
#include "../ZMTLine.h"
#include "../ZMTReport.h"
#include "../ZMTUnit.h"

#include "KelRept/PrintedWidth.h"
#include "KelRept/ReportCommand.h"
#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// A line as a run of the layout builds it: the indent it gets from the
// blocks around it, and the block it stands in.
struct SPrintedLine
{
    const CZMTLine* pLine = nullptr;
    int nIndent = 0;
    std::string strBlock;
};

// Walks a layout as its run does (CZMTReport::Run, CZMTBlock::Run and
// RunInto, CZMTUnit::Run, CZMTInsert): a block run on its own adds its
// indent to the inherited one; a block run into a unit adds its own, and
// what it inserts starts again from the left; a footer starts from the
// left. Each block is walked once per way and indent it can be reached.
class CLayoutWalk
{
public:
    explicit CLayoutWalk(CZMTFile& file) : m_file(file) {}

    std::vector<SPrintedLine> Lines()
    {
        if (CZMTBlock* pHeading = m_file.FindBlock("HEADING"))
            BlockInto(*pHeading, 0);
        if (m_file.GetReport())
            Body(m_file.GetReport()->m_listElements, 0, "REPORT", false);
        return m_vecLines;
    }

private:
    void Body(const CZMTElementList& list, int nIndent, const std::string& strBlock, bool bInto)
    {
        for (const auto& pElement : list)
            switch (pElement->GetKind())
            {
            case EZMTKind::Line:
                m_vecLines.push_back({static_cast<const CZMTLine*>(pElement.get()), nIndent, strBlock});
                break;
            case EZMTKind::Insert:
                Insert(static_cast<const CZMTInsert&>(*pElement), bInto ? 0 : nIndent, bInto);
                break;
            case EZMTKind::Unit:
                if (!bInto)
                    Unit(static_cast<const CZMTUnit&>(*pElement), nIndent);
                break;
            default:
                break;
            }
    }

    void Insert(const CZMTInsert& insert, int nIndent, bool bInto)
    {
        if (!insert.m_sFooter.IsEmpty())
            if (CZMTBlock* pFooter = m_file.FindBlock(insert.m_sFooter))
                BlockInto(*pFooter, 0);
        if (CZMTBlock* pBlock = m_file.FindBlock(insert.m_sBlock))
        {
            if (bInto)
                BlockInto(*pBlock, nIndent);
            else
                BlockRun(*pBlock, nIndent);
        }
    }

    void Unit(const CZMTUnit& unit, int nIndent)
    {
        for (const auto& pElement : unit.m_listElements)
            if (pElement->GetKind() == EZMTKind::Line)
                m_vecLines.push_back({static_cast<const CZMTLine*>(pElement.get()), nIndent, "UNIT"});
            else if (pElement->GetKind() == EZMTKind::Insert)
                Insert(static_cast<const CZMTInsert&>(*pElement), nIndent, true);
    }

    void BlockRun(CZMTBlock& block, int nIndent)
    {
        if (block.m_bHeading)
            return BlockInto(block, nIndent);
        if (!m_setSeen.emplace(&block, nIndent, false).second)
            return;
        Body(block.m_listElements, nIndent + block.m_nIndent, block.m_sName.str(), false);
    }

    void BlockInto(CZMTBlock& block, int nIndent)
    {
        if (!m_setSeen.emplace(&block, nIndent, true).second)
            return;
        Body(block.m_listElements, nIndent + block.m_nIndent, block.m_sName.str(), true);
    }

    CZMTFile& m_file;
    std::vector<SPrintedLine> m_vecLines;
    std::set<std::tuple<const CZMTBlock*, int, bool>> m_setSeen;
};

std::vector<std::string> ShippedLayouts()
{
    std::vector<std::string> vecNames;
    for (const auto& entry : std::filesystem::directory_iterator(KEL402_LAYOUT_SOURCE_DIR))
        if (entry.path().extension() == ".ZMT")
            vecNames.push_back(entry.path().filename().string());
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}

class CShippedLayoutTest : public testing::TestWithParam<std::string>
{
};
} // namespace

TEST_P(CShippedLayoutTest, EveryLineFitsTheReportWidth)
{
    const std::string strPath = std::string(KEL402_LAYOUT_SOURCE_DIR) + "/" + GetParam();
    CZMTFile file;
    try
    {
        file.Load(strPath.c_str());
    }
    catch (CException* pEx)
    {
        ADD_FAILURE() << "the layout does not load: " << pEx->what();
        pEx->Delete();
        return;
    }
    ASSERT_NE(file.GetReport(), nullptr);
    const int nWidth = file.GetReport()->m_nLineWidth;
    for (const SPrintedLine& printed : CLayoutWalk(file).Lines())
    {
        const CZMTLine& line = *printed.pLine;
        if (line.m_nType != 1 || !line.m_bVisible)
            continue;
        std::vector<SPrintedColumn> vecColumns;
        for (const auto& pColumn : line.m_listColumns)
            vecColumns.push_back({pColumn->m_nWidth, pColumn->m_nStyle});
        const std::vector<int> vecEnds = PrintedColumnEnds(printed.nIndent + line.m_nIndent, vecColumns);
        const int nPast = FirstColumnPast(vecEnds, nWidth);
        if (nPast < 0)
            continue;
        std::ostringstream out;
        out << GetParam() << " line " << line.m_pSource->nLine << " (block " << printed.strBlock << ") takes "
            << (vecEnds.back() + 1) / 2 << " characters of a report " << nWidth << " wide: column " << nPast + 1
            << " (" << line.m_pSource->vecFields[static_cast<size_t>(nPast)].str() << ") ends past it";
        ADD_FAILURE() << out.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CShippedLayoutTest, testing::ValuesIn(ShippedLayouts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param.substr(0, info.param.find('.'));
                         });
