// Ids of the labels module: its string table (Kel326.str), its dialog
// template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_326_MENU0 = 32601;     // alias 0: "Management"
constexpr UINT IDS_326_SUBMENU0 = 32602;  // "Forms"
constexpr UINT IDS_326_ITEM0 = 32603;     // "Labels"
constexpr UINT IDS_326_NOTHING = 32604;   // "Nothing to print"
constexpr UINT IDS_326_REPORT = 32605;    // "Report"
constexpr UINT IDS_326_MENU1 = 32606;     // alias 1: "Reports"
constexpr UINT IDS_326_SUBMENU1 = 32607;  // "Forms"
constexpr UINT IDS_326_ITEM1 = 32608;     // "Labels"

// ---- Dialog template 32601 -----------------------------------------------------
constexpr UINT IDD_LABELRPT = 32601;
constexpr int IDC_326_PRINT = 1001;
constexpr int IDC_326_ANIMATE = 1002;
constexpr int IDC_326_FORMAT = 1003;
constexpr int IDC_326_FROM = 1006;
constexpr int IDC_326_TO = 1007;
constexpr int IDC_326_CLIPBOARD = 1011;
constexpr int IDC_326_SKIP = 1012;
constexpr int IDC_326_OFFSET = 1013;
constexpr int IDC_326_SPIN = 1014;
constexpr int IDC_326_HELP = 57670;

// The layout prefix and the aliases the layouts use.
constexpr const char* kLabelPrefix = "LABELR";
constexpr const char* kLabelAlias = "BARCODE";
