// CKelSupplier500: one supplier between the load source of the periodical
// import and the supplier saver. The fields are in the order of the record.
// Exists and Lead start at 0; a copy takes Exists from its source too.
#pragma once

#include "KelEntity.h"

#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Holds one supplier as plain values, with no checks between fields: a setter stores what it is
// given. Getters return by value, so changing a record means calling its setter, and each setter
// hands back the value it replaced. Copying goes through the pointer constructor, since the class
// declares no Copy of its own.
class CKelSupplier500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelSupplier500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelSupplier500(const CKelSupplier500* pSource = nullptr);

    int GetExists() const { return m_nExists; }
    // std::exchange stores the new value and returns the old one: on a new supplier SetExists(1)
    // returns 0, and a following SetExists(2) returns 1.
    int SetExists(int n) { return std::exchange(m_nExists, n); }
    CText GetSupCode() const { return m_strSupCode; }
    // A CText is built from the pointer before the exchange, and the previous text is returned;
    // the other text setters work the same way.
    CText SetSupCode(const char* psz) { return std::exchange(m_strSupCode, CText(psz)); }
    CText GetOldCode() const { return m_strOldCode; }
    CText SetOldCode(const char* psz) { return std::exchange(m_strOldCode, CText(psz)); }
    CText GetSupName() const { return m_strSupName; }
    CText SetSupName(const char* psz) { return std::exchange(m_strSupName, CText(psz)); }
    CText GetAddr1() const { return m_strAddr1; }
    CText SetAddr1(const char* psz) { return std::exchange(m_strAddr1, CText(psz)); }
    CText GetAddr2() const { return m_strAddr2; }
    CText SetAddr2(const char* psz) { return std::exchange(m_strAddr2, CText(psz)); }
    CText GetAddr3() const { return m_strAddr3; }
    CText SetAddr3(const char* psz) { return std::exchange(m_strAddr3, CText(psz)); }
    CText GetAddr4() const { return m_strAddr4; }
    CText SetAddr4(const char* psz) { return std::exchange(m_strAddr4, CText(psz)); }
    CText GetPostCode() const { return m_strPostCode; }
    CText SetPostCode(const char* psz) { return std::exchange(m_strPostCode, CText(psz)); }
    CText GetPhone() const { return m_strPhone; }
    CText SetPhone(const char* psz) { return std::exchange(m_strPhone, CText(psz)); }
    CText GetContact() const { return m_strContact; }
    CText SetContact(const char* psz) { return std::exchange(m_strContact, CText(psz)); }
    int GetLead() const { return m_nLead; }
    // The int is stored without a range check.
    int SetLead(int n) { return std::exchange(m_nLead, n); }
    CText GetFax() const { return m_strFax; }
    CText SetFax(const char* psz) { return std::exchange(m_strFax, CText(psz)); }
    CText GetCompanyNum() const { return m_strCompanyNum; }
    CText SetCompanyNum(const char* psz) { return std::exchange(m_strCompanyNum, CText(psz)); }
    CText GetAccount() const { return m_strAccount; }
    CText SetAccount(const char* psz) { return std::exchange(m_strAccount, CText(psz)); }
    CText GetPhone2() const { return m_strPhone2; }
    CText SetPhone2(const char* psz) { return std::exchange(m_strPhone2, CText(psz)); }
    CText GetEmail() const { return m_strEmail; }
    CText SetEmail(const char* psz) { return std::exchange(m_strEmail, CText(psz)); }

    // Must stay paired with the operator delete below, as storage from KelDataAlloc has to go back
    // through KelDataFree.
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    // The initialiser matters because a plain int would otherwise start indeterminate when the
    // constructor gets null and returns early.
    int m_nExists = 0;
    CText m_strSupCode;
    CText m_strOldCode;
    CText m_strSupName;
    CText m_strAddr1;
    CText m_strAddr2;
    CText m_strAddr3;
    CText m_strAddr4;
    CText m_strPostCode;
    CText m_strPhone;
    CText m_strContact;
    // Needs its 0 for the same reason as Exists; the text fields rely on CText's default
    // constructor.
    int m_nLead = 0;
    CText m_strFax;
    CText m_strCompanyNum;
    CText m_strAccount;
    CText m_strPhone2;
    CText m_strEmail;
};
