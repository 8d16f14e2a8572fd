// CZMTInsert: INSERT options and the record loop over the dialog's view.
#include "ZMTInsert.h"

#include "KelRept/ReportCommand.h"
#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportUnit.h"
#include "QORDB32/DBView.h"
#include "QORDB32/DBWalk.h"
#include "ZMTBlock.h"
#include "ZMTCounter.h"
#include "ZMTFile.h"
#include "ZMTLine.h"
#include "ZMTRecordWorkers.h"

#include <deque>

void CZMTInsert::Parse(CZMTFile& file, CText& strToken)
{
    NextToken(file, strToken);
    m_sBlock = strToken;
    for (;;)
    {
        NextToken(file, strToken);
        if (StartsWith(strToken, "FOOTER="))
            m_sFooter = strToken.Mid(7);
        else if (strToken == "NOLOOP")
            m_bNoLoop = 1;
        else if (strToken == "NOGOTOP")
            m_bNoGoTop = 1;
        else
            break;
    }
}

namespace {

// One level of INSERT nesting for as long as the INSERT runs, however it ends.
class CInsertNesting
{
public:
    CInsertNesting(CZMTFile& file, const CText& strBlock) : m_file(file) { m_file.EnterInsert(strBlock); }
    ~CInsertNesting() { m_file.LeaveInsert(); }
    CInsertNesting(const CInsertNesting&) = delete;
    CInsertNesting& operator=(const CInsertNesting&) = delete;

private:
    CZMTFile& m_file;
};

} // namespace

bool CZMTInsert::Prepare(CZMTFile& file, CZMTBlock*& pBlock, CDBViewOuter*& pView)
{
    // A block the layout does not define has nothing to print.
    pBlock = file.FindBlock(m_sBlock);
    if (!pBlock)
        return false;
    pView = file.GetReportDB() ? file.GetReportDB()->GetDBFile(m_sBlock) : nullptr;
    if (!pView)
        return true;
    if (!m_bNoGoTop && !pView->GoTop())
        return false;
    if (pBlock->m_nSkip > 0 && !pView->Skip(pBlock->m_nSkip))
        return false;
    return pView->RecNo() != -1;
}

bool CZMTInsert::Next(CDBViewOuter* pView)
{
    return !m_bNoLoop && pView && pView->Skip(1);
}

void CZMTInsert::Run(CZMTFile& file, int nIndent)
{
    const CInsertNesting nesting(file, m_sBlock);
    CZMTBlock* pBlock = nullptr;
    CDBViewOuter* pView = nullptr;
    if (Prepare(file, pBlock, pView))
    {
        CZMTBlock* pFooter = m_sFooter.IsEmpty() ? nullptr : file.FindBlock(m_sFooter);
        if (!pFooter && pView && !m_bNoLoop && RunBeside(file, *pBlock, *pView, nIndent))
        {
            if (file.IsAborting())
                file.Abort();
            return;
        }
        do
        {
            if (file.IsAborting())
                file.Abort();
            if (pFooter)
            {
                std::unique_ptr<CReportUnit> pUnit(file.NewUnit());
                pUnit->m_bFooter = 1;
                pFooter->RunInto(file, *pUnit, pView, 0);
                file.PutUnit(pUnit.release());
            }
            pBlock->Run(file, pView, nIndent);
        } while (Next(pView));
    }
    // A view that watches the same abort flag ends its walk when Cancel is
    // pressed, as if it had no more records (or none at all): the report is
    // stopped, not finished short.
    if (file.IsAborting())
        file.Abort();
}

namespace {

// Batches handed over and not yet put, for each worker.
constexpr size_t kBatchesPerWorker = 3;

} // namespace

