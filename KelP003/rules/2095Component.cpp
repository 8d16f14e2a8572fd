// The reservation worker's run; the message protocol and the steps are in
// 2095Component.h.
#include "rules/2095Component.h"

#include "CircMessages.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/LDueDate.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LCirtrns.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LReserve.h"
#include "win/Sync.h"
#include "win/Wnd.h"

#include <cstring>

namespace
{

// ConvertTo, GetAliasPart and GetAliasPosition all compare against this one constant with an
// exact, case-sensitive match; any other name goes to the base class.
constexpr const char* kInterface = "IReserveWorker";
constexpr unsigned kAliasPosition = 10;
// How often a worker waiting on its receiver checks that the window still
// exists; the wait itself has no limit, since the operator may take any time.
constexpr DWORD kWindowCheckMs = 1000;

CText Text(unsigned nID) { return CText(nID, true); }

// Lifts a copy-list restriction however the count ends.
struct SRestrictGuard
{
    CDBViewRestrict& view;
    // One guard lifts both kinds of limit, because CheckDuplicate sets a restriction while
    // CountCopies and CheckQueue set a key prefix. Declare it before setting the limit, so that an
    // exception or early return still leaves the view unrestricted for its next use.
    ~SRestrictGuard()
    {
        view.SetRestrictTo("");
        view.ClearKeyPrefixes();
    }
};

} // namespace

C2095Component::C2095Component() : CQorComponent("2095", 65, false)
{
    m_nDialog = 0;
}

C2095Component::~C2095Component() = default;

// The cast to the interface comes before the conversion to void*, since a base's address can
// differ from that of the whole object. The receiver must cast the result back to IReserveWorker*
// and to nothing else.
void* C2095Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, kInterface) == 0)
        return static_cast<IReserveWorker*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CText C2095Component::GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart)
{
    if (pszAlias && std::strcmp(pszAlias, kInterface) == 0)
        return (nIndex == 0 && nPart == 0) ? CText("{HIDDEN}") : CText();
    return CQorComponent::GetAliasPart(pszAlias, nIndex, nPart);
}

unsigned C2095Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (pszAlias && std::strcmp(pszAlias, kInterface) == 0)
        return nIndex == 0 ? kAliasPosition : nIndex; // as the return workers answer
    return CQorComponent::GetAliasPosition(pszAlias, nIndex);
}

bool C2095Component::Pre()
{
    (void)CQorComponent::Pre();
    // Two views of the same kind are needed: WriteReservation appends through the first while
    // CheckDuplicate restricts the second, so the restriction never touches the view being
    // written.
    m_pReservations = std::make_unique<CRsvBorrower>();
    m_pReservations2 = std::make_unique<CRsvBorrower>();
    m_pByResource = std::make_unique<CRsvResource>();
    m_pCopy = std::make_unique<CCopyBarcode>();
    m_pCopyBRLK = std::make_unique<CCopyBRLK>();
    m_pBorrower = std::make_unique<CBorrBarcode>();
    m_pDueDate = std::make_unique<CLDueDate>();
    m_pOwned = std::make_unique<CGrOwned>();
    m_pLoan = std::make_unique<CLoanBarcode>();
    m_pReservations->MustUse(1, 1);
    m_pReservations2->MustUse(1, 1);
    m_pByResource->MustUse(1, 1);
    m_pCopy->MustUse(1, 1);
    m_pCopyBRLK->MustUse(1, 1);
    m_pBorrower->MustUse(1, 1);
    m_pDueDate->MustUse(1, 1);
    m_pOwned->MustUse(1, 1);
    m_pLoan->MustUse(1, 1);
    // The base's answer is ignored and the inputs alone decide. Either a title link or a barcode
    // is enough, because outside grab mode CountCopies takes the link from the copy that Run
    // found.
    return !m_sBorrower.IsEmpty() && (!m_sBRLK.IsEmpty() || !m_sAddBarcode.IsEmpty()) && m_nReserveState != -1 &&
           m_hWnd != nullptr;
}

