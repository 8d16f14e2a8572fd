#include "VUMAX32/TamselDB.h"

#include "KELCPNT/Interfaces.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Progress.h"
#include "QORDB32/internal/TableFile.h"
#include "QORDB32/internal/TableTransfer.h"
#include "VUMAX32/ALock.h"
#include "VUMAX32/TableCatalogue.h"

#include <memory>

bool CTamselDB::Initialise()
{
    return true;
}

CDBViewOuter* CTamselDB::CreateFile(const char* pszFile, const char* pszOption)
{
    (void)pszOption;
    return NewLibraryTable(pszFile);
}

void CTamselDB::RemoveFiles()
{
}

namespace
{
thread_local CText t_strLastError;

// The storage's check of the table a file names ("LLoan.D": its stem, as
// the library names its tables), as CDBViewOuter::CheckTable makes it; and
// whether the table holds any record.
bool CheckTable(const char* pszFile, CText& strProblem, bool& bHasRecords)
{
    std::string strName = pszFile ? pszFile : "";
    const size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos)
        strName.resize(nDot);
    std::string strText;
    const bool bOk = qordb::CheckTable(qordb::Upper(strName), strText, &bHasRecords);
    strProblem = strText;
    return bOk;
}
} // namespace

CText CTamselDB::GetLastError()
{
    return t_strLastError;
}

bool CTamselDB::Rebuild(bool bPack, IProgress* pProgress, IAbortable* pAbort)
{
    t_strLastError.Empty();
    int nCount = 0;
    const STableEntry* pTables = GetLibraryTables(nCount);
    if (pProgress)
    {
        pProgress->SetRange(nCount, 0);
        pProgress->SetStep(1, 0);
    }
    bool bAllDone = true;
    // Every table's check on one connection.
    qordb::CTableCheckScope checks;
    for (int i = 0; i < nCount; ++i)
    {
        if (pAbort && pAbort->IsAborting())
        {
            bAllDone = false;
            t_strLastError = "The rebuild was stopped before ";
            t_strLastError += pTables[i].pszFile;
            break;
        }
        if (pProgress)
            pProgress->SetCaption(pTables[i].pszFile, 0);
        // The application lock holds no records, and every running program
        // (the one running the rebuild included) keeps it open for as long
        // as it runs: asking for it alone would fail every time.
        if (pTables[i].pfnDefinition == &CALock::Definition)
        {
            if (pProgress)
                pProgress->Step(1, 0);
            continue;
        }
        std::unique_ptr<CDBViewOuter> pTable(pTables[i].pfnNew());
        // A table the library never used does not exist: nothing to
        // rebuild, and opening it would make one.
        std::string strFile = pTable->GetName().str();
        if (strFile.find('.') == std::string::npos)
            strFile += pTable->GetExtension().str();
        const bool bExists = qordb::CTableFile::Exists(pTable->GetPath().str(), strFile);
        CText strProblem;
        bool bHasRecords = false;
        if (bExists && !CheckTable(pTables[i].pszFile, strProblem, bHasRecords))
        {
            bAllDone = false;
            t_strLastError = CText(pTables[i].pszFile) + ": " + strProblem;
        }
        // A table without a record, deleted or not, has nothing to pack and
        // no key to compute: it is not opened at all.
        else if (bExists && bHasRecords)
        {
            if (!pTable->Use(2, 1))
            {
                bAllDone = false;
                t_strLastError = CText(pTables[i].pszFile) + " could not be opened for the rebuild: another user may have it open";
            }
            else
            {
                if (bPack && pTable->GetPackTable())
                    pTable->Pack();
                pTable->ReIndex(-1, nullptr);
                pTable->Close();
            }
        }
        if (pProgress)
            pProgress->Step(1, 0);
    }
    if (pProgress)
        pProgress->Reset(0);
    return bAllDone;
}
