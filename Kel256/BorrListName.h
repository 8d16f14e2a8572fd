// CBorrListName: the borrower table in name order as the borrower list
// sees it. As CBorrListBarcode (BorrListBarcode.h), except that expiry and
// membership start are read from the record itself (expiry only when both
// dates are given, never calculated), and the blank-student-code switch,
// set while a layout loops over borrowers without a student code, keeps to
// them. "BorrFName->FIELD" reads a field of the full record (address lines
// and the like) through the full view, empty when it cannot be positioned.
#pragma once

#include "BorrListCriteria.h"

#include "VUMAX32/LBorrow.h"

class CBorrListName : public CBorrName
{
public:
    CBorrListName() = default;

    // On only when both expiry dates are set, a type is excluded, a group
    // range is set, a category array is given or blank-student-code is on.
    virtual void SetFilter(int bOn);
    virtual void SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution);
    // nKind 1 roll class or 2 scholastic year.
    virtual void SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo);
    virtual void SetExpiryRange(CDate from, CDate to);
    virtual void SetStartRange(CDate from, CDate to);
    virtual void SetFullView(CDBView* pFull);
    virtual void SetCategoryList(const std::vector<CText>* pCodes);
    virtual void SetContactRange(bool bOn, const char* pszFrom, const char* pszTo);
    virtual void SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo);
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo);
    virtual void SetNoStudentCode(int bOn);
    virtual void SetBlankStudentCode(int bOn);
    virtual void SetBirthRange(CDate from, CDate to);
    virtual void SetMasterMember(int bMastersOnly, int bMembersOnly);
    virtual void SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts);

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    [[nodiscard]] int GetFilter() const { return m_c.bFilter; }
    [[nodiscard]] int GetBlankStudentCode() const { return m_c.bBlankStudentCode; }

private:
    void Activate();
    // The full view on this record, or null.
    CDBView* FullRecord();

    SBorrListCriteria m_c;
};
