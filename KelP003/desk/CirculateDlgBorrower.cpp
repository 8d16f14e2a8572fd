// The borrower on the desk: loading and showing a borrower, the checks that
// run before items may follow (message, limits, fines, overdue loans,
// expiry, the category's master due date, reservations waiting), the
// borrower states they move through, and the desk's modes.
//
// Borrower states: 0 none, 1 checks under way, 2 message shown, 3 fines or
// overdue shown, 4 reservations waiting shown, 5 membership expired shown,
// 6 refused in this mode, 7 accepted, 8 master due date passed. Each finding
// is one desk prompt (owned by the desk, no event); Override and Finish on it
// change the check flags and run CheckBorrower again. UI thread only.
#include "desk/CirculateDlg.h"
#include "QORDB32/RecordLock.h"
#include "desk/AvailableReservationsPanel.h"
#include "desk/BorrowerLoansList.h"

#include "desk/DispatchPanel.h"
#include "desk/FinesPanel.h"
#include "desk/LoanDetail.h"
#include "desk/LoansPanel.h"
#include "desk/OverrideBar.h"
#include "desk/BookingsPanel.h"
#include "desk/ReservationFilterView.h"
#include "desk/ReservationsPanel.h"
#include "desk/ReturnPanel.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/LType.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorFile.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"

#include <cstdio>

namespace
{
constexpr int ICON_ERROR = 32513;
constexpr int ICON_WARNING = 32515;
constexpr int ICON_INFORMATION = 32516;
// A category limit at or above this figure counts as no limit. The lending loop in
// RunBorrowerChecks is skipped when no named category has a lower one.
constexpr double kUnlimited = 9999;

CText Money(double dAmount)
{
    char szBuffer[64];
    std::snprintf(szBuffer, sizeof szBuffer, "%.2f", dAmount);
    return CText(szBuffer);
}
} // namespace

// The caller fills in the texts and buttons, then hands the prompt to QueuePrompt, which has to
// happen before the matching SetBorrowerState call.
CCirculationPrompt* CCirculateDlg::NewDeskPrompt(int nIcon)
{
    auto* pPrompt = new CCirculationPrompt;
    pPrompt->m_nIcon = nIcon;
    pPrompt->m_pComponent = this;
    return pPrompt;
}

CText CCirculateDlg::FinesText() const
{
    return CText(304, true) + " (" + Money(m_dblFinesTotal) + ")   ";
}

// Takes the barcode as scanned or typed. A blank or unknown one empties the desk (state 0). A
// known one leaves m_pBorrower positioned on the borrower's record, which ShowBorrower and
// RunBorrowerChecks then read without seeking again.
void CCirculateDlg::SetBorrower(const char* pszBarcode)
{
    // A book-hire member's loans are printed when the member leaves the desk,
    // while the loans list and the member are still on it.
    if (m_bPrintLoans && !m_sBorrower.IsEmpty() && m_pLoansPanel && m_pLoansPanel->IsOpen() &&
        m_pLoansPanel->m_lbLoans.GetCount() > 0 && m_pBorrower->IsOpen() &&
        m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str())) && m_pBorrower->GetBool("BHMEMBER"))
        PrintLoanSlip();
    // Cleared whether or not a slip was printed, so a request made for one borrower cannot carry
    // over to the next.
    m_bPrintLoans = false;
    const CText strBarcode(pszBarcode);
    bool bFound = false;
    if (strBarcode.AllTrim().IsEmpty())
        m_sBorrower.Empty();
    else if (m_pBorrower->IsOpen() && m_pBorrower->Seek(m_pBorrower->Key(strBarcode.c_str())))
    {
        bFound = true;
        m_sBorrower = strBarcode;
        m_sMaster = m_pBorrower->GetString("MASTER");
        if (m_sMaster.AllTrim().IsEmpty())
            m_sMaster.Empty();
    }
    if (!bFound)
    {
        m_sBorrower.Empty();
        m_sMaster.Empty();
    }
    // The state is set before the panels are touched: ClearLoansPanel zeroes the remaining figures
    // only in state 0, and ShowBorrower chooses between filling and blanking its fields by the
    // same value.
    SetBorrowerState(bFound ? 1 : 0);
    ClearLoansPanel();
    ShowBorrower();
    if (m_nBorrowerState == 1)
    {
        // At a self-circulation desk the message is not raised, so the checks start at once.
        // Elsewhere CheckBorrower shows it first and runs the checks on its next call.
        m_bBorrowerMessagePending =
            !m_pBorrower->GetString("MESSAGE").AllTrim().IsEmpty() && !m_bSelfCirculation ? 1 : 0;
        CheckBorrower();
    }
}

