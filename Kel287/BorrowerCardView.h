// CBorrowerCardView: the borrowers the card layouts loop over ("BORRNAME"),
// in name order, filtered record by record by borrower type, a range of
// barcodes, roll classes or scholastic years, and gender, with the card's
// computed fields (the card's text block, the first six characters of the
// barcode, the full name, the gender in words).
//
// Two switches, kept apart: the card filter (SetFilterActive(int), this
// class's own: off lets every record through without reading it) and the
// engine's switch over PassFilter (CDBViewFilter::SetFilterActive(bool), on
// by default). The dialog's PreReport sets both. The dialog sets the
// selection before each run and resets it after; the layout may change the
// gender during the run. UI thread (the report base answers there).
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBorrow.h"

class CBorrowerCardView : public CBorrName
{
public:
    CBorrowerCardView();

    CText GetString(const char* pszName, int nTrim = 1) override;
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    // The card filter: stores bActive, but a filter switched on while
    // nothing restricts (every type, no range, both genders) is stored off.
    virtual void SetFilterActive(int bActive);
    virtual void SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution);
    // nType: 0 or less none (both bounds emptied), 1 barcode, 2 roll class,
    // 3 scholastic year. The bounds are kept in their compared form: as
    // typed (barcode), sort-order form (roll class), digits right-aligned in
    // 10 characters or else sort-order form (scholastic year).
    virtual void SetRange(int nType, const char* pszFrom, const char* pszTo);
    virtual void SetExpiryDate(const CDate& date);
    virtual void SetGender(bool bMale, bool bFemale);

    int GetFilterActive() const { return m_bFilterActive; }
    const CText& GetRangeFrom() const { return m_strFrom; }
    const CText& GetRangeTo() const { return m_strTo; }

private:
    bool NothingRestricts() const;
    bool InRange();

    int m_bFilterActive = 0;
    int m_bStudent = 1;
    int m_bStaff = 1;
    int m_bExternal = 1;
    int m_bInstitution = 1;
    unsigned char m_bFemale = 1;
    unsigned char m_bMale = 1;
    int m_nRangeType = -1;
    CText m_strFrom;
    CText m_strTo;
    CDate m_expiry;
};
