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
        if (bExists && !CDBViewOuter::CheckTable(pTables[i].pszFile, strProblem))
        {
            bAllDone = false;
            t_strLastError = CText(pTables[i].pszFile) + ": " + strProblem;
        }
        else if (bExists)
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
