// Membership renewal at the desk: the borrower on the desk is expired
// (borrower state 5) and the operator renews instead of refusing. The new
// period comes from the renewal calculation "1005" when the borrower has a
// membership type on file, else from the operator in CRenewMembershipDlg;
// the renewal is charged to the payer (the family master, or the borrower)
// when the "M" fine rule's schedule has a minimum fine; then the borrower
// checks run again. Writes LBorrow (MEMSINCE, EXPIRY) and LFineled under
// change logs titled for the borrower, as one engine transaction, with the
// borrower record locked. UI thread
// only; the calculation runs synchronously here.
#include "desk/CirculateDlg.h"

#include "circulation/1005Component.h"
#include "circulation/MembershipCharge.h"
#include "dialogs/RenewMembershipDlg.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LMemtype.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace
{

constexpr unsigned IDS_CREATE_RENEWAL = 475;        // "Unable to create renewal component"
constexpr unsigned IDS_CREATE_CALCULATION = 476;    // "Unable to create renewal calculation interface"
constexpr unsigned IDS_RUN_RENEWAL = 477;           // "Unable to run renewal component"
constexpr unsigned IDS_STARTS_IN_FUTURE = 478;      // "Renewal period starts in the future."
constexpr unsigned IDS_ENTIRELY_IN_PAST = 479;      // "Renewal period is entirely in the past."
constexpr unsigned IDS_PROCEED = 480;               // "Do you want to proceed with the renewal?"
constexpr unsigned IDS_RENEWAL_PERIOD = 481;        // "Renewal period"
constexpr unsigned IDS_MEMBER_RENEWAL = 482;        // "Member renewal"
constexpr unsigned IDS_MEMBERSHIP_RENEWAL = 483;    // "Membership renewal"
constexpr unsigned IDS_AMOUNT_CHARGED = 484;        // "An amount has been charged for membership renewal"
constexpr unsigned IDS_NOT_UPDATED = 10262;         // "The borrower record could not be updated. ..."
constexpr unsigned IDS_CHARGE_NOT_RECORDED = 10263; // "The renewal charge could not be recorded."
constexpr unsigned IDS_RENEW = 5787;                // "Renew"

// Writes the new period into the borrower record the view stands on, which
// the caller has locked; false when the change log could not be opened (the
// record is then left as it was).
bool WritePeriod(CDBViewOuter& borrower, const CText& strBarcode, const CDate& start, const CDate& expiry)
{
    CLogFileScope log(borrower, strBarcode.c_str());
    if (!log.IsOpen())
        return false;
    borrower.Replace("MEMSINCE", start);
    borrower.Replace("EXPIRY", expiry);
    borrower.ReplaceRecord();
    log.Close();
    return true;
}

// The desk's renewal charge: event "M", booked as a renewal ("R").
SMembershipCharge RenewalCharge()
{
    SMembershipCharge charge;
    charge.pszEvent = "M";
    charge.pszContext = "R";
    charge.strItem = CText(IDS_MEMBER_RENEWAL, true);
    charge.strDesc = CText(IDS_MEMBERSHIP_RENEWAL, true);
    charge.strCharged = CText(IDS_AMOUNT_CHARGED, true);
    charge.strNotRecorded = CText(IDS_CHARGE_NOT_RECORDED, true);
    return charge;
}

enum class ERenewal
{
    Renewed,
    NotUpdated,        // the borrower record could not be written
    ChargeNotRecorded, // the charge could not be booked
};

// The new period and its charge, as one change: a renewal is never
// written without its charge, nor a charge without its renewal. The
// borrower view stands on the borrower, locked by the caller. Throws when
// the library cannot be written (busy at another workstation), with
// nothing written.
ERenewal WriteRenewal(CDBViewOuter& borrower, CLFineled& ledger, const CText& strBarcode, const CDate& start,
                      const CDate& expiry, const CDate& today, double& dCharged)
{
    dCharged = 0;
    const double dCharge = MembershipChargeAmount("M", strBarcode);
    CDBTransaction transaction("renew the membership");
    if (!WritePeriod(borrower, strBarcode, start, expiry))
        return ERenewal::NotUpdated;
    if (dCharge > 0 &&
        !BookMembershipCharge(ledger, RenewalCharge(), strBarcode, borrower.GetString("MASTER").AllTrim(), today, dCharge))
        return ERenewal::ChargeNotRecorded;
    transaction.Commit();
    dCharged = dCharge;
    return ERenewal::Renewed;
}

} // namespace

// Command 1045 and a typed "RENEW" reach the renewal without answering the
// expiry prompt as Override does. Left at the head of the queue it would
// hide every later prompt (the one the checks raise after the renewal
// included) and take the next answer meant for another.
void CCirculateDlg::DropExpiryPrompt()
{
    if (!m_pCurrentPrompt || m_pPromptEvent || m_pCurrentPrompt->m_pComponent != this || m_arrPrompts.empty() ||
        m_arrPrompts.front() != m_pCurrentPrompt)
        return;
    m_arrPrompts.erase(m_arrPrompts.begin());
    delete m_pCurrentPrompt;
    m_pCurrentPrompt = nullptr;
}

