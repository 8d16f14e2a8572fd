// Ids of the shelf list module: its string table (Kel266.str), its dialog
// template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_266_REPORT = 26603;
// Body of the box PreReport shows when no copy qualifies; IDS_266_REPORT is its caption.
constexpr UINT IDS_266_NOTHING = 26606;
constexpr UINT IDS_266_TO = 26607;
constexpr UINT IDS_266_ALLCALL = 26608;
constexpr UINT IDS_266_CALLFROM = 26609;
// The 0 set and the 1 set each name a menu, a submenu and an item, and Definition() joins each set
// into one alias entry.
constexpr UINT IDS_266_MENU0 = 26612;
constexpr UINT IDS_266_SUBMENU0 = 26613;
constexpr UINT IDS_266_ITEM0 = 26614;
constexpr UINT IDS_266_MENU1 = 26615;
constexpr UINT IDS_266_SUBMENU1 = 26616;
constexpr UINT IDS_266_ITEM1 = 26617;
constexpr UINT IDS_266_WITHPARTS = 26618;
// Body of the box shown when a temporary table can't be created, with IDS_266_FILEOPEN as its
// caption.
constexpr UINT IDS_266_TABLEFAILED = 26619;
constexpr UINT IDS_266_FILEOPEN = 26620;
constexpr UINT IDS_266_INCLUDINGGMD = 26621;
constexpr UINT IDS_266_ACCESSIONED = 26622;
constexpr UINT IDS_266_ACCESSIONNUMBERS = 26623;

// ---- Dialog template 26601 ------------------------------------------------------
constexpr UINT IDD_SHELFLIST = 26601;
// The call-number radios and edits have IDC_CALL_ ids instead, since CCallRangeDlg supplies their
// handlers.
constexpr int IDC_266_FORMAT = 1022;
constexpr int IDC_266_PRINT = 1001;
constexpr int IDC_266_HELP = 57670;
constexpr int IDC_266_ANIMATE = 1000;
constexpr int IDC_266_CALL_GROUP = 1098;
constexpr int IDC_266_CALL_HEADING = 1177;
constexpr int IDC_266_LOCATION_LABEL = 1099;
constexpr int IDC_266_CLASS_LABEL = 1100;
constexpr int IDC_266_SUFFIX_LABEL = 1101;
constexpr int IDC_266_CALL_FROM_LABEL = 1156;
constexpr int IDC_266_CALL_TO_LABEL = 1157;
constexpr int IDC_266_GMD = 1004;
constexpr int IDC_266_WITHPARTS = 1003;
// In each All and Range pair, All is the id given to DDX_Radio, so it must stay the first button
// of its group in the template.
constexpr int IDC_266_DATE_ALL = 1005;
constexpr int IDC_266_DATE_RANGE = 1006;
constexpr int IDC_266_DATE_GROUP = 1007;
constexpr int IDC_266_DATE_FROM = 1008;
constexpr int IDC_266_DATE_TO = 1009;
constexpr int IDC_266_DATE_FROM_LABEL = 1010;
constexpr int IDC_266_DATE_TO_LABEL = 1011;
constexpr int IDC_266_REFNO_ALL = 1012;
constexpr int IDC_266_REFNO_RANGE = 1013;
constexpr int IDC_266_REFNO_FROM = 1014;
constexpr int IDC_266_REFNO_TO = 1015;
constexpr int IDC_266_REFNO_FROM_LABEL = 1016;
constexpr int IDC_266_REFNO_TO_LABEL = 1017;
constexpr int IDC_266_REFNO_GROUP = 1018;

// Handed to the CCallRangeDlg constructor as the report prefix.
constexpr const char* kShelfListPrefix = "SHELFR";
