// The report queue keeps the units its readers have passed, made as new,
// and their text lines for the writer to make as new.
#include "KelRept/ReportBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A unit with every mark and setting set and two text lines with every
// flag, a source and columns.
CReportUnit* FullUnit()
{
    auto* pUnit = new CReportUnit;
    pUnit->m_bNewPage = pUnit->m_bFirstPage = pUnit->m_bPhysicalPage = 1;
    pUnit->m_bHeading = pUnit->m_bThisPage = pUnit->m_bFooter = pUnit->m_bEmail = 1;
    pUnit->m_nHeadingMode = 3;
    int nValue = 1;
    for (int* pn : {&pUnit->m_nLineWidth, &pUnit->m_nWidth, &pUnit->m_nHeight, &pUnit->m_nXOffset,
                    &pUnit->m_nYOffset, &pUnit->m_nColumns, &pUnit->m_nRows, &pUnit->m_nXGap, &pUnit->m_nYGap})
        *pn = nValue++;
    for (const char* pszText : {"first", "a text longer than a short string's room"})
    {
        auto* pLine = new CLLineCommand;
        pLine->m_nType = 1;
        pLine->m_nBorders = 0x11;
        pLine->m_bVisible = 1;
        pLine->m_nIndent = 4;
        pLine->m_pSource = std::make_shared<SLineSource>();
        CLColumnCommand& column = pLine->AddColumn();
        column.m_nWidth = 10;
        column.AddFieldText(pszText);
        column.AddFieldText(pszText);
        pLine->AddColumn().AddFieldText("second column");
        pUnit->AddLine(pLine);
    }
    return pUnit;
}

CText Described(const CReportUnit& unit)
{
    CText str;
    unit.Serialize(str);
    return str;
}

TEST(CReportBufferTest, AUnitEveryReaderPassedComesBackAsNewWithItsLinesApart)
{
    CReportBuffer buffer(1, 1, 2);
    for (int i = 0; i < 4; ++i)
        buffer.Put(FullUnit());
    CBufferPosition pos;
    // The first entry (two units) is passed once the reader takes the third
    // unit; the writer frees it when it queues its next entry.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(buffer.GetNext(pos), nullptr);
    buffer.Put(FullUnit());
    buffer.Put(FullUnit());

    std::vector<std::unique_ptr<CReportUnit>> vecUnits;
    std::vector<std::unique_ptr<CLLineCommand>> vecLines;
    buffer.TakeSpares(vecUnits, vecLines);
    ASSERT_EQ(vecUnits.size(), 2U);
    ASSERT_EQ(vecLines.size(), 4U);
    const CReportUnit blank;
    for (const auto& pUnit : vecUnits)
    {
        EXPECT_EQ(Described(*pUnit), Described(blank));
        for (int n : {pUnit->m_nLineWidth, pUnit->m_nWidth, pUnit->m_nHeight, pUnit->m_nXOffset, pUnit->m_nYOffset,
                      pUnit->m_nColumns, pUnit->m_nRows, pUnit->m_nXGap, pUnit->m_nYGap, pUnit->m_nHeadingMode})
            EXPECT_EQ(n, 0);
    }
    CText strNewLine;
    CLLineCommand().Serialize(strNewLine);
    for (const auto& pLine : vecLines)
    {
        EXPECT_EQ(pLine->NumColumns(), 2);  // as the reader saw them, until made as new
        pLine->Clear();
        CText str;
        pLine->Serialize(str);
        EXPECT_EQ(str, strNewLine);
        EXPECT_EQ(pLine->m_pSource, nullptr);
        EXPECT_EQ(pLine->GetColumn(0), nullptr);
    }
    // Taken: the buffer keeps none of them.
    vecUnits.clear();
    vecLines.clear();
    buffer.TakeSpares(vecUnits, vecLines);
    EXPECT_TRUE(vecUnits.empty());
    EXPECT_TRUE(vecLines.empty());

    buffer.ReleaseWriter();
    while (buffer.GetNext(pos))
    {
    }
    buffer.ReleaseReader(pos);
}

// Without a reader every unit is passed at once; the buffer keeps at most
// kMaxSpares of each kind and frees the rest (and what it keeps, with it).
TEST(CReportBufferTest, ItKeepsABoundedNumberOfSpares)
{
    CReportBuffer buffer(0, 1);
    for (size_t i = 0; i < CReportBuffer::kMaxSpares + 5; ++i)
        buffer.Put(FullUnit());
    std::vector<std::unique_ptr<CReportUnit>> vecUnits;
    std::vector<std::unique_ptr<CLLineCommand>> vecLines;
    buffer.TakeSpares(vecUnits, vecLines);
    EXPECT_EQ(vecUnits.size(), CReportBuffer::kMaxSpares);
    EXPECT_EQ(vecLines.size(), CReportBuffer::kMaxSpares);
    buffer.Put(FullUnit());
    buffer.ReleaseWriter();
}

} // namespace

namespace {

// Units the queue takes on this thread before its writer would wait: it
// fills the queue to its bound and one entry more, unread (a reader is
// registered and reads nothing).
unsigned QueuedBeforeTheWait(unsigned nBatch)
{
    CReportBuffer buffer(1, 1, nBatch);
    const unsigned nUnits = (buffer.GetLimit() + 1) * nBatch;
    for (unsigned i = 0; i < nUnits; ++i)
        buffer.Put(new CReportUnit);
    const unsigned nEntries = buffer.GetCount();
    EXPECT_TRUE(buffer.GetOverLimitEvent().IsSet());
    buffer.ReleaseWriter();
    CBufferPosition pos;
    buffer.ReleaseReader(pos);
    return nEntries * nBatch;
}

} // namespace

// The printer's queue of page-sized batches holds many pages' worth for
// the output while the processor gets going again after a wait; a queue of
// single units or small batches keeps the common bound.
TEST(CReportBufferTest, AQueueOfLargeBatchesHoldsManyPagesOfUnits)
{
    EXPECT_EQ(QueuedBeforeTheWait(1), CBufferBase::kLimit + 1);
    EXPECT_EQ(QueuedBeforeTheWait(4), (CBufferBase::kLimit + 1) * 4);
    EXPECT_GE(QueuedBeforeTheWait(64), 100u * 64);
}
