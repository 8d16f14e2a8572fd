/*
 * Tells how many items of a returned item's box are still out, and can return the box itself with
 * its last item. ApplyRule leaves early for an item of no box, picks one message with the help of
 * the three query methods, writes the box's return and the membership mark in one transaction, and
 * then brings the desk up to date. The membership record found at the start must stay the current
 * one of its view until it has been marked. Database work does not depend on a window; the posts
 * to the desk do.
 */
#include "rules/2103Component.h"

#include "CircMessages.h"
#include "circulation/CirculationHelper.h"
#include "desk/ReturnDetail.h"
#include "rules/LazyView.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGroupl.h"
#include "win/DeferredPost.h"
#include "win/Wnd.h"

#include <memory>

namespace {

constexpr unsigned IDS_FINAL_ITEM = 433;
constexpr unsigned IDS_BOX_RETURNED = 434;
constexpr unsigned IDS_PLEASE_RETURN_BOX = 435;
constexpr unsigned IDS_BOX_NOT_ON_LOAN = 436;
constexpr unsigned IDS_ITEMS_REMAIN = 437;
constexpr unsigned IDS_ITEM_REMAINS = 438;
constexpr unsigned IDS_BELONGS_TO_BOX = 5796;
constexpr unsigned IDS_NOT_MOVED_TO_HISTORY = 10350;
constexpr unsigned IDS_MEMBERSHIP_NOT_MARKED = 10353;
constexpr const char* kSeparator = ".  ";
constexpr WPARAM kPrintButton = 1066;

} // namespace

C2103Component::C2103Component() : CReturnWorker("2103") {}

C2103Component::~C2103Component() = default;

bool C2103Component::IsPartOfNonPhysicalResourceBox(CDBViewOuter* pCopy)
{
    // The links run from the copy through its membership to the box's copy and on to BRTYPE, which
    // is true for a physical box, so the flag is reversed.
    return !pCopy->GetBool("GrOwned->OwningCopyBarcode->ResBRLK->LGMD->BRTYPE");
}

bool C2103Component::IsLastResBoxItem(int& nCount, CDBViewOuter* pCopy, const CText& strBorrower,
                                      const CText& strBarcode)
{
    nCount = 0;
    CGrOwning members;
    members.MustUse(0, 1);
    // The prefix is the barcode of the copy's box, so the walk meets the members of that box
    // alone.
    members.SetKeyPrefix(0, pCopy->GetString("GrOwned->OWNING", 0).c_str());
    for (int bOn = members.GoTop(); bOn; bOn = members.Skip(1))
    {
        // The item being returned is left out, so that its own loan cannot keep the count above
        // zero.
        if (members.GetString("OWNED") == strBarcode)
            continue;
        const CText strHolder = members.GetString("OwnedCopyBarcode->LoanBarcode->BORRCODE").AllTrim();
        // An empty holder means the member is not on loan. If the other items are held by B1, by
        // B2 and by nobody, the count is 1 for B1 and 2 for an empty strBorrower.
        if (!strHolder.IsEmpty() && (strBorrower.IsEmpty() || strBorrower == strHolder))
            ++nCount;
    }
    return nCount == 0;
}

bool C2103Component::IsResBoxOnLoanToBorrower(CDBViewOuter* pCopy, const CText& strBorrower)
{
    return pCopy->GetString("GrOwned->OwningCopyBarcode->LoanBarcode->BORRCODE") == strBorrower;
}

