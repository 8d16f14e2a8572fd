// CLateOrderView: the temporary table LLATEORD.D of the claims for late
// orders, one line per late order item, in supplier and order-number order.
// A layout reads a line's supplier, order and title through the link names
// "SuppCode->field", "LOrder->field" and "ResBRLK->field", and
// "QUANTITY_TIMES_COST"; a link that is unknown, cannot be opened or finds
// no record reads empty. The key of a value is the value itself: callers
// seek with SUPCODE at its full width.
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CSuppCode;
class COrderSupcode;
class CResBRLK;

class CLateOrderView : public CTempView
{
public:
    CLateOrderView();
    ~CLateOrderView() override;

    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    double GetDouble(const char* pszName) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

    // Each opens its link view on first use and keeps it; false when it
    // cannot be opened.
    virtual bool OpenSuppCode();
    virtual bool OpenOrder();
    virtual bool OpenResBRLK();
    // Creates the table and its index and opens it; nonzero on success.
    virtual int Create();

private:
    // The link view a name reads through, standing on the current line's
    // record, with the linked field in strField; null for a name of the
    // table's own (bLink false) or a link that finds nothing.
    CDBViewOuter* Linked(const char* pszName, bool& bLink, CText& strField);

    std::unique_ptr<CSuppCode> m_pSuppliers;
    std::unique_ptr<COrderSupcode> m_pOrders;
    std::unique_ptr<CResBRLK> m_pTitles;
    long m_anSupplier[2] = {-1, -1};
    long m_anOrder[2] = {-1, -1};
    long m_anTitle[2] = {-1, -1};
};
