// The circulation desk's due-date change (command 1060, the loans panel's
// "Date due"): the operator gives a new due date for the selected loan or
// for every loan in the list; the desk writes it into each loan, into the
// loans of the items of a lent resource box, and into the list line. UI
// thread only.
//
// An advance-booking loan is special. Extended beyond its next open day, it
// is renewed through the loan chain as a desk renewal with the given due
// date and the extension in booking open days; the desk waits for the chain
// as a loan entered from another window waits (OnEnterLoan). Otherwise the
// outside components change the booking: "948" moves its last day, "949"
// finds the despatched booking, and "958" writes its segments again after
// the old ones are deleted. A line's own writes (booking, segments, loans)
// are one transaction: a failure leaves that line and the booking as they
// were, and the lines already changed stay changed.
#include "desk/CirculateDlg.h"

#include "desk/DeskBookingTexts.h"
#include "desk/DeskBookingViews.h"
#include "desk/LoanDetail.h"
#include "desk/LoansPanel.h"
#include "dialogs/DueDateDlg.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LCalendr.h"
#include "outside/AdvanceBooking.h"
#include "win/Wnd.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int ICON_WARNING = CCirculationPrompt::ICON_EXCLAMATION;
// How long one round of the renewal wait lets the queue rest, in ms.
constexpr unsigned kRenewalWaitStepMs = 200;

// The item barcode (before the first TAB) and the remainder (after the
// second TAB) of a loans-list line.
void SplitLine(const CText& strLine, CText& strItem, CText& strRest)
{
    const std::string& s = strLine.str();
    const std::size_t nFirst = s.find('\t');
    strItem = CText(s.substr(0, nFirst));
    const std::size_t nSecond = nFirst == std::string::npos ? std::string::npos : s.find('\t', nFirst + 1);
    strRest = nSecond == std::string::npos ? CText() : CText(s.substr(nSecond + 1));
}

CText Words(unsigned n1, const CText& str2, unsigned n3)
{
    return CText(n1, true) + " " + str2 + " " + CText(n3, true);
}

// One of "948", "949", "958", created and converted; throws with the
// component's title (nTitle) when either fails. The caller runs it with Run.
template <class TInterface>
TInterface* StartComponent(std::unique_ptr<CQorComponent>& pComponent, const char* pszNumber, const char* pszInterface,
                           unsigned nTitle)
{
    const CText strTitle(nTitle, true);
    const CText strCaption = strTitle + " " + CText(IDS_ERROR, true);
    pComponent.reset(CMenuComponents().GetComponent(pszNumber));
    if (!pComponent)
        throw CQorException(4, Words(IDS_NO_START, strTitle, IDS_COMPONENT).c_str(), strCaption.c_str());
    auto* pInterface = static_cast<TInterface*>(pComponent->ConvertTo(pszInterface));
    if (!pInterface)
    {
        pComponent.reset();
        throw CQorException(4, Words(IDS_NO_CONVERT, strTitle, IDS_INTERFACE).c_str(), strCaption.c_str());
    }
    return pInterface;
}

// Runs it to the end; a run that does not start, or ends without success,
// throws (the component deleted first). bExactlyOne: only a success word of
// exactly 1 counts.
void RunComponent(std::unique_ptr<CQorComponent>& pComponent, unsigned nTitle, bool bExactlyOne = false)
{
    const CText strTitle(nTitle, true);
    const CText strCaption = strTitle + " " + CText(IDS_ERROR, true);
    if (!pComponent->Do(true))
    {
        pComponent.reset();
        throw CQorException(4, Words(IDS_FAILED_TO_INVOKE, strTitle, IDS_COMPONENT).c_str(), strCaption.c_str());
    }
    const bool bDone = bExactlyOne ? pComponent->m_bSucceeded == 1 : pComponent->m_bSucceeded != 0;
    if (!bDone)
    {
        const CText strReason = pComponent->GetReason();
        pComponent.reset();
        throw CQorException(4, strReason.c_str(), strCaption.c_str());
    }
}
} // namespace