// Works out all the findings in one pass and stores them as flags, without deciding anything;
// CheckBorrower picks the prompt. It starts by resetting the refusals and overrides of the
// previous borrower, so running it again for the same borrower would lose what the operator has
// already answered.
void CCirculateDlg::RunBorrowerChecks()
{
    CQorDlg::BeginWaitCursor();
    m_bExpired = m_bExpiredRefused = m_bOverdue = m_bOverdueRefused = 0;
    m_bFinesOverLimit = m_bFinesRefused = m_bOverdueShown = 0;
    m_bMasterDueRefused = m_bMasterDuePassed = m_bExpiryWarning = 0;
    m_bFinesUnderLimit = m_bReservationsAvailable = m_bReservationsShown = 0;
    m_dblFinesTotal = 0;
    for (int& n : m_anCategoryCounts)
        n = 0;
    for (int& n : m_anOverrideMarks)
        n = 0;
    CLBorrow& borrower = *m_pBorrower;
    // The remaining amounts start as the full limits and are counted down by the loans below. This
    // array is indexed from 1 like the LIMITCAT fields, while m_anCategoryCounts is indexed from
    // 0, so category 3 uses m_adblRemaining[3] and m_anCategoryCounts[2].
    for (int i = 1; i <= 5; ++i)
        m_adblRemaining[i] = borrower.GetDouble(("LIMITCAT" + std::to_string(i)).c_str());

    const CDate today = CDate::GetSysDate();
    CSystemParameters& params = CQorControl::m_sParams;
    // Walking the loans is worthwhile only if some category has both a name in the parameters and
    // a limit below kUnlimited.
    bool bLimits = false;
    for (int i = 1; i <= 5; ++i)
        if (!params.GetSpecTerm(i - 1).AllTrim().IsEmpty() && m_adblRemaining[i] < kUnlimited)
            bLimits = true;

    CText strLastType;
    CText strLastCategory;
    // Maps a loan type to its limit category, 1 to 5. The last answer is kept, so a run of loans
    // of one type costs a single seek; a blank answer is looked up again. An unknown type, a blank
    // category or a number outside the range falls into 5: "3" gives 3, "" and "7" give 5.
    auto categoryOf = [&](const CText& strLoanType) -> int {
        if (strLoanType != strLastType || strLastCategory.IsEmpty())
        {
            strLastType = strLoanType;
            strLastCategory.Empty();
            if (m_pLoanType->IsOpen() && m_pLoanType->Seek(m_pLoanType->Key(strLoanType.c_str())))
                strLastCategory = m_pLoanType->GetString("LIMITCAT").AllTrim();
        }
        const int nCategory = strLastCategory.IsEmpty() ? 5 : std::atoi(strLastCategory.c_str());
        return nCategory >= 1 && nCategory <= 5 ? nCategory : 5;
    };
    // Takes one loan off its category. With a cost limit of 50, two items costing 12.50 leave 25;
    // with a plain limit of 5 they leave 3. The result may go below zero, as nothing is clamped
    // here.
    auto count = [&](CDBView& view) {
        const int nCategory = categoryOf(view.GetString("LOANTYPE").AllTrim());
        m_adblRemaining[nCategory] -= params.GetCostLimit() ? view.GetDouble("CopyBarcode->COST") : 1.0;
        ++m_anCategoryCounts[nCategory - 1];
    };

    if (bLimits && m_pLoanBorrower->IsOpen())
    {
        for (int bOn = m_pLoanBorrower->Seek(m_pLoanBorrower->Key(m_sBorrower.c_str())); bOn; bOn = m_pLoanBorrower->Skip(1))
        {
            // The view continues with other borrowers after the last match, so the loop ends at
            // the first different code. Both sides are trimmed because stored codes may carry
            // padding.
            if (m_pLoanBorrower->GetString("BORRCODE").AllTrim() != m_sBorrower.AllTrim())
                break;
            // Book-hire loans use up the ordinary limits only when the parameters say so.
            if (m_pLoanBorrower->GetBool("ISBOOKHIRE") && !params.GetLimitBH())
                continue;
            // With a limit per day, loans lent on earlier days do not use up today's allowance.
            if (params.GetApplyLoanLimitPerDay() && !(m_pLoanBorrower->GetDate("LENT") == today))
                continue;
            count(*m_pLoanBorrower);
        }
    }
    // Under a daily limit, history rows whose SENT date is today are charged too, through the same
    // count, so the allowance does not depend on open loans alone.
    if (params.GetApplyLoanLimitPerDay() && m_pLoanHisBorr->IsOpen())
    {
        for (int bOn = m_pLoanHisBorr->Seek(m_pLoanHisBorr->Key(m_sBorrower.c_str())); bOn; bOn = m_pLoanHisBorr->Skip(1))
        {
            if (m_pLoanHisBorr->GetString("BORRCODE").AllTrim() != m_sBorrower.AllTrim())
                break;
            if (m_pLoanHisBorr->GetDate("SENT") == today)
                count(*m_pLoanHisBorr);
        }
    }

    m_bHousebound = borrower.GetBool("HBOUND") ? 1 : 0;
    m_stHousebound.ShowWindow(m_bHousebound ? SW_SHOWNA : SW_HIDE);
    const bool bStudent = borrower.GetString("INTEXT", 0) == "D";
    // The box is blanked as well as hidden, so that the code of an earlier student does not stay
    // in it.
    m_editStudentCode.SetWindowText(bStudent ? borrower.GetString("CODE").c_str() : "");
    m_editStudentCode.ShowWindow(bStudent ? SW_SHOWNA : SW_HIDE);
    m_stStudentLabel.ShowWindow(bStudent ? SW_SHOWNA : SW_HIDE);
    // Has to follow both counting loops, since it shows what they left in m_adblRemaining.
    ShowRemaining();

    // Fines of the payer: the master, or the borrower himself.
    const CText strPayer = m_sMaster.IsEmpty() ? m_sBorrower : m_sMaster;
    if (m_pFineled->IsOpen())
    {
        for (int bOn = m_pFineled->Seek(m_pFineled->Key(strPayer.c_str())); bOn; bOn = m_pFineled->Skip(1))
        {
            if (m_pFineled->GetString("BORRCODE").AllTrim() != strPayer.AllTrim())
                break;
            // Debits less credits give the balance: 10.00 charged and 4.00 paid leaves 6.00. A
            // balance of zero or less sets neither of the two fines flags.
            m_dblFinesTotal += m_pFineled->GetDouble("DEBIT") - m_pFineled->GetDouble("CREDIT");
        }
    }
    // The payer is looked up through m_pOtherBorrower so that m_pBorrower stays on the borrower,
    // whose fields are still needed below. The fine limit therefore comes from the payer's
    // category, not necessarily the borrower's own.
    if (m_dblFinesTotal > 0 && m_pOtherBorrower->Seek(m_pOtherBorrower->Key(strPayer.c_str())))
    {
        const CText strPayerCat = m_pOtherBorrower->GetString("BORRCAT");
        if (m_pBorrCat->Seek(m_pBorrCat->Key(strPayerCat.c_str())))
        {
            // Amounts compare with half a cent's tolerance.
            if (m_dblFinesTotal > m_pBorrCat->GetDouble("FINELIMIT") + 0.005)
                m_bFinesOverLimit = 1;
            else
                m_bFinesUnderLimit = 1;
        }
    }

    // Reservations held for the borrower to collect.
    if (m_pAvailReservations->IsOpen())
    {
        m_pAvailReservations->SetAvailFilter(1);
        // One hit is enough for the flag. CheckBorrower lists the reservations themselves when
        // their prompt comes up.
        if (m_pAvailReservations->Seek(m_pAvailReservations->Key(m_sBorrower.c_str())))
            m_bReservationsAvailable = 1;
    }

    // Overdue: the borrower's first loan in due-date order.
    if (m_pLoanBorrower->IsOpen() && m_pLoanBorrower->Seek(m_pLoanBorrower->Key(m_sBorrower.c_str())))
    {
        const CDate due = m_pLoanBorrower->GetDate("DUEDATE");
        // A loan due today is not yet overdue: on the 10th, a due date of the 9th counts and the
        // 10th does not. A loan without a due date is treated as overdue.
        if (due.IsEmpty() || due <= today - 1)
            m_bOverdue = 1;
    }

    const CDate expiry = borrower.GetDate("EXPIRY");
    // The last valid day already counts as expired. With 14 warning days and today the 1st, an
    // expiry on the 1st is expired, on the 15th gives a warning, and on the 16th gives nothing. An
    // empty date means no expiry.
    if (!expiry.IsEmpty() && expiry - params.GetDaysExpWar() <= today)
    {
        if (expiry <= today)
            m_bExpired = 1;
        else
            m_bExpiryWarning = 1;
    }

    // Moves m_pBorrCat from the payer's category to the borrower's own. Unlike the expiry, the
    // master due date itself still passes; the flag is set from the day after.
    if (m_pBorrCat->Seek(m_pBorrCat->Key(borrower.GetString("BORRCAT").c_str())))
    {
        const CDate masterDue = m_pBorrCat->GetDate("MASTERDUE");
        if (!masterDue.IsEmpty() && masterDue < today)
            m_bMasterDuePassed = 1;
    }

    // Fines within the limit and an approaching expiry are only announced here. They raise no
    // prompt and do not hold the borrower up.
    CText strInfo;
    if (m_bFinesUnderLimit)
        strInfo = FinesText();
    if (m_bExpiryWarning)
        strInfo += "\r" + CText(305, true) + " " + expiry.Export(-2) + ".";
    if (m_bFinesUnderLimit || m_bExpiryWarning)
        ShowMessage(strInfo.c_str(), ICON_INFORMATION);
    // The list is limited to loans due up to yesterday, and renewing from it stays blocked until
    // SetMode enters the borrower-loans mode. m_bOverdueShown tells SetBorrowerState that the
    // mode's own page must be brought back afterwards.
    if (m_bOverdue && m_pBorrowerLoansList && m_pBorrowerLoansList->IsOpen())
    {
        m_bOverdueShown = 1;
        m_pBorrowerLoansList->ShowWindow(SW_SHOWNA);
        m_pBorrowerLoansList->SetRenewBlocked(1);
        const CDate yesterday = today - 1;
        m_pBorrowerLoansList->ShowLoans(m_sBorrower.c_str(), &yesterday, 1);
    }
    CQorDlg::EndWaitCursor();
}

