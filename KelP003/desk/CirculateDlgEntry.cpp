// The desk's data entry: everything scanned or typed into the entry field.
// OnSearch queues an entry (command words bypass the queue); OnDataEntry
// classifies the head and runs a command, loads a borrower or hands an item
// to the current mode. An entry that starts a chain stays at the head of the
// queue until the chain ends (m_bInputHeld); entries behind it wait.
// UI thread only.
#include "desk/CirculateDlg.h"

#include "desk/LoanDetail.h"
#include "desk/ReturnDetail.h"

#include "QORDB32/Clock.h"
#include "QORDB32/Icon.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBaritem.h"
#include "rules/CirculationPrompt.h"
#include "win/RedrawHold.h"
#include "win/User.h"

namespace
{
// These are the numbers of the standard Windows icons, which is why ShowMessage can hand them to
// LoadIcon with no module. BeepTypeOf pairs each with its system sound.
constexpr int ICON_ERROR = 32513;
constexpr int ICON_QUESTION = 32514;
constexpr int ICON_ENTRY_WARNING = 32515;
constexpr int ICON_INFORMATION = 32516;
// Labels over the entry field while a question is open.
constexpr unsigned IDS_LABEL_OVERRIDE_OR_FINISH = 9701;  // "Override or Finish"
constexpr unsigned IDS_LABEL_FINISH = 9702;              // "Enter Finish"

// A button counts for its command word only while the operator can see and
// press it.
bool Usable(const CWnd& button)
{
    return button.GetSafeHwnd() && button.IsWindowEnabled() && button.IsWindowVisible();
}
// Visibility is not asked here, unlike in Usable: words such as OVERRIDE, NAME and FINISH work
// while their button is enabled, even if it is hidden.
bool Enabled(const CWnd& button)
{
    return button.GetSafeHwnd() && button.IsWindowEnabled();
}

UINT BeepTypeOf(int nIcon)
{
    // Icon 0 also ends in the default, so a message shown without an icon still gives the simple
    // beep.
    switch (nIcon)
    {
    case ICON_ERROR: return MB_ICONHAND;
    case ICON_ENTRY_WARNING: return MB_ICONEXCLAMATION;
    case ICON_QUESTION: return MB_ICONQUESTION;
    case ICON_INFORMATION: return MB_ICONASTERISK;
    default: return 0xFFFFFFFF; // the simple beep
    }
}
} // namespace

void CCirculateDlg::OnDataEntryChanged()
{
    // Only the first change after a reset sets the time; later characters leave it alone. The
    // measured span thus runs from the first character to OnSearch, not between two keys.
    if (!m_bFirstKeySeen)
    {
        m_bFirstKeySeen = 1;
        m_tFirstKey = CClock::Now();
    }
}

