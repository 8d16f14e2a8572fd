// C1001Component: the worker of the global change "Membership expiry". It
// writes one expiry date into the EXPIRY of every borrower of a selection:
// all borrowers, those without an expiry date, or those whose expiry date
// lies in a range; optionally only those of some borrower loan categories.
// The membership expiry dialog creates it by number, sets it through
// IExpiryDate, IProgressSupport and IAbortable and runs it with
// Invoke(HWND); Run executes on a framework thread. The caller keeps the
// progress object, the category map and the abort flag alive until the
// completion message, and deletes the component then.
#pragma once

#include "circfiles/GlobalChangeWorker.h"

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <map>
#include <memory>

class CLBorrow;
class IProgress;

// Borrower loan category codes (keys; the values are not read).
using CBLCMap = std::map<CText, CText>;

// Operations in slot order; each stores its argument and validates nothing.
class IExpiryDate
{
public:
    virtual void SetAll(bool bAll) = 0;
    virtual void SetBlankOnly(bool bBlankOnly) = 0;
    virtual void SetFromDate(const CDate& date) = 0;
    virtual void SetToDate(const CDate& date) = 0;
    virtual void SetExpiryDate(const CDate& date) = 0;
    // Null or empty: every category.
    virtual void SetBLCMap(CBLCMap* pMap) = 0;

protected:
    ~IExpiryDate() = default;
};

class C1001Component : public CGlobalChangeWorker, public IExpiryDate
{
public:
    C1001Component();
    ~C1001Component() override;

    // "IExpiryDate", then the base's.
    void* ConvertTo(const char* pszName) override;

    // IExpiryDate
    void SetAll(bool bAll) override { m_bAll = bAll; }
    void SetBlankOnly(bool bBlankOnly) override { m_bBlankOnly = bBlankOnly; }
    void SetFromDate(const CDate& date) override { m_dateFrom = date; }
    void SetToDate(const CDate& date) override { m_dateTo = date; }
    void SetExpiryDate(const CDate& date) override { m_dateExpiry = date; }
    void SetBLCMap(CBLCMap* pMap) override { m_pBLCMap = pMap; }

protected:
    virtual CLBorrow* GetLBorrow() const { return m_pLBorrow.get(); }
    virtual bool GetAll() const { return m_bAll; }
    virtual bool GetBlankOnly() const { return m_bBlankOnly; }
    virtual CDate GetFromDate() const { return m_dateFrom; }
    virtual CDate GetToDate() const { return m_dateTo; }
    virtual CDate GetExpiryDate() const { return m_dateExpiry; }
    virtual CBLCMap* GetBLCMap() const { return m_pBLCMap; }

private:
    void Change() override;
    // Whether a borrower with this expiry date and category is changed.
    bool IsSelected(const CDate& expiry, const CText& strCategory) const;

    std::unique_ptr<CLBorrow> m_pLBorrow;
    bool m_bAll = false;
    bool m_bBlankOnly = false;
    CDate m_dateFrom;
    CDate m_dateTo;
    CDate m_dateExpiry;
    CBLCMap* m_pBLCMap = nullptr;
};
