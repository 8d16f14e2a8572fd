// Ids of the stocktake purge module: its string table (Kel245.str), its
// dialog template and its controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_245_REPORT = 24504;        // "Report"
constexpr UINT IDS_245_NOTHING = 24510;       // "Nothing to report!"
constexpr UINT IDS_245_ALL_CALL = 24512;      // "All call numbers"
constexpr UINT IDS_245_CALL_FROM = 24513;     // "Call numbers from"
constexpr UINT IDS_245_TO = 24514;            // "to"
constexpr UINT IDS_245_CHECK_PRINTED = 24520; // "Check that the purge report has printed ..."
constexpr UINT IDS_245_PURGE_REPORT = 24521;  // "Purge report"
constexpr UINT IDS_245_FAILED = 24523;        // "Process failed to purge some records. ..."
constexpr UINT IDS_245_PURGE = 24524;         // "Purge"
constexpr UINT IDS_245_PROCEED = 24525;       // "Do you want to proceed to purge data?"
constexpr UINT IDS_245_STOCKTAKE = 24526;     // "Stocktake"
constexpr UINT IDS_245_PROCESS = 24527;       // "Process"
constexpr UINT IDS_245_ITEM = 24528;          // "Purge"

// ---- Dialog template 24501 --------------------------------------------------------
constexpr UINT IDD_STOCKTAKE_PURGE = 24501;
constexpr int IDC_245_ANIMATE = 1000;
constexpr int IDC_245_PRINT = 1001;
constexpr int IDC_245_FORMAT = 1022;
constexpr int IDC_245_CALL_BOX = 1098;
constexpr int IDC_245_ALL = 1175;
constexpr int IDC_245_RANGE = 1176;
constexpr int IDC_245_RANGE_BOX = 1177;
constexpr int IDC_245_FROM_LABEL = 1156;
constexpr int IDC_245_TO_LABEL = 1157;
constexpr int IDC_245_LOCATION_LABEL = 1099;
constexpr int IDC_245_LOCATION = 1230;
constexpr int IDC_245_LOCATION2 = 1231;
constexpr int IDC_245_CLASS_LABEL = 1100;
constexpr int IDC_245_CLASS_FROM = 1080;
constexpr int IDC_245_CLASS_TO = 1083;
constexpr int IDC_245_SUFFIX_LABEL = 1101;
constexpr int IDC_245_SUFFIX_FROM = 1081;
constexpr int IDC_245_SUFFIX_TO = 1084;
constexpr int IDC_245_OPTIONS_BOX = 1020;
constexpr int IDC_245_DATE_LABEL = 1021;
constexpr int IDC_245_DATE = 1025;
constexpr int IDC_245_PURGE_DISPOSED = 1026;
constexpr int IDC_245_KEEP_DISPOSED = 1027;
constexpr int IDC_245_HELP = 57670;

// The layout prefix and the views the purge works through.
constexpr const char* kPurgePrefix = "SPURGR";
constexpr const char* kAbbreviatedAlias = "STOCKTAKEABBREVIATED";
constexpr const char* kDetailedAlias = "STOCKTAKEDETAILED";
constexpr const char* kUpdateAlias = "STOCKTAKEUPDATE";
constexpr const char* kWritoffAlias = "LWRITOFF";