void CCirculateDlg::OnSearch()
{
    // The scan and what it starts are drawn once: at the end of the chain
    // it starts, or here when it starts none. While the operator is asked,
    // what is typed is drawn at once.
    if (!m_pRedrawHold && !m_pPromptEvent)
        m_pRedrawHold = std::make_unique<CRedrawHold>(this);
    // A destructor does this because OnSearch has several returns and can throw. If a chain is
    // busy by then, the hold is left in place for it; otherwise drawing resumes here.
    struct SDrawUnlessBusy
    {
        CCirculateDlg& desk;
        ~SDrawUnlessBusy()
        {
            if (!desk.m_bBusy)
                desk.m_pRedrawHold.reset();
        }
    } drawUnlessBusy{*this};
    CText strText;
    bool bRead = true;
    if (m_bSelfCirculation && m_bFirstKeySeen)
    {
        // A borrower at the self-circulation desk must scan, not type.
        const double dElapsed = static_cast<double>(CClock::Now() - m_tFirstKey);
        // A span equal to or above the limit leaves strText empty, and the entry is dropped
        // without a message. With a limit of 2, an entry that took 3 is discarded and one that
        // took 1 is read.
        bRead = dElapsed < CQorControl::m_sParams.GetEnterBarc();
    }
    if (bRead)
        strText = m_editEntry.GetWindowTextString();
    m_editEntry.SetWindowText("");
    // This must follow the clearing of the field: changing the text can itself fire the change
    // handler, which would set the flag and start the clock for the next entry too early.
    m_bFirstKeySeen = 0;
    if (CWnd::GetFocus() == &m_btnSearch)
        m_editEntry.SetFocus();

    // Texts listed in m_mapCommandTails are treated as if nothing had been entered.
    if (m_mapCommandTails.count(strText))
        strText.Empty();
    // While a worker waits for an answer only answers are taken: anything
    // else would wait unseen behind the question or be lost, so it is
    // refused aloud.
    if (m_pPromptEvent && !strText.IsEmpty() && strText != "OVERRIDE" && strText != "FINISH" && strText != "RENEW")
    {
        MessageBeep(MB_ICONHAND);
        return;
    }
    // Command words run at once, even while an item is held at the head of the queue. OVERRIDE or
    // FINISH could otherwise never answer the chain that holds the queue.
    if (m_mapCommandWords.count(strText))
    {
        OnDataEntry(strText.c_str());
        return;
    }
    if (strText.IsEmpty())
        return;
    // Taken before the push, since only an entry that lands at the head may run now. With A held
    // at the head, a scan of B makes the queue A, B, and B waits until ReleaseInput drops A.
    const bool bWasEmpty = m_lstInput.empty();
    m_lstInput.push_back(strText);
    if (bWasEmpty)
        OnDataEntry(nullptr);
}

// Drops the finished head and starts the next entry. OnDataEntry calls back here when an entry
// starts no chain, so the two work through the queue until one starts a chain or nothing is left.
// Call it once for each finished entry; a second call would drop an entry that has not run.
void CCirculateDlg::ReleaseInput()
{
    if (m_lstInput.empty())
        return;
    m_lstInput.pop_front();
    if (!m_lstInput.empty())
        OnDataEntry(nullptr);
}

