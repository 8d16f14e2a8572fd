// Ids of the texts that the shared dialogs show (platform/platform.str), and
// the one way for module code to read them: a module's own CText(id, true)
// reads the module's table, not the platform's.
#pragma once

#include "QORDB32/Text.h"
#include "win/WinTypes.h"

// The texts every file-maintenance dialog shares.
constexpr UINT IDS_FM_NO_RECORDS = 9100;   // "There are no records available."
constexpr UINT IDS_FM_EMPTY_FILE = 9101;   // caption of the above
constexpr UINT IDS_FM_CODE_EXISTS = 9102;  // "Unable to add.  Code already exists."
constexpr UINT IDS_FM_ARE_YOU_SURE = 9103; // delete question
constexpr UINT IDS_FM_DELETE = 9104;       // caption of the delete question
constexpr UINT IDS_FM_CODE_BLANK = 9105;   // "'Code' must be non-blank."
constexpr UINT IDS_FM_ADD = 9106;          // caption of add refusals
constexpr UINT IDS_FM_ENTRY_BLANK = 9107;  // the simple add dialog's refusal of a blank entry
constexpr UINT IDS_FM_RECORD_IN_USE = 9110; // Edit refused: another workstation holds the record
constexpr UINT IDS_FM_EDIT = 9111;          // caption of the above
constexpr UINT IDS_FIND_CAPTION = 9108;    // caption of the find list's messages
constexpr UINT IDS_FIND_NO_MATCH = 9109;   // the find list found nothing for a typed key

// Text nID of the platform's string table; empty when it has none.
CText KelDlgText(UINT nID);
