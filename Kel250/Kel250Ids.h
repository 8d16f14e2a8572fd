// Ids of the monthly loan statistics module: its string table (Kel250.str),
// its two dialog templates and their controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_250_MENU0 = 25000;        // alias 0: "Circulation"
constexpr UINT IDS_250_SUBMENU0 = 25001;     // "Reports"
constexpr UINT IDS_250_ITEM0 = 25002;        // "Monthly loan statistics"
constexpr UINT IDS_250_MENU1 = 25003;        // alias 1: "Reports"
constexpr UINT IDS_250_SUBMENU1 = 25004;     // "Circulation Reports"
constexpr UINT IDS_250_ITEM1 = 25005;        // "Monthly loan statistics"
constexpr UINT IDS_250_NUMERIC = 25006;      // "Numeric classifications"
constexpr UINT IDS_250_ALLCLASSES = 25007;   // "All classifications"
constexpr UINT IDS_250_NOMONTHFILE = 25008;  // the month table cannot be made
constexpr UINT IDS_250_NOSTATFILE = 25009;   // the statistics table cannot be made
constexpr UINT IDS_250_FILEOPEN = 25010;     // "File open"
constexpr UINT IDS_250_FEMALE = 25011;
constexpr UINT IDS_250_MALE = 25012;
constexpr UINT IDS_250_FROMYEAR = 25013;     // "From scholastic year"
constexpr UINT IDS_250_FORSEX = 25014;       // "For sex"
constexpr UINT IDS_250_TO = 25015;           // "To"
constexpr UINT IDS_250_AND = 25016;          // "and"
constexpr UINT IDS_250_WITHLOANS = 25017;    // "Including loans"
constexpr UINT IDS_250_WITHRENEWALS = 25018; // "Including renewals"
constexpr UINT IDS_250_INCLUDING = 25019;    // "Including"
constexpr UINT IDS_250_STUDENTS = 25020;
constexpr UINT IDS_250_STAFF = 25021;
constexpr UINT IDS_250_EXTERNAL = 25022;
constexpr UINT IDS_250_INSTITUTIONS = 25023;
constexpr UINT IDS_250_NEEDS_MONTHS = 25024;  // what Print waits for: the months

// ---- Dialog templates 25000 and 25001 (the 0x20 build) ------------------------------
constexpr UINT IDD_MONTHSTAT = 25000;
constexpr UINT IDD_MONTHSTAT_SHORT = 25001;
constexpr int IDC_250_FORMAT = 1022;
constexpr int IDC_250_PRINT = 1000;
constexpr int IDC_250_HELP = 57670;
constexpr int IDC_250_ANIMATE = 1004;
constexpr int IDC_250_INFO_ICON = 12005;
constexpr int IDC_250_FROM_MONTH = 12000;
constexpr int IDC_250_FROM_YEAR = 12001;
constexpr int IDC_250_TO_MONTH = 12002;
constexpr int IDC_250_TO_YEAR = 12003;
constexpr int IDC_250_CLASSES = 12004;
constexpr int IDC_250_STUDENT = 12020;
constexpr int IDC_250_STAFF = 12021;
constexpr int IDC_250_EXTERNAL = 12022;
constexpr int IDC_250_INSTITUTION = 12023;
constexpr int IDC_250_YEAR_ALL = 12006;
constexpr int IDC_250_YEAR_SELECT = 12007;
constexpr int IDC_250_YEAR_FROM_LABEL = 12014;
constexpr int IDC_250_YEAR_FROM = 12015;
constexpr int IDC_250_YEAR_TO_LABEL = 12017;
constexpr int IDC_250_YEAR_TO = 12016;
constexpr int IDC_250_SEX_ALL = 12010;
constexpr int IDC_250_SEX_SELECT = 12011;
constexpr int IDC_250_SEX_LABEL = 12013;
constexpr int IDC_250_SEX = 12012;
constexpr int IDC_250_LOANS = 12018;
constexpr int IDC_250_RENEWALS = 12019;

// The build flag that picks the short template.
constexpr unsigned kMonthStatShortBuild = 0x20;

// The layout prefix, the views the layouts loop over, and the tables.
constexpr const char* kMonthStatPrefix = "MSTATR";
constexpr const char* kMonthsAlias = "MONTHYEAR";
constexpr const char* kClassesAlias = "CLASSIFICATION";
constexpr const char* kMonthFile = "MONTH_250.D";
constexpr const char* kStatFile = "LMTHSTAT.D";
