// The circulation desk's window messages, named once. The desk handles 4024
// to 4033, the return panel 4034 to 4036, the reservations panel 4044 to
// 4048 and the prompt bar 4053 and 4054. Workers post or send them to the
// window of their transaction detail; W and L say what rides along and who
// owns it. Values are fixed: other modules compare them by number.
#pragma once

#include "win/WinTypes.h"

// Borrower's loans list -> desk, sent. L: item barcode text, the sender's.
constexpr UINT WM_CIRC_ENTER_LOAN = 4024;
// Prompt bar -> desk, posted: the first (Override) or second (Finish) button.
constexpr UINT WM_CIRC_PROMPT_OVERRIDE = 4025;
constexpr UINT WM_CIRC_PROMPT_FINISH = 4026;
// Desk itself or the loans list -> desk, posted three times in a row.
constexpr UINT WM_CIRC_FINISH = 4027;
// Workers -> desk or import dialog, posted. L: CCirculationPrompt, owned by
// the sender, which waits on its event until the answer is in.
constexpr UINT WM_CIRC_PROMPT = 4028;
// Recording and return workers, reservations panel -> desk, sent. L:
// CCirculationPrompt, the sender's; only message 1 is shown.
constexpr UINT WM_CIRC_NOTICE = 4029;
// Every loan and return worker -> the window of its detail, posted.
// W: component number; L: a CIRC_STATUS value (0 started, 1-99 done,
// 100 and above failed).
constexpr UINT WM_CIRC_WORKER_STATUS = 4030;
// Loan recording ('-'), first return worker ('+') -> desk, sent. W: command character.
constexpr UINT WM_CIRC_SECURITY_COMMAND = 4031;
// Return workers -> desk, posted deferred with the chain's reports; loan
// recording (2091) -> desk, sent. L: heap CText barcode; the desk deletes it.
constexpr UINT WM_CIRC_REMOVE_LOAN = 4032;
// Return workers -> desk, posted. W: control id (1066 Print); L: enable flag.
constexpr UINT WM_CIRC_ENABLE_CONTROL = 4033;
// Return worker, desk -> return panel. L: CCirculationWait, the sender's:
// kinds 1 and 2 from the head worker (posted, waited on), 3 and 4 from the
// desk when a return starts and ends (sent; CReturnPanel names them).
constexpr UINT WM_CIRC_SHOW_RETURN = 4034;
// Return worker -> return panel, posted. W: 1 show, 0 hide; L: record with an event.
constexpr UINT WM_CIRC_SHOW_RESOURCE_BOX = 4035;
// Return worker -> return panel, posted. L: CCirculationWait, the sender's.
constexpr UINT WM_CIRC_SHOW_CONTAINER_BORROWER = 4036;
// Reservation worker -> reservations panel or import dialog, posted.
constexpr UINT WM_CIRC_RESERVE_PROMPT = 4044;
// -> reservations panel (forwarded to the desk as 4029) or import dialog.
constexpr UINT WM_CIRC_RESERVE_NOTICE = 4045;
// Reservation worker -> reservations panel, posted.
constexpr UINT WM_CIRC_RESERVE_DONE = 4046;
// -> reservations panel. L: record with the key text.
constexpr UINT WM_CIRC_RESERVE_POSITION = 4047;
// Reservation worker -> reservations panel, posted.
constexpr UINT WM_CIRC_RESERVE_REFRESH = 4048;
// Barcode button -> its parent (the prompt bar), sent. W: id of the button chosen.
constexpr UINT WM_BARCODE_BUTTON = 4053;
// Barcode button -> its parent, sent. L: the characters typed, the sender's.
constexpr UINT WM_BARCODE_TEXT = 4054;

// The lParam of WM_CIRC_WORKER_STATUS: 0 when a worker starts; a worker's own
// success status (1 to 99) or failure status (100 and above) when it ends.
constexpr LPARAM CIRC_STATUS_STARTED = 0;
constexpr LPARAM CIRC_STATUS_FIRST_FAILURE = 100;
