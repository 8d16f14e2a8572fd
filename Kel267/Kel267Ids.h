// Ids of the loan activity module: its string table (Kel267.str), its
// dialog template and the template's controls, the view aliases and the
// layout prefix.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_267_REPORTERROR = 26701;   // the texts of the report run
constexpr UINT IDS_267_NOFORMAT = 26702;
constexpr UINT IDS_267_REPORT = 26703;        // "Report"
constexpr UINT IDS_267_NOLAYOUT = 26704;
constexpr UINT IDS_267_NODATA = 26705;
constexpr UINT IDS_267_NOTHING = 26706;       // "Nothing to print."
constexpr UINT IDS_267_FILEOPEN = 26707;      // "File open"
constexpr UINT IDS_267_LOANCATEGORY = 26708;  // "Resource loan category"
constexpr UINT IDS_267_NOTEMPFILE = 26709;    // "Unable to create/index loan activity temporary file!"
constexpr UINT IDS_267_GMD = 26711;           // "GMD:"
constexpr UINT IDS_267_LOANSFROM = 26712;     // "Loans from"
constexpr UINT IDS_267_TO = 26713;            // "to"
constexpr UINT IDS_267_ALLCALL = 26715;       // "All call numbers"
constexpr UINT IDS_267_FIRSTCALL = 26716;     // "From first call number to"
constexpr UINT IDS_267_CALLFROM = 26717;      // "Call numbers from"
constexpr UINT IDS_267_LAST = 26718;          // "Last"
constexpr UINT IDS_267_TOPIC = 26719;         // "Topic:"
constexpr UINT IDS_267_PUBLISHED = 26720;     // "For resources published from"
constexpr UINT IDS_267_AVERAGE = 26721;       // "Average loans per copy from"
constexpr UINT IDS_267_MENU0 = 26722;         // alias 0: "Reports"
constexpr UINT IDS_267_SUBMENU0 = 26723;      // "Circulation Reports"
constexpr UINT IDS_267_ITEM0 = 26724;         // "Loan Activity"
constexpr UINT IDS_267_MENU1 = 26725;         // alias 1: "Circulation"
constexpr UINT IDS_267_SUBMENU1 = 26726;      // "Reports"
constexpr UINT IDS_267_ITEM1 = 26727;         // "Loan Activity"

// ---- Dialog template 26701 -------------------------------------------------------
constexpr UINT IDD_LOANACTIVITY = 26701;
constexpr int IDC_267_FORMAT = 1022;
constexpr int IDC_267_PRINT = 1000;
constexpr int IDC_267_HELP = 57670;
constexpr int IDC_267_ANIMATE = 1006;
constexpr int IDC_267_CALL_GROUP = 1098;
constexpr int IDC_267_CALL_FROM_LABEL = 1156;
constexpr int IDC_267_CALL_TO_LABEL = 1157;
constexpr int IDC_267_LOCATION_LABEL = 1099;
constexpr int IDC_267_CLASS_LABEL = 1100;
constexpr int IDC_267_SUFFIX_LABEL = 1101;
constexpr int IDC_267_DATE_GROUP = 1027;
constexpr int IDC_267_DATES_ALL = 1028;
constexpr int IDC_267_DATES_RANGE = 1029;
constexpr int IDC_267_DATE_FROM_LABEL = 1031;
constexpr int IDC_267_DATE_TO_LABEL = 1032;
constexpr int IDC_267_DATE_FROM = 1039;
constexpr int IDC_267_DATE_TO = 1002;
constexpr int IDC_267_YEAR_GROUP = 1203;
constexpr int IDC_267_YEAR_FROM_LABEL = 1202;
constexpr int IDC_267_YEAR_FROM = 1001;
constexpr int IDC_267_YEAR_TO_LABEL = 1197;
constexpr int IDC_267_YEAR_TO = 1003;
constexpr int IDC_267_GMD_GROUP = 1016;
constexpr int IDC_267_GMD = 1195;
constexpr int IDC_267_LOANCAT_GROUP = 1015;
constexpr int IDC_267_LOANCAT = 1198;
constexpr int IDC_267_TOPIC_GROUP = 1159;
constexpr int IDC_267_TOPIC = 1201;
constexpr int IDC_267_AVERAGE_GROUP = 1208;
constexpr int IDC_267_AVERAGE_FROM_LABEL = 1204;
constexpr int IDC_267_AVERAGE_FROM = 1004;
constexpr int IDC_267_AVERAGE_TO_LABEL = 1199;
constexpr int IDC_267_AVERAGE_TO = 1005;

// The layout prefix, the alias the layouts loop over and the registered views.
constexpr const char* kLoanActivityPrefix = "LNACTR";
constexpr const char* kLoanActivityAlias = "LOANACTIVITY";
constexpr const char* kResActivityAlias = "RESACTIVITY";
constexpr const char* kCopyActivityAlias = "COPYACTIVITY";
constexpr const char* kTopCatCodeAlias = "TOPCATCODE";
constexpr const char* kCopyBRLKAlias = "COPYBRLK";
constexpr const char* kLoanHisResAlias = "LOANHISRES";
constexpr const char* kLoanBarcodeAlias = "LOANBARCODE";
