// Ids of the expired issues module: its string table (Kel213.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

constexpr UINT IDS_213_MENU0 = 21300;     // alias 0: "Periodicals"
constexpr UINT IDS_213_SUBMENU0 = 21301;  // "Reports"
constexpr UINT IDS_213_ITEM0 = 21302;     // "Expired issues"
constexpr UINT IDS_213_MENU1 = 21303;     // alias 1: "Reports"
constexpr UINT IDS_213_SUBMENU1 = 21304;  // "Periodicals"
constexpr UINT IDS_213_ITEM1 = 21305;     // "Expired issues"
constexpr UINT IDS_213_NOTHING = 21306;   // "Nothing to print"
constexpr UINT IDS_213_REPORT = 21307;    // "Report"
constexpr UINT IDS_213_ASAT = 21308;      // "Expired as at"

constexpr UINT IDD_EXPIREDISSUES = 21300;
constexpr int IDC_213_FORMAT = 1022;
constexpr int IDC_213_PRINT = 1000;
constexpr int IDC_213_ANIMATE = 1001;
constexpr int IDC_213_HELP = 57670;
constexpr int IDC_213_ASAT = 3000;

constexpr const char* kExpiredPrefix = "PDEXPR";
constexpr const char* kExpiredIssuesAlias = "EXPIREDISSUES";
constexpr const char* kExpiredPeriodicalsAlias = "EXPIREDPERIODICALS";
