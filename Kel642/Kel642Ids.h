// Ids of the loan statistics by borrower module: its string table
// (Kel642.str), its dialog template and the template's own controls (the
// range groups' are ReportRanges.h's).
#pragma once

#include "ReportRanges.h"

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_642_CIRCULATION = 8301;   // "Circulation"
constexpr UINT IDS_642_REPORTS = 8302;       // "Reports"
constexpr UINT IDS_642_ITEM = 8303;          // "Loan Statistics by Borrower"
constexpr UINT IDS_642_CIRC_REPORTS = 8304;  // "Circulation Reports"
constexpr UINT IDS_642_ROLLCLASS = 8305;     // criteria group titles
constexpr UINT IDS_642_TO = 8306;            // "to"
constexpr UINT IDS_642_BARCODE = 8307;
constexpr UINT IDS_642_NAME = 8308;
constexpr UINT IDS_642_DATE = 8309;
constexpr UINT IDS_642_NOTEMPFILE = 8310;    // "Unable to create temporary file"
constexpr UINT IDS_642_FILEOPEN = 8311;      // "File Open"
constexpr UINT IDS_642_FROM = 8312;          // "from"

// ---- Dialog template 8301 ---------------------------------------------------------
constexpr UINT IDD_LOANSTATBORR = 8301;
constexpr int IDC_642_FORMAT = 1022;
constexpr int IDC_642_PRINT = 1000;
constexpr int IDC_642_ANIMATE = 1001;
constexpr int IDC_642_HELP = 57670;

// The layout prefix and the event table's file.
constexpr const char* kLoanStatBorrPrefix = "LSTBOR";
constexpr const char* kLoanStatBorrFile = "LTMP_642.D";