// A null pszEntry means the head of the queue; a text is a command run beside the queue, which
// must not pop it. bStarted records whether a loan or return chain took the entry over, and that
// decides at the end whether the queue moves on.
void CCirculateDlg::OnDataEntry(const char* pszEntry)
{
    const bool bQueued = pszEntry == nullptr;
    if (bQueued && m_lstInput.empty())
        return;
    const CText strEntry = bQueued ? m_lstInput.front() : CText(pszEntry);
    bool bStarted = false;

    try
    {
        // The record is remembered so that a refused entry leaves the copy view on the item it
        // showed before.
        const long nCopyRecord = m_pCopy->IsOpen() ? m_pCopy->RecNo() : -1;
        auto restoreCopy = [&] {
            if (m_pCopy->IsOpen() && nCopyRecord >= 0)
                m_pCopy->GoTo(nCopyRecord);
        };
        auto invalid = [&] {
            ShowInvalidBarcode(strEntry.c_str());
            restoreCopy();
        };

        // The classification goes into this temporary detail, so m_pLoanDetail of a loan under way
        // is not disturbed by the next entry.
        CLoanDetail scratch(GetSafeHwnd(), m_bSelfCirculation != 0, &m_mapDueDates);
        scratch.SetHelper(&m_helper);
        m_helper.ClassifyBarcode("", m_nMode, &scratch);

        if (strEntry.IsEmpty())
        {
            ShowInvalidBarcode(strEntry.c_str());
        }
        else
        {
            // Only the barcode lookups use the rearranged form. Command words, the exit code and
            // the messages use the entry as it was read.
            const CText strBarcode = CQorControl::m_sParams.Rearrange(strEntry.c_str());
            ShowMessage("", 0);

            // RENEW has two meanings. During a loan that is a renewal, with Override enabled, it
            // answers as Override; otherwise, in borrower state 5, it renews the membership. The
            // loan is tested first.
            const bool bLoanRenewal = m_pLoanDetail && m_pLoanDetail->IsRenewal();
            // A command word whose button cannot be used ends with false here and goes on as an
            // ordinary barcode, so LOAN with its button disabled is looked up like any scan.
            bool bCommand = true;
            const std::string& s = strEntry.str();
            if (s == "LOAN" && Usable(m_btnLoan))
                OnModeButton(MODE_LOANS);
            else if (s == "BOOKING" && Usable(m_btnBooking))
                OnModeButton(MODE_BOOKINGS);
            else if (s == "RESERVE" && Usable(m_btnReserve))
                OnModeButton(MODE_RESERVATIONS);
            else if (s == "FINE" && Usable(m_btnFine))
                OnModeButton(MODE_FINES);
            else if (s == "RETURN" && Usable(m_btnReturn))
                OnModeButton(MODE_RETURNS);
            else if (s == "DISPATCH" && Usable(m_btnDispatch))
                OnModeButton(MODE_DISPATCH);
            else if (s == "OVERRIDE" && Enabled(m_btnOverride))
                OnOverride();
            else if (s == "NAME" && Enabled(m_btnName))
                OnName();
            else if (s == "RENEW" && Enabled(m_btnOverride) && bLoanRenewal)
                OnOverride();
            else if (s == "RENEW" && m_nBorrowerState == 5)
                RenewMembership();
            else if (s == "BORROWER" && Enabled(m_btnBorrower))
                OnModeButton(MODE_BORROWER_LOANS);
            else if (s == "ITEM" && Enabled(m_btnItem))
                OnItem();
            else if (s == "FINISH" && Enabled(m_btnFinish))
                OnFinish();
            else if (s == "PRINT" && Enabled(m_btnPrint))
                PrintLoanSlip();
            else if (s == "DISK" && Enabled(m_btnDisk) && !m_bSelfCirculation)
                WriteLoansToDisk();
            else if (s == "INQUIRY" && m_bSelfCirculation && Enabled(m_btnDisk))
                RunInquiry();
            else
                bCommand = false;

            if (!bCommand && m_bSelfCirculation && !CQorControl::m_sParams.GetExitBC().IsEmpty() &&
                strEntry == CQorControl::m_sParams.GetExitBC())
            {
                // The exit code is taken off by hand, because the return below skips the
                // ReleaseInput at the end of this method.
                if (bQueued)
                    m_lstInput.pop_front();
                OnOK();
                return;
            }

            if (!bCommand)
            {
                BeforeCommand();
                bool bKnown = false;
                // Returns are not classified: bKnown stays false there, and the three item fields
                // keep what the last classified entry left in them.
                if (m_nMode != MODE_RETURNS)
                {
                    bKnown = m_helper.ClassifyBarcode(strBarcode.c_str(), m_nMode, &scratch) != 0;
                    m_bItemOnFile = scratch.IsOnFile() != 0;
                    m_bItemContainer = scratch.IsContainer();
                    m_bItemTemporary = scratch.IsTempItem() != 0;
                }
                const bool bCopy = bKnown && m_bItemOnFile;

                // Gives the reason when a catalogued item comes at the wrong moment: in borrower
                // state 0 a warning built from two texts around the entry, in state 6 an error.
                // Anything else is an invalid barcode. Loans, for example, pass texts 321, 322 and
                // 320.
                auto refuse = [&](int nWarn1, int nWarn2, int nError) {
                    if (m_nBorrowerState == 0 && bCopy)
                        ShowMessage((CText(nWarn1, true) + " " + strEntry + ".  " + CText(nWarn2, true)).c_str(),
                                    ICON_ENTRY_WARNING);
                    else if (m_nBorrowerState == 6 && bCopy)
                        ShowMessage(CText(nError, true).c_str(), ICON_ERROR);
                    else
                        invalid();
                };

                // With no borrower loaded, the borrower lookup comes before the item branches, so
                // a code that fits both is taken as the borrower. Once one is loaded, the mode's
                // item branches come first and the borrower lookup at the end catches the rest.
                if (m_sBorrower.IsEmpty() && m_nMode != MODE_RETURNS &&
                    m_helper.FindBorrower(strBarcode.c_str(), m_nMode, nullptr) && m_bNameEnabled)
                {
                    SetBorrower(strBarcode.c_str());
                }
                else if (m_nMode == MODE_LOANS && (bKnown || m_nTransactionState == 1))
                {
                    if (m_nBorrowerState == 7)
                    {
                        if (m_nTransactionState == 0 && bKnown && !bCopy && !m_bItemContainer && m_bDeskRenewal)
                            m_nTransactionState = 1; // a desk renewal of an item not in the catalogue
                        if (m_nTransactionState == 1)
                        {
                            // In transaction state 1 the entry is taken as the item's barcode even
                            // if the classification did not know it; the branch condition above
                            // lets it through for that reason.
                            m_sItemBarcode = strBarcode;
                            m_bInputHeld = true;
                            bStarted = StartLoan();
                        }
                        else if (m_nTransactionState == 0 && (bCopy || m_bItemContainer))
                        {
                            m_bInputHeld = true;
                            bStarted = ProcessItem(strBarcode.c_str());
                        }
                        else
                        {
                            // No chain will start to clear the flag, and ChangeBookingDueDate
                            // waits for as long as it is set.
                            if (m_nTransactionState == 0)
                                m_bDeskRenewal = false;
                            invalid();
                        }
                    }
                    else
                        refuse(321, 322, 320);
                }
                else if (m_nMode == MODE_RESERVATIONS && bKnown)
                {
                    // The result of ProcessItem is not kept here, unlike in loans mode, so
                    // bStarted stays false and the entry leaves the queue as soon as this call
                    // ends.
                    if (m_nBorrowerState == 7 && bCopy)
                        ProcessItem(strBarcode.c_str());
                    else
                        refuse(324, 325, 323);
                }
                else if (m_nMode == MODE_BOOKINGS && bKnown)
                {
                    if (m_nBorrowerState == 7 && bCopy)
                        ProcessItem(strBarcode.c_str());
                    else
                        refuse(327, 328, 326);
                }
                else if (m_nMode == MODE_FINES && bKnown)
                    ProcessItem(strBarcode.c_str());
                else if (m_nMode == MODE_RETURNS && !m_pReturnDetail)
                {
                    m_sReturnBarcode = strBarcode;
                    // Only an entry from the queue can be held; one passed in directly has no
                    // place at the head to keep.
                    m_bInputHeld = bQueued;
                    bStarted = StartReturn();
                }
                else if (m_nMode == MODE_DISPATCH && bKnown)
                {
                    if (m_nBorrowerState == 7 && bCopy)
                        ProcessItem(strBarcode.c_str());
                    else
                        refuse(400, 401, 402);
                }
                else if (m_helper.FindBorrower(strBarcode.c_str(), m_nMode, nullptr) && m_bNameEnabled)
                    SetBorrower(strBarcode.c_str());
                else
                {
                    if (m_bDeskRenewal)
                        ShowInvalidCyclicBarcode(strEntry.c_str());
                    else
                        ShowInvalidBarcode(strEntry.c_str());
                    restoreCopy();
                    // Cleared after the message has been chosen, since the flag selects the
                    // wording above.
                    m_bDeskRenewal = false;
                }
            }
        }
    }
    catch (...)
    {
        m_bInputHeld = false;
        // The failed entry is dropped before the error goes on, so that it is not run a second
        // time as the head.
        if (bQueued && !m_lstInput.empty())
            m_lstInput.pop_front();
        throw;
    }

    if (!bStarted)
        m_bInputHeld = false;
    // Runs last, because it may process the next entry inside this call. An entry that started a
    // chain is not released here and stays at the head.
    if (bQueued && !bStarted)
        ReleaseInput();
}

