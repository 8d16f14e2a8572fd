// CCirculationHelper: the lookups and record moves that every circulation
// transaction shares. What is this barcode (a catalogued copy, a temporary
// loan item, a container on loan), to whom is it lent, who is this borrower
// (fetched from the live borrower folder when not on file), and the moves of
// a return: loan to loan history, dispatched advance booking to booking
// history.
//
// One helper belongs to the desk dialog and one to the import circulation
// dialog, held by value for the dialog's life; every transaction detail the
// dialog creates carries a pointer to it, through which the rule workers
// reach it on their own threads.
//
// Threads and locks: m_lock guards each single read or write of the
// fields; no operation holds it while it works. Nothing serialises two
// threads using the views at the same moment: the desk classifies and looks
// up before it starts a chain, and the workers of a chain run one after the
// other. Details are changed only through their own locked accessors.
//
// Status cache: the status of the copy most recently classified in loan or
// return mode, as read before ClassifyBarcode corrected the record, so that
// the loan worker that classifies the same barcode again, and the desk when
// it starts the loan, still see "M" or "D". The cache is kept only for the
// barcode whose status was read; any other barcode empties it.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "win/Sync.h"

#include <memory>

class CBorrBarcode;
class CCopyBarcode;
class CDBViewOuter;
class CLoanBarcode;
class CLTmploan;
class CReturnDetail;

class CCirculationHelper
{
public:
    // Desk modes in which a copy's status is read and corrected.
    static constexpr int MODE_LOANS = 1057;
    static constexpr int MODE_RETURNS = 1061;

    CCirculationHelper();
    virtual ~CCirculationHelper();

    // The description of copy status code strCode ("J" codes); empty for an
    // empty or unknown code. A copy's stored description travels with its
    // code, so that it never names the old status beside the new code.
    static CText StatusDescription(const CText& strCode);
    CCirculationHelper(const CCirculationHelper&) = delete;
    CCirculationHelper& operator=(const CCirculationHelper&) = delete;

    // ---- virtual operations ----

    // Takes m_lock and lets it go; every other virtual operation starts so.
    virtual void WaitUnlocked();
    // True when the view is open (opening it now); false when it cannot be.
    virtual bool OpenBorrBarcode();
    virtual bool OpenCopyBarcode();
    virtual bool OpenLoanBarcode();
    virtual bool OpenTempLoans();
    // 1 when the barcode is a catalogued copy, a temporary loan item or a
    // container on loan; 0 otherwise. pDetail is a CReturnDetail in mode
    // MODE_RETURNS, else a CLoanDetail, or null: its classification flags
    // and views are set, and the cached status copied into it. In loan and
    // return mode a copy marked disposed or missing is marked found, and a
    // stocktake mark "M" or "P" becomes "C", once per barcode.
    virtual int ClassifyBarcode(const char* pszBarcode, int nMode, void* pDetail);
    // 1 when the barcode is a catalogued copy, else 0 (also when the copies
    // cannot be opened). The copy view then stands on it, so that the
    // transaction started for it classifies or locates it without a second
    // seek. Touches no detail and no status cache.
    virtual int FindCopy(const char* pszBarcode);
    // Positions the loan detail on the copy and its loan; false only when a
    // view cannot be opened.
    virtual bool LocateCopy(const char* pszBarcode, int nMode, void* pDetail);
    // 1 when the borrower is on file (or has just been loaded from the live
    // borrower folder), else 0. In MODE_LOANS the loan detail's borrower view
    // is positioned on it. A failure of the live load throws CQorException.
    virtual int FindBorrower(const char* pszBarcode, int nMode, void* pDetail);
    // BORRCODE (untrimmed) of the item's loan, or empty.
    virtual CText FindLoanBorrower(const char* pszBarcode, int nMode, void* pDetail);
    // From the bookings view's current record on, the first booking of
    // pszBorrower (exact BORRCODE); its record number in nRecNo.
    virtual bool FindLaterBooking(CDBViewOuter* pBookings, const char* pszBorrower, long& nRecNo);
    // The next booking's STARTSLOT in nStartSlot.
    virtual bool FindNextBooking(CDBViewOuter* pBookings, long& nStartSlot);
    // Deletes the temporary loan item pView stands on.
    virtual bool DeleteTempItem(CDBViewOuter* pView);
    // The whole user-defined borrower field order file; throws
    // CFileException* when it cannot be read.
    virtual CText ReadFieldOrder();
    // A stocktake mark "M" or "P" of the copy becomes "C".
    virtual void ClearStocktake(const char* pszBarcode);
    // Moves the item's loan into the loan history (and its dispatched
    // advance booking into the booking history). True when it was moved or
    // no loan of the item is left to move; false when another desk holds the
    // loan or the history cannot take it: the loan then stays as it was.
    // Also false, with "The item has already been returned" added to the
    // detail and nothing written, when the loan read earlier turns out under
    // its lock to be returned meanwhile (see WasAlreadyReturned). Everything
    // is written in one engine transaction; a busy library throws.
    virtual bool ReturnToHistory(const char* pszBarcode, CReturnDetail* pDetail);
    virtual void ReturnAdvanceBooking(CDBViewOuter* pLoans, CReturnDetail* pDetail);

    // ---- locked accessors (setters return the old value) ----

    // True when the last ReturnToHistory found its loan returned at
    // another desk meanwhile. A helper's chains run one after the other.
    bool WasAlreadyReturned() const;

    CBorrBarcode* GetBorrBarcodeView() const;
    CCopyBarcode* GetCopyBarcodeView() const;
    CLoanBarcode* GetLoanBarcodeView() const;
    CLTmploan* GetTempLoanView() const;
    CText SetLastBarcode(const char* psz);
    CText GetLastBarcode() const;
    CText SetStatus(const char* psz);
    CText GetStatus() const;
    CText SetStatusDesc(const char* psz);
    CText GetStatusDesc() const;
    CDate SetStatusDate(const CDate& d);
    CDate GetStatusDate() const;

private:
    // Reads the status of the copy the copy view stands on into the cache
    // and corrects the record; see the file header.
    void ReadAndCorrectStatus();
    // Empties the status cache and the remembered barcode.
    void ForgetStatus();

    mutable CCriticalSection m_lock;
    std::unique_ptr<CBorrBarcode> m_pBorrBarcode;
    std::unique_ptr<CCopyBarcode> m_pCopyBarcode;
    std::unique_ptr<CLoanBarcode> m_pLoanBarcode;
    std::unique_ptr<CLTmploan> m_pTmploan;
    CText m_sLastBarcode;  // the barcode whose status the cache holds
    CText m_sStatus;       // STATUS as read before any correction (empty: normal)
    CText m_sStatusDesc;   // STATUSDESC, trimmed
    CDate m_dStatusDate;   // DISPMISS
    bool m_bAlreadyReturned = false; // see WasAlreadyReturned
};
