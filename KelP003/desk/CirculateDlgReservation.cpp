// The desk's side of a reservation: the reservations panel hands every
// change of its state here, with its own record or the reservation worker's
// (ReservationsPanel.h, 2095Component.h). The worker waits on each of its
// records, so each one ends with its event set: by the prompt bar for a
// question that is queued, here for every other, as the last touch.
#include "desk/CirculateDlg.h"

#include "rules/CirculationPrompt.h"

#include "win/Sync.h"

namespace
{

constexpr int ICON_RESERVATION_ERROR = CCirculationPrompt::ICON_STOP;
constexpr int ICON_RESERVATION_WARNING = CCirculationPrompt::ICON_EXCLAMATION;

// The sound of a reservation question or refusal, by its state; null for a
// state that is only a step.
const char* SoundOf(int nState)
{
    switch (nState)
    {
    case 3: return "ReserveFuture.wav";
    case 4: return "ReserveFail.wav";
    case 6: return "ReserveResbox.wav";
    case 8: return "ReserveAlready.wav";
    case 10: return "ReserveInLib.wav";
    default: return nullptr;
    }
}

} // namespace

void CCirculateDlg::OnReservationPrompt(CCirculationPrompt* pPrompt)
{
    if (!pPrompt)
        return;
    CEvent* pEvent = pPrompt->m_pEvent;
    if (!m_bInitialised)
    {
        if (pEvent)
            pEvent->SetEvent();
        return;
    }
    const int nState = pPrompt->m_nCode;
    const int nPrevious = m_nReservationState;
    if (nState != nPrevious)
    {
        switch (nPrevious)
        {
        case 0:
            m_btnBorrower.EnableWindow(FALSE);
            break;
        case 3:
        case 6:
        case 8:
        case 10:
            m_btnFinish.EnableWindow(FALSE);
            SetOverrideEnabled(false);
            break;
        default:
            break;
        }
    }
    m_nReservationState = nState;
    EnableNameButton(nState == 0 ? 1 : 0);

    bool bQueued = false;
    switch (nState)
    {
    case 0:
    {
        m_editEntry.SetFocus();
        const CText strMessage = pPrompt->GetMessage1();
        if (!strMessage.IsEmpty())
            ShowMessage(strMessage.c_str(), ICON_RESERVATION_WARNING);
        if (m_nBorrowerState == 7 || m_nBorrowerState == 6)
        {
            m_btnBorrower.EnableWindow(TRUE);
            m_btnFinish.EnableWindow(TRUE);
        }
        m_bBusy = false;
        if (nPrevious != 0)
            EnableModeButtons(1);
        break;
    }
    case 1:
    case 2:
        ShowMessage("", 0);
        EnableModeButtons(0);
        m_btnFinish.EnableWindow(FALSE);
        break;
    case 4:
        if (!pPrompt->GetMessage1().IsEmpty())
        {
            pPrompt->m_nIcon = ICON_RESERVATION_ERROR;
            pPrompt->SetSound1(SoundOf(nState));
            pPrompt->m_bButton1Shown = false; // a refusal is only finished
            bQueued = true;
            QueuePrompt(pPrompt);
        }
        m_btnFinish.EnableWindow(TRUE);
        m_bBusy = false;
        break;
    case 3:
    case 6:
    case 8:
    case 10:
    {
        // A second reservation of the same title is for operators allowed
        // to make them; the others may only finish.
        const bool bMayOverride = nState != 8 || m_bMayMultiResv;
        pPrompt->m_nIcon = ICON_RESERVATION_ERROR;
        pPrompt->SetSound1(SoundOf(nState));
        pPrompt->m_bButton1Shown = bMayOverride;
        bQueued = true;
        // The record is the prompt bar's to answer from here on; Override
        // follows the record's first button once it is shown.
        QueuePrompt(pPrompt);
        m_btnFinish.EnableWindow(TRUE);
        break;
    }
    default:
        break;
    }
    if (!bQueued && pEvent)
        pEvent->SetEvent();
}
