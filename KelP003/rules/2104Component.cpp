/*
 * Passes a periodical issue that comes back from one reader of a circulation list to the next.
 * ApplyRule takes the list from the loan, asks GetNextOnList for the reader and, once the operator
 * agrees, calls LendToNextOnList. Both of these go through RunOutside, which creates the outside
 * component, fills it, runs it and turns a failure into a message and a false result. The choice
 * of the next worker depends on how far this got.
 */
#include "rules/2104Component.h"

#include "desk/ReturnDetail.h"
#include "rules/CirculationPrompt.h"

#include "KELCPNT/MenuComponents.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"
#include "outside/CirculationList.h"

#include <memory>

namespace {

constexpr unsigned IDS_FINDER_NOT_STARTED = 487;
constexpr unsigned IDS_FINDER_CAPTION = 488;
constexpr unsigned IDS_FINDER_NO_INTERFACE = 489;
constexpr unsigned IDS_FINDER_NOT_RUN = 490;
constexpr unsigned IDS_FINDER_FAILED = 491;
constexpr unsigned IDS_NEXT_ON_LIST = 492;
constexpr unsigned IDS_CONTINUE_QUESTION = 493;
constexpr unsigned IDS_LENDER_NOT_STARTED = 494;
constexpr unsigned IDS_LENDER_CAPTION = 495;
constexpr unsigned IDS_LENDER_NO_INTERFACE = 496;
constexpr unsigned IDS_LENDER_NOT_RUN = 497;
constexpr unsigned IDS_LENDER_FAILED = 498;
constexpr unsigned IDS_CIRCULATION_LIST = 500;
constexpr unsigned IDS_CONTINUE_LIST = 501;
constexpr unsigned IDS_AUTO_CIRCULATING = 524;
constexpr unsigned IDS_LOAN_MADE = 527;
constexpr unsigned IDS_BORROWER = 5797;
constexpr const char* kSeparator2104 = ".  ";
constexpr const char* kListSound = "AutoCirculationList.wav";

CText Text(unsigned nId) { return CText(nId, true); }

// The failure of an outside component, as the operator is shown it.
[[noreturn]] void Fail(unsigned nMessage, unsigned nCaption, const CText& strMore = CText())
{
    throw CQorException(4, (Text(nMessage) + strMore).c_str(), Text(nCaption).c_str());
}

// Runs the outside component pszNumber through its interface: fnGive hands
// it the values, fnTake reads the answer. A failure is shown to the
// operator here; false then.
template <typename TInterface, typename TGive, typename TTake>
bool RunOutside(const char* pszNumber, const char* pszInterface, const unsigned (&anTexts)[5], TGive fnGive,
                TTake fnTake)
{
    // Declared outside the try block so that the handlers can destroy the component. The interface
    // pointer belongs to the same object and must not be used after that.
    std::unique_ptr<CQorComponent> pComponent;
    try
    {
        // The first four texts of anTexts follow the steps: not created, no interface, not run,
        // run but failed. The fifth is the caption for them all.
        pComponent.reset(CMenuComponents().GetComponent(pszNumber));
        if (!pComponent)
            Fail(anTexts[0], anTexts[4]);
        auto* pInterface = static_cast<TInterface*>(pComponent->ConvertTo(pszInterface));
        if (!pInterface)
            Fail(anTexts[1], anTexts[4]);
        fnGive(*pInterface);
        if (!pComponent->Do(true))
            Fail(anTexts[2], anTexts[4]);
        // Do can return true and the work still have failed, so this is checked as well, and the
        // component's own reason goes on a new line under the message.
        if (pComponent->m_bSucceeded != 1)
            Fail(anTexts[3], anTexts[4], "\r\n" + pComponent->GetReason());
        // Reached only after success, so a failed run leaves the caller's variables as they were.
        fnTake(*pInterface);
        return true;
    }
    catch (CException* pEx)
    {
        // The component is gone before the message is shown. An exception thrown as a pointer has
        // to be deleted by its catcher, in the MFC manner.
        pComponent.reset();
        pEx->ReportError();
        pEx->Delete();
    }
    catch (const CException& ex)
    {
        // Takes what is thrown by value, as Fail does, so there is nothing to delete here.
        pComponent.reset();
        ex.ReportError();
    }
    return false;
}

} // namespace

C2104Component::C2104Component() : CReturnWorker("2104") {}

C2104Component::~C2104Component() = default;