void CCirculateDlg::ShowInvalidBarcode(const char* pszEntry)
{
    const CText strEntry = CText(pszEntry).AllTrim();
    ShowMessage((CText(340, true) + "  " + strEntry + "  " + CText(329, true) + ".").c_str(), ICON_ENTRY_WARNING);
    if (m_editEntry.GetSafeHwnd())
        m_editEntry.SetFocus();
}

void CCirculateDlg::ShowInvalidCyclicBarcode(const char* pszEntry)
{
    const CText strEntry = CText(pszEntry).AllTrim();
    ShowMessage((CText(577, true) + "  " + strEntry + "  " + CText(329, true) + ".").c_str(), ICON_ENTRY_WARNING);
    if (m_editEntry.GetSafeHwnd())
        m_editEntry.SetFocus();
}

CText CCirculateDlg::BeepOnce(const char* pszText)
{
    // Sounds for the first non-empty text and then stays quiet until ShowMessage clears the flag.
    // The text is returned unchanged, so a call can be wrapped around a message argument.
    if (pszText && *pszText && !m_bMessageBeeped)
    {
        m_bMessageBeeped = true;
        MessageBeep(MB_ICONEXCLAMATION);
    }
    return CText(pszText);
}

void CCirculateDlg::ShowMessage(const char* pszText, int nIcon)
{
    m_nMessageIcon = nIcon;
    if (m_stMessageIcon.GetSafeHwnd())
    {
        if (nIcon)
        {
            m_stMessageIcon.SetIcon(LoadIcon(nullptr, static_cast<UINT>(nIcon)));
            m_stMessageIcon.ShowWindow(SW_SHOWNA);
        }
        else
            m_stMessageIcon.ShowWindow(SW_HIDE);
    }
    const CText strText(pszText);
    // A text of blanks counts as empty: it clears the line without a beep, which is how
    // ShowMessage("", 0) is used before a new entry.
    if (strText.AllTrim().IsEmpty())
    {
        // Every scan clears the message; one already clear is left as it
        // is, rather than laid out again for nothing.
        if (m_stMessage.GetSafeHwnd() && !m_stMessage.GetWindowTextString().empty())
            m_stMessage.SetWindowText("");
    }
    else
    {
        if (m_stMessage.GetSafeHwnd())
            m_stMessage.SetWindowText(strText.c_str());
        MessageBeep(BeepTypeOf(nIcon));
    }
    // Reset on both paths, so that the next message put together through BeepOnce may sound again.
    m_bMessageBeeped = false;
}

