// Ids of the top 100 module: its string table (Kel270.str), its dialog
// template and the template's controls, the view aliases and the layout
// prefix.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_270_REPORT = 27003;          // "Report"
constexpr UINT IDS_270_NOTHING = 27006;         // "Nothing to print."
constexpr UINT IDS_270_TO = 27007;              // "to" (loan dates)
constexpr UINT IDS_270_TOP100 = 27008;          // "Top 100"
constexpr UINT IDS_270_LOANSFROM = 27010;       // "Loans from"
constexpr UINT IDS_270_MENU0 = 27012;           // alias 0: "Reports"
constexpr UINT IDS_270_SUBMENU0 = 27013;        // "Circulation Reports"
constexpr UINT IDS_270_ITEM0 = 27014;           // "Top 100"
constexpr UINT IDS_270_MENU1 = 27015;           // alias 1: "Circulation"
constexpr UINT IDS_270_SUBMENU1 = 27016;        // "Reports"
constexpr UINT IDS_270_ITEM1 = 27017;           // "Top 100"
constexpr UINT IDS_270_ALLDATES = 27018;        // "All Loan Dates"
constexpr UINT IDS_270_NOTEMPFILE = 27019;      // "Unable to create/index temporary file"
constexpr UINT IDS_270_MALE = 27020;
constexpr UINT IDS_270_FEMALE = 27021;
constexpr UINT IDS_270_BOTHSEXES = 27022;       // "Male and Female"
constexpr UINT IDS_270_OTHER = 27023;           // "Other"
constexpr UINT IDS_270_DISPLAYING = 27024;      // "Displaying the top"
constexpr UINT IDS_270_FORGMD = 27025;          // "For GMD"
constexpr UINT IDS_270_SEX = 27026;             // "Sex"
constexpr UINT IDS_270_SCHYEAR = 27027;         // "Scholastic Year"
constexpr UINT IDS_270_YEARTO = 27028;          // "to" (scholastic years)
constexpr UINT IDS_270_LIMITCATS = 27029;       // "Including limit category(s)"
constexpr UINT IDS_270_BORRCATS = 27030;        // "Including borrower loan category(s)"
constexpr UINT IDS_270_RESCATS = 27031;         // "Including resource loan category(s)"
constexpr UINT IDS_270_FROM = 27032;            // "from"
constexpr UINT IDS_270_RANKING_LOCKED = 27033;  // "The ranking could not be counted: ..."

// ---- Dialog template 27001 -------------------------------------------------------
constexpr UINT IDD_TOP100 = 27001;
constexpr int IDC_270_FORMAT = 1022;
constexpr int IDC_270_PRINT = 1000;
constexpr int IDC_270_ANIMATE = 1001;
constexpr int IDC_270_HELP = 57670;
constexpr int IDC_270_NUMBER = 1004;
constexpr int IDC_270_DATE_GROUP = 1027;
constexpr int IDC_270_DATES_ALL = 1028;
constexpr int IDC_270_DATES_RANGE = 1029;
constexpr int IDC_270_DATE_FROM_LABEL = 1031;
constexpr int IDC_270_DATE_TO_LABEL = 1032;
constexpr int IDC_270_DATE_FROM = 1039;
constexpr int IDC_270_DATE_TO = 1002;
constexpr int IDC_270_GMD_GROUP = 1016;
constexpr int IDC_270_GMD = 1195;
constexpr int IDC_270_SEX_GROUP = 1020;
constexpr int IDC_270_SEX = 1196;
constexpr int IDC_270_YEAR_GROUP = 1021;
constexpr int IDC_270_YEAR_FROM_LABEL = 1010;
constexpr int IDC_270_YEAR_TO_LABEL = 1011;
constexpr int IDC_270_YEAR_FROM = 1008;
constexpr int IDC_270_YEAR_TO = 1009;
constexpr int IDC_270_LIMIT_GROUP = 1017;
constexpr int IDC_270_LIMITCATS = 1005;
constexpr int IDC_270_BORRCAT_GROUP = 1018;
constexpr int IDC_270_BORRCATS = 1007;
constexpr int IDC_270_RESCAT_GROUP = 1019;
constexpr int IDC_270_RESCATS = 1006;

// The build bit that hides the sex and scholastic-year restrictions.
constexpr unsigned kBuildNoSexYears = 0x20;
// The layout prefix and the aliases.
constexpr const char* kTop100Prefix = "TP100R";
constexpr const char* kTitleRankingName = "TOP100";
constexpr const char* kBorrowerRankingName = "LOANSTOP100";
constexpr const char* kResActivityAlias = "RESACTIVITY";
constexpr const char* kLoanHisResAlias = "LOANHISRES";
constexpr const char* kLoanAlias = "LOANACTIVITY";
constexpr const char* kBorrowerAlias = "BORRACTIVITY";
constexpr const char* kCountAlias = "Top100Count";
constexpr const char* kBrlkAlias = "Top100BRLK";
constexpr const char* kBorrcodeAlias = "Top100BORRCODE";
