// CDeleteBorrowerView: the borrower view of the delete global change
// (DeleteBorrowerDlg.h), by barcode, whose filter chooses the borrowers to
// delete: the students of one scholastic year, or the borrowers of the
// chosen types whose membership expires on one date. Inactive, it lets
// every borrower through; aborting, none. After the deletion it stays
// active, so that it then passes exactly the borrowers kept, which the
// report lists.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBorrow.h"

class CDeleteBorrowerView : public CBorrBarcode
{
public:
    CDeleteBorrowerView();

    // ---- Own virtual operations, in this order ------------------------------
    virtual void SetActive(bool bActive) { m_bActive = bActive; }
    virtual void SetYear(const char* pszYear) { m_strYear = pszYear ? pszYear : ""; }
    virtual void SetTypes(bool bStudents, bool bStaff, bool bExternal, bool bInstitution);
    // A date as the display form gives it; a blank text leaves the date as
    // it is, a text that does not read as a date empties it.
    virtual void SetExpiry(const char* pszDate);

    void SetByExpiry(bool bByExpiry) { m_bByExpiry = bByExpiry; }
    const CDate& GetExpiry() const { return m_expiry; }

    int PassFilter() override;
    // A view of this class with the same choices.
    CDBViewOuter* NewView() override;

private:
    bool m_bActive = false;
    bool m_bStudents = true;
    bool m_bStaff = true;
    bool m_bExternal = true;
    bool m_bInstitution = true;
    bool m_bByExpiry = false;
    CText m_strYear;
    CDate m_expiry;
};
