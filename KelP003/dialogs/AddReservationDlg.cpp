/*
 * Takes the details of one reservation and decides whether the borrower may have it. InitDialog
 * looks the borrower up through m_pBorrBarcode, works out an expiry to propose and copies the
 * members into the controls. OnOK reads the controls back and seeks the same borrower again for
 * the category's limits, with CountReservations giving the number already held. The caller sets
 * the borrower, the barcode and the option flags before the dialog runs, because InitDialog uses
 * them, and reads the results afterwards.
 */
#include "dialogs/AddReservationDlg.h"

#include "desk/CirculateDlg.h"

#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBibreq.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCalendr.h"
#include "VUMAX32/LReserve.h"
#include "win/User.h"

namespace
{

// WS_GROUP on This Copy and not on Any Copy makes the two one radio group. Their order gives the
// indexes 0 and 1 held in m_nCopyChoice, so it must not change alone.
const DLGITEM s_aItems5715[] = {
    {.nID = CAddReservationDlg::IDC_BARCODE_LABEL, .nKind = DLG_STATIC, .pszText = "Barcode",
     .pszTip = "The barcode of the item to be reserved"},
    {.nID = CAddReservationDlg::IDC_BARCODE, .nKind = DLG_EDIT, .pszTip = "The barcode of the item to be reserved",
     .dwStyle = ES_UPPERCASE | ES_AUTOHSCROLL | WS_TABSTOP},
    {.nID = CAddReservationDlg::IDC_EXPIRES, .nKind = DLG_DATEEDIT, .pszText = "Expires",
     .pszTip = "The date after which the reservation will be cancelled", .dwStyle = WS_TABSTOP},
    {.nID = IDC_STATIC, .nKind = DLG_GROUPBOX, .pszText = "Reserve"},
    {.nID = CAddReservationDlg::IDC_THIS_COPY, .nKind = DLG_RADIO, .pszText = "This Copy",
     .pszTip = "Reserve this specific copy", .dwStyle = WS_GROUP | WS_TABSTOP, .pszGroup = "Reserve"},
    {.nID = CAddReservationDlg::IDC_ANY_COPY, .nKind = DLG_RADIO, .pszText = "Any Copy",
     .pszTip = "Reserve any available copy", .pszGroup = "Reserve"},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&OK", .pszTip = "Accept the reservation details",
     .dwStyle = BS_DEFPUSHBUTTON | WS_TABSTOP},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel", .dwStyle = WS_TABSTOP},
    {.nID = CAddReservationDlg::IDC_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help",
     .dwStyle = WS_TABSTOP},
};
const CDlgTemplateReg s_reg5715(CAddReservationDlg::IDD, "Add: Reservation: Circulate: Kel", s_aItems5715);

CText AddReservationText(unsigned nID) { return CText(nID, true); }

// The category's figure, or the library's when the category gives none (0).
int OrSetting(long nCategory, int nSetting) { return nCategory != 0 ? static_cast<int>(nCategory) : nSetting; }

} // namespace

CAddReservationDlg::CAddReservationDlg(CWnd* pParent) : CQorDlg(IDD, pParent), m_pParent(pParent)
{
    MapMessage(WM_SYSCOMMAND, &CAddReservationDlg::OnSysCommand);
}

// Defaulted here because the header only declares CBorrBarcode, and the unique_ptr needs the
// complete type to delete it.
CAddReservationDlg::~CAddReservationDlg() = default;

void CAddReservationDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BARCODE_LABEL, m_stBarcode);
    DDX_Control(pDX, IDC_EXPIRES, m_editExpires);
    DDX_Control(pDX, IDC_BARCODE, m_editBarcode);
    DDX_Text(pDX, IDC_BARCODE, m_sBarcode);
    DDX_Text(pDX, IDC_EXPIRES, m_sExpires);
    DDX_Radio(pDX, IDC_THIS_COPY, m_nCopyChoice);
}

