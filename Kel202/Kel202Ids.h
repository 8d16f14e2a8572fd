// Ids of the subscriptions due module: its string table (Kel202.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

constexpr UINT IDS_202_REPORT = 20204;     // "Report"
constexpr UINT IDS_202_NOTHING = 20207;    // "Nothing to print."
constexpr UINT IDS_202_MENU0 = 20216;      // alias 0: "Periodicals"
constexpr UINT IDS_202_SUBMENU0 = 20217;   // "Reports"
constexpr UINT IDS_202_ITEM0 = 20218;      // "Subscriptions Due"
constexpr UINT IDS_202_MENU1 = 20219;      // alias 1: "Reports"
constexpr UINT IDS_202_SUBMENU1 = 20220;   // "Periodicals"
constexpr UINT IDS_202_ITEM1 = 20221;      // "Subscriptions Due"
constexpr UINT IDS_202_ALLDATES = 20222;   // "All dates"
constexpr UINT IDS_202_FROM = 20223;       // "From"
constexpr UINT IDS_202_TO = 20224;         // "To"
constexpr UINT IDS_202_NOTABLE = 20225;    // "Unable to create temporary file"
constexpr UINT IDS_202_NOTABLE_CAPTION = 20226;

constexpr UINT IDD_SUBSDUE = 20201;
constexpr int IDC_202_FORMAT = 1022;
constexpr int IDC_202_PRINT = 1000;
constexpr int IDC_202_ANIMATE = 1001;
constexpr int IDC_202_HELP = 57670;
constexpr int IDC_202_GROUP = 1064;
constexpr int IDC_202_ALL = 1065;
constexpr int IDC_202_RANGE = 1075;
constexpr int IDC_202_FROM_LABEL = 1076;
constexpr int IDC_202_TO_LABEL = 1077;
constexpr int IDC_202_FROM = 1078;
constexpr int IDC_202_TO = 1079;

constexpr const char* kSubsDuePrefix = "SBDUER";
constexpr const char* kSubsDueAlias = "SUBSCRIPTIONSDUE";
constexpr const char* kSupplierPeriodicalsAlias = "SUPPLIERPERIODICALS";
