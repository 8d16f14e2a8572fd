// CZMTInsert: INSERT options and the record loop over the dialog's view.
#include "ZMTInsert.h"

#include "KelRept/ReportDatabase.h"
#include "KelRept/ReportUnit.h"
#include "QORDB32/DBView.h"
#include "ZMTBlock.h"
#include "ZMTFile.h"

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