void C2095Component::Post()
{
    // SendFinal sets this flag, so the caller gets one closing message whether Run finished or
    // never began.
    if (!m_bFinalSent)
    {
        // Pre refused or threw, or Run threw: the caller still waits for the end.
        CText strReason = GetReason();
        if (strReason.IsEmpty())
            strReason = Text(IDS_2095_NOT_MADE);
        m_nReserveState = STATE_DONE;
        SendFinal(strReason.c_str());
    }
    CQorComponent::Post();
    // The object must have been created with new, and no member may be touched after this line.
    // m_prompt goes with it, so a receiver must not keep the pointer it was sent.
    delete this;
}

// Hands a question to the window's thread and blocks this one until the event is signalled or the
// window is gone. No window, a failed post and a vanished window all give ANSWER_SECOND, the same
// as a refusal by the operator.
int C2095Component::PostPrompt(const char* pszLine1, int nCode, const char* pszLine2)
{
    if (!m_hWnd)
        return CCirculationPrompt::ANSWER_SECOND;
    // The event lives on this stack frame, so the pointer in m_prompt is good only until the
    // function returns and is cleared before that.
    CEvent answered(FALSE, FALSE);
    m_prompt = CCirculationPrompt();
    m_prompt.SetMessage1(pszLine1);
    m_prompt.SetMessage2(pszLine2);
    m_prompt.SetButton1Text(Text(IDS_2095_ALLOW).c_str());
    m_prompt.SetButton2Text(Text(IDS_2095_DISALLOW).c_str());
    // A receiver that signals without choosing leaves ANSWER_NONE. RulePrompt and CheckDuplicate
    // go on only for ANSWER_FIRST, so with an operator present this too counts as a refusal.
    m_prompt.m_nAnswer = CCirculationPrompt::ANSWER_NONE;
    m_prompt.m_nCode = nCode;
    m_prompt.m_pComponent = this;
    m_prompt.m_pEvent = &answered;
    int nAnswer = CCirculationPrompt::ANSWER_SECOND;
    if (::PostMessage(m_hWnd, WM_CIRC_RESERVE_PROMPT, 0, reinterpret_cast<LPARAM>(&m_prompt)))
    {
        for (;;)
        {
            if (::WaitForSingleObject(&answered, kWindowCheckMs) == WAIT_OBJECT_0)
            {
                // The receiver must store its answer before it signals, since the answer is read
                // at once and m_prompt is reused for the next message.
                nAnswer = m_prompt.m_nAnswer;
                break;
            }
            if (!::IsWindow(m_hWnd))
                break;
        }
    }
    m_prompt.m_pEvent = nullptr;
    return nAnswer;
}

int C2095Component::BuildMessage(const char* pszLine1, int nCode, const char* pszLine2)
{
    return PostPrompt(pszLine1, nCode, pszLine2);
}

// Only the answer is dropped; the wait is the same as for a question. The receiver therefore has
// to signal the event for progress messages too, or the run stands still.
void C2095Component::GenerateMessage(int nCode, const char* pszLine1, const char* pszLine2)
{
    (void)PostPrompt(pszLine1, nCode, pszLine2);
}

void C2095Component::SendFinal(const char* pszLine1)
{
    // Set before sending, so that an exception during the send does not make Post send a second
    // closing message.
    m_bFinalSent = true;
    (void)BuildMessage(pszLine1, STATE_DONE, "");
}

