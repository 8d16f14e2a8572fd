// C529Component: saves one supplier into the supplier table: found by its
// code it is updated, else appended; empty values never clear a field. A
// record another desk holds is left alone and said so (WasHeld).
#pragma once

#include "PeriodicalInterfaces.h"

#include "KELCPNT/QorComponent.h"

#include <memory>

class CKelSupplier500;
class CLSupplr;
class CSuppCode;

class C529Component : public CQorComponent, public ISupplierDB
{
public:
    explicit C529Component(int nFlags = 1);
    ~C529Component() override;

    void* ConvertTo(const char* pszName) override;
    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    void Run() override;

    // ISupplierDB
    Operation GetOperation() const override { return m_eOperation; }
    Operation SetOperation(Operation e) override;
    CKelSupplier500* GetSupplier() const override { return m_pSupplier; }
    CKelSupplier500* SetSupplier(CKelSupplier500* p) override;
    bool WasHeld() const override { return m_bHeld; }

protected:
    virtual void DoExists(CKelSupplier500* pSupplier);
    virtual void DoSave(CKelSupplier500* pSupplier, bool bAll);
    virtual void DoLoad(CKelSupplier500* pSupplier);
    virtual bool DoAdd(CKelSupplier500* pSupplier);
    virtual void DeleteViews();

private:
    void OpenForWriting();
    void WriteFields(CKelSupplier500& supplier);

    Operation m_eOperation = Exists;
    CKelSupplier500* m_pSupplier = nullptr;
    bool m_bHeld = false;
    std::unique_ptr<CLSupplr> m_pTable;
    std::unique_ptr<CSuppCode> m_pCodes;
};
