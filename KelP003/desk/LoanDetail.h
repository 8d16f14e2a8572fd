// CLoanDetail: the state of one loan transaction, shared by the desk (or the
// import circulation dialog) that creates it and the loan workers 2080 to
// 2091 that check and record it, one after another, on framework threads.
//
// Threads, locks and ownership as for every transaction detail
// (TransactionDetail.h). The fields listed under "read and written under
// m_lock" are public: take m_lock around them (CSingleLock
// lock(&detail.m_lock, TRUE)) or use the locked helpers beside them. The
// creator deletes the detail before it starts the next transaction; the two
// per-category arrays are the creator's.
#pragma once

#include "desk/TransactionDetail.h"

class CLoanDetail : public CTransactionDetail
{
public:
    // hWnd receives the workers' messages (the desk or the import dialog);
    // pContext is the creator's table of due dates by borrower category and
    // loan type.
    CLoanDetail(HWND hWnd, bool bSelfCirculation, void* pContext);
    ~CLoanDetail() override;

    // ---- virtual operations (the others are the base's) ----

    virtual int GetCategoryCount(int nIndex);
    virtual void SetCategoryCount(int nIndex, int nCount);
    // Ready for another transaction: see LoanDetail.cpp for what it keeps.
    virtual void Reset();

    // ---- accessors (setters return the old value) ----

    void SetImport(bool b) { Exchange(m_bImport, b); }
    CText SetMaster(const char* psz) { return Exchange(m_sMaster, CText(psz)); }
    CText GetMaster() const { return Read(m_sMaster); }
    CDate SetLoanDate(const CDate& d) { return Exchange(m_dLoanDate, d); }
    CDate GetLoanDate() const { return Read(m_dLoanDate); }
    CDate SetDueDate(const CDate& d) { return Exchange(m_dDueDate, d); }
    CDate GetDueDate() const { return Read(m_dDueDate); }
    CDate SetUnauthDueDate(const CDate& d) { return Exchange(m_dUnauthDueDate, d); }
    CDate GetUnauthDueDate() const { return Read(m_dUnauthDueDate); }
    double SetCost(double d) { return Exchange(m_dblCost, d); }
    double GetCost() const { return Read(m_dblCost); }
    double SetRenewalFine(double d) { return Exchange(m_dblRenewalFine, d); }
    double GetRenewalFine() const { return Read(m_dblRenewalFine); }
    int SetOnFile(int n) { return Exchange(m_bOnFile, n); }
    int IsOnFile() const { return Read(m_bOnFile); }
    int SetTempItem(int n) { return Exchange(m_bTempItem, n); }
    int IsTempItem() const { return Read(m_bTempItem); }
    CText SetTempTitle(const char* psz) { return Exchange(m_sTempTitle, CText(psz)); }
    CText GetTempTitle() const { return Read(m_sTempTitle); }
    CText SetTempLoanType(const char* psz) { return Exchange(m_sTempLoanType, CText(psz)); }
    CText GetTempLoanType() const { return Read(m_sTempLoanType); }
    int SetItemCount(int n) { return Exchange(m_nItemCount, n); }
    bool SetFillsReservation(bool b) { return Exchange(m_bFillsReservation, b); }
    bool SetRenewal(bool b) { return Exchange(m_bRenewal, b); }
    bool IsRenewal() const { return Read(m_bRenewal); }
    bool IsDeskRenewal() const { return Read(m_bDeskRenewal); }
    bool SetBookHireMember(bool b) { return Exchange(m_bBookHireMember, b); }
    bool SetPrintLoans(bool b) { return Exchange(m_bPrintLoans, b); }
    bool IsPrintLoans() const { return Read(m_bPrintLoans); }
    bool SetMakeBooking(bool b) { return Exchange(m_bMakeBooking, b); }
    bool SetExtendBooking(bool b) { return Exchange(m_bExtendBooking, b); }
    bool IsExtendBooking() const { return Read(m_bExtendBooking); }
    int SetExtendDays(int n) { return Exchange(m_nExtendDays, n); }
    bool IsGivenDueDate() const { return Read(m_bGivenDueDate); }
    CText SetContainerBarcode(const char* psz) { return Exchange(m_sContainerBarcode, CText(psz)); }
    CText GetContainerBarcode() const { return Read(m_sContainerBarcode); }
    bool SetFillsBooking(bool b) { return Exchange(m_bFillsBooking, b); }
    int SetBookingRec(int n) { return Exchange(m_nBookingRec, n); }
    int GetBookingRec() const { return Read(m_nBookingRec); }
    CText SetLoanLine(const char* psz) { return Exchange(m_sLoanLine, CText(psz)); }
    CText GetLoanLine() const { return Read(m_sLoanLine); }