bool CZMTInsert::RunBeside(CZMTFile& file, CZMTBlock& block, CDBViewOuter& view, int nIndent)
{
    const int nWorkers = file.GetInsertWorkers();
    if (nWorkers <= 0 || !block.BuildsPerRecord())
        return false;
    std::vector<std::unique_ptr<CDBViewOuter>> vecReaders;
    for (int n = 0; n < nWorkers; ++n)
    {
        std::unique_ptr<CDBViewOuter> pReader(view.NewReader());
        if (!pReader)
            return false;
        vecReaders.push_back(std::move(pReader));
    }
    // What the fields are is learnt here, as the first record would teach
    // it, so that the workers only read.
    std::vector<CZMTLine*> vecLines;
    for (const auto& pElement : block.m_listElements)
        if (pElement->GetKind() == EZMTKind::Line)
        {
            auto& line = static_cast<CZMTLine&>(*pElement);
            line.Settle(view);
            vecLines.push_back(&line);
        }
    const int nBlockIndent = nIndent + block.m_nIndent;
    CZMTRecordWorkers workers(file, std::move(vecReaders), std::move(vecLines), nBlockIndent);
    if (!workers.Start())
        return false;

    using SBatch = CZMTRecordWorkers::SBatch;
    const size_t nLines = workers.LinesPerRecord();
    const size_t nMaxBatches = kBatchesPerWorker * static_cast<size_t>(nWorkers);
    const size_t nBatchRecords = file.GetInsertBatch();
    std::deque<std::shared_ptr<SBatch>> queBatches;
    // Batches put, kept to be handed over again with the room their
    // vectors had: made new for every batch, their vectors were allocated
    // on one thread and freed on another, and a worker's heap grew and
    // shrank again with every batch.
    std::vector<std::shared_ptr<SBatch>> vecPut;
    // This thread asks nothing of the records but their numbers: the
    // workers' readers read the fields.
    const CReadNumbersOnly numbersOnly(view);
    // The view stands on the first record; a failure to move on is thrown
    // once the records before it are put, as the loop would.
    bool bMore = true;
    std::exception_ptr pWalkError;
    while (bMore || !queBatches.empty())
    {
        while (bMore && queBatches.size() < nMaxBatches)
        {
            std::shared_ptr<SBatch> pBatch;
            if (vecPut.empty())
            {
                pBatch = std::make_shared<SBatch>();
                pBatch->vecRecNos.reserve(nBatchRecords);
                pBatch->vecLines.reserve(nBatchRecords * nLines);
            }
            else
            {
                pBatch = std::move(vecPut.back());
                vecPut.pop_back();
                pBatch->Clear();
            }
            try
            {
                do
                    pBatch->vecRecNos.push_back(view.RecNo());
                while ((bMore = view.Skip(1) != 0) && pBatch->vecRecNos.size() < nBatchRecords);
            }
            catch (...)
            {
                pWalkError = std::current_exception();
                bMore = false;
            }
            file.TakeSpareLines(pBatch->vecSpares, pBatch->vecRecNos.size() * nLines);
            workers.Submit(pBatch);
            queBatches.push_back(std::move(pBatch));
        }
        if (queBatches.empty())
            break;
        const std::shared_ptr<SBatch> pBatch = std::move(queBatches.front());
        queBatches.pop_front();
        workers.Wait(*pBatch);
        for (size_t nRecord = 0; nRecord < pBatch->vecRecNos.size(); ++nRecord)
        {
            if (file.IsAborting())
                file.Abort();
            // A worker leaves a batch unfinished only for the abort.
            if (nRecord >= pBatch->nBuilt && nRecord != pBatch->nFailedRecord)
                file.Abort();
            size_t nLine = 0;
            for (const auto& pElement : block.m_listElements)
            {
                if (pElement->GetKind() != EZMTKind::Line)
                {
                    (void)ExecuteZMTCounter(file, *pElement, nullptr);
                    continue;
                }
                if (nRecord == pBatch->nFailedRecord && nLine == pBatch->nFailedLine)
                    std::rethrow_exception(pBatch->pError);
                if (std::unique_ptr<CLLineCommand>& pLine = pBatch->vecLines[nRecord * nLines + nLine])
                {
                    CReportUnit* pUnit = file.NewUnit();
                    pUnit->AddLine(pLine.release());
                    file.PutUnit(pUnit);
                }
                ++nLine;
            }
        }
        for (std::unique_ptr<CLLineCommand>& pSpare : pBatch->vecSpares)
            file.SpareLine(std::move(pSpare));
        vecPut.push_back(pBatch);
    }
    if (pWalkError)
        std::rethrow_exception(pWalkError);
    return true;
}

void CZMTInsert::RunInto(CZMTFile& file, CReportUnit& unit, int nIndent)
{
    const CInsertNesting nesting(file, m_sBlock);
    CZMTBlock* pBlock = nullptr;
    CDBViewOuter* pView = nullptr;
    if (Prepare(file, pBlock, pView))
    {
        do
        {
            pBlock->RunInto(file, unit, pView, nIndent);
            if (file.IsAborting())
                file.Abort();
        } while (Next(pView));
    }
    if (file.IsAborting())
        file.Abort();
}