// Each finding's prompt is queued before its state is entered, so that the
// state can take the bar's first button away from an operator without the
// right (fines over the limit, a membership renewal).
void CCirculateDlg::CheckBorrower()
{
    // Returns do not depend on who is at the desk, so no borrower check runs in this mode.
    if (m_nMode == MODE_RETURNS)
        return;
    if (m_bBorrowerMessagePending)
    {
        // Dropped before the prompt goes up, so the next call passes this block. The clear flag is
        // set in advance: unless something resets it while the prompt is up, the next call erases
        // the message from the record.
        m_bBorrowerMessagePending = 0;
        m_bClearBorrowerMessage = 1;
        CCirculationPrompt* pPrompt = NewDeskPrompt(ICON_ERROR);
        pPrompt->SetMessage1(m_pBorrower->GetString("MESSAGE").AllTrim().c_str());
        pPrompt->SetMessage2(CText(303, true).c_str());
        pPrompt->SetSound1("BorrowerMessage.wav");
        pPrompt->m_bButton2Enabled = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetClearBorrMessage().c_str());
        QueuePrompt(pPrompt);
        SetBorrowerState(2);
        return;
    }
    if (m_nBorrowerState == 2)
    {
        // Coming back in state 2 means the message has been answered. If the log cannot be opened
        // or the record cannot be locked, the text stays on the record and the checks go ahead all
        // the same.
        if (m_bClearBorrowerMessage && m_pBorrower->IsOpen() && m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str())))
        {
            CLogFileScope log(*m_pBorrower, m_sBorrower.c_str());
            if (log.IsOpen() && m_pBorrower->Lock())
            {
                m_pBorrower->Replace("MESSAGE", "");
                m_pBorrower->ReplaceRecord();
                m_pBorrower->Unlock();
            }
        }
        m_bClearBorrowerMessage = 0;
        // Back to state 1, so that RunBorrowerChecks runs directly below in this same call.
        SetBorrowerState(1);
    }
    // The checks run only from state 1. Calls made from a later state work on the flags as they
    // stand, so a finding whose flag has been cleared is passed over and the next branch gets its
    // turn, down to AcceptBorrower.
    if (m_nBorrowerState == 1)
        RunBorrowerChecks();

    // Fines and overdue loans share one prompt and one state, each with its own message line and
    // sound, so both are answered together.
    if (m_bOverdue || m_bFinesOverLimit)
    {
        CCirculationPrompt* pPrompt = NewDeskPrompt(ICON_ERROR);
        if (m_bFinesOverLimit)
        {
            pPrompt->SetMessage1(FinesText().c_str());
            pPrompt->SetSound1("OutstandingFine.wav");
        }
        if (m_bOverdue)
        {
            pPrompt->SetMessage2((CText(306, true) + ".   ").c_str());
            pPrompt->SetSound2("OverdueLoan.wav");
        }
        pPrompt->m_bButton1Shown = m_bMayOverrideODue != 0;
        QueuePrompt(pPrompt);
        SetBorrowerState(3);
    }
    else if (m_bMasterDuePassed)
    {
        CCirculationPrompt* pPrompt = NewDeskPrompt(ICON_ERROR);
        CText strDue;
        // The category is sought again for the date text, as this branch may run in a later call
        // than the checks that set the flag.
        if (m_pBorrCat->Seek(m_pBorrCat->Key(m_pBorrower->GetString("BORRCAT").c_str())))
            strDue = m_pBorrCat->GetDate("MASTERDUE").Export(-2);
        pPrompt->SetMessage1((CText(5769, true) + " (" + strDue + ")").c_str());
        QueuePrompt(pPrompt);
        SetBorrowerState(8);
    }
    else if (m_bExpired || m_bReservationsAvailable)
    {
        // An expired membership and waiting reservations also share a prompt. When both apply, the
        // expiry decides the state (5) and the first button; with reservations alone there is no
        // first button and the state is 4.
        CCirculationPrompt* pPrompt = NewDeskPrompt(ICON_ERROR);
        if (m_bExpired)
        {
            pPrompt->SetMessage1((CText(307, true) + " " + m_pBorrower->GetDate("EXPIRY").Export(-2) + ".").c_str());
            pPrompt->SetSound1("MemberExpired.wav");
            pPrompt->SetButton1Text(CText(5787, true).c_str());
            pPrompt->m_bButton1Shown = m_bMayOverrideRenew != 0;
        }
        else
            pPrompt->m_bButton1Shown = false;
        if (m_bReservationsAvailable)
        {
            pPrompt->SetMessage2(CText(308, true).c_str());
            pPrompt->SetSound2("ReservAvail.wav");
            if (m_pAvailableReservations && m_pAvailableReservations->IsOpen())
            {
                m_pAvailableReservations->ShowReservations(m_pAvailReservations.get(), m_sBorrower.c_str());
                m_pAvailableReservations->ShowWindow(SW_SHOWNA);
            }
            // Leaving state 4, 5 or 8 uses this to bring the mode's page back over the
            // reservations.
            m_bReservationsShown = 1;
        }
        // No first message means reservations only, which deserves a warning rather than an error
        // icon.
        if (pPrompt->GetMessage1().IsEmpty())
            pPrompt->m_nIcon = ICON_WARNING;
        QueuePrompt(pPrompt);
        SetBorrowerState(m_bExpired ? 5 : 4);
    }
    else
        AcceptBorrower();
}

