#include "VUMAX32/TamselDB.h"

#include "KELCPNT/Interfaces.h"
#include "QORDB32/DBView.h"
#include "QORDB32/Progress.h"
#include "VUMAX32/TableCatalogue.h"

#include <filesystem>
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

bool CTamselDB::Rebuild(bool bPack, IProgress* pProgress, IAbortable* pAbort)
{
    int nCount = 0;
    const STableEntry* pTables = GetLibraryTables(nCount);
    if (pProgress)
    {
        pProgress->SetRange(nCount, 0);
        pProgress->SetStep(1, 0);
    }
    bool bAllDone = true;
    for (int i = 0; i < nCount; ++i)
    {
        if (pAbort && pAbort->IsAborting())
        {
            bAllDone = false;
            break;
        }
        std::unique_ptr<CDBViewOuter> pTable(pTables[i].pfnNew());
        if (pProgress)
            pProgress->SetCaption(pTables[i].pszFile, 0);
        // A table the library never used has no file: nothing to rebuild,
        // and opening it would make one.
        std::error_code error;
        bool bExists = false;
        const std::string strDir = pTable->GetPath().str();
        for (const auto& entry : std::filesystem::directory_iterator(strDir, error))
        {
            const std::string strStem = entry.path().stem().string();
            if (strStem.size() == std::string(pTables[i].pszFile).size()
                && CText(strStem.c_str()).CompareNoCase(pTables[i].pszFile) == 0)
            {
                bExists = true;
                break;
            }
        }
        if (bExists)
        {
            if (!pTable->Use(2, 1))
                bAllDone = false;
            else
            {
                if (bPack)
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