CText CCirculateDlg::GetMessageText() const
{
    return m_stMessage.GetSafeHwnd() ? CText(m_stMessage.GetWindowTextString()) : CText();
}

CText CCirculateDlg::GetPromptLabel() const
{
    return m_stPromptLabel.GetSafeHwnd() ? CText(m_stPromptLabel.GetWindowTextString()) : CText();
}

void CCirculateDlg::SetPromptLabel(const char* pszText)
{
    if (m_bAsking)
    {
        // While a question is open its label must stay, so the desk's label is only noted here
        // instead of being shown.
        m_sDeskPromptLabel = pszText ? pszText : "";
        return;
    }
    if (m_stPromptLabel.GetSafeHwnd())
        m_stPromptLabel.SetWindowText(pszText);
}

void CCirculateDlg::ShowQuestionLabel(const CCirculationPrompt& prompt)
{
    if (!m_stPromptLabel.GetSafeHwnd())
        return;
    // Written straight to the control, as SetPromptLabel would only store the text while m_bAsking
    // is set. The choice depends on m_bButton1Shown, so a prompt without Override asks for Finish
    // alone.
    m_stPromptLabel.SetWindowText(CText(prompt.m_bButton1Shown ? IDS_LABEL_OVERRIDE_OR_FINISH : IDS_LABEL_FINISH, true));
}
