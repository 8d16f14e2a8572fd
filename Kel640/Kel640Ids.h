// Ids of the fine statistics module: its string table (Kel640.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_640_MENU0 = 8101;       // alias 0: "Reports"
constexpr UINT IDS_640_SUBMENU0 = 8102;    // "Circulation Reports"
constexpr UINT IDS_640_ITEM0 = 8103;       // "Fine statistics"
constexpr UINT IDS_640_MENU1 = 8104;       // alias 1: "Circulation"
constexpr UINT IDS_640_SUBMENU1 = 8105;    // "Reports"
constexpr UINT IDS_640_ITEM1 = 8106;       // "Fine statistics"
constexpr UINT IDS_640_ROLLCLASS = 8107;   // criteria group titles
constexpr UINT IDS_640_FINEDATE = 8108;
constexpr UINT IDS_640_BARCODE = 8109;
constexpr UINT IDS_640_NAME = 8110;
constexpr UINT IDS_640_TO = 8113;          // "to"
constexpr UINT IDS_640_FROM = 8116;        // "from"
constexpr UINT IDS_640_NOTHING = 8119;     // "Nothing to print."
constexpr UINT IDS_640_REPORT = 8120;      // "Report"

// ---- Dialog template 8101 ---------------------------------------------------------
constexpr UINT IDD_FINESTAT = 8101;
constexpr int IDC_640_FORMAT = 1022;
constexpr int IDC_640_PRINT = 1000;
constexpr int IDC_640_ANIMATE = 1001;
constexpr int IDC_640_HELP = 57670;
constexpr int IDC_640_CLEAR = 1007;
constexpr int IDC_640_ROLL_GROUP = 1008;
constexpr int IDC_640_ROLL_FROM_LABEL = 1002;
constexpr int IDC_640_ROLL_TO_LABEL = 1003;
constexpr int IDC_640_ROLL_FROM = 1004;
constexpr int IDC_640_ROLL_TO = 1005;
constexpr int IDC_640_DATE_GROUP = 1027;
constexpr int IDC_640_DATE_FROM_LABEL = 1031;
constexpr int IDC_640_DATE_TO_LABEL = 1032;
constexpr int IDC_640_DATE_FROM = 1039;
constexpr int IDC_640_DATE_TO = 1006;
constexpr int IDC_640_BARCODE_FROM_LABEL = 7000;
constexpr int IDC_640_BARCODE_TO_LABEL = 7001;
constexpr int IDC_640_BARCODE_FROM = 1040;
constexpr int IDC_640_BARCODE_TO = 1042;
constexpr int IDC_640_NAME_FROM_LABEL = 7002;
constexpr int IDC_640_NAME_TO_LABEL = 7003;
constexpr int IDC_640_NAME_FROM = 1041;
constexpr int IDC_640_NAME_TO = 1043;

// The layout prefix and the alias the layouts loop over.
constexpr const char* kFineStatPrefix = "FSTATR";
constexpr const char* kFineStatAlias = "FINESTAT";
