// CBorrListBarcode: the borrower table in barcode order as the borrower
// list sees it. The dialog sets the criteria before each report and
// switches the filter on; a record that fails them is never delivered.
// Expiry (with the membership length when Calculate is on), membership
// start and contact are read from the full view, which the dialog gives.
// Rules of the criteria: BorrListCriteria.h. One thread at a time.
#pragma once

#include "BorrListCriteria.h"

#include "VUMAX32/LBorrow.h"

class CBorrListBarcode : public CBorrBarcode
{
public:
    CBorrListBarcode() = default;

    // On only when a type is excluded, a group range is set or a category
    // array is given; otherwise every record passes.
    virtual void SetFilter(int bOn);
    virtual void SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution);
    // nKind 1 roll class, 2 scholastic year, 3 borrower category.
    virtual void SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo);
    virtual void SetCategoryList(const std::vector<CText>* pCodes);
    virtual void SetContactRange(bool bOn, const char* pszFrom, const char* pszTo);
    virtual void SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo);
    virtual void SetExpiryRange(CDate from, CDate to, int bCalculate);
    virtual void SetStartRange(CDate from, CDate to);
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo);
    virtual void SetFullView(CDBView* pFull);
    virtual void SetBirthRange(CDate from, CDate to);
    virtual void SetMasterMember(int bMastersOnly, int bMembersOnly);
    // pszFrom: values one a line (list mode, pszTo empty) or the lower bound.
    virtual void SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts);
    virtual void SetNoStudentCode(int bOn);

    int PassFilter() override;
    // A new view of this class with the filter off and no criteria.
    CDBViewOuter* NewView() override;

    [[nodiscard]] int GetFilter() const { return m_c.bFilter; }

private:
    void Activate();

    SBorrListCriteria m_c;
};