// Returning 0 abandons the dialog, which is how a category with reservations disabled is turned
// away before anything can be entered.
int CAddReservationDlg::InitDialog()
{
    CSystemParameters& params = CQorControl::m_sParams;
    const int nExpiryDays = params.GetExpiryDays();
    if (!CQorDlg::InitDialog())
        return 0;

    const CDate today = CDate::GetSysDate();
    m_pBorrBarcode = std::make_unique<CBorrBarcode>();
    m_pBorrBarcode->MustUse(1, 1);
    // A borrower who is not found does not stop the dialog: the disabled check and the proposal
    // are skipped, and m_sExpires stays as it was, empty by default.
    if (m_pBorrBarcode->Seek(m_pBorrBarcode->Key(m_sBorrower.AllTrim().c_str())))
    {
        if (m_pBorrBarcode->GetBool("LBorrCat->DISABLED"))
        {
            MessageBoxA(AddReservationText(IDS_ADDRESV_DISABLED).c_str(),
                        AddReservationText(IDS_ADDRESV_CAPTION).c_str(), MB_OK);
            return 0;
        }
        // The category's own maximum wins and 0 falls back to the library's. If both are 0 there
        // is no maximum, and latest must not be used, since it would then equal today.
        const int nMaxDays =
            OrSetting(m_pBorrBarcode->GetLong("LBorrCat->MAXRESDAYS"), params.GetReservationExpiryDays());
        const CDate latest = today + nMaxDays;
        CDate expiry;
        // The library's expiry days are capped by the maximum: 14 days with a maximum of 10
        // proposes today + 10. With no expiry days set, the maximum itself is proposed, and with
        // neither, today + 28.
        if (nExpiryDays != 0)
        {
            expiry = today + nExpiryDays;
            if (nMaxDays != 0 && latest < expiry)
                expiry = latest;
        }
        else
            expiry = nMaxDays != 0 ? latest : today + kDefaultExpiryDays;
        CLCalendr calendar;
        expiry.NextWorkDay(calendar.Use(1, 1) ? &calendar : nullptr);
        m_sExpires = expiry.Export(-2);
    }

    m_nCopyChoice = m_bThisCopy ? 0 : 1;
    // The expiry and copy choice worked out above reach the controls only through this call, so it
    // has to follow them.
    UpdateData(FALSE);
    if (m_bHideBarcode)
    {
        m_editBarcode.EnableWindow(FALSE);
        m_editBarcode.ShowWindow(SW_HIDE);
        // For a title without copies the label stays visible and shows the "Future" text in place
        // of its own; otherwise it is hidden with the box.
        if (m_bFuture)
            m_stBarcode.SetWindowText(AddReservationText(IDS_ADDRESV_FUTURE).c_str());
        else
            m_stBarcode.ShowWindow(SW_HIDE);
    }
    m_editBarcode.LimitText(m_nBarcodeLimit);
    m_editExpires.LimitText(10);
    m_editExpires.EnableWindow(m_bExpiryEditable ? TRUE : FALSE);
    return 1;
}

// Focus goes to what is still needed: the barcode while it is blank, otherwise the expiry, with
// its whole text selected so that typing replaces it.
void CAddReservationDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    if (m_sBarcode.AllTrim().IsEmpty())
        GotoDlgCtrl(&m_editBarcode);
    else
    {
        GotoDlgCtrl(&m_editExpires);
        m_editExpires.SetSel(0, -1);
    }
}

int CAddReservationDlg::CountReservations()
{
    const CText strBorrower = m_sBorrower.AllTrim();
    int nCount = 0;
    CRsvBorrower reservations;
    CLBibreq requests;
    try
    {
        reservations.MustUse(0, 1);
        // The prefix confines the walk to this borrower's keys, so each row reached is counted
        // without a further test.
        reservations.SetKeyPrefix(0, strBorrower.c_str());
        for (int bOn = reservations.GoTop(); bOn; bOn = reservations.Skip(1))
            ++nCount;
        requests.MustUse(0, 1);
        // No prefix is set on this table, so the walk covers all of its rows and tests each one;
        // the time taken grows with the table, not with the borrower.
        for (int bOn = requests.GoTop(); bOn; bOn = requests.Skip(1))
            if (requests.GetString("BORRCODE") == strBorrower && requests.GetString("SOURCE") == "#")
                ++nCount;
    }
    catch (const CException&)
    {
        // A table that will not read limits nothing it could not count.
    }
    // Closing after the handler rather than inside the try means both tables are closed even when
    // reading one of them threw.
    reservations.Close();
    requests.Close();
    return nCount;
}

