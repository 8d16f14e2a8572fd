// C1057Component: the worker of the update from central at a satellite.
// Replaces the satellite's five circulation tables with the central site's
// packs and rebuilds each, with the application lock table open exclusively
// so that no other program works on the library meanwhile.
//
// Every pack is unpacked and checked into a scratch folder beside the
// tables before any table is touched: a missing component, a damaged pack
// or Cancel leaves the satellite's tables as they were. Only then is each
// table replaced (all or nothing per table) and rebuilt through "330".
// Runs on a framework thread; the dialog that started it deletes it.
#pragma once

#include "circulation/SatelliteInterfaces.h"

#include "KELCPNT/QorComponent.h"

class IFileCompressor;
class IRebuild;

class C1057Component : public CQorComponent, public IMobileCirculationImport
{
public:
    C1057Component();
    ~C1057Component() override;

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void SetSourcePath(const char* pszPath) override { m_sSourcePath = pszPath ? pszPath : ""; }

    // Unpacks and checks the pack of one table into the compressor's target
    // folder (the scratch folder); throws naming the table when it cannot.
    virtual void ExtractAndRebuild(const char* pszName, CQorComponent* pCompressor, IFileCompressor* pFiles,
                                   CQorComponent* pRebuilder, IRebuild* pRebuild);
    // Replaces the library's table with the unpacked one in strScratch and
    // rebuilds it; throws naming the table when it cannot.
    virtual void ReplaceAndRebuild(const char* pszName, const std::string& strScratch, CQorComponent* pRebuilder,
                                   IRebuild* pRebuild);

    IProgress* m_pProgress = nullptr;
    CText m_sSourcePath;

private:
    void Update(const std::string& strScratch);
};