void CCirculateDlg::ShowBorrower()
{
    // Picks up what the controls hold before the members change, because the UpdateData(FALSE) at
    // the end writes all bound fields back and would otherwise undo unsaved input.
    UpdateData(TRUE);
    CText strPhoto;
    if (m_nBorrowerState != 0)
    {
        CLBorrow& borrower = *m_pBorrower;
        m_stBorrowerBox.SetWindowText(borrower.GetString("INTEXT_DESC").c_str());
        m_sBarcodeText = borrower.GetString("BARCODE");
        m_sNameText = borrower.GetString("BORROWER_NAME");
        // The master's name goes in brackets on a second line. It is read through m_pOtherBorrower
        // to leave the borrower's record current.
        if (!m_sMaster.IsEmpty() && m_pOtherBorrower->Seek(m_pOtherBorrower->Key(m_sMaster.c_str())))
            m_sNameText += "\r\n[" + m_pOtherBorrower->GetString("BORROWER_NAME_ROLLCLASS") + "]";
        m_sLocationText = borrower.GetString("SCHYEAR_ROLLCLASS");
        m_sBorrowerCategory = borrower.GetString("BORRCAT");
        m_sCategoryText = borrower.GetString("LBorrCat->DESC");
        if (!m_bSelfCirculation)
            m_sInfoText = borrower.GetString("COMMENT");
        strPhoto = borrower.GetString("DISPLAY_IMAGE");
    }
    else
    {
        m_stBorrowerBox.SetWindowText("");
        m_sBarcodeText.Empty();
        m_sNameText.Empty();
        m_sLocationText.Empty();
        m_sBorrowerCategory.Empty();
        m_sCategoryText.Empty();
        if (!m_bSelfCirculation)
            m_sInfoText.Empty();
        m_editStudentCode.SetWindowText("");
        m_bHousebound = 0;
        m_stHousebound.ShowWindow(SW_HIDE);
    }
    UpdateData(FALSE);
    if (strPhoto.IsEmpty() && CQorFile::Exists(".\\NOBORROWER.BMP"))
        strPhoto = ".\\NOBORROWER.BMP";
    m_imgPhoto.SetFilename(strPhoto.c_str());
}