// Each block tests the state afresh, so one pass can run from start to finish or join the chain at
// the state the component was given. A step hands over by setting the next state; clearing bGoOn
// or setting STATE_REFUSED makes the remaining blocks fall through to the closing message.
void C2095Component::Run()
{
    CQorComponent::Run();
    // Only a failed write sets this to 0 later in the run; a refusal by a rule or by the operator
    // leaves it at 1.
    m_bSucceeded = 1;
    // Taken once, before any prompt, so a question answered after midnight still gives the
    // reservation the date on which the run began.
    const CDate startDate = CDate::GetSysDate();
    bool bGoOn = true;
    CText strSummary;

    if (m_nReserveState == STATE_START)
    {
        m_nCopies = m_nCopiesIn = m_nBoxCopies = m_nBoxCopiesIn = m_nQueue = m_nLostCopies = 0;
        bGoOn = false;
        bool bValid = m_pBorrower->Seek(m_pBorrower->Key(m_sBorrower.c_str())) != 0;
        if (bValid && m_bGrabMode)
        {
            // The item came from a list: no rearranging, the title is given.
            m_sItem = m_sAddBarcode;
            // A future reservation is for the title, so the tie to one copy is dropped before the
            // seek. In grab mode a title reservation checks only the borrower here.
            if (m_bFuture)
                m_bThisCopy = false;
            if (m_bThisCopy)
                bValid = m_pCopy->Seek(m_pCopy->Key(m_sItem.AllTrim().c_str())) != 0;
        }
        else if (bValid)
        {
            m_sItem = CQorControl::m_sParams.Rearrange(m_sAddBarcode.c_str());
            // The seek also leaves m_pCopy standing on the found record, from which CountCopies
            // reads the title link and the record number.
            bValid = !m_sItem.IsEmpty() && m_pCopy->Seek(m_pCopy->Key(m_sItem.c_str())) != 0;
        }
        if (bValid)
        {
            bGoOn = true;
            GenerateMessage(STATE_COUNT, "", "");
            m_nReserveState = STATE_COUNT;
        }
        else
        {
            (void)BuildMessage(Text(IDS_2095_INVALID).c_str(), STATE_REFUSED, "");
            m_nReserveState = STATE_REFUSED;
        }
    }
    if (bGoOn && m_nReserveState == STATE_COUNT)
        CountCopies(bGoOn);
    if (bGoOn && (m_nReserveState == STATE_FUTURE || m_nReserveState == STATE_BOX))
    {
        GenerateMessage(STATE_DUPLICATE, "", "");
        m_nReserveState = STATE_DUPLICATE;
    }
    if (bGoOn && m_nReserveState == STATE_DUPLICATE)
        CheckDuplicate(bGoOn);
    if (bGoOn && m_nReserveState == STATE_DUPLICATE_ALLOWED)
    {
        GenerateMessage(STATE_QUEUE, "", "");
        m_nReserveState = STATE_QUEUE;
    }
    if (bGoOn && m_nReserveState == STATE_QUEUE)
        CheckQueue(bGoOn);
    if (bGoOn && m_nReserveState == STATE_AVAILABLE)
    {
        GenerateMessage(STATE_WRITE, "", "");
        m_nReserveState = STATE_WRITE;
    }
    if (bGoOn && m_nReserveState == STATE_WRITE)
    {
        // The reservation and the satellite's record of it are one change.
        long nRecNo = -1;
        CText strFailure;
        try
        {
            CDBTransaction transaction("record the reservation");
            nRecNo = WriteReservation(startDate);
            if (nRecNo > 0)
            {
                if (CQorControl::m_sParams.GetMCMobile())
                    WriteTransaction();
                // Reached only with a positive record number; otherwise the transaction ends
                // without a commit.
                transaction.Commit();
            }
        }
        catch (CException* pEx)
        {
            // The text is taken before Delete, because the exception object is gone afterwards.
            // Exceptions thrown by pointer need this handler; those thrown by value are caught by
            // the next one.
            strFailure = pEx->what();
            pEx->Delete();
            nRecNo = -1;
        }
        catch (const CException& ex)
        {
            strFailure = ex.what();
            nRecNo = -1;
        }
        if (nRecNo > 0)
        {
            if (!m_bRemoteCirc)
                ::PostMessage(m_hWnd, WM_CIRC_RESERVE_DONE, 0, 0);
            const int nCopies = m_nCopies + m_nBoxCopies;
            // The queue figure includes the new reservation: with 2 copies and 3 reservations
            // already waiting, the summary shows 2 and 4.
            strSummary = CText(std::to_string(nCopies)) + " " + Text(nCopies == 1 ? IDS_2095_COPY : IDS_2095_COPIES) +
                         ".  " + Text(IDS_2095_QUEUE) + " " + CText(std::to_string(m_nQueue + 1)) + ".";
            if (!m_bRemoteCirc)
                ::PostMessage(m_hWnd, WM_CIRC_RESERVE_REFRESH, 0, static_cast<LPARAM>(nRecNo));
        }
        else
        {
            // Nothing was written: say so, and why, rather than end in silence.
            strSummary = Text(IDS_2095_NOT_MADE);
            if (!strFailure.IsEmpty())
                strSummary = strSummary + "  " + strFailure;
            m_bSucceeded = 0;
            SetReason(strSummary.c_str());
        }
    }
    m_nReserveState = STATE_DONE;
    SendFinal(strSummary.c_str());
}

