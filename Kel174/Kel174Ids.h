// Ids of the loan statistics by gender module: its string table
// (Kel174.str), its dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_174_MENU0 = 17400;       // alias 0: "Reports"
constexpr UINT IDS_174_SUBMENU0 = 17401;    // "Circulation Reports"
constexpr UINT IDS_174_ITEM0 = 17402;       // "Loan statistics by gender"
constexpr UINT IDS_174_MENU1 = 17403;       // alias 1: "Circulation"
constexpr UINT IDS_174_SUBMENU1 = 17404;    // "Reports"
constexpr UINT IDS_174_ITEM1 = 17405;       // "Loan statistics by gender"
constexpr UINT IDS_174_ALLCLASSES = 17406;  // "All classifications"
constexpr UINT IDS_174_NUMERIC = 17407;     // "Numeric classifications"
constexpr UINT IDS_174_FROM = 17408;
constexpr UINT IDS_174_TO = 17409;
constexpr UINT IDS_174_NOSTATFILE = 17410;  // the statistics table cannot be made
constexpr UINT IDS_174_FILEOPEN = 17411;    // "File open"
constexpr UINT IDS_174_MALE = 17412;
constexpr UINT IDS_174_FEMALE = 17413;
constexpr UINT IDS_174_AND = 17414;
constexpr UINT IDS_174_WITHLOANS = 17415;    // "Including loans"
constexpr UINT IDS_174_WITHRENEWALS = 17416; // "Including renewals"

// ---- Dialog template 17400 -------------------------------------------------------
constexpr UINT IDD_GENDERSTAT = 17400;
constexpr int IDC_174_FORMAT = 1022;
constexpr int IDC_174_PRINT = 1000;
constexpr int IDC_174_HELP = 57670;
constexpr int IDC_174_ANIMATE = 1004;
constexpr int IDC_174_FROM = 20000;
constexpr int IDC_174_TO = 20001;
constexpr int IDC_174_RENEWALS = 20002;
constexpr int IDC_174_LOANS = 20003;
constexpr int IDC_174_CLASSES = 12004;

// The layout prefix, the views the layouts loop over, and the table.
constexpr const char* kGenderStatPrefix = "GSTATR";
constexpr const char* kGenderAlias = "GENDER";
constexpr const char* kGenderClassesAlias = "CLASSIFICATION";
constexpr const char* kGenderStatFile = "LTEMPSTA.D";
// The scholastic-year columns of the table.
constexpr int kYearColumns = 18;