// Turns the refusals into state 6 or 7 for the current mode. The same borrower can differ by mode:
// refused for overdue loans, he is 6 in loans but 7 in reservations. An expiry refusal counts
// everywhere except in fines.
void CCirculateDlg::AcceptBorrower()
{
    const bool bExpired = m_bExpiredRefused != 0;
    switch (m_nMode)
    {
    case MODE_LOANS:
        SetBorrowerState(bExpired || m_bOverdueRefused || m_bFinesRefused || m_bMasterDueRefused ? 6 : 7);
        break;
    case MODE_BOOKINGS:
    case MODE_RESERVATIONS:
        SetBorrowerState(bExpired ? 6 : 7);
        break;
    case MODE_FINES:
        SetBorrowerState(7);
        break;
    case MODE_DISPATCH:
        SetBorrowerState(bExpired ? 6 : 7);
        // Dispatch goes to the master's account. SwitchToMaster runs after the state is set
        // because it takes this borrower off the desk and searches for the other.
        if (!bExpired)
            SwitchToMaster();
        break;
    default:
        break;
    }
    if (m_pOverrideBar)
        m_pOverrideBar->ShowOverrideButton();
}

void CCirculateDlg::SetOverrideEnabled(bool bEnable)
{
    m_btnOverride.EnableWindow(bEnable ? TRUE : FALSE);
}

void CCirculateDlg::DisableBarOverride()
{
    if (!m_pOverrideBar)
        return;
    m_pOverrideBar->m_btnOverride.EnableWindow(FALSE);
    m_pOverrideBar->ShowOverrideButton();
}

