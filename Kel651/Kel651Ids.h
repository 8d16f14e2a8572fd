// Ids of the disposal list module: its string table (Kel651.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_651_MANAGEMENT = 8501;  // "Management"
constexpr UINT IDS_651_REPORTS = 8502;     // "Reports"
constexpr UINT IDS_651_ITEM = 8503;        // "Disposal List (by classification)"
constexpr UINT IDS_651_NO_TEMP = 8504;     // "Unable to create temporary file"
constexpr UINT IDS_651_FILE_OPEN = 8505;   // "File Open"
constexpr UINT IDS_651_NOTHING = 8506;     // "Nothing to print"
constexpr UINT IDS_651_REPORT = 8507;      // "Report"
constexpr UINT IDS_651_DATE = 8508;        // "Disposal Date"

// ---- Dialog template 8501 ---------------------------------------------------------
constexpr UINT IDD_DISPLIST = 8501;
constexpr int IDC_651_FORMAT = 2000;
constexpr int IDC_651_OK = 2001;
constexpr int IDC_651_ANIMATE = 2002;
constexpr int IDC_651_DATE_FROM = 2006;
constexpr int IDC_651_DATE_TO = 2007;
constexpr int IDC_651_DATE_ALL = 2008;
constexpr int IDC_651_DATE_RANGE = 2009;
constexpr int IDC_651_DATE_FROM_LABEL = 2010;
constexpr int IDC_651_DATE_TO_LABEL = 2011;
constexpr int IDC_651_HELP = 57670;

// The layout prefix and the alias the layouts loop over.
constexpr const char* kDispListPrefix = "DISPOR";
constexpr const char* kDispListAlias = "DISPLIST";