// Counts the copies this borrower could be lent, split into loose copies and box contents, and
// picks the next state from the totals.
void C2095Component::CountCopies(bool& bGoOn)
{
    CSystemParameters& params = CQorControl::m_sParams;
    if (!m_bGrabMode)
        m_sBRLK = m_pCopy->GetString("BRLK");
    SRestrictGuard guard{*m_pCopyBRLK};
    int bOn = 0;
    // The record number comes from another view, so this relies on both views numbering the same
    // records.
    if (m_bThisCopy)
        bOn = m_pCopyBRLK->GoTo(m_pCopy->RecNo());
    else
    {
        // A prefix, not a range: the range of a blank title link would be
        // the key of an empty text, which lifts a restriction.
        m_pCopyBRLK->SetKeyPrefix(0, m_sBRLK.c_str());
        bOn = m_pCopyBRLK->GoTop();
    }
    const CText strBorrCat = m_pBorrower->GetString("BORRCAT");
    const bool bAllSchools = params.GetUCDirect();
    const CText strSchool = params.GetSchoolNum().AllTrim();
    for (; bOn; bOn = m_bThisCopy ? 0 : m_pCopyBRLK->Skip(1))
    {
        const CText strStatus = m_pCopyBRLK->GetString("STATUS");
        const bool bLost = strStatus == "D" || strStatus == "M";
        const bool bUsable = !bLost && (bAllSchools || m_pCopyBRLK->GetString("SCHOOL") == strSchool);
        if (!bUsable)
        {
            // Only lost copies are tallied here; a copy passed over because of its school leaves
            // no trace in the counts.
            if (bLost)
                ++m_nLostCopies;
            continue;
        }
        const CText strLoanType = m_pCopyBRLK->GetString("LOANSTATUS");
        // Without a due-date entry for this borrower category and loan type, the copy is left out
        // of every count.
        if (!m_pDueDate->Seek(m_pDueDate->Key(strBorrCat.c_str(), strLoanType.c_str())))
            continue;
        const CText strBarcode = m_pCopyBRLK->GetString("BARCODE");
        // A copy with no loan under its barcode counts as in.
        const bool bIn = !m_pLoan->Seek(m_pLoan->Key(strBarcode.c_str()));
        if (m_pOwned->Seek(m_pOwned->Key(strBarcode.c_str())))
        {
            ++m_nBoxCopies;
            m_nBoxCopiesIn += bIn ? 1 : 0;
        }
        else
        {
            ++m_nCopies;
            m_nCopiesIn += bIn ? 1 : 0;
        }
    }

    if (m_nCopies > 0)
    {
        GenerateMessage(STATE_DUPLICATE, "", "");
        // Loose copies take precedence, and clearing the box counts keeps them out of CheckQueue's
        // availability test and the summary. With 2 loose and 3 box copies, only the 2 count from
        // here on.
        m_nBoxCopiesIn = 0;
        m_nBoxCopies = 0;
        m_nReserveState = STATE_DUPLICATE;
    }
    else if (m_nBoxCopies > 0)
        RulePrompt(IDS_2095_BOX_CONTENTS, STATE_BOX, bGoOn);
    else if (m_bFuture)
        RulePrompt(IDS_2095_FUTURE, STATE_FUTURE, bGoOn);
    else if (m_nLostCopies > 0)
    {
        CText strText = Text(IDS_2095_NO_COPY);
        if (m_bRemoteCirc)
            strText += Text(IDS_2095_NOT_MADE);
        (void)BuildMessage(strText.c_str(), STATE_REFUSED, "");
        m_nReserveState = STATE_REFUSED;
    }
    else if (!m_bRemoteCirc)
    {
        (void)BuildMessage(Text(IDS_2095_UNAUTHORISED).c_str(), STATE_REFUSED, "");
        m_nReserveState = STATE_REFUSED;
    }
    else
    {
        (void)BuildMessage(Text(IDS_2095_UNAUTHORISED).c_str(), STATE_DUPLICATE, "");
        m_nReserveState = STATE_DUPLICATE;
    }
}

