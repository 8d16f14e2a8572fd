// Ids of the subscription ordering module: its string table (Kel215.str),
// its dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_215_MENU0 = 21500;
constexpr UINT IDS_215_SUBMENU0 = 21501;
constexpr UINT IDS_215_ITEM0 = 21502;
constexpr UINT IDS_215_MENU1 = 21503;
constexpr UINT IDS_215_SUBMENU1 = 21504;
constexpr UINT IDS_215_ITEM1 = 21505;
constexpr UINT IDS_215_NONE = 21507;        // "There are no subscriptions that meet the requirements"
constexpr UINT IDS_215_CAPTION = 21508;     // "Subscription ordering"
constexpr UINT IDS_215_NO_TEMP = 21509;     // "Unable to create temporary files"
constexpr UINT IDS_215_NOTHING = 21510;     // "Nothing to print"
constexpr UINT IDS_215_REPORT = 21511;      // "Report"
constexpr UINT IDS_215_SPRING = 21514;
constexpr UINT IDS_215_WINTER = 21515;
constexpr UINT IDS_215_SUMMER = 21516;
constexpr UINT IDS_215_AUTUMN = 21517;
constexpr UINT IDS_215_COLUMN0 = 21550;     // the six list headings, 21550-21555
constexpr UINT IDS_215_PROCEED = 21512;
constexpr UINT IDS_215_LIBRARY = 21513;     // "Library": the library's own subscription
constexpr UINT IDS_215_FINE_DESC = 21518;   // "Periodical Subscription"
constexpr UINT IDS_215_NO_FORMULA = 21519;
constexpr UINT IDS_215_NO_TIMEUNIT = 21520;
constexpr UINT IDS_215_NO_UNITS = 21521;
constexpr UINT IDS_215_NOT_FOUND = 21522;
constexpr UINT IDS_215_ERRORS = 21523;
constexpr UINT IDS_215_NO_SUPPLIER = 21524;
constexpr UINT IDS_215_SUPPLIER_MISSING = 21525;
constexpr UINT IDS_215_NO_PAYMENT = 21532;
constexpr UINT IDS_215_NO_LENGTH = 21533;
constexpr UINT IDS_215_NO_START = 21534;
constexpr UINT IDS_215_NEVER_ENDS = 21535;
constexpr UINT IDS_215_ROWS_LEFT = 21540;
constexpr UINT IDS_215_NOT_POSTED = 21541;
constexpr UINT IDS_215_NEEDS_LINES = 21542;  // what Print waits for once the rest is given
constexpr UINT IDS_215_HEAD_SUPPLIERS = 21560;

// ---- Dialog template 21501 ---------------------------------------------------------
constexpr UINT IDD_PERSUBORDER = 21501;
constexpr UINT IDD_PERSUBORDER_FIND = 21507;
constexpr int IDC_215_FORMAT = 21501;
constexpr int IDC_215_PRINT = 21502;
constexpr int IDC_215_ANIMATE = 21503;
constexpr int IDC_215_LIST = 21504;
constexpr int IDC_215_ALL_SUPPLIERS = 21505;
constexpr int IDC_215_ONE_SUPPLIER = 21506;
constexpr int IDC_215_ORDER_BY = 21507;
constexpr int IDC_215_DATE_FROM = 21508;
constexpr int IDC_215_DATE_TO = 21509;
constexpr int IDC_215_GENERATE = 21510;
constexpr int IDC_215_SUPPLIER = 21511;
constexpr int IDC_215_SEARCH = 21512;
constexpr int IDC_215_DESCRIPTIONS = 21513;
constexpr int IDC_215_SELECT_ALL = 21514;
constexpr int IDC_215_INVERT = 21515;
constexpr int IDC_215_DELETE = 21516;
constexpr int IDC_215_TYPE_GROUP = 1011;
constexpr int IDC_215_ALL_TYPES = 1008;
constexpr int IDC_215_MAGAZINES = 1009;
constexpr int IDC_215_NEWSPAPERS = 1010;
constexpr int IDC_215_HELP = 57670;

constexpr const char* kSubOrderPrefix = "PSORDN";
constexpr const char* kRenewalAlias = "LPERSUB_215";
