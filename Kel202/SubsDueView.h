// CSubsDueView: the temporary table LSUBSDUE.D of the subscriptions due
// report, one line per subscription due, in supplier and renewal-date
// order. With the one-per-supplier flag set, Skip passes over the further
// lines of a supplier, so the view walks the suppliers
// ("SUBSCRIPTIONSDUE"); a view restricted to one supplier with
// SetSupplier walks that supplier's lines ("SUPPLIERPERIODICALS").
// "SuppCode->field" reads the line's supplier.
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CSuppCode;

class CSubsDueView : public CTempView
{
public:
    explicit CSubsDueView(bool bOnePerSupplier);
    ~CSubsDueView() override;

    // Creates the table and its index; nonzero on success.
    int Create();
    bool OpenSuppCode();
    // Restricts the view to the lines of one supplier.
    void SetSupplier(const char* pszSupCode);
    void SetOnePerSupplier(bool b) { m_bOnePerSupplier = b; }

    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    int Skip(long nCount = 1) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

private:
    CSuppCode* HookSupplier();

    bool m_bOnePerSupplier;
    CText m_strSupplier;
    std::unique_ptr<CSuppCode> m_pSuppliers;
    long m_anPositions[2] = {-1, -1};
};
