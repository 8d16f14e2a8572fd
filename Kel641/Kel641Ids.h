// Ids of the loan statistics by classification module: its string table
// (Kel641.str), its dialog template and the template's own controls (the
// range groups' are ReportRanges.h's).
#pragma once

#include "ReportRanges.h"

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_641_CIRCULATION = 8201;   // "Circulation"
constexpr UINT IDS_641_REPORTS = 8202;       // "Reports"
constexpr UINT IDS_641_ITEM = 8203;          // "Loan Statistics by Classification"
constexpr UINT IDS_641_CIRC_REPORTS = 8204;  // "Circulation Reports"
constexpr UINT IDS_641_ROLLCLASS = 8205;     // criteria group titles
constexpr UINT IDS_641_TO = 8206;            // "to"
constexpr UINT IDS_641_BARCODE = 8207;
constexpr UINT IDS_641_NAME = 8208;
constexpr UINT IDS_641_DATE = 8209;

// ---- Dialog template 8201 ---------------------------------------------------------
constexpr UINT IDD_LOANSTATCLASS = 8201;
constexpr int IDC_641_FORMAT = 1022;
constexpr int IDC_641_PRINT = 1000;
constexpr int IDC_641_ANIMATE = 1001;
constexpr int IDC_641_HELP = 57670;

// The layout prefix.
constexpr const char* kLoanStatClassPrefix = "LSTCLR";