void CCirculateDlg::RenewMembership()
{
    // The expiry prompt offers Renew only to the groups of GetOverRenew; the
    // typed word and the command must not be a way round that.
    if (m_nBorrowerState == 5 && !m_bMayOverrideRenew)
        return;
    BeforeCommand();
    const CDate today = CDate::GetSysDate();
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    if (m_nBorrowerState == 5)
        DropExpiryPrompt();
    ClosePrompt();

    if (m_nBorrowerState != 5)
    {
        if (m_nTransactionState != 0)
            StartLoan();
        return;
    }

    m_bReservationsAvailable = 0;
    CBorrBarcode& borrower = *m_pBorrower;
    if (!borrower.Seek(borrower.Key(m_sBorrower.c_str())))
        return;
    const CText strBarcode = borrower.GetString("BARCODE");
    const CDate oldExpiry = borrower.GetDate("EXPIRY");
    const CText strMemtype = borrower.GetString("MEMTYPE").AllTrim();

    CLMemtype memtypes;
    const bool bTypeOnFile = !strMemtype.IsEmpty() && memtypes.Use(0, 1) &&
                             memtypes.Seek(memtypes.Key(strMemtype.c_str()));

    std::optional<ERenewal> eResult; // empty: nothing was tried
    double dCharged = 0;
    bool bNotUpdated = false;
    CDate newExpiry;
    if (bTypeOnFile)
    {
        std::unique_ptr<CQorComponent> pComponent;
        try
        {
            CMenuComponents menu;
            pComponent.reset(menu.GetComponent("1005"));
            if (!pComponent)
                throw CQorException(4, CText(IDS_CREATE_RENEWAL, true).c_str());
            auto* pCalculation = static_cast<IRenewalCalculation*>(pComponent->ConvertTo("IRenewalCalculation"));
            if (!pCalculation)
                throw CQorException(4, CText(IDS_CREATE_CALCULATION, true).c_str());
            pCalculation->SetLMemtype(&memtypes);
            pCalculation->SetMemtype(strMemtype.c_str());
            pCalculation->SetStart(borrower.GetDate("MEMSINCE"));
            pCalculation->SetExpiry(oldExpiry);
            pCalculation->SetRollToNext(true);
            if (!pComponent->Do(true))
                throw CQorException(4, CText(IDS_RUN_RENEWAL, true).c_str());
            // A calculation that failed leaves the old dates in place;
            // writing them would charge for a renewal that extends nothing.
            if (pComponent->m_bSucceeded == 0)
                throw CQorException(4, (CText(IDS_RUN_RENEWAL, true) + ": " + pComponent->GetReason()).c_str());

            const CDate start = pCalculation->GetStart();
            const CDate expiry = pCalculation->GetExpiry();
            const CText strPeriod = start.Export(-2) + " - " + expiry.Export(-2);
            bool bProceed = true;
            const int nWarning = pCalculation->GetWarning();
            if (nWarning == IRenewalCalculation::WARNING_FUTURE || nWarning == IRenewalCalculation::WARNING_PAST)
            {
                const unsigned nWhy = nWarning == IRenewalCalculation::WARNING_FUTURE ? IDS_STARTS_IN_FUTURE
                                                                                       : IDS_ENTIRELY_IN_PAST;
                const CText strText = CText(nWhy, true) + "\n" + strPeriod + "\n" + CText(IDS_PROCEED, true);
                bProceed = MessageBox(strText.c_str(), CText(IDS_RENEW, true).c_str(),
                                      MB_YESNO | MB_ICONQUESTION) == IDYES;
            }
            else
                MessageBox((CText(IDS_RENEWAL_PERIOD, true) + ": " + strPeriod).c_str(),
                           CText(IDS_RENEW, true).c_str(), MB_OK | MB_ICONINFORMATION);

            if (bProceed)
            {
                const CRecordLock lock(borrower);
                eResult = lock.IsLocked() ? WriteRenewal(borrower, *m_pFineled, strBarcode, start, expiry, today,
                                                         dCharged)
                                          : ERenewal::NotUpdated;
                newExpiry = expiry;
            }
        }
        catch (CException* pEx)
        {
            pEx->ReportError();
            pEx->Delete();
        }
        catch (const CException& ex)
        {
            ex.ReportError();
        }
    }
    else
    {
        CDate proposed = oldExpiry;
        proposed.AddMonth(CQorControl::m_sParams.GetMemShipLen());
        const CRecordLock lock(borrower);
        if (!lock.IsLocked())
            eResult = ERenewal::NotUpdated;
        else
        {
            CRenewMembershipDlg dlg(proposed, this);
            if (dlg.DoModal() == IDOK && dlg.IsAccepted())
            {
                try
                {
                    eResult = WriteRenewal(borrower, *m_pFineled, strBarcode, oldExpiry, dlg.GetExpiry(), today,
                                           dCharged);
                    newExpiry = dlg.GetExpiry();
                }
                catch (CException* pEx)
                {
                    pEx->ReportError();
                    pEx->Delete();
                }
                catch (const CException& ex)
                {
                    ex.ReportError();
                }
            }
        }
    }

    if (eResult == ERenewal::ChargeNotRecorded)
    {
        ReportMembershipCharge(this, RenewalCharge(), false, 0);
        bNotUpdated = true;
    }
    if (eResult == ERenewal::NotUpdated)
        bNotUpdated = true;
    if (bNotUpdated)
        MessageBox(CText(IDS_NOT_UPDATED, true).c_str(), CText(IDS_RENEW, true).c_str(),
                   MB_OK | MB_ICONEXCLAMATION);

    if (eResult == ERenewal::Renewed)
    {
        m_bExpired = !newExpiry.IsEmpty() && newExpiry <= today ? 1 : 0;
        if (dCharged > 0)
        {
            ReportMembershipCharge(this, RenewalCharge(), true, dCharged);
            // The payer is the one whose fines the desk totals, so the fines
            // panel shows the charge without the borrower being entered again.
            m_dblFinesTotal += dCharged;
        }
    }
    CheckBorrower();
}