void C2095Component::RulePrompt(unsigned nTextId, int nCode, bool& bGoOn)
{
    const int nAnswer = BuildMessage(Text(nTextId).c_str(), nCode, "");
    // Without an operator the rule is only reported.
    if (!m_bRemoteCirc)
        bGoOn = nAnswer == CCirculationPrompt::ANSWER_FIRST;
    // The state moves on whatever the answer; bGoOn alone carries a refusal back to Run.
    m_nReserveState = nCode;
}

void C2095Component::CheckDuplicate(bool& bGoOn)
{
    SRestrictGuard guard{*m_pReservations2};
    m_pReservations2->SetRestrictTo(m_pReservations2->Key(m_sBorrower.c_str(), m_sBRLK.c_str()).c_str());
    bool bDuplicate = false;
    // For a title reservation, any row of this borrower and title is a duplicate. For a single
    // copy, only a row with the same barcode is, so an existing title-wide row with a blank
    // barcode does not count.
    for (int bOn = m_pReservations2->GoTop(); bOn && !bDuplicate; bOn = m_pReservations2->Skip(1))
        bDuplicate = !m_bThisCopy || m_pReservations2->GetString("BARCODE") == m_sItem.AllTrim();
    if (!bDuplicate)
    {
        GenerateMessage(STATE_QUEUE, "", "");
        m_nReserveState = STATE_QUEUE;
        return;
    }
    const CText strLine2 = m_bRemoteCirc ? CText() : Text(IDS_2095_MULTIPLE);
    const int nAnswer = BuildMessage(Text(IDS_2095_ALREADY).c_str(), STATE_DUPLICATE_ALLOWED, strLine2.c_str());
    if (!m_bRemoteCirc)
        bGoOn = nAnswer == CCirculationPrompt::ANSWER_FIRST;
    m_nReserveState = STATE_DUPLICATE_ALLOWED;
}

