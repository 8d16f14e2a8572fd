// Ids of the subject catalogue module: its string table (Kel251.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_251_REPORT = 25103;         // "Report"
// These numbers must match the module's string table. They have gaps, such as 25112 and 25114, so
// a text is fetched by its own constant and not by counting on from a neighbour.
constexpr UINT IDS_251_NOTHING = 25106;        // "Nothing to print."
constexpr UINT IDS_251_FILEOPEN = 25107;       // "File open"
constexpr UINT IDS_251_TABLEFAILED = 25108;    // "Unable to create/index ..."
constexpr UINT IDS_251_RESTRICTIONS = 25109;
constexpr UINT IDS_251_RANGE = 25110;
constexpr UINT IDS_251_FROM = 25111;
constexpr UINT IDS_251_TO = 25113;
constexpr UINT IDS_251_DEPARTMENT = 25115;
constexpr UINT IDS_251_CALLNUMBERS = 25116;
constexpr UINT IDS_251_LOANCATEGORIES = 25117;
constexpr UINT IDS_251_SITES = 25118;
constexpr UINT IDS_251_ALLSITES = 25119;       // "all"
constexpr UINT IDS_251_GMD = 25121;
constexpr UINT IDS_251_FIRSTSUBJECT = 25125;
constexpr UINT IDS_251_LOCALONLY = 25134;
constexpr UINT IDS_251_AND = 25135;
constexpr UINT IDS_251_CATALOGUED = 25136;
constexpr UINT IDS_251_PUBLISHED = 25137;
constexpr UINT IDS_251_INCLUDE_ALL = 25138;    // the include combo's five entries
constexpr UINT IDS_251_INCLUDE_MAIN = 25139;
constexpr UINT IDS_251_INCLUDE_PARTS = 25140;
constexpr UINT IDS_251_INCLUDE_NONPARTS = 25141;
constexpr UINT IDS_251_INCLUDE = 25142;        // "Include"
// The fifth include entry does not follow the other four: they are 25138 to 25141, and 25142 is
// the word "Include". A loop adding 4 to the first id would fetch that word instead of this entry.
constexpr UINT IDS_251_INCLUDE_COPIES = 25143;
constexpr UINT IDS_251_LOCATIONS = 25144;
constexpr UINT IDS_251_BLANK = 25145;
// The export's menu texts sit among the catalogue's because both components read the same string
// table, so a new id must be unused by either.
constexpr UINT IDS_911_MENU0 = 25146;          // "Management"
constexpr UINT IDS_911_SUBMENU0 = 25147;       // "Catalogue export"
constexpr UINT IDS_911_ITEM0 = 25148;          // "Subject"
constexpr UINT IDS_251_PRODUCT = 25149;        // "Kel"
// Two sets of menu, submenu and item: the catalogue's definition lists both, so it has two menu
// places.
constexpr UINT IDS_251_MENU0 = 25150;
constexpr UINT IDS_251_SUBMENU0 = 25151;
constexpr UINT IDS_251_ITEM0 = 25152;
constexpr UINT IDS_251_MENU1 = 25153;
constexpr UINT IDS_251_SUBMENU1 = 25154;
constexpr UINT IDS_251_ITEM1 = 25155;

// ---- Dialog template 25101 ------------------------------------------------------
constexpr UINT IDD_SUBJECTCATALOGUE = 25101;
// Control ids must agree with the dialog template. Their prefix tells them from texts of the same
// name: IDC_251_LOCATIONS is control 1005, IDS_251_LOCATIONS is text 25144.
constexpr int IDC_251_ANIMATE = 1004;
constexpr int IDC_251_HELP = 57670;
constexpr int IDC_251_HEADING_FROM = 1062;
constexpr int IDC_251_HEADING_TO = 1063;
constexpr int IDC_251_YEAR_FROM = 1107;
constexpr int IDC_251_YEAR_TO = 1108;
constexpr int IDC_251_LOCATIONS = 1005;
constexpr int IDC_251_INCLUDE = 1182;
constexpr int IDC_251_LOANCAT_GROUP = 1015;
constexpr int IDC_251_GMD_GROUP = 1016;
constexpr int IDC_251_RANGE_GROUP = 1096;
constexpr int IDC_251_CALL_GROUP = 1098;
constexpr int IDC_251_LOCATION_LABEL = 1099;
constexpr int IDC_251_CLASS_LABEL = 1100;
constexpr int IDC_251_SUFFIX_LABEL = 1101;
constexpr int IDC_251_CALL_FROM_LABEL = 1156;
constexpr int IDC_251_CALL_TO_LABEL = 1157;

// The layout prefixes of the catalogue (mode 0) and the export (mode 1).
constexpr const char* kSubjectCataloguePrefix = "SUBJEC";
// Differs from the catalogue's prefix only in the last letter.
constexpr const char* kSubjectExportPrefix = "SUBJEB";
