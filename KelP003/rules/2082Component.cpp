/*
 * Checks the reservations on a copy's title before the copy is lent, after adding a note when the
 * copy carries one of two special statuses. ApplyRule lets temporary items through and runs both
 * steps on the same loan detail; the note never affects the outcome. The reservation walk leaves
 * its choice in the detail through SetReservationRec and SetFillsReservation and clears bOk on a
 * refusal. Questions wait until the walk has ended, except when this very copy is held, which
 * settles the matter at once.
 */
#include "rules/2082Component.h"

#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LReserve.h"

#include <memory>

namespace {

CText Text2082(unsigned nID) { return CText(nID, true); }

// Clears the prefixes however the walk ends; the view goes with its owner.
struct SPrefixGuard
{
    CRsvResource& view;
    ~SPrefixGuard()
    {
        view.SetKeyPrefix(0, nullptr);
        view.SetKeyPrefix(1, nullptr);
    }
};

} // namespace

C2082Component::C2082Component() : CLoanWorker("2082")
{
    m_nDialog = 0;
}

C2082Component::~C2082Component() = default;

void C2082Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    if (detail.IsTempItem())
        return;
    NoteStatus(detail);
    CheckReservations(detail, bOk);
}

void C2082Component::NoteStatus(CLoanDetail& detail)
{
    CText strStatus = detail.GetStatus().AllTrim();
    if (strStatus != "D" && strStatus != "M")
        return;
    CText strNote = Text2082(IDS_2082_ITEM) + " ";
    CLBaritem* pCopy = detail.GetCopyView();
    // The classification marks the copy found when it is scanned: its record
    // no longer says what it was.
    if (pCopy && pCopy->GetString("STATUS") != strStatus)
        strNote += Text2082(IDS_2082_PREVIOUSLY) + " ";
    strNote += Text2082(IDS_2082_MARKED_AS) + " ";
    CText strDesc = detail.GetStatusDesc();
    // With status M, another status in the copy record and no description, the note begins "Item
    // previously marked as missing".
    strNote += strDesc.IsEmpty() ? Text2082(IDS_2082_MISSING) : strDesc;
    CDate dStatus = detail.GetStatusDate();
    if (!dStatus.IsEmpty())
        strNote += " " + Text2082(IDS_2082_ON) + " " + dStatus.Export(-2);
    strNote += ".  ";
    detail.AddMessage(strNote, CLoanDetail::MSG_INFO);
}

void C2082Component::CheckReservations(CLoanDetail& detail, bool& bOk)
{
    CLBaritem* pCopy = detail.GetCopyView();
    if (!pCopy)
        return;
    CText strBarcode = detail.GetBarcode().AllTrim();
    CText strBorrower = detail.GetBorrower().AllTrim();
    CDate dLoan = detail.GetLoanDate();
    bool bPartDay = pCopy->GetBool("LType->PARTDAY");
    CText strTitle = pCopy->GetString("BRLK", 0);

    auto pReservations = std::make_unique<CRsvResource>();
    pReservations->MustUse(1, 1);
    // Declared after the owner, so it is destroyed first and clears the prefixes while the view
    // still exists. With the two swapped, the guard would reach into a deleted view.
    SPrefixGuard guard{*pReservations};
    pReservations->SetKeyPrefix(0, strTitle);
    pReservations->SetKeyPrefix(1, "N");

    CText strHeldCopy;        // another copy held for this borrower
    long nHeldRec = -1;       // its reservation
    bool bOtherWaiting = false;
    for (int bMore = pReservations->GoTop(); bMore; bMore = pReservations->Skip(1))
    {
        CRsvResource& rsv = *pReservations;
        bool bAvail = rsv.GetBool("AVAIL");
        CText strRsvBarcode = rsv.GetString("BARCODE");
        bool bMine = rsv.GetString("BORRCODE") == strBorrower;
        if (bAvail && strRsvBarcode == strBarcode)
        {
            // This very copy is held for the reservation.
            detail.SetReservationRec(static_cast<int>(rsv.RecNo()));
            detail.SetFillsReservation(true);
            if (bMine)
                return;
            // The reservation's number stays in the detail, but the loan does not fill it, as it
            // belongs to another borrower. Import circulation goes on in that state without a
            // question.
            detail.SetFillsReservation(false);
            if (detail.IsImport())
                return;
            CText strLine1 = Text2082(IDS_2082_ITEM) + " " + strBarcode + " " + Text2082(IDS_2082_IS_RESERVED) + ".";
            if (!Ask(strLine1, Text2082(IDS_2082_ASSIGNED), "ItemReserved.wav", IDS_2082_OVERRIDE))
                bOk = false;
            return;
        }
        if (bAvail)
        {
            // An assigned copy other than this one matters only when it is held for this borrower;
            // of several, the last one met is kept.
            if (bMine)
            {
                strHeldCopy = strRsvBarcode;
                nHeldRec = rsv.RecNo();
            }
            continue;
        }
        // A waiting reservation counts while current and for any copy or this one.
        if (rsv.GetDate("ENDDATE") < dLoan)
            continue;
        // The end date is inclusive: for a loan on 10 May, a reservation that ended on 9 May has
        // been passed over, while one ending on 10 May gets this far.
        if (!strRsvBarcode.IsEmpty() && strRsvBarcode != strBarcode)
            continue;
        // The borrower's own waiting reservation is taken only while the detail names none (-1),
        // so the first one met wins. Part-day copies leave it alone.
        if (!bMine)
            bOtherWaiting = true;
        else if (detail.GetReservationRec() == -1 && !bPartDay)
        {
            detail.SetReservationRec(static_cast<int>(rsv.RecNo()));
            detail.SetFillsReservation(true);
        }
    }

    // A copy held for the borrower goes before other borrowers waiting, so at most one question is
    // asked. On acceptance its reservation replaces a waiting one noted during the walk.
    if (nHeldRec != -1)
    {
        CText strLine1 = Text2082(IDS_2082_COPY) + " " + strHeldCopy + " " + Text2082(IDS_2082_HELD_FOR_BORROWER);
        if (Ask(strLine1, CText(), "OtherReserved.wav", IDS_2082_ACCEPT))
            detail.SetReservationRec(static_cast<int>(nHeldRec));
        else
            bOk = false;
    }
    else if (bOtherWaiting)
    {
        CText strLine1 = Text2082(IDS_2082_ITEM) + " " + strBarcode + " " + Text2082(IDS_2082_IS_RESERVED) + ".";
        if (!Ask(strLine1, Text2082(IDS_2082_NOT_ASSIGNED), "ItemReserved.wav", IDS_2082_ACCEPT))
            bOk = false;
    }
}

bool C2082Component::Ask(const CText& strLine1, const CText& strLine2, const char* pszSound, unsigned nButton1)
{
    CCirculationPrompt prompt;
    prompt.SetMessage1(strLine1);
    prompt.SetMessage2(strLine2);
    prompt.SetSound1(pszSound);
    prompt.SetButton1Text(Text2082(nButton1));
    prompt.SetButton2Text(Text2082(IDS_2082_DO_NOT_ALLOW));
    prompt.m_bButton1Shown = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverResv());
    return AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST;
}