void CCirculateDlg::OnDateDue()
{
    ShowMessage("", 0);
    m_editEntry.SetFocus();
    if (!m_pLoansPanel || !m_pLoansPanel->IsOpen())
        return;
    CListBox& list = m_pLoansPanel->m_lbLoans;
    const int nSelected = list.GetCurSel();
    if (nSelected < 0)
        return;
    CText strLine, strItem, strRest;
    list.GetText(nSelected, strLine);
    SplitLine(strLine, strItem, strRest);

    CDeskBookingViews& views = BookingViews();
    CLoanBarcode& loans = views.m_loans;
    const CText strNotOnLoan = CText(IDS_NOT_ON_LOAN, true) + ".";
    if (!loans.Seek(loans.Key(strItem.c_str(), m_sBorrower.c_str())))
    {
        ShowMessage(strNotOnLoan.c_str(), ICON_WARNING);
        return;
    }

    CDueDateDlg dlg(this);
    dlg.SetDueDate(loans.GetDate("DUEDATE"));
    dlg.SetShowApplyTo(1);
    (void)dlg.DoModal();
    if (!dlg.IsAccepted())
        return;
    const bool bAll = dlg.IsApplyToAll();

    std::vector<int> anLines;
    if (bAll)
        for (int i = 0; i < list.GetCount(); ++i)
            anLines.push_back(i);
    else
        anLines.push_back(nSelected);

    for (const int nLine : anLines)
    {
        if (nLine >= list.GetCount())
            break;
        list.GetText(nLine, strLine);
        SplitLine(strLine, strItem, strRest);
        CDate dNew = dlg.GetDueDate();
        dNew.NextWorkDay(m_pCalendar.get());

        if (!loans.Seek(loans.Key(strItem.c_str(), m_sBorrower.c_str())))
        {
            ShowMessage(strNotOnLoan.c_str(), ICON_WARNING);
            continue;
        }
        CDate dNext = loans.GetDate("DUEDATE") + 1;
        dNext.NextWorkDay(m_pCalendar.get());
        const CDate dLent = loans.GetDate("LENT");
        const bool bBooking = loans.GetString("ADVBOOK") == "Y";

        // The renewal chain writes on its own threads while the desk waits,
        // so its loan is changed apart from the booking's own transaction.
        std::unique_ptr<CDBTransaction> pTransaction;
        if (bBooking && !(dNext < dNew))
            pTransaction = std::make_unique<CDBTransaction>("change the due date");
        if (bBooking && !ChangeBookingDueDate(strItem, dNew, dNext, dLent))
            continue;
        if (!pTransaction)
            pTransaction = std::make_unique<CDBTransaction>("change the due date");

        if (!loans.Seek(loans.Key(strItem.c_str(), m_sBorrower.c_str())) || !WriteDueDate(loans, dNew, strItem))
            continue;

        CGrOwning& boxes = views.m_boxes;
        const CText strBoxKey = boxes.Key(strItem.c_str());
        boxes.SetRestrictTo(strBoxKey.c_str());
        if (boxes.Seek(strBoxKey.c_str()))
        {
            ShowMessage(CText(IDS_PROCESSING_BOX, true).c_str(), 0);
            int nItem = 0;
            for (int bFound = 1; bFound; bFound = boxes.Skip())
            {
                ++nItem;
                ShowMessage((CText(IDS_PROCESSING_BOX_ITEM, true) + " " + CText().FromLong(nItem)).c_str(), 0);
                const CText strOwned = boxes.GetString("OWNED");
                if (loans.Seek(loans.Key(strOwned.c_str(), m_sBorrower.c_str())))
                    (void)WriteDueDate(loans, dNew, strOwned);
            }
            ShowMessage("", 0);
        }
        boxes.SetRestrictTo("");
        pTransaction->Commit();

        // The renewal's own line (the chain writes one) gives way to this one,
        // in the place the loan had.
        RemoveLoanLine(strItem.c_str());
        const int nAt = nLine <= list.GetCount() ? nLine : list.GetCount();
        list.InsertString(nAt, (strItem + "\t" + dNew.Export(-2) + "\t" + strRest).c_str());
        list.SetCurSel(nAt);
    }
}

bool CCirculateDlg::WriteDueDate(CDBViewOuter& loans, const CDate& dDue, const CText& strItem)
{
    CRecordLock lock(loans);
    if (!lock.IsLocked() || loans.IsDeleted())
        return false;
    CLogFileScope log(loans, (strItem + m_sBorrower).c_str());
    if (!log.IsOpen())
        return false;
    loans.Replace("DUEDATE", dDue);
    loans.ReplaceRecord();
    log.Close();
    return true;
}

