// CAddBookingDlg: the modal dialog in which the operator gives a part-day
// booking: the item's barcode (unless it came from the Grab), the day, the
// first and last time slot, and this copy or any copy. It proposes the
// first free range of slots of the item on that day, again whenever the
// barcode changes, and on OK refuses a day that has passed, a slot outside
// the library's range and From above To. Opened by the bookings panel on
// the UI thread; reads the bookings through the panel's view, writes
// nothing.
#pragma once

#include "QORDB32/Controls.h"
#include "QORDB32/Date.h"
#include "QORDB32/DateEdit.h"
#include "QORDB32/QorDlg.h"
#include "QORDB32/Text.h"

class CBookBarcode;

// Texts of this dialog (KelP003.str).
constexpr unsigned IDS_ADDBOOK_DATE_PASSED = 10430;   // "Invalid date.  Booking date has passed."
constexpr unsigned IDS_ADDBOOK_OUTSIDE = 10431;       // "Booking outside range allowed"
constexpr unsigned IDS_ADDBOOK_MINIMUM = 10432;       // "Minimum slot"
constexpr unsigned IDS_ADDBOOK_MAXIMUM = 10433;       // "Maximum slot"
constexpr unsigned IDS_ADDBOOK_FROM_ABOVE_TO = 10434; // "Invalid booking.  The 'From' value exceeds the 'To' value."
constexpr unsigned IDS_ADDBOOK_CAPTION = 10435;       // "Booking"

class CAddBookingDlg : public CQorDlg
{
public:
    static constexpr UINT IDD = 5702;
    static constexpr int IDC_FROM = 1080;
    static constexpr int IDC_TO = 1081;
    static constexpr int IDC_SLOT_GROUP = 1082;
    static constexpr int IDC_BARCODE = 1120;
    static constexpr int IDC_DATE = 1121;
    static constexpr int IDC_THIS_COPY = 1124;
    static constexpr int IDC_ANY_COPY = 1125;
    static constexpr int IDC_BARCODE_LABEL = 1129;
    static constexpr int IDC_HELP = 57670;

    explicit CAddBookingDlg(CWnd* pParent);
    ~CAddBookingDlg() override;

    // 1 once OK passed its checks.
    virtual int IsAccepted() const { return m_bAccepted; }
    virtual void SetBarcode(const char* pszBarcode) { m_sBarcode = pszBarcode ? pszBarcode : ""; }
    virtual CText GetBarcode() const { return m_sBarcode; }
    virtual CDate GetDate() const;
    virtual int GetFrom() const { return m_nFrom; }
    virtual int GetTo() const { return m_nTo; }
    // 1 when This copy is chosen.
    virtual int IsThisCopy() const { return m_nCopyChoice == 0 ? 1 : 0; }
    // Most characters of the barcode, From and To boxes.
    virtual void SetLimits(int nBarcode, int nFrom, int nTo);

    CButton m_btnCancel;
    CStatic m_stBarcode;
    CStatic m_grpSlot;
    CEdit m_editFrom;
    CEdit m_editTo;
    CDateEdit m_editDate;
    CEdit m_editBarcode;
    CText m_sBarcode;
    CText m_sDate;                         // display format
    int m_nTo;                             // slot numbers
    int m_nFrom;
    int m_nCopyChoice = -1;                // 0 This copy, 1 Any copy
    int m_bAccepted = 0;
    int m_bHideBarcode = 0;                // the item came from the Grab
    int m_bThisCopy = 0;                   // preselect This copy
    CBookBarcode* m_pBookingsByItem = nullptr; // the panel's, not owned
    int m_nBarcodeLimit = 0;
    int m_nFromLimit = 0;
    int m_nToLimit = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    void OnOK() override;
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    void OnBarcodeChange();
    void OnDateUpdate();

private:
    // Puts the first free range of the item's slots on the day into From
    // and To; see the .cpp.
    void ProposeSlots();

    CWnd* m_pParent;          // not owned: the bookings panel
    bool m_bProposing = false; // set once the controls are filled
};
