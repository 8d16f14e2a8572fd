// C534Component: the supplier saver, the counterpart of the periodical
// saver (531Component.h) for suppliers, each saved by a new component 529.
#pragma once

#include "PeriodicalInterfaces.h"

#include "KELCPNT/QorComponent.h"

#include <memory>

class C534Component : public CQorComponent, public IReadSupplierBuffer
{
public:
    explicit C534Component(int nFlags = 1);
    ~C534Component() override;

    void* ConvertTo(const char* pszName) override;
    bool Pre() override;
    void Run() override;

    // IReadSupplierBuffer
    void SetReadBuffer(CSupplierBuffer* pBuffer) override { m_pQueue = pBuffer; }

protected:
    CSupplierBuffer* GetReadBuffer() const { return m_pQueue; }
    // Saves one supplier through 529; true when its record was held.
    virtual bool DoSaveSupplier(CKelSupplier500* pSupplier);

private:
    // The record saver, kept from one record to the next so that its
    // views stay open for the run; made again after it failed.
    std::unique_ptr<CQorComponent> m_pSaver;
    CSupplierBuffer* m_pQueue = nullptr;
};