CText C2104Component::GetNextOnList(const CText& strPerCode, long nList, const CText& strBarcode)
{
    static const unsigned anTexts[5] = {IDS_FINDER_NOT_STARTED, IDS_FINDER_NO_INTERFACE, IDS_FINDER_NOT_RUN,
                                        IDS_FINDER_FAILED, IDS_FINDER_CAPTION};
    CText strNext;
    // The result can be ignored: strNext stays empty unless the finder succeeded, and an empty
    // barcode ends the rule in ApplyRule.
    RunOutside<INextOnCircList>(
        "820", "INextOnCircList", anTexts,
        [&](INextOnCircList& finder) {
            (void)finder.SetPerCode(strPerCode.c_str());
            (void)finder.SetItemBarcode(strBarcode.c_str());
            finder.SetList(nList);
        },
        [&](INextOnCircList& finder) { strNext = finder.GetBorrowerBarcode(); });
    return strNext;
}

bool C2104Component::LendToNextOnList(const CText& strBarcode, const CText& strBorrower, const CText& strPerCode,
                                      long nList)
{
    static const unsigned anTexts[5] = {IDS_LENDER_NOT_STARTED, IDS_LENDER_NO_INTERFACE, IDS_LENDER_NOT_RUN,
                                        IDS_LENDER_FAILED, IDS_LENDER_CAPTION};
    // The lender has no answer to read, so the result of the run is all that counts.
    return RunOutside<ILoanIssue>(
        "821", "ILoanIssue", anTexts,
        [&](ILoanIssue& lender) {
            (void)lender.SetPerCode(strPerCode.c_str());
            (void)lender.SetItemBarcode(strBarcode.c_str());
            (void)lender.SetBorrowerBarcode(strBorrower.c_str());
            lender.SetList(nList);
        },
        [](ILoanIssue&) {});
}

void C2104Component::ApplyRule(bool&, CText& strNext)
{
    CReturnDetail& detail = *GetReturnDetail();
    // 2105 stays the next worker when the loan is of no list, no next reader is found, there is no
    // window or the lending fails. The other paths change it to 2106.
    strNext = "2105";
    CLLoan* pLoan = detail.GetLoanView();
    if (!detail.IsOnFile() || detail.GetOnLoan() == 0 || !pLoan)
        return;
    const CText strPerCode = pLoan->GetString("PERCODE");
    // A loan without PERCODE was not made from a circulation list.
    if (strPerCode.IsEmpty())
        return;
    const long nList = pLoan->GetLong("PERLIST");
    const CText strBarcode = detail.GetBarcode();

    // Stored even when empty, so that the detail does not keep an earlier reader.
    detail.SetNextBorrower(GetNextOnList(strPerCode, nList, strBarcode).c_str());
    const CText strNextBorrower = detail.GetNextBorrower();
    if (strNextBorrower.IsEmpty())
        return;

    CText strName;
    {
        // The view lives only in this block and is closed before the operator is asked. If the
        // reader is not found, the barcode stands in for the name.
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        if (borrowers.Seek(borrowers.Key(strNextBorrower.c_str())))
            strName = borrowers.GetString("BORROWER_NAME_ROLLCLASS");
        else
            strName = Text(IDS_BORROWER) + "  " + strNextBorrower;
    }
    const CText strNextLine = Text(IDS_NEXT_ON_LIST) + ": " + strName;

    // Tested before the window, so that an import neither asks the operator nor lends the issue a
    // second time.
    if (detail.IsImport())
    {
        // The issue went on where the file was made; its LOAN line follows.
        detail.AddMessage((strNextLine + kSeparator2104 + Text(IDS_LOAN_MADE) + kSeparator2104).c_str(),
                          CReturnDetail::MSG_INFO);
        strNext = "2106";
        return;
    }
    if (!HasWindow())
    {
        detail.AddMessage((Text(IDS_AUTO_CIRCULATING) + kSeparator2104).c_str(), CReturnDetail::MSG_INFO);
        return;
    }

    CCirculationPrompt prompt;
    prompt.SetMessage1(strNextLine.c_str());
    prompt.SetMessage2(Text(IDS_CONTINUE_QUESTION).c_str());
    prompt.SetSound1(kListSound);
    prompt.SetSound2("");
    prompt.m_nIcon = CCirculationPrompt::ICON_STOP;
    prompt.SetButton1Text((Text(IDS_CIRCULATION_LIST) + ": " + Text(IDS_CONTINUE_LIST)).c_str());
    // Any answer but the first button leaves the issue unlent.
    if (AskOperator(prompt) != CCirculationPrompt::ANSWER_FIRST)
    {
        strNext = "2106";
        return;
    }
    if (LendToNextOnList(strBarcode, strNextBorrower, strPerCode, nList))
        strNext = "2106";
}
