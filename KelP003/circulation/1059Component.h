// C1059Component: the worker of the satellite update at the central site.
// Packs the five circulation tables through the file compressor "350" into
// the folder the operator chose, one pack per table. Runs on a framework
// thread; the dialog that started it deletes it.
#pragma once

#include "circulation/SatelliteInterfaces.h"

#include "KELCPNT/QorComponent.h"

class C1059Component : public CQorComponent, public IMobileCirculationExport
{
public:
    C1059Component();
    ~C1059Component() override;

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetProgress(IProgress* pProgress) override { m_pProgress = pProgress; }
    void SetTargetPath(const char* pszPath) override { m_sTargetPath = pszPath ? pszPath : ""; }

    // The five tables, in the order they travel.
    static const char* const kTables[5];

    IProgress* m_pProgress = nullptr;
    CText m_sTargetPath;
};