// Has two halves: undoing what the old state set up, done only on a real change, and setting up
// the new state, done even when it is the same. SetMode relies on the second half to apply an
// unchanged state to a newly chosen mode.
void CCirculateDlg::SetBorrowerState(int nState)
{
    const int nOld = m_nBorrowerState;
    if (nState != nOld)
    {
        switch (nOld)
        {
        case 0: EnableNameButton(1); break;
        case 2:
            SetOverrideEnabled(false);
            EnableModeButtons(1);
            break;
        case 3:
            SetOverrideEnabled(false);
            // The overdue loans made way for the mode's panel unless the
            // reservations waiting come next over them.
            if (m_bOverdueShown && !m_bReservationsAvailable)
                m_tabPages.ShowPage(m_nMode);
            // Going on to state 4 or 5 keeps the mode buttons locked, which is why those states
            // skip locking them again when they come from 3.
            if (nState != 4 && nState != 5)
                EnableModeButtons(1);
            break;
        case 4:
        case 5:
        case 8:
            EnableModeButtons(1);
            if (m_bReservationsShown)
                m_tabPages.ShowPage(m_nMode);
            break;
        case 6:
            if (nState != 0)
                EnableNameButton(0);
            break;
        default: break;
        }
    }
    m_nBorrowerState = nState;
    switch (nState)
    {
    case 0:
        SetPromptLabel(CText(9700, true).c_str());
        SetModeColour(COLOUR_IDLE);
        RefreshModePanel(0);
        EnableNameButton(1);
        break;
    case 1: EnableNameButton(0); break;
    case 2:
        SetPromptLabel(CText(9701, true).c_str());
        SetOverrideEnabled(true);
        EnableModeButtons(0);
        break;
    case 3:
    {
        // Each finding needs its own right. With both present, lacking either one blocks the
        // override, even if the other could be waived.
        const bool bBlocked = (m_bFinesOverLimit && !m_bMayOverrideLarge) || (m_bOverdue && !m_bMayOverrideODue);
        SetPromptLabel(CText(bBlocked ? 9702 : 9701, true).c_str());
        SetOverrideEnabled(!bBlocked);
        if (bBlocked)
            DisableBarOverride();
        SetModeColour(COLOUR_STOP);
        EnableModeButtons(0);
        break;
    }
    case 4:
        SetPromptLabel(CText(9702, true).c_str());
        SetModeColour(COLOUR_IDLE);
        if (nOld != 3)
            EnableModeButtons(0);
        break;
    case 5:
        SetPromptLabel(CText(m_bMayOverrideRenew ? 9703 : 9702, true).c_str());
        SetOverrideEnabled(m_bMayOverrideRenew != 0);
        if (!m_bMayOverrideRenew)
            DisableBarOverride();
        if (m_pOverrideBar)
            m_pOverrideBar->SetOverrideMode(1);
        SetModeColour(COLOUR_STOP);
        if (nOld != 3)
            EnableModeButtons(0);
        break;
    // A refused borrower stays on the desk: the name button works again for choosing another, but
    // the panel is refreshed without opening item entry.
    case 6:
        SetPromptLabel(CText(9704, true).c_str());
        SetModeColour(COLOUR_STOP);
        EnableNameButton(1);
        RefreshModePanel(6);
        break;
    case 7:
        SetPromptLabel(CText(9705, true).c_str());
        SetModeColour(COLOUR_GO);
        RefreshModePanel(7);
        EnableNameButton(1);
        break;
    case 8:
        SetPromptLabel(CText(9701, true).c_str());
        SetOverrideEnabled(true);
        SetModeColour(COLOUR_STOP);
        EnableModeButtons(0);
        break;
    default: break;
    }
}

// The wanted setting is remembered even when the button is absent or the desk is self-circulating,
// so m_bNameEnabled can be relied on in place of the button.
void CCirculateDlg::EnableNameButton(int bEnable)
{
    m_bNameEnabled = bEnable;
    if (!m_bSelfCirculation && m_btnName.GetSafeHwnd())
        m_btnName.EnableWindow(bEnable ? TRUE : FALSE);
}

void CCirculateDlg::EnableItemButton(int bEnable)
{
    m_bItemEnabled = bEnable;
    if (!m_bSelfCirculation && m_btnItem.GetSafeHwnd())
        m_btnItem.EnableWindow(bEnable ? TRUE : FALSE);
}

// Locked while a finding waits for an answer, so that the mode cannot be switched from these
// buttons under an open prompt.
void CCirculateDlg::EnableModeButtons(int bEnable)
{
    for (CThumbButton* pButton : {&m_btnLoan, &m_btnBooking, &m_btnReserve, &m_btnFine, &m_btnReturn, &m_btnDispatch})
        if (pButton->GetSafeHwnd())
            pButton->EnableWindow(bEnable ? TRUE : FALSE);
}

void CCirculateDlg::SetModeColour(COLORREF crColour)
{
    if (m_nMode == MODE_BORROWER_LOANS)
        return;
    // Returns are ready without a borrower, so the idle colour that state 0 asks for becomes the
    // go colour here.
    if (m_nMode == MODE_RETURNS && crColour == COLOUR_IDLE)
        crColour = COLOUR_GO;
    GetModeButton(m_nMode).SetCheckColour(crColour);
}