    // Locked helpers for the fields below that have no named accessor.
    bool IsOverResv() const { return Read(m_bOverResv); }
    bool SetOverResv(bool b) { return Exchange(m_bOverResv, b); }
    int GetItemCount() const { return Read(m_nItemCount); }
    bool IsPartDay() const { return Read(m_bPartDay); }
    bool SetPartDay(bool b) { return Exchange(m_bPartDay, b); }
    bool IsFillsReservation() const { return Read(m_bFillsReservation); }
    int GetReservationRec() const { return Read(m_nReservationRec); }
    int SetReservationRec(int n) { return Exchange(m_nReservationRec, n); }
    bool SetDeskRenewal(bool b) { return Exchange(m_bDeskRenewal, b); }
    bool IsBookHireMember() const { return Read(m_bBookHireMember); }
    bool IsMakeBooking() const { return Read(m_bMakeBooking); }
    int GetExtendDays() const { return Read(m_nExtendDays); }
    bool SetGivenDueDate(bool b) { return Exchange(m_bGivenDueDate, b); }
    bool IsFillsBooking() const { return Read(m_bFillsBooking); }
    // The creator's arrays of kCategories entries (null: none); not owned.
    void SetCategoryArrays(double* pAmounts, int* pCounts);

    // ---- read and written under m_lock ----
    using CTransactionDetail::m_bSelfCirculation; // the desk is in self-circulation mode
    bool m_bOverResv = false;       // the operator may override reservations
    using CTransactionDetail::m_bFailed; // a worker reported failure: the loan is not recorded
    using CTransactionDetail::m_nOnLoan; // non-zero: the item was found among the loans
    int m_nItemCount = 0;           // items lent with a container
    bool m_bPartDay = false;        // the loan type is a part-day type
    bool m_bFillsReservation = false; // the loan meets this borrower's own reservation
    int m_nReservationRec = -1;     // record number of the reservation the loan affects
    bool m_bDeskRenewal = false;    // the desk started the loan as a renewal
    bool m_bBookHireMember = false;
    bool m_bMakeBooking = false;    // an advance booking is to be made with the loan
    int m_nExtendDays = 0;          // work days by which a booking loan's due date grows
    bool m_bGivenDueDate = false;   // the operator gave the due date
    bool m_bFillsBooking = false;   // the loan takes up a part-day booking
    using CTransactionDetail::m_pHelper; // the creator's, not owned

private:
    CText m_sMaster;
    CDate m_dLoanDate;         // the transaction's date
    CDate m_dDueDate;          // worked out by the workers
    CDate m_dUnauthDueDate;    // for unauthorised loan categories (import)
    double m_dblCost = 0;      // item cost counted by the maximum-loans rule
    double m_dblRenewalFine = 0; // overdue fine of a renewed overdue loan
    int* m_pCounts = nullptr;     // kCategories marks, the creator's
    int m_bOnFile = 0;            // a catalogued copy
    int m_bTempItem = 0;          // a temporary loan item
    CText m_sTempTitle;           // title entered for an item not on file
    CText m_sTempLoanType;
    bool m_bRenewal = false;      // renews the borrower's own loan of the item
    bool m_bPrintLoans = false;
    bool m_bExtendBooking = false;
    CText m_sContainerBarcode;
    int m_nBookingRec = -1;
    CText m_sLoanLine;            // the line the desk adds to its loans list
};
