// Ids of the acquisitions reports module: its string table (Kel192.str), its
// dialog templates and their controls. The texts and controls the three
// components share come first; each dialog keeps its own below, in its own
// section.
#pragma once

#include "win/WinTypes.h"

// Texts of a report run, kept for the report base.
constexpr UINT IDS_192_REPORT = 19204;     // "Report"
constexpr UINT IDS_192_NOTHING = 19207;    // "Nothing to print."

// Menu places of the three components.
constexpr UINT IDS_192_MENU0 = 19223;      // alias 0: "Acquisitions"
constexpr UINT IDS_192_SUBMENU0 = 19224;   // "Reports"
constexpr UINT IDS_192_ITEM0 = 19225;      // "Claims for Late Orders"
constexpr UINT IDS_192_MENU1 = 19226;      // alias 1: "Reports"
constexpr UINT IDS_192_SUBMENU1 = 19227;   // "Acquisitions"
constexpr UINT IDS_192_ITEM1 = 19228;      // "Claims for Late Orders"
constexpr UINT IDS_1192_MENU0 = 19231;     // alias 0: "Acquisitions"
constexpr UINT IDS_1192_SUBMENU0 = 19232;  // "Reports"
constexpr UINT IDS_1192_ITEM0 = 19233;     // "Cancelled orders"
constexpr UINT IDS_1192_MENU1 = 19234;     // alias 1: "Reports"
constexpr UINT IDS_1192_SUBMENU1 = 19235;  // "Acquisitions"
constexpr UINT IDS_1192_ITEM1 = 19236;     // "Cancelled orders"
constexpr UINT IDS_1193_MENU0 = 19221;     // alias 0: "Acquisitions"
constexpr UINT IDS_1193_SUBMENU0 = 19222;  // "Reports"
constexpr UINT IDS_1193_ITEM0 = 19239;     // "Ordering Statistics"
constexpr UINT IDS_1193_MENU1 = 19267;     // alias 1: "Reports"
constexpr UINT IDS_1193_SUBMENU1 = 19268;  // "Acquisitions"
constexpr UINT IDS_1193_ITEM1 = 19269;     // "Ordering Statistics"

// Controls both templates have.
constexpr int IDC_192_FORMAT = 19265;
constexpr int IDC_192_PRINT = 19201;
constexpr int IDC_192_ANIMATE = 19200;
constexpr int IDC_192_HELP = 57670;

// ---- Claims for late orders (192)
// Texts 19208 to 19220.
constexpr UINT IDS_192_NOTABLE = 19208;         // "Unable to create temporary file"
constexpr UINT IDS_192_NOTABLE_CAPTION = 19209; // "Late orders"
constexpr UINT IDS_192_WITH_EMAIL = 19210;      // "Suppliers with an e-mail address"
constexpr UINT IDS_192_WITHOUT_EMAIL = 19211;   // "Suppliers without an e-mail address"
constexpr UINT IDS_192_PRINTED = 19212;         // "Did the claims for late orders print successfully?"
constexpr UINT IDS_192_PRINTED_CAPTION = 19213; // "Orders"
constexpr UINT IDS_192_ACCOUNT = 19214;         // "Account"

constexpr UINT IDD_LATEORDER = 19201;
constexpr int IDC_192_UNPRINTED = 19203;
constexpr int IDC_192_EMAIL = 19204;
constexpr int IDC_192_SUPPLIERS = 19277;
constexpr int IDC_192_ALL = 19278;
constexpr int IDC_192_RANGE = 19279;
constexpr int IDC_192_RANGE_GROUP = 19280;
constexpr int IDC_192_NAMES = 19281;
constexpr int IDC_192_FROM_LABEL = 19282;
constexpr int IDC_192_TO_LABEL = 19283;
constexpr int IDC_192_FROM = 19284;
constexpr int IDC_192_TO = 19285;
constexpr int IDC_192_MESSAGE = 19286;

// The claims lock: one claims run at a time across the desks.
constexpr long kClaimsLock = 257;
constexpr int kMessageLimit = 120;

constexpr const char* kLateOrderPrefix = "ACLATN";
constexpr const char* kLateOrderAlias = "LATEORDER";
constexpr const char* kOrderLinesAlias = "ORDERLINES";
constexpr const char* kOrderedAlias = "PHYSICAL ORDERED";
constexpr const char* kOrderAlias = "PHYSICAL ORDER";
constexpr const char* kSupplierCodeAlias = "SUPPLIER CODE ORDER";



// ---- Cancelled orders and ordering statistics (1192, 1193)
// Texts 19240 to 19265 (the class descriptions) and from 19270 upwards.
constexpr UINT IDD_CANCELORDER = 19203;

constexpr UINT IDS_1193_CLASS_A = 19240;       // "Code A"; letter X has 19240 + (X - 'A')
constexpr UINT IDS_1192_DATES_ORDERED = 19270; // "Dates ordered:"
constexpr UINT IDS_1192_PURGE = 19271;         // "Do you wish to purge the printed order items?"
constexpr UINT IDS_1192_ORDERS = 19272;        // "Orders"
constexpr UINT IDS_1193_TOTAL = 19273;         // "TOTAL"
constexpr UINT IDS_1193_NOTABLE = 19274;       // "Unable to create temporary file"

constexpr int IDC_1192_RANGE_BOX = 19204;      // "Date range"
constexpr int IDC_1192_DATES_BOX = 19205;      // "Order dates"
constexpr int IDC_1192_FROM_LABEL = 19206;
constexpr int IDC_1192_TO_LABEL = 19207;
constexpr int IDC_1192_FROM = 19208;
constexpr int IDC_1192_TO = 19209;
constexpr int IDC_1192_ALL = 19210;
constexpr int IDC_1192_RANGE = 19212;

constexpr const char* kCancelOrderPrefix = "CANCOR";
constexpr const char* kOrderStatPrefix = "ORDSTR";
constexpr const char* kOrdHistAlias = "ORDHISTDATE";
constexpr const char* kCancelledOrdersAlias = "CANCELEDORDERS";
constexpr const char* kClassChinaAlias = "CLASSIFICATION_CHINA";
constexpr const char* kClassDataAlias = "CLASS_DATA";
