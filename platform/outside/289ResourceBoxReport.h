// Stand-in of the outside resource-box report, component "289": the desk
// hands it the barcode of a resource box whose return it has just shown
// (IResourceBoxReport::SetBarcode) and starts it with Invoke(). What the
// desk relies on is all it keeps: the interface, the barcode, and a run that
// fails with a reason when no box was given. The box's printed report
// belongs to the outside component; this stand-in prints nothing.
//
// Started with Invoke() it deletes itself in Post, as the chain workers do:
// the desk never sees it again. A caller that runs it with Do(true) must
// not delete it either.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

class IResourceBoxReport
{
public:
    // The resource box to report; a text of at most 14 characters.
    virtual void SetBarcode(const char* pszBarcode) = 0;  // 0

protected:
    ~IResourceBoxReport() = default;
};

class CResourceBoxReport289 : public CQorComponent, public IResourceBoxReport
{
public:
    CResourceBoxReport289();

    // Makes "289" this stand-in in the component registry (once at load;
    // tests that replace "289" call it to restore).
    static void Register();

    // "IResourceBoxReport", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void SetBarcode(const char* pszBarcode) override;
    // Success word 1 with a box; 0 and a reason without one.
    void Run() override;
    void Post() override;

private:
    CText m_sBarcode;
};