void C2103Component::ApplyRule(bool&, CText& strNext)
{
    CReturnDetail& detail = *GetReturnDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBarcode = detail.GetBarcode();
    strNext = "2104";

    // Opened where first needed: most returns are of no box's item.
    CLazyView<CGrOwned> pOwned(1);
    CLazyView<CCopyBarcode> pCopies(1);
    if (!detail.IsOnFile())
        return;

    CLBaritem* pCopy = detail.GetCopyView();
    // The seek comes last, so that the view is opened only for a copy that was on loan. A hit
    // leaves pOwned on the membership record that is marked further down.
    if (detail.GetOnLoan() == 0 || !pCopy || !pOwned->Seek(pOwned->Key(strBarcode.c_str())))
    {
        // Hidden with the chain's next message; nothing here waits for it.
        if (HasWindow())
            PostToPanel(detail.GetPanelHWnd(), WM_CIRC_SHOW_RESOURCE_BOX, CCirculationWait::KIND_SHOW, 0);
        return;
    }

    // strBox keeps the field as it was read, for the seek, the log and the desk; strBoxShown is
    // trimmed, for messages and for the box's return.
    const CText strBox = pCopy->GetString("GrOwned->OWNING", 0);
    const CText strBoxShown = strBox.AllTrim();
    const CText strLoanBorrower = detail.GetLoanBorrower().AllTrim();
    auto remain = [&](int nCount, bool bOne) {
        detail.AddMessage((CText(IDS_BELONGS_TO_BOX, true) + " " + strBoxShown + kSeparator + CText().FromLong(nCount) +
                           " " + CText(bOne ? IDS_ITEM_REMAINS : IDS_ITEMS_REMAIN, true) + kSeparator).c_str(),
                          CReturnDetail::MSG_INFO);
    };
    auto final = [&](unsigned nWhat, const char* pszEnd) {
        detail.AddMessage((CText(IDS_FINAL_ITEM, true) + " " + strBoxShown + kSeparator + CText(nWhat, true) + pszEnd)
                              .c_str(),
                          CReturnDetail::MSG_INFO);
    };

    bool bAutoReturn = false;
    int nCount = 0;
    // A physical box is only reported on, counting loans to all borrowers. For a non-physical one
    // the loans of this borrower count, and it is returned here only if none is left, the box is
    // on loan to the same borrower and the library has automatic return switched on.
    if (!IsPartOfNonPhysicalResourceBox(pCopy))
    {
        IsLastResBoxItem(nCount, pCopy, CText(), strBarcode);
        remain(nCount, nCount == 1);
    }
    else if (!IsLastResBoxItem(nCount, pCopy, strLoanBorrower, strBarcode))
        remain(nCount, nCount <= 1);
    else if (!IsResBoxOnLoanToBorrower(pCopy, strLoanBorrower))
        final(IDS_BOX_NOT_ON_LOAN, kSeparator);
    else if (!params.GetAutoRetBox())
        final(IDS_PLEASE_RETURN_BOX, kSeparator);
    else
    {
        final(IDS_BOX_RETURNED, "");
        // Only asks for the return, which is made below inside the transaction.
        bAutoReturn = true;
    }

    // The box's return and the item's membership mark are one change.
    bool bBoxReturned = false;
    const CText strStatus = params.GetReturnWithoutResBox();
    if (bAutoReturn || !strStatus.IsEmpty())
    {
        CDBTransaction transaction("return the resource box");
        if (bAutoReturn)
        {
            CCirculationHelper* pHelper = detail.GetHelper();
            bBoxReturned = pHelper && pHelper->ReturnToHistory(strBoxShown.c_str(), &detail);
            // A box that was already returned is no error, but it leaves bBoxReturned false, so
            // nothing is taken off the desk's list for it.
            if (!bBoxReturned && (!pHelper || !pHelper->WasAlreadyReturned()))
                detail.AddMessage((CText(IDS_NOT_MOVED_TO_HISTORY, true) + kSeparator).c_str(),
                                  CReturnDetail::MSG_ERROR);
        }
        // The mark does not depend on the box: an item that leaves others on loan gets it too. An
        // empty status means that no mark is wanted.
        if (!strStatus.IsEmpty())
        {
            CLogFileScope log(*pOwned, (strBox + " " + strBarcode).c_str());
            if (log.IsOpen())
            {
                // Marked only under its lock, as the record now stands.
                CRecordLock lock(*pOwned, 1);
                // A record locked elsewhere costs only the mark; the box's return is still
                // committed.
                if (!lock.IsLocked())
                    detail.AddMessage((CText(IDS_MEMBERSHIP_NOT_MARKED, true) + kSeparator).c_str(),
                                      CReturnDetail::MSG_WARNING);
                else if (!pOwned->IsDeleted())
                {
                    pOwned->Replace("STATUS", strStatus);
                    pOwned->ReplaceRecord();
                }
            }
            log.Close();  // a log that cannot be written stops the commit
        }
        transaction.Commit();
    }
    detail.SetReturningBox("");

    // Only once the box's loan is gone for good does it leave the desk's list.
    if (bBoxReturned && HasWindow() && strLoanBorrower == detail.GetBorrower().AllTrim())
        PostLoanRemoved(strBoxShown);

    if (pCopies->Seek(pCopies->Key(strBox.c_str())))
        detail.SetOwnerRecord(&*pCopies);
    if (HasWindow())
    {
        CCirculationWait show(CCirculationWait::KIND_SHOW, &detail);
        PostAndWait(detail.GetPanelHWnd(), WM_CIRC_SHOW_RESOURCE_BOX, show, 1);
        // The desk takes the box to print when Print is enabled: stored first.
        detail.SetResourceBox(strBox.c_str());
        ::PostMessageDeferred(detail.GetHWnd(), WM_CIRC_ENABLE_CONTROL, kPrintButton, 1);
    }
}
