// Ids of the article index sources module: its string table (Kel230.str),
// its dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

constexpr UINT IDS_230_MENU0 = 23000;     // "Periodicals"
constexpr UINT IDS_230_SUBMENU0 = 23001;  // "Article index"
constexpr UINT IDS_230_ITEM0 = 23002;     // "Sources", also the message caption
constexpr UINT IDS_230_HELD = 23003;      // "Journals with held articles"
constexpr UINT IDS_230_ALL = 23004;       // "All journals"
constexpr UINT IDS_230_SOURCE = 23005;    // "Source"
constexpr UINT IDS_230_NOTHING = 23006;   // "Nothing to print!"

constexpr UINT IDD_SOURCERPT = 23000;
constexpr int IDC_230_FORMAT = 5000;
constexpr int IDC_230_PRINT = 5001;
constexpr int IDC_230_ANIMATE = 5004;
constexpr int IDC_230_HELP = 57670;
constexpr int IDC_230_SOURCE = 1001;
constexpr int IDC_230_HELD = 1005;

constexpr const char* kSourcePrefix = "SOURC";
constexpr const char* kJournalAlias = "JOURNAL";
// The source that the list never offers.
constexpr const char* kSourceFilteredOut = "IL";
