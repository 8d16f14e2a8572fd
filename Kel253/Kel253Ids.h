// Ids of the author catalogue module: its string table (Kel253.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_253_REPORT = 25303;
constexpr UINT IDS_253_NOTHING = 25306;
constexpr UINT IDS_253_FILEOPEN = 25308;
constexpr UINT IDS_253_RESTRICTIONS = 25310;
constexpr UINT IDS_253_RANGE = 25311;
constexpr UINT IDS_253_FROM = 25312;
constexpr UINT IDS_253_TO = 25313;
constexpr UINT IDS_253_DEPARTMENT = 25314;
constexpr UINT IDS_253_CALLNUMBERS = 25315;
constexpr UINT IDS_253_LOANCATEGORIES = 25316;
constexpr UINT IDS_253_LOCALONLY = 25317;
constexpr UINT IDS_253_ALLSITES = 25318;       // "All"
constexpr UINT IDS_253_CATALOGUED = 25319;
constexpr UINT IDS_253_GMD = 25320;
constexpr UINT IDS_253_TABLEFAILED = 25321;
// Stands in the criteria text for an empty lower bound: with only "ADAMS" as the upper one, it
// reads "From: first author".
constexpr UINT IDS_253_FIRSTAUTHOR = 25324;
constexpr UINT IDS_253_SITES = 25332;
constexpr UINT IDS_253_AND = 25333;
constexpr UINT IDS_253_PUBLISHED = 25334;
// Two sets of menu, submenu and item, one for each place the component appears: under Reports and
// under Management.
constexpr UINT IDS_253_MENU0 = 25350;
constexpr UINT IDS_253_SUBMENU0 = 25351;
constexpr UINT IDS_253_ITEM0 = 25352;
constexpr UINT IDS_253_MENU1 = 25353;
constexpr UINT IDS_253_SUBMENU1 = 25354;
constexpr UINT IDS_253_ITEM1 = 25355;

// ---- Dialog template 25301 ------------------------------------------------------
constexpr UINT IDD_AUTHORCATALOGUE = 25301;
// These controls share the dialog with the IDC_CAT_ and IDC_CALL_ ones, so a new number must
// differ from those as well.
constexpr int IDC_253_ANIMATE = 1001;
constexpr int IDC_253_HELP = 57670;
constexpr int IDC_253_RANGE_GROUP = 1044;
constexpr int IDC_253_HEADING_FROM = 1046;
// The upper bound is inclusive: "ADAMS" here keeps ADAMS and drops BAKER. A lower bound past the
// last author, such as "ZZZ", makes PreReport fail.
constexpr int IDC_253_HEADING_TO = 1047;
constexpr int IDC_253_YEAR_FROM = 1105;
constexpr int IDC_253_YEAR_TO = 1106;
constexpr int IDC_253_LOANCAT_GROUP = 1015;
constexpr int IDC_253_GMD_GROUP = 1016;
constexpr int IDC_253_CALL_GROUP = 1098;
constexpr int IDC_253_LOCATION_LABEL = 1099;
constexpr int IDC_253_CLASS_LABEL = 1100;
constexpr int IDC_253_SUFFIX_LABEL = 1101;
constexpr int IDC_253_CALL_FROM_LABEL = 1156;
constexpr int IDC_253_CALL_TO_LABEL = 1157;

// The layout number follows this prefix in the file name, so layout "01" is AUTHOC01.ZMT; changing
// it means renaming the layout files too.
constexpr const char* kAuthorCataloguePrefix = "AUTHOC";
