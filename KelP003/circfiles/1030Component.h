// C1030Component: the fine rule locator for callers outside the system's
// files. Which fine rule applies to a charge of one kind for a borrower
// and, for an overdue loan, an item; the widening order is CFineRule's
// (KELCPNT/FineRule.h). One lookup per object; the rule view handed out
// lives as long as the component.
#pragma once

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Text.h"

#include <memory>

class CDBViewOuter;
class CLFinevnt;

class IFineRuleLocator : public virtual IInterface
{
public:
    virtual void SetType(const char* pszType) = 0;
    virtual void SetBLC(const char* pszBLC) = 0;
    virtual void SetMemtype(const char* pszMemtype) = 0;
    virtual void SetRLC(const char* pszRLC) = 0;
    virtual void SetBorrower(const char* pszBarcode) = 0;
    virtual void SetBarcode(const char* pszBarcode) = 0;
    // After Run: on the rule found, or on record -1; null before Run.
    virtual CDBViewOuter* GetFineRule() const = 0;

protected:
    ~IFineRuleLocator() = default;
};

class C1030Component : public CQorComponent, public IFineRuleLocator
{
public:
    C1030Component();
    ~C1030Component() override;

    void* ConvertTo(const char* pszName) override;
    void Run() override;

    void SetType(const char* psz) override { m_sType = psz; }
    void SetBLC(const char* psz) override { m_sBLC = psz; }
    void SetMemtype(const char* psz) override { m_sMemtype = psz; }
    void SetRLC(const char* psz) override { m_sRLC = psz; }
    void SetBorrower(const char* psz) override { m_sBorrower = psz; }
    void SetBarcode(const char* psz) override { m_sBarcode = psz; }
    CDBViewOuter* GetFineRule() const override;

private:
    void Locate();

    CText m_sType;
    CText m_sBLC;
    CText m_sMemtype;
    CText m_sRLC;
    CText m_sBorrower;
    CText m_sBarcode;
    std::unique_ptr<CLFinevnt> m_pFineRule;
};
