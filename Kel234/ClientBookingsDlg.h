// CClientBookingsDlg: a list page of the bookings dialog: in current mode
// the current borrower's advance bookings (CAdvBorrower), in history mode
// his ended bookings with their actual return dates (CAdvHBorrower), one
// line each with the title through the resource link. The selected line is
// handed to the bookings dialog (booking number, resource, days) and decides
// which of its action buttons are enabled. UI thread.
#pragma once

#include "QORDB32/QorDlg.h"
#include "QORDB32/ViewBox.h"

#include <memory>

class CBookingsDlg;
class CDBViewOuter;
class CThumbButton;

class CClientBookingsDlg : public CQorDlg
{
public:
    // bCurrent: the current bookings (true) or the history (false).
    CClientBookingsDlg(CBookingsDlg* pParent, int nTab, CThumbButton* pButton, bool bCurrent);
    ~CClientBookingsDlg() override;

    // Shows the bookings of pszBarcode: reloaded when it is not the borrower
    // shown or bForce, standing on record nRecord when the list has it, else
    // on the first booking; the selection then goes to the bookings dialog.
    // The action buttons follow in every case.
    void ShowBorrower(const char* pszBarcode, bool bForce, long nRecord);

    // Own virtual operations, in this order.
    // True when the bookings view stands on no record.
    virtual bool IsEmpty() const;
    // BOOKNUM of the current record, empty when there is none.
    virtual CText GetBookingNumber() const;
    // BRLK of the current record, empty when there is none.
    virtual CText GetBRLK() const;

    bool IsCurrentMode() const { return m_bCurrent; }
    // The bookings view (open while the page is), standing on the selected
    // booking.
    CDBViewOuter& GetView() const { return *m_pBookings; }
    CViewBox& GetList() { return m_list; }
    // The record of the selected line, -1 when none is.
    long GetSelectedRecNo() const;
    const CText& GetShownBorrower() const { return m_strShown; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    void OnSelChange();

private:
    // Hands the selection to the bookings dialog and sets the buttons.
    void TransferSelection();
    void UpdateActionButtons();

    CBookingsDlg* m_pOwner;                   // the bookings dialog, not owned
    bool m_bCurrent;
    std::unique_ptr<CDBViewOuter> m_pBookings; // CAdvBorrower or CAdvHBorrower
    CText m_strShown;                          // the barcode whose bookings are listed
    CViewBox m_list;
};
