// CAddReservationDlg: the modal dialog in which the operator gives the
// details of a new reservation (the item's barcode unless it came from the
// Grab, the expiry date, this copy or any copy). It proposes the expiry from
// the library's settings and the borrower's category, refuses a category
// with reservations disabled, and on OK checks the expiry and the
// category's reservation limit. Opened by the reservations panel on the UI
// thread; reads LBorrow, LBorrCat, LCalendr, LReserve and LBibreq, writes
// nothing.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

#include <memory>

class CBorrBarcode;

// Texts of this dialog (KelP003.str).
constexpr unsigned IDS_ADDRESV_EXPIRY_PASSED = 10065;  // "Expiry date has passed."
constexpr unsigned IDS_ADDRESV_DISABLED = 10071;       // "Reservations have been disabled for this Borrower Loan Category"
constexpr unsigned IDS_ADDRESV_CAPTION = 10072;        // "Reservation"
constexpr unsigned IDS_ADDRESV_MAXIMUM = 10073;        // "The maximum number of reservations for this borrower has been reached"
constexpr unsigned IDS_ADDRESV_LATEST = 10074;         // "Reservation expiry date must be on or before"
constexpr unsigned IDS_ADDRESV_FUTURE = 10075;         // "Future"

class CAddReservationDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5715;
    static constexpr int IDC_BARCODE_LABEL = 1031;
    static constexpr int IDC_BARCODE = 1000;
    static constexpr int IDC_EXPIRES = 1123;
    static constexpr int IDC_THIS_COPY = 1124;
    static constexpr int IDC_ANY_COPY = 1125;
    static constexpr int IDC_HELP = 57670;
    // The default expiry when neither the settings nor the category give one.
    static constexpr int kDefaultExpiryDays = 28;

    explicit CAddReservationDlg(CWnd* pParent);
    ~CAddReservationDlg() override;

    virtual void SetBarcode(const char* pszBarcode) { m_sBarcode = pszBarcode; }
    // 1 once OK passed its checks.
    virtual int IsAccepted() const { return m_bAccepted; }

    void SetBarcodeLimit(int nChars) { m_nBarcodeLimit = nChars; }
    void SetBorrower(const char* pszBorrower) { m_sBorrower = pszBorrower; }
    CText GetBarcode() const { return m_sBarcode; }
    // The expiry date in the display format.
    CText GetExpiry() const { return m_sExpires; }
    // 1 when This Copy is chosen.
    int IsThisCopy() const { return m_nCopyChoice == 0 ? 1 : 0; }

    CStatic m_stBarcode;
    CDateEdit m_editExpires;
    CEdit m_editBarcode;
    CText m_sBarcode;
    CText m_sExpires;
    int m_nCopyChoice = -1;      // 0 This Copy, 1 Any Copy
    int m_bAccepted = 0;
    int m_bHideBarcode = 0;      // the item came from the Grab
    int m_bFuture = 0;           // ... and is a title without copies
    int m_bThisCopy = 0;         // preselect This Copy
    int m_bExpiryEditable = 1;
    CText m_sBorrower;
    std::unique_ptr<CBorrBarcode> m_pBorrBarcode; // opened at initialisation
    int m_nBarcodeLimit = 0;     // characters, 0 none

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);

private:
    // The borrower's reservations and title requests marked "#"; a table
    // that fails to read leaves the count as far as it got.
    int CountReservations();

    CWnd* m_pParent; // not owned: the reservations panel, a child of the desk
};
