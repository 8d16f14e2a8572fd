/*
 * Returns the contents of a box or binder when the box itself comes back. ApplyRule first settles
 * whether there is anything to return and whether the operator must be asked, using
 * AnyContentsOnLoan, and then walks the members and moves each one's loan to the history. Each
 * member has a transaction of its own, so a failure with one does not undo those before it. No
 * next worker is named here.
 */
#include "rules/2106Component.h"

#include "circulation/CirculationHelper.h"
#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"
#include "rules/LazyView.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"

#include <memory>

namespace {

constexpr unsigned IDS_RETURN_INDIVIDUALLY_LINE = 300;
constexpr unsigned IDS_OVERRIDE_ALL = 301;
constexpr unsigned IDS_ITEM_IS_BOX = 525;
constexpr unsigned IDS_RETURN_INDIVIDUALLY = 560;
constexpr unsigned IDS_RETURN_AUTOMATICALLY = 561;
constexpr unsigned IDS_PROCESSING_BOX = 5781;
constexpr unsigned IDS_PROCESSING_ITEM = 5782;
constexpr unsigned IDS_2106_MEMBERSHIP_NOT_MARKED = 10353;
constexpr const char* kBoxSound = "ReturnResbox.wav";

CText Text2106(unsigned nId) { return CText(nId, true); }

} // namespace

C2106Component::C2106Component() : CReturnWorker("2106") {}

C2106Component::~C2106Component() = default;

bool C2106Component::AnyContentsOnLoan(CDBViewOuter* pLoans, CDBViewOuter* pOwning, const CText& strBox)
{
    // Separate views, because the caller's must not move: pLoans stands on the box's loan and its
    // borrower is read from there.
    std::unique_ptr<CDBViewOuter> pMembers(pOwning->NewView());
    std::unique_ptr<CDBViewOuter> pMemberLoans(pLoans->NewView());
    pMembers->MustUse(0, 1);
    pMemberLoans->MustUse(0, 1);
    const CText strBorrower = pLoans->GetString("BORRCODE", 0);
    pMembers->SetKeyPrefix(0, strBox.c_str());
    // The key joins the member's barcode and the box's borrower, so a member lent to someone else
    // does not count. A box without members gives false.
    for (int bOn = pMembers->GoTop(); bOn; bOn = pMembers->Skip(1))
        if (pMemberLoans->Seek(pMemberLoans->Key(pMembers->GetString("OWNED", 0).c_str(), strBorrower.c_str())))
            return true;
    return false;
}

void C2106Component::ApplyRule(bool&, CText&)
{
    CReturnDetail& detail = *GetReturnDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBarcode = detail.GetBarcode();

    // Opened where first needed: most returns are of no box.
    CLazyView<CGrOwning> pOwning(1);
    CLazyView<CLoanBarcode> pLoans(0);
    CLBaritem* pCopy = detail.GetCopyView();
    CLLoan* pBoxLoan = detail.GetLoanView();
    if (detail.GetOnLoan() == 0 || !detail.IsOnFile() || !pCopy ||
        !pOwning->Seek(pOwning->Key(strBarcode.c_str())))
        return;

    const bool bBinder = pCopy->GetBool("BINDER");
    bool bReturn = true;
    bool bOnLoan = true;
    // BRTYPE marks a physical box. Only for such a box under automatic return, or for a binder,
    // are the contents looked up; for other boxes bOnLoan stays true and leads to the question
    // below.
    if ((params.GetAutoRetBox() && pCopy->GetBool("ResBRLK->LGMD->BRTYPE")) || bBinder)
    {
        // The box's loan is in the history by now; its record still says
        // whose it was.
        bOnLoan = pBoxLoan && pBoxLoan->RecNo() != -1 && pLoans->GoTo(pBoxLoan->RecNo()) &&
                  AnyContentsOnLoan(&*pLoans, &*pOwning, strBarcode);
        if (!bOnLoan)
            bReturn = false;
    }

    // A binder is returned whole without a question, with or without a window. A box with nothing
    // on loan skips the question too, and bReturn is already false.
    if (bBinder)
        bReturn = bOnLoan;
    else if (bOnLoan)
    {
        // With nobody to ask, the contents are left on loan.
        if (!HasWindow())
            bReturn = false;
        else
        {
            CCirculationPrompt prompt;
            prompt.SetMessage1(Text2106(IDS_RETURN_INDIVIDUALLY_LINE).c_str());
            prompt.SetMessage2(Text2106(IDS_OVERRIDE_ALL).c_str());
            prompt.SetSound1(kBoxSound);
            prompt.SetSound2("");
            prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
            prompt.SetButton1Text(Text2106(IDS_RETURN_AUTOMATICALLY).c_str());
            prompt.SetButton2Text(Text2106(IDS_RETURN_INDIVIDUALLY).c_str());
            // Import circulation answers yes to everything; the contents
            // come back with their own lines of the file.
            bReturn = AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST && !detail.IsImport();
        }
    }

    if (bReturn)
    {
        Notice(Text2106(IDS_PROCESSING_BOX));
        // This status is for items that come back with their box; 2103 uses another setting for
        // those returned without it.
        const CText strStatus = params.GetReturnWithResBox();
        CCirculationHelper* pHelper = detail.GetHelper();
        pOwning->SetKeyPrefix(0, strBarcode.c_str());
        int nMember = 0;
        for (int bOn = pOwning->GoTop(); bOn; bOn = pOwning->Skip(1))
        {
            const CText strMember = pOwning->GetString("OWNED");
            // The number counts members, not returns: if the second of three is not on loan, the
            // notice still runs from 1 to 3.
            Notice(Text2106(IDS_PROCESSING_ITEM) + " " + CText().FromLong(++nMember));
            // The barcode is compared after the seek, so that a neighbouring record is not taken
            // for the member's loan. The borrower is not checked here, unlike in
            // AnyContentsOnLoan.
            if (!pLoans->Seek(pLoans->Key(strMember.c_str())) || pLoans->GetString("BARCODE") != strMember)
                continue;
            // A content's return and its membership mark are one change; a
            // content whose return failed keeps its mark.
            CDBTransaction transaction("return the box's item");
            // A missing helper counts as a failed return: the mark is left out and the walk goes
            // on.
            const bool bReturned = pHelper && pHelper->ReturnToHistory(strMember.c_str(), &detail);
            if (bReturned && !strStatus.IsEmpty())
            {
                CLogFileScope log(*pOwning, (strBarcode + " " + strMember).c_str());
                if (log.IsOpen())
                {
                    // Marked only under its lock, as the record now stands.
                    CRecordLock lock(*pOwning, 1);
                    if (!lock.IsLocked())
                        detail.AddMessage((Text2106(IDS_2106_MEMBERSHIP_NOT_MARKED) + ".  ").c_str(),
                                          CReturnDetail::MSG_WARNING);
                    else if (!pOwning->IsDeleted())
                    {
                        pOwning->Replace("STATUS", strStatus);
                        pOwning->ReplaceRecord();
                    }
                }
                log.Close();  // a log that cannot be written stops the commit
            }
            transaction.Commit();
        }
        pOwning->SetKeyPrefix(0, nullptr);
        Notice(CText());
    }
    else if (!HasWindow())
        detail.AddMessage((Text2106(IDS_ITEM_IS_BOX) + ".  ").c_str(), CReturnDetail::MSG_INFO);
}
