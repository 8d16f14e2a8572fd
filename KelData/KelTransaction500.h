// CKelTransaction500: one circulation transaction (a loan with its dates and
// fines) between the reader of a foreign system's loans and the writer of
// the loans file. The fields are in the order of the record.
#pragma once

#include "KelEntity.h"

#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Barcode.h"
#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <cstddef>
#include <utility>

// Carries one transaction as independent values: no setter checks its argument or adjusts another
// field, so keeping dates, amounts and type consistent is up to the caller. Getters return by
// value and setters return the value they replaced. Copying goes through the pointer constructor,
// since the class declares no Copy of its own.
class CKelTransaction500 : public CKelEntity
{
    DECLARE_DYNAMIC(CKelTransaction500)
public:
    // Null default-constructs; a source is copied (the entity part afresh).
    explicit CKelTransaction500(const CKelTransaction500* pSource = nullptr);

    int GetExists() const { return m_nExists; }
    int SetExists(int n) { return std::exchange(m_nExists, n); }
    CBarcode GetPatronBarcode() const { return m_PatronBarcode; }
    // The barcode arrives by value and is moved into the field, so the caller's own object is
    // untouched unless the caller moves it in; the old barcode is returned.
    CBarcode SetPatronBarcode(CBarcode barcode) { return std::exchange(m_PatronBarcode, std::move(barcode)); }
    CBarcode GetItemBarcode() const { return m_ItemBarcode; }
    CBarcode SetItemBarcode(CBarcode barcode) { return std::exchange(m_ItemBarcode, std::move(barcode)); }
    CText GetFineTypeCode() const { return m_strFineTypeCode; }
    CText SetFineTypeCode(const char* psz) { return std::exchange(m_strFineTypeCode, CText(psz)); }
    CText GetComments() const { return m_strComments; }
    CText SetComments(const char* psz) { return std::exchange(m_strComments, CText(psz)); }
    CDate GetDueDate() const { return m_dateDueDate; }
    CDate SetDueDate(const CDate& date) { return std::exchange(m_dateDueDate, date); }
    CDate GetReturnDate() const { return m_dateReturnDate; }
    CDate SetReturnDate(const CDate& date) { return std::exchange(m_dateReturnDate, date); }
    CDate GetTransactionDate() const { return m_dateTransactionDate; }
    CDate SetTransactionDate(const CDate& date) { return std::exchange(m_dateTransactionDate, date); }
    double GetFineAmount() const { return m_dFineAmount; }
    // Returns the previous amount: with 2.5 stored, SetFineAmount(0.0) returns 2.5 and leaves 0.0.
    // Amount paid is not changed with it.
    double SetFineAmount(double d) { return std::exchange(m_dFineAmount, d); }
    double GetAmountPaid() const { return m_dAmountPaid; }
    double SetAmountPaid(double d) { return std::exchange(m_dAmountPaid, d); }
    double GetNumber2() const { return m_dNumber2; }
    double SetNumber2(double d) { return std::exchange(m_dNumber2, d); }
    long GetRenewCount() const { return m_nRenewCount; }
    long SetRenewCount(long n) { return std::exchange(m_nRenewCount, n); }
    long GetNumber1() const { return m_nNumber1; }
    long SetNumber1(long n) { return std::exchange(m_nNumber1, n); }
    bool GetRecallFlag() const { return m_bRecallFlag; }
    bool SetRecallFlag(bool b) { return std::exchange(m_bRecallFlag, b); }
    CTransactionType::Type GetTransactionType() const { return m_TransactionType; }
    // Stores any code as given and returns the former one, which is Unknown on a new record.
    CTransactionType::Type SetTransactionType(CTransactionType::Type code) { return std::exchange(m_TransactionType, code); }

    // Storage obtained here must be released by the operator delete below, which passes it to
    // KelDataFree.
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

private:
    int m_nExists = 0;
    CBarcode m_PatronBarcode;
    CBarcode m_ItemBarcode;
    CText m_strFineTypeCode;
    CText m_strComments;
    // The three dates have no initialiser, so a new record holds whatever CDate's default
    // constructor gives, not a date asked from the system here.
    CDate m_dateDueDate;
    CDate m_dateReturnDate;
    CDate m_dateTransactionDate;
    // The numbers and the flag are built-in types, so these initialisers are what gives a blank
    // record defined values.
    double m_dFineAmount = 0.0;
    double m_dAmountPaid = 0.0;
    double m_dNumber2 = 0.0;
    long m_nRenewCount = 0;
    long m_nNumber1 = 0;
    bool m_bRecallFlag = false;
    // Stays Unknown until SetTransactionType is called or a source is copied.
    CTransactionType::Type m_TransactionType = CTransactionType::Unknown;
};
