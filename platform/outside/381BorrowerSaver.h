// Stand-in of the outside borrower saver, component "381": reads borrower
// records from a CBuffer to its end and saves each to the borrower file (a
// new record, or the record of the same barcode updated), then releases its
// reader place. Run by the desk's live borrower load with Invoke(event) on a
// framework thread. Success word 1, or 0 with the reason of the first
// failure; the reader place is released on every path, so the writer never
// waits on a saver that stopped.
// It also answers "IBorrowerSaver": the borrower table fields a borrower
// file may give (the fields a borrower of the table has, but for those the
// system keeps itself) and the names shown for them.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "outside/LiveBorrower.h"

class CBorrowerSaver381 : public CQorComponent, public IReadBorrowerBuffer, public IBorrowerSaver
{
public:
    CBorrowerSaver381();
    ~CBorrowerSaver381() override;

    // Registers "381" (done once at load).
    static void Register();

    // "IReadBorrowerBuffer", "IBorrowerSaver", then the framework's names.
    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetReadBuffer(CBorrowerBuffer* pBuffer) override;
    CText GetFieldOrder() override;
    CText GetFieldCode(int n) override;
    CText GetFieldName(const char* pszCode) override;
    // Borrowers saved by the last run.
    int GetSavedCount() const { return m_nSaved; }

private:
    CBorrowerBuffer* m_pBuffer = nullptr; // not owned
    int m_nSaved = 0;
};
