// CBorrFamCode: borrowers in the order of their family codes. The order
// comes from a temporary table of this process (family code, barcode and
// the borrower's record number, keyed by the family code), made by
// MakeOrder and erased by EraseOrder or the destructor, so that the
// library's borrower table keeps exactly its own indexes and other desks
// go on using it meanwhile. The walk lands the view on each borrower's own
// record, so what it reads is the borrower as now stored; the order is the
// family codes as they were when it was made.
//
// With the filter on and a prefix set, a borrower passes only when his
// OFAMPREFIX (trimmed) is the prefix.
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/LBorrow.h"

#include <memory>

class CTempView;

class CBorrFamCode : public CLBorrow
{
public:
    CBorrFamCode();
    ~CBorrFamCode() override;
    CDBViewOuter* NewView() override;

    // The key is the family code itself.
    static CText InternalKey(const char* pszCode) { return pszCode ? pszCode : ""; }

    int PassFilter() override;
    void SetFilter(int nFilter) { m_nFilter = nFilter; }
    void SetPrefix(const char* pszPrefix) { m_strPrefix = pszPrefix ? pszPrefix : ""; }

    // Makes the order from every borrower of the library; throws when the
    // temporary table cannot be made. The view must be open.
    void MakeOrder();
    // Erases the temporary table; nothing when there is none.
    void EraseOrder();
    // The first borrower (in family-code order) whose code is pszCode, at
    // its full width, or of every borrower when pszCode is null, that
    // passes the filter; nonzero when the view stands on one.
    int First(const char* pszCode);
    // The next such borrower.
    int Next();

    // The temporary table's name (for the tests that look for its file).
    static const char* OrderTableName();

private:
    int Land(int bOn);

    std::unique_ptr<CTempView> m_pOrder;
    CText m_strPrefix;
    int m_nFilter = 0;
};