// Passes the outcome to the current mode's panel. SetBorrowerState calls it with 0 for no
// borrower, 6 for refused and 7 for accepted.
void CCirculateDlg::RefreshModePanel(int nState)
{
    switch (m_nMode)
    {
    case MODE_LOANS:
        if (nState == 0)
        {
            if (m_pLoansPanel && m_pLoansPanel->IsOpen())
                m_pLoansPanel->m_lbLoans.ResetContent();
            ShowDiskButton(false);
            break;
        }
        m_btnBorrower.EnableWindow(TRUE);
        if (nState == 7)
        {
            EnableItemButton(1);
            const CPermission* pPermission = GetPermission();
            // Without a permission object printing is allowed; otherwise the right decides.
            if (!pPermission || pPermission->Get(2))
                m_btnPrint.EnableWindow(TRUE);
        }
        ShowDiskButton(nState == 7);
        break;
    case MODE_BOOKINGS:
        if (m_pBookingsPanel)
        {
            if (nState == 7)
                m_btnBorrower.EnableWindow(TRUE);
            // A string of blanks stands for no borrower, so a refused borrower leaves this panel
            // as empty as a vacant desk does.
            m_pBookingsPanel->SetBorrower(nState == 7 ? m_sBorrower.c_str() : "          ");
        }
        break;
    case MODE_RESERVATIONS:
        if (m_pReservationsPanel)
        {
            if (nState == 7)
                m_btnBorrower.EnableWindow(TRUE);
            m_pReservationsPanel->SetBorrower(nState == 7 ? m_sBorrower.c_str() : "          ");
        }
        break;
    case MODE_FINES:
        if (!m_pFinesPanel)
            break;
        if (nState == 0)
            m_pFinesPanel->SetBorrower("          ", "", 0);
        else
        {
            m_btnBorrower.EnableWindow(TRUE);
            // The panel gets the master and the total from RunBorrowerChecks along with the
            // borrower, since the fines may be the master's.
            m_pFinesPanel->SetBorrower(m_sBorrower.c_str(), m_sMaster.c_str(), m_dblFinesTotal);
        }
        break;
    case MODE_DISPATCH:
        if (!m_pDispatchPanel)
            break;
        ShowDiskButton(nState == 7);
        if (nState == 7)
        {
            m_btnBorrower.EnableWindow(TRUE);
            m_pDispatchPanel->m_sBorrower = m_sBorrower;
            break;
        }
        m_pDispatchPanel->m_sBorrower = "          ";
        if (m_pDispatchPanel->IsOpen())
            m_pDispatchPanel->m_lbDispatched.ResetContent();
        break;
    default: break;
    }
}

void CCirculateDlg::ClearLoansPanel()
{
    if (m_pLoansPanel && m_pLoansPanel->IsOpen())
    {
        if (m_pLoansPanel->m_btnDueDate.IsWindowEnabled())
        {
            m_pLoansPanel->m_btnDueDate.EnableWindow(FALSE);
            m_pLoansPanel->m_btnDueDate.ShowWindow(SW_HIDE);
        }
        m_pLoansPanel->m_lbLoans.ResetContent();
        // Zeroed only for an empty desk. For a new borrower the old figures stay until
        // ShowRemaining replaces them during the checks.
        if (m_nBorrowerState == 0)
            for (int i = 0; i < CLoansPanel::kCategories; ++i)
                m_pLoansPanel->SetRemaining(i, 0);
    }
    if (m_pDispatchPanel && m_pDispatchPanel->IsOpen())
        m_pDispatchPanel->m_lbDispatched.ResetContent();
    if (m_nMode == MODE_LOANS)
    {
        m_btnBorrower.EnableWindow(FALSE);
        EnableItemButton(0);
    }
    else if (m_nMode == MODE_BOOKINGS || m_nMode == MODE_RESERVATIONS || m_nMode == MODE_FINES || m_nMode == MODE_DISPATCH)
        m_btnBorrower.EnableWindow(FALSE);
}

void CCirculateDlg::ShowRemaining()
{
    if (!m_pLoansPanel)
        return;
    for (int i = 0; i < CLoansPanel::kCategories; ++i)
    {
        // An open loan detail takes precedence over the figures from the checks. It counts
        // categories from 0, the array from 1. The cast drops the fraction, so 12.75 is shown as
        // 12.
        const double d = m_pLoanDetail ? m_pLoanDetail->GetCategoryAmount(i) : m_adblRemaining[i + 1];
        m_pLoansPanel->SetRemaining(i, static_cast<int>(d));
    }
}