void C2095Component::CheckQueue(bool& bGoOn)
{
    int nHeld = 0;
    {
        // The inner block lifts the restriction before RulePrompt, which may wait a long time for
        // the operator.
        SRestrictGuard guard{*m_pByResource};
        m_pByResource->SetKeyPrefix(0, m_sBRLK.c_str());
        const CText strItem = m_sItem.AllTrim();
        for (int bOn = m_pByResource->GoTop(); bOn; bOn = m_pByResource->Skip(1))
        {
            const CText strBarcode = m_pByResource->GetString("BARCODE");
            // A row with a blank barcode can be met by any copy, so it stays in the queue. For
            // copy 1001, rows with blank, 1001 and 1002 give a queue of 2.
            if (m_bThisCopy && !strBarcode.IsEmpty() && strBarcode != strItem)
                continue;
            ++m_nQueue;
            if (m_pByResource->GetBool("AVAIL"))
                ++nHeld;
        }
    }
    // Copies that are in are set against reservations already holding one: 2 in and 1 held brings
    // the prompt, 1 in and 1 held does not.
    if (m_nBoxCopiesIn + m_nCopiesIn > nHeld)
        RulePrompt(IDS_2095_AVAILABLE, STATE_AVAILABLE, bGoOn);
    // The state is still STATE_QUEUE only when no prompt was made; after an allowed prompt, Run's
    // STATE_AVAILABLE block leads to the write instead.
    if (bGoOn && m_nReserveState == STATE_QUEUE)
    {
        GenerateMessage(STATE_WRITE, "", "");
        m_nReserveState = STATE_WRITE;
    }
}

// Returns the new record's number, or -1 when the log, the append or the lock fails. An exception
// passes on to Run once the blank record has been dropped.
long C2095Component::WriteReservation(const CDate& startDate)
{
    CRsvBorrower& view = *m_pReservations;
    CLogFileScope log(view, m_sBorrower.c_str());
    if (!log.IsOpen())
        return -1;
    long nRecNo = -1;
    bool bAppended = false;
    try
    {
        bAppended = view.AppendBlank();
        if (bAppended && view.Lock(1, -1))
        {
            view.Replace("BORRCODE", m_sBorrower);
            view.Replace("BRLK", m_sBRLK);
            // Left blank for a title reservation, which is how CheckQueue recognises a row that
            // any copy can meet.
            if (m_bThisCopy)
                view.Replace("BARCODE", m_sItem.AllTrim());
            CDate endDate;
            endDate.Make(m_sEndDate.c_str(), -2);
            view.Replace("ENDDATE", endDate);
            view.Replace("STARTDATE", startDate);
            view.Replace("AVAIL", false);
            view.ReplaceRecord();
            view.Unlock(-1);
            nRecNo = view.RecNo();
        }
    }
    catch (...)
    {
        DropBlank(bAppended);
        throw;
    }
    // Covers an append that succeeded but whose lock was refused, which raises no exception.
    if (nRecNo < 0)
        DropBlank(bAppended);
    log.Close();
    return nRecNo;
}

void C2095Component::DropBlank(bool bAppended)
{
    if (!bAppended)
        return;
    // A blank reservation would wait in every queue of no title for no one.
    try
    {
        // Deletes the record the view stands on, so the view must not be moved between the append
        // and this call. Errors are swallowed so that the caller's original exception is the one
        // reported.
        m_pReservations->Delete();
        m_pReservations->Unlock(-1);
    }
    catch (const CException&)
    {
    }
}

void C2095Component::WriteTransaction()
{
    try
    {
        CLCirtrns log;
        log.MustUse(1, 1);
        CLogFileScope changes(log, "Mobile Reservation");
        if (!changes.IsOpen())
            return;
        if (log.AppendBlank() && log.Lock(1, -1))
        {
            log.Replace("COMMAND", "RESERVE");
            log.Replace("BORRCODE", m_sBorrower);
            // The order of the tests matters, as the copy case wins over the future case. A future
            // reservation puts the title link in BARCODE; the other two put the item's barcode
            // there and differ only in TYPE.
            if (m_bThisCopy)
            {
                log.Replace("BARCODE", m_sItem.AllTrim());
                log.Replace("TYPE", "C");
            }
            else if (!m_bFuture)
            {
                log.Replace("BARCODE", m_sItem.AllTrim());
                log.Replace("TYPE", "R");
            }
            else
            {
                log.Replace("BARCODE", m_sBRLK);
                log.Replace("TYPE", "F");
            }
            log.ReplaceRecord();
            log.Unlock(-1);
        }
        changes.Close();
    }
    catch (const CException&)
    {
        // The reservation stands; the satellite's export misses this one.
    }
}
