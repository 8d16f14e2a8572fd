// The extend booking dialog; see ExtendBookingDlg.h.
#include "ExtendBookingDlg.h"

#include "Kel234Ids.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/User.h"

#include <cstdlib>

namespace
{

// OK starts disabled in the template and is enabled by OnDaysChange. ES_NUMBER lets only digits be
// typed into the days field.
const DLGITEM s_aItems[] = {
    {.nID = IDC_234_DAYS, .nKind = DLG_EDIT, .pszText = "Days",
     .pszTip = "Enter the number of working days to extend the booking", .dwStyle = ES_NUMBER, .cx = 40, .nLimit = 4},
    {.nID = IDC_234_FEE, .nKind = DLG_CURRENCYEDIT, .pszText = "Fee", .pszTip = "Enter the extension fee", .cx = 60},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .pszTip = "Entend", .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .pszTip = "Cancel"},
    {.nID = IDC_234_HELP, .nKind = DLG_BUTTON, .pszText = "Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg(IDD_234_EXTEND, "Extend booking: Inquiry: Library services: Kel", s_aItems);

} // namespace

CExtendBookingDlg::CExtendBookingDlg(const char* pszBorrCat, const char* pszFeeRateCode, long, CWnd* pParent,
                                     CPermission* pPermission)
    : CQorDlg(IDD_234_EXTEND, pParent, 1, pPermission), m_strBorrCat(pszBorrCat ? pszBorrCat : ""),
      m_strFeeRateCode(pszFeeRateCode ? pszFeeRateCode : "")
{
    // Only a change of the days is watched. A fee typed by staff is not checked until OnOK.
    MapCommand(IDC_234_DAYS, EN_CHANGE, &CExtendBookingDlg::OnDaysChange);
}

CExtendBookingDlg::~CExtendBookingDlg() = default;

// The text is trimmed and put in upper case first, so " yes " counts as on. Other texts are read
// as a number: "2" is on, while "0" and "N" both give 0 and are off.
bool CExtendBookingDlg::IsFeeFormulaOn()
{
    const CText str = CQorControl::m_sParams.GetFeeFormula().AllTrim().Upper();
    if (str.IsEmpty())
        return false;
    if (str == "T" || str == "Y" || str == ".T." || str == "TRUE" || str == "YES")
        return true;
    return std::strtod(str.c_str(), nullptr) != 0.0;
}

// With MODAYOUT 1.50 and MORENEW 2.00, 4 days cost 1.50 * 4 + 2.00 = 8.00. The caller must have
// placed fees on a record first.
double CExtendBookingDlg::ComputeFee(CDBViewOuter& fees, int nDays, bool bFeeFormula)
{
    if (bFeeFormula)
        return fees.GetDouble("MOLOAN");
    return fees.GetDouble("MODAYOUT") * nDays + fees.GetDouble("MORENEW");
}

void CExtendBookingDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_234_FEE, m_editFee);
    DDX_Control(pDX, IDC_234_DAYS, m_editDays);
    DDX_Control(pDX, IDOK, m_btnOK);
}

int CExtendBookingDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    if (!m_fees.IsOpen())
        m_fees.MustUse(0, 1);
    // The two prefixes, category first, restrict the view, so that GoTop in OnDaysChange lands on
    // a fee record of this key or fails.
    m_fees.SetKeyPrefix(0, m_strBorrCat.c_str());
    m_fees.SetKeyPrefix(1, m_strFeeRateCode.c_str());
    m_editFee.SetAmount(0);
    m_btnOK.EnableWindow(FALSE);
    return 1;
}

// Each change of the days writes the fee anew, over anything staff typed there, so a changed fee
// has to be entered after the days. Without a fee record the fee is 0 and OK is still enabled for
// a positive number of days.
void CExtendBookingDlg::OnDaysChange()
{
    const int nDays = m_editDays.GetWindowTextString().empty() ? 0 : std::atoi(m_editDays.GetWindowTextString().c_str());
    double dFee = 0;
    bool bOK = nDays > 0;
    if (bOK && m_fees.GoTop())
    {
        dFee = ComputeFee(m_fees, nDays, IsFeeFormulaOn());
        bOK = dFee >= 0;
    }
    m_editFee.SetAmount(dFee);
    m_btnOK.EnableWindow(bOK ? TRUE : FALSE);
}

// Both values are checked again, since the fee can be edited after OK was enabled. On bad input
// the dialog beeps and stays open with m_nDays and m_dFee unchanged.
void CExtendBookingDlg::OnOK()
{
    const int nDays = std::atoi(m_editDays.GetWindowTextString().c_str());
    double dFee = 0;
    if (nDays <= 0 || !m_editFee.GetAmount(dFee) || dFee < 0)
    {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    m_nDays = nDays;
    m_dFee = dFee;
    EndDialog(IDOK);
}