void CCirculateDlg::SwitchToMaster()
{
    if (m_sMaster.IsEmpty())
        return;
    // Copied first because m_sMaster belongs to the borrower that OnFinish is about to dismiss.
    // The code is then put in the entry box and searched as if it had been typed.
    const CText strMaster = m_sMaster;
    OnFinish();
    m_editEntry.SetWindowText(strMaster.c_str());
    m_bFirstKeySeen = 0;
    OnSearch();
}

void CCirculateDlg::OnModeButton(UINT nID)
{
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    SetMode(static_cast<int>(nID));
    // Repeated here because SetMode reaches the switch only through AcceptBorrower, which skips it
    // for a refused borrower, and returns early if dispatch was already on. Once the borrower has
    // no master, the call does nothing.
    if (nID == MODE_DISPATCH)
        SwitchToMaster();
}

// Closes down the old mode, swaps m_nMode, then sets up the new one. The first part has to run
// while m_nMode still names the old mode, and the second needs the new value, since the colour and
// panel helpers act on m_nMode.
void CCirculateDlg::SetMode(int nMode)
{
    if (nMode == m_nMode)
        return;
    switch (m_nMode)
    {
    case MODE_LOANS:
        SetTransactionState(0);
        m_btnBorrower.EnableWindow(FALSE);
        EnableItemButton(0);
        m_btnPrint.EnableWindow(FALSE);
        if (!m_bSelfCirculation)
        {
            m_btnDisk.EnableWindow(FALSE);
            m_btnDisk.ShowWindow(SW_HIDE);
        }
        break;
    case MODE_BOOKINGS:
    case MODE_RESERVATIONS:
        m_btnBorrower.EnableWindow(FALSE);
        break;
    case MODE_FINES:
        m_btnBorrower.EnableWindow(FALSE);
        // Brings the panel's current total back, so that a return to fines mode or a later fines
        // text starts from it and not from the amount found by the checks.
        if (m_nBorrowerState != 0 && m_pFinesPanel)
            m_dblFinesTotal = m_pFinesPanel->GetTotal();
        break;
    case MODE_RETURNS:
        // The last return and its Status offer belong to returns mode.
        if (m_pReturnPanel && m_pReturnPanel->IsOpen())
        {
            m_pReturnPanel->Clear();
            m_pReturnPanel->m_btnStatus.EnableWindow(FALSE);
            m_pReturnPanel->m_btnStatus.ShowWindow(SW_HIDE);
        }
        // Undoes what entering returns mode disabled further down: the name button and Finish.
        EnableNameButton(1);
        m_btnPrint.EnableWindow(FALSE);
        m_btnFinish.EnableWindow(TRUE);
        ShowRemaining();
        break;
    case MODE_DISPATCH:
        m_btnBorrower.EnableWindow(FALSE);
        if (!m_bSelfCirculation)
        {
            m_btnDisk.EnableWindow(FALSE);
            m_btnDisk.ShowWindow(SW_HIDE);
        }
        break;
    case MODE_BORROWER_LOANS:
        EnableNameButton(1);
        break;
    default: break;
    }
    GetModeButton(m_nMode).SetCheck(0);
    m_nPreviousMode = m_nMode;
    m_nMode = nMode;
    switch (nMode)
    {
    case MODE_LOANS:
    case MODE_BOOKINGS:
    case MODE_RESERVATIONS:
    case MODE_FINES:
    case MODE_DISPATCH:
        GetModeButton(nMode).SetCheck(1);
        m_tabPages.ShowPage(nMode);
        // Acceptance and refusal depend on the mode, so they are decided again: a borrower refused
        // for fines is 7 in bookings and becomes 6 on switching to loans. Other states are simply
        // entered again, which for state 0 also empties the new panel.
        if (m_nBorrowerState == 7 || m_nBorrowerState == 6)
            AcceptBorrower();
        else
            SetBorrowerState(m_nBorrowerState);
        if (nMode == MODE_LOANS)
            SetTransactionState(0);
        break;
    case MODE_RETURNS:
        GetModeButton(nMode).SetCheck(1);
        m_tabPages.ShowPage(nMode);
        SetModeColour(COLOUR_GO);
        EnableNameButton(0);
        m_btnFinish.EnableWindow(FALSE);
        SetReturnState(0);
        SetPromptLabel(CText(9706, true).c_str());
        break;
    case MODE_BORROWER_LOANS:
        m_tabPages.ShowPage(nMode);
        EnableNameButton(0);
        if (m_pBorrowerLoansList && m_pBorrowerLoansList->IsOpen())
        {
            // Lifts the block that the overdue display put on renewing. The list is then loaded
            // without the date that RunBorrowerChecks passes, except during a desk renewal, when
            // its contents are left as they are.
            m_pBorrowerLoansList->SetRenewBlocked(0);
            if (!m_bDeskRenewal)
                m_pBorrowerLoansList->ShowLoans(m_sBorrower.c_str(), nullptr, 1);
        }
        break;
    default: break;
    }
    if (m_pOverrideBar)
        m_pOverrideBar->ShowOverrideButton();
}