bool CCirculateDlg::ChangeBookingDueDate(const CText& strItem, const CDate& dNew, const CDate& dNext, const CDate& dLent)
{
    // The extension in open booking days, counted from the next day.
    const CText strOpenDays = CQorControl::m_sParams.GetAdvBkOpenDays();
    int nDays = 0;
    for (CDate d = dNext; d < dNew;)
    {
        const CDate dBefore = d;
        ++nDays;
        d.ForwardWorkDays(1, m_pCalendar.get(), strOpenDays.c_str());
        // A calendar without another open day cannot move the date on.
        if (d <= dBefore)
            break;
    }
    m_nExtendDays = nDays;

    if (dNext < dNew)
    {
        SetMode(MODE_LOANS);
        m_bDeskRenewal = true;
        m_bGivenDueDate = true;
        m_editEntry.SetWindowText(strItem.c_str());
        m_bFirstKeySeen = 0;
        OnSearch();
        // An entry the desk refused starts no chain and would leave the wait
        // nothing to end it: the loan stays as it is.
        if (!m_pLoanDetail && m_lstInput.empty())
        {
            m_bDeskRenewal = false;
            m_bGivenDueDate = false;
            return false;
        }
        // The chain's reports and prompts arrive through this pump; its end
        // clears m_bDeskRenewal (m_bGivenDueDate too when it failed), closing
        // the desk clears the waiting flag.
        m_bWaitingForDeskLoan = true;
        while (m_bDeskRenewal && m_bWaitingForDeskLoan)
            (void)PumpMessagesUntil([this] { return !m_bDeskRenewal || !m_bWaitingForDeskLoan; }, kRenewalWaitStepMs);
        m_bWaitingForDeskLoan = false;
        const bool bRenewed = m_bGivenDueDate;
        m_bGivenDueDate = false;
        return bRenewed;
    }

    std::unique_ptr<CQorComponent> pExtend;
    IExtendBooking* pExtendBooking = StartComponent<IExtendBooking>(pExtend, "948", "IExtendBooking", IDS_EXTEND_BOOKING);
    pExtendBooking->SetBorrower(m_sBorrower.c_str());
    pExtendBooking->SetBarcode(strItem.c_str());
    pExtendBooking->SetLentDate(dLent);
    pExtendBooking->SetDueDate(dNew);
    RunComponent(pExtend, IDS_EXTEND_BOOKING);
    pExtend.reset();

    CAdvBorrower bookings;
    bookings.MustUse(1, 1);
    std::unique_ptr<CQorComponent> pLocate;
    ILocateDispatchedBooking* pLocateBooking =
        StartComponent<ILocateDispatchedBooking>(pLocate, "949", "ILocateDispatchedBooking", IDS_LOCATE_BOOKING);
    pLocateBooking->SetBarcode(strItem.c_str());
    pLocateBooking->SetBorrower(m_sBorrower.c_str());
    pLocateBooking->SetLentDate(dLent);
    pLocateBooking->SetBookingView(&bookings);
    if (!pLocate->Do(true))
    {
        pLocate.reset();
        throw CQorException(4, Words(IDS_FAILED_TO_INVOKE, CText(IDS_LOCATE_BOOKING, true), IDS_COMPONENT).c_str(),
                            (CText(IDS_LOCATE_BOOKING, true) + " " + CText(IDS_ERROR, true)).c_str());
    }
    const bool bFound = pLocate->m_bSucceeded == 1;
    pLocate.reset();
    if (!bFound)
        return true;

    // "958" is made ready before any segment goes, so that a missing or
    // unusable component leaves the booking with its segments.
    std::unique_ptr<CQorComponent> pGenerate;
    IGenerateSegments* pSegments =
        StartComponent<IGenerateSegments>(pGenerate, "958", "IGenerateSegments", IDS_GENERATE_SEGMENTS);

    const CText strBookNum = bookings.GetString("BOOKNUM", 0);
    CSegBookNumFrom segments;
    segments.MustUse(1, 1);
    const CText strKey = segments.Key(strBookNum.c_str());
    segments.SetRestrictTo(strKey.c_str());
    const CText strLogTitle(IDS_REMOVE_SEGMENTS, true);
    for (int bFoundSegment = segments.Seek(strKey.c_str()); bFoundSegment; bFoundSegment = segments.Skip())
    {
        CRecordLock lock(segments);
        if (!lock.IsLocked() || segments.IsDeleted())
            continue;
        CLogFileScope log(segments, strLogTitle.c_str());
        if (!log.IsOpen())
            continue;
        segments.Delete();
        log.Close();
    }
    segments.SetRestrictTo("");

    pSegments->SetBRLK(bookings.GetString("BRLK", 0).c_str());
    pSegments->SetBookingNumber(strBookNum.c_str());
    pSegments->SetStartDate(dLent);
    pSegments->SetReturnDate(bookings.GetDate("RETURN"));
    // A failed run throws out of the line's transaction, whose rollback
    // brings the deleted segments (and the booking's end) back.
    RunComponent(pGenerate, IDS_GENERATE_SEGMENTS);
    return true;
}
