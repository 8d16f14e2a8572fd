// CClientFindDlg: the search page of the bookings dialog. It lists
// borrowers by name or by barcode (the shared find list), finds a typed
// name or barcode, and makes the borrower chosen the current borrower of
// the bookings dialog, with his category, PIN and delivery modes; it shows
// his name, address (his master's, under the master's name, when he has a
// master on file) and message. UI thread.
#pragma once

#include "KelDlg/FindDlg.h"
#include "QORDB32/QorListBox.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LNonStud.h"

class CBookingsDlg;
class CThumbButton;

class CClientFindDlg : public CFindDlg
{
public:
    CClientFindDlg(CBookingsDlg* pParent, int nTab, CThumbButton* pButton);
    ~CClientFindDlg() override;

    // Puts the list on pszBarcode when it is not there already, or when
    // bForce, and shows his details; a barcode not on file refills the list
    // where it stands.
    void PositionOnBarcode(const char* pszBarcode, bool bForce);

    // Seeks the typed text (a barcode is first put in its stored form in
    // barcode order) and stands on the nearest borrower, or the last one.
    int PreFind() override;
    void PostFind() override;
    // Disables Extend, Cancel and Edit of the bookings dialog.
    void DisableActions(int bDisable) override;

protected:
    int InitDialog() override;
    void PostInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    void OnSelChangeList();
    void OnFind();
    void OnNext();
    void OnPrevious();
    void OnOrder(UINT nID);

private:
    // The list's current borrower: the index view on the selected line;
    // false when no line is selected.
    bool OnSelectedBorrower();
    // Makes the selected borrower the bookings dialog's, then shows him.
    void TransferBorrower();
    void ShowDetails();

    CBookingsDlg* m_pOwner; // the bookings dialog, not owned
    CQorListBox m_list;     // the find list's list box, with its scroll bar
    CBorrName m_byName;     // find index 0
    CBorrBarcode m_byBarcode; // find index 1
    CBorrFull m_full;       // the address
    CLFamily m_family;      // open while the page lives
    CLNonStud m_nonStud;    // open while the page lives
    CBorrBarcode m_lookup;  // masters and barcodes
};
