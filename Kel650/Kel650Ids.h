// Ids of the incoming resource registration module: its string table
// (Kel650.str), its dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_650_MANAGEMENT = 8401;  // "Management"
constexpr UINT IDS_650_REPORTS = 8402;     // "Reports"
constexpr UINT IDS_650_ITEM = 8403;        // "Incoming Resource Registration"
constexpr UINT IDS_650_BATCH = 8404;       // "Batch Number"
constexpr UINT IDS_650_NO_TEMP = 8405;     // "Unable to create temporary file"
constexpr UINT IDS_650_FILE_OPEN = 8406;   // "File Open"
constexpr UINT IDS_650_NOTHING = 8407;     // "Nothing to print"
constexpr UINT IDS_650_REPORT = 8408;      // "Report"

// ---- Dialog template 8401 ---------------------------------------------------------
constexpr UINT IDD_INCOMING = 8401;
constexpr int IDC_650_FORMAT = 2000;
constexpr int IDC_650_OK = 2001;
constexpr int IDC_650_ANIMATE = 2002;
constexpr int IDC_650_FROM = 2006;
constexpr int IDC_650_TO = 2007;
constexpr int IDC_650_ALL = 2008;
constexpr int IDC_650_RANGE = 2009;
constexpr int IDC_650_FROM_LABEL = 2010;
constexpr int IDC_650_TO_LABEL = 2011;
constexpr int IDC_650_HELP = 57670;

// The layout prefix and the alias the layouts loop over.
constexpr const char* kIncomingPrefix = "INCRER";
constexpr const char* kIncomingAlias = "INCOMINGRESOURCE";
