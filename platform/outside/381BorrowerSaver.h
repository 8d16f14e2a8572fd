// Stand-in of the outside borrower saver, component "381": reads borrower
// records from a CBuffer to its end and saves each to the borrower file (a
// new record, or the record of the same barcode updated), then releases its
// reader place. Run by the desk's live borrower load with Invoke(event) on a
// framework thread. Success word 1, or 0 with the reason of the first
// failure; the reader place is released on every path, so the writer never
// waits on a saver that stopped.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "outside/LiveBorrower.h"

class CBorrowerSaver381 : public CQorComponent, public IReadBorrowerBuffer
{
public:
    CBorrowerSaver381();
    ~CBorrowerSaver381() override;

    // Registers "381" (done once at load).
    static void Register();

    // "IReadBorrowerBuffer", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetReadBuffer(CBorrowerBuffer* pBuffer) override;
    // Borrowers saved by the last run.
    int GetSavedCount() const { return m_nSaved; }

private:
    CBorrowerBuffer* m_pBuffer = nullptr; // not owned
    int m_nSaved = 0;
};
