// CBorrListName: the borrower table in name order as the borrower list
// sees it. As CBorrListBarcode (BorrListBarcode.h), except that expiry and
// membership start are read from the record itself (expiry only when both
// dates are given, never calculated), and the blank-student-code switch,
// set while a layout loops over borrowers without a student code, keeps to
// them. "BorrFName->FIELD" reads a field of the full record (address lines
// and the like) through the full view, empty when it cannot be positioned.
#pragma once

#include "BorrListView.h"

#include "VUMAX32/LBorrow.h"

class CBorrListName : public CBorrListView<CBorrName>
{
public:
    CBorrListName() = default;

    // The filter is on only when both expiry dates are set, a type is
    // excluded, a group range is set, a category array is given or
    // blank-student-code is on. SetGroupRange's nKind: 1 roll class or 2
    // scholastic year.
    virtual void SetExpiryRange(CDate from, CDate to);
    virtual void SetBlankStudentCode(int bOn);

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    [[nodiscard]] int GetBlankStudentCode() const { return m_c.bBlankStudentCode; }

protected:
    [[nodiscard]] bool IsFilterWanted() const override;
    int PassRecord(CBorrListRecord& record) override;
    [[nodiscard]] bool IsNameClass() const override { return true; }

private:
    // The full view on this record, or null.
    CDBView* FullRecord();
};