// Each failed check either returns or leaves a text in strMessage; an empty strMessage at the end
// is what accepts the reservation.
void CAddReservationDlg::OnOK()
{
    m_sBarcode = GetDlgItemText(IDC_BARCODE);
    m_nCopyChoice = IsDlgButtonChecked(IDC_THIS_COPY) ? 0 : 1;
    CDate expiry;
    (void)m_editExpires.GetWindowText(expiry);
    GotoDlgCtrl(&m_editBarcode);
    // The parsed date is written back in the display format, so the operator sees how the entry
    // was read and GetExpiry returns that same form.
    m_sExpires = expiry.Export(-2);
    m_editExpires.SetWindowText(expiry);

    const CDate today = CDate::GetSysDate();
    CText strMessage;
    // An expiry of today is still accepted; a blank date gets the same message as a past one.
    if (expiry.IsEmpty() || expiry < today)
    {
        strMessage = AddReservationText(IDS_ADDRESV_EXPIRY_PASSED);
        GotoDlgCtrl(&m_editExpires);
    }
    else if (m_sBarcode.AllTrim().IsEmpty() && !m_bHideBarcode)
    {
        // A hidden box (the Grab's title) cannot be filled in: not asked for.
        ::MessageBeep(MB_ICONEXCLAMATION);
        GotoDlgCtrl(&m_editBarcode);
        return;
    }
    else
    {
        const int nCount = CountReservations();
        // The limits come from the borrower's category, so they are applied only when the
        // borrower's row is found.
        if (m_pBorrBarcode && m_pBorrBarcode->IsOpen() &&
            m_pBorrBarcode->Seek(m_pBorrBarcode->Key(m_sBorrower.AllTrim().c_str())))
        {
            CSystemParameters& params = CQorControl::m_sParams;
            const int nLimit = OrSetting(m_pBorrBarcode->GetLong("LBorrCat->MAXRES"), params.GetReservationLimit());
            const int nMaxDays =
                OrSetting(m_pBorrBarcode->GetLong("LBorrCat->MAXRESDAYS"), params.GetReservationExpiryDays());
            const CDate latest = today + nMaxDays;
            // The new reservation is not yet in the count, hence >=: with a limit of 5, a borrower
            // holding 4 may add one and a borrower holding 5 may not. A limit of 0 means none.
            if (nLimit != 0 && nCount >= nLimit)
                strMessage = AddReservationText(IDS_ADDRESV_MAXIMUM);
            else if (nMaxDays != 0 && expiry > latest)
            {
                strMessage = AddReservationText(IDS_ADDRESV_LATEST) + " " + latest.Export(-2);
                // The field is moved to the latest date allowed, so Retry and then OK passes this
                // check. With a maximum of 30, an entry of today + 45 becomes today + 30.
                m_sExpires = latest.Export(-2);
                m_editExpires.SetWindowText(latest);
                GotoDlgCtrl(&m_editExpires);
            }
        }
    }

    if (strMessage.IsEmpty())
    {
        m_bAccepted = 1;
        EndDialog(IDOK);
        return;
    }
    // Retry leaves the dialog open with the focus where the failed check put it; Cancel ends it
    // with m_bAccepted still 0.
    if (MessageBoxA(strMessage.c_str(), AddReservationText(IDS_ADDRESV_CAPTION).c_str(),
                    MB_RETRYCANCEL | MB_ICONEXCLAMATION) ==
        IDCANCEL)
        EndDialog(IDCANCEL);
}

LRESULT CAddReservationDlg::OnSysCommand(WPARAM wParam, LPARAM lParam)
{
    (void)CWnd::DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
    // The parent is a panel inside the desk, so the desk is found by climbing the parent chain;
    // the search stops at the first one.
    for (CWnd* pWnd = m_pParent; pWnd; pWnd = pWnd->GetParent())
        if (auto* pDesk = dynamic_cast<CCirculateDlg*>(pWnd))
        {
            // The self-circulation desk acts on the command itself (its
            // screen saver ends the borrower's session).
            if (pDesk->IsSelfCirculation())
            {
                // The result 3 differs from both IDOK and IDCANCEL, and m_bAccepted is left unset.
                // The command is posted, not sent, so this handler returns before the desk acts on
                // it.
                EndDialog(3);
                pDesk->PostMessage(WM_SYSCOMMAND, wParam, lParam);
            }
            break;
        }
    return 0;
}
