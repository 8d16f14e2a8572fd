/*
 * Copies a borrower record and guards access to its user-defined fields. The constructor either
 * leaves the defaults from the class definition or takes over the source's fields one after
 * another; the entity part is built new in both cases. GetUDField and SetUDField share one range
 * test, which keeps the array from being indexed outside its bounds. Objects come from
 * KelDataAlloc and go back through KelDataFree.
 */
#include "KelBorrower500.h"

IMPLEMENT_DYNAMIC(CKelBorrower500, CKelEntity)

CKelBorrower500::CKelBorrower500(const CKelBorrower500* pSource)
    : CKelEntity(nullptr)
{
    // A null source is the normal way to get an empty record, not an error: the explicit
    // constructor's argument defaults to null.
    if (!pSource)
        return;
    // The assignments follow the order of the members in the class. Keep the two lists in step: a
    // member left out here compiles without complaint, and the copy then holds its default.
    m_nExists = pSource->m_nExists;
    m_Barcode = pSource->m_Barcode;
    m_Master = pSource->m_Master;
    m_strCode = pSource->m_strCode;
    m_strSurname = pSource->m_strSurname;
    m_strGivenName = pSource->m_strGivenName;
    m_strSchoolYear = pSource->m_strSchoolYear;
    m_strRollClass = pSource->m_strRollClass;
    m_strBorrowerCategory = pSource->m_strBorrowerCategory;
    m_strStreetNum = pSource->m_strStreetNum;
    m_strStreetName = pSource->m_strStreetName;
    m_strAddressLine1 = pSource->m_strAddressLine1;
    m_strAddressLine2 = pSource->m_strAddressLine2;
    m_strAddressLine3 = pSource->m_strAddressLine3;
    m_strPostcode = pSource->m_strPostcode;
    m_strPhone = pSource->m_strPhone;
    m_strMailTitle = pSource->m_strMailTitle;
    m_strFax = pSource->m_strFax;
    m_strInstName = pSource->m_strInstName;
    m_strImageFile = pSource->m_strImageFile;
    m_strComment = pSource->m_strComment;
    m_strFatherSurname = pSource->m_strFatherSurname;
    m_strFatherGivenName = pSource->m_strFatherGivenName;
    m_strFatherPhone = pSource->m_strFatherPhone;
    m_strMotherSurname = pSource->m_strMotherSurname;
    m_strMotherGivenName = pSource->m_strMotherGivenName;
    m_strMotherPhone = pSource->m_strMotherPhone;
    m_strContact = pSource->m_strContact;
    m_strEmail = pSource->m_strEmail;
    m_strMessage = pSource->m_strMessage;
    m_strPIN = pSource->m_strPIN;
    m_strMemtype = pSource->m_strMemtype;
    m_strGUID = pSource->m_strGUID;
    m_dateDOB = pSource->m_dateDOB;
    m_dateMemberStart = pSource->m_dateMemberStart;
    m_dateMemberCurrent = pSource->m_dateMemberCurrent;
    m_dateExpiry = pSource->m_dateExpiry;
    m_nNumLoans = pSource->m_nNumLoans;
    m_nFiction = pSource->m_nFiction;
    m_nNonFiction = pSource->m_nNonFiction;
    m_nMode1Delivery = pSource->m_nMode1Delivery;
    m_nMode2Delivery = pSource->m_nMode2Delivery;
    m_nMode3Delivery = pSource->m_nMode3Delivery;
    m_nMode1Return = pSource->m_nMode1Return;
    m_nMode2Return = pSource->m_nMode2Return;
    m_nMode3Return = pSource->m_nMode3Return;
    m_nRestrictiveLoanLimit = pSource->m_nRestrictiveLoanLimit;
    m_nNumRestrictiveLoans = pSource->m_nNumRestrictiveLoans;
    m_nLimitCategory1 = pSource->m_nLimitCategory1;
    m_nLimitCategory2 = pSource->m_nLimitCategory2;
    m_nLimitCategory3 = pSource->m_nLimitCategory3;
    m_nBookings = pSource->m_nBookings;
    m_nBookFails = pSource->m_nBookFails;
    m_dSalesDiscount = pSource->m_dSalesDiscount;
    m_bGenerateBarcode = pSource->m_bGenerateBarcode;
    m_bHousebound = pSource->m_bHousebound;
    m_bBookHireMember = pSource->m_bBookHireMember;
    m_bNew = pSource->m_bNew;
    m_bImmediateDiskProduction = pSource->m_bImmediateDiskProduction;
    m_cRestrictiveLoanCategory = pSource->m_cRestrictiveLoanCategory;
    m_cCycleDay = pSource->m_cCycleDay;
    m_cRoute = pSource->m_cRoute;
    m_cDropOrder = pSource->m_cDropOrder;
    m_cMode1 = pSource->m_cMode1;
    m_cMode2 = pSource->m_cMode2;
    m_cMode3 = pSource->m_cMode3;
    m_Sex = pSource->m_Sex;
    m_BorrowerType = pSource->m_BorrowerType;
    m_DataExportFormat = pSource->m_DataExportFormat;
    // Array assignment copies all twenty texts, so a change of kUDFieldCount needs no change here.
    m_astrUDField = pSource->m_astrUDField;
}

CText CKelBorrower500::GetUDField(int nIndex) const
{
    // The array's operator[] does no checking of its own. With a count of 20, index 19 passes,
    // while -1 and 20 are turned away.
    if (nIndex < 0 || nIndex >= kUDFieldCount)
        return {};
    return m_astrUDField[nIndex];
}

CText CKelBorrower500::SetUDField(int nIndex, const char* pszUDField)
{
    if (nIndex < 0 || nIndex >= kUDFieldCount)
        return {};
    // Returns the previous text. An empty result can mean a field that was blank before or an
    // index out of range, so it does not tell the caller whether anything was stored.
    return std::exchange(m_astrUDField[nIndex], CText(pszUDField));
}

void* CKelBorrower500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelBorrower500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
