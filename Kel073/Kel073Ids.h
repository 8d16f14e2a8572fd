// Ids of the fingerprint enrolment module: string table texts, dialog
// templates and their controls, and the messages the dialog receives.
#pragma once

#include "win/WinTypes.h"

// Menu texts.
constexpr unsigned IDS_073_CIRCULATION = 7300;
constexpr unsigned IDS_073_UTILITIES = 7301;
constexpr unsigned IDS_073_FINGERPRINT = 7302;

// Starting the saver (the dialog).
constexpr unsigned IDS_073_NO_SAVER = 7303;
constexpr unsigned IDS_073_SAVE_ERROR = 7304;
constexpr unsigned IDS_073_NO_SAVER_INTERFACE = 7305;
constexpr unsigned IDS_073_INVOKE_FAILED = 7306;
constexpr unsigned IDS_073_SAVER_FAILED = 7307;

// The saver's run.
constexpr unsigned IDS_1022_MONITOR_ERROR = 7309;
constexpr unsigned IDS_1022_NO_MONITOR_INTERFACE = 7310;
constexpr unsigned IDS_1022_NO_MONITOR = 7311;

// The status line.
constexpr unsigned IDS_073_SELECT_FINGERS = 7313;
constexpr unsigned IDS_073_SCANNING = 7314;
constexpr unsigned IDS_073_ENTER_BORROWER = 7315;

// The borrower find list's column headings.
constexpr unsigned IDS_073_FIND_HEADINGS = 7320;

// Templates.
constexpr UINT IDD_FINGERPRINT_ENROL = 7300;
constexpr UINT IDD_FINGERPRINT_FIND = 7301;

// The enrolment dialog's controls. The finger boxes are numbered from
// IDC_073_FINGER by finger: 0 left pinky ... 4 left thumb, 5 right thumb
// ... 9 right pinky.
constexpr int IDC_073_FINGER = 7300;
constexpr int IDC_073_BORROWER = 7310;
constexpr int IDC_073_FIND = 7311;
constexpr int IDC_073_STATUS = 7313;
constexpr int IDC_073_HELP = 57670;

// The borrower find list's controls.
constexpr int IDC_073_FIND_LIST = 2013;
constexpr int IDC_073_FIND_BAR = 2014;

// Posted to the dialog: scan the borrower now in the lookup edit. The
// dialog posts it itself once the find list has given it a borrower.
constexpr UINT WM_SCAN_BORROWER = 0x1040;
