// Ids of the series catalogue module: its string table (Kel254.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_254_REPORT = 25403;
// The ids up to IDS_254_PUBLISHED are matched to their uses by field name in SeriesSetup, so their
// order here carries no meaning, but each number has to agree with the string table.
constexpr UINT IDS_254_NOTHING = 25406;
constexpr UINT IDS_254_FILEOPEN = 25407;
constexpr UINT IDS_254_RESTRICTIONS = 25409;
constexpr UINT IDS_254_RANGE = 25410;
constexpr UINT IDS_254_FROM = 25411;
constexpr UINT IDS_254_TO = 25412;
constexpr UINT IDS_254_DEPARTMENT = 25413;
constexpr UINT IDS_254_CALLNUMBERS = 25414;
constexpr UINT IDS_254_LOANCATEGORIES = 25415;
constexpr UINT IDS_254_LOCALONLY = 25416;
constexpr UINT IDS_254_ALLSITES = 25417;       // "All"
constexpr UINT IDS_254_CATALOGUED = 25418;
constexpr UINT IDS_254_GMD = 25419;
constexpr UINT IDS_254_TABLEFAILED = 25421;
constexpr UINT IDS_254_FIRSTSERIES = 25424;
constexpr UINT IDS_254_SITES = 25432;
constexpr UINT IDS_254_AND = 25433;
constexpr UINT IDS_254_PUBLISHED = 25434;
// The three words of 912 serve twice: in this order as its menu place, and in reverse order as the
// start of the export's caption.
constexpr UINT IDS_912_MENU0 = 25435;          // "Management"
constexpr UINT IDS_912_SUBMENU0 = 25436;       // "Catalogue export"
constexpr UINT IDS_912_ITEM0 = 25437;          // "Series"
// Closes the export's caption, after the menu words.
constexpr UINT IDS_254_PRODUCT = 25438;        // "Kel"
// Two menu places of three words each. The digit at the end is the alias index: 0 lies under
// "Reports", 1 under "Management".
constexpr UINT IDS_254_MENU0 = 25450;
constexpr UINT IDS_254_SUBMENU0 = 25451;
constexpr UINT IDS_254_ITEM0 = 25452;
constexpr UINT IDS_254_MENU1 = 25453;
constexpr UINT IDS_254_SUBMENU1 = 25454;
constexpr UINT IDS_254_ITEM1 = 25455;

// ---- Dialog template 25401 ------------------------------------------------------
constexpr UINT IDD_SERIESCATALOGUE = 25401;
// Control ids have to agree with the dialog template. The animation, heading and year ids go both
// to the template registration and to the dialog's setup.
constexpr int IDC_254_ANIMATE = 1001;
constexpr int IDC_254_HELP = 57670;
constexpr int IDC_254_RANGE_GROUP = 1065;
constexpr int IDC_254_HEADING_FROM = 1074;
constexpr int IDC_254_HEADING_TO = 1075;
constexpr int IDC_254_YEAR_FROM = 1105;
constexpr int IDC_254_YEAR_TO = 1106;
constexpr int IDC_254_LOANCAT_GROUP = 1015;
constexpr int IDC_254_GMD_GROUP = 1016;
constexpr int IDC_254_CALL_GROUP = 1098;
constexpr int IDC_254_LOCATION_LABEL = 1099;
constexpr int IDC_254_CLASS_LABEL = 1100;
constexpr int IDC_254_SUFFIX_LABEL = 1101;
constexpr int IDC_254_CALL_FROM_LABEL = 1156;
constexpr int IDC_254_CALL_TO_LABEL = 1157;

// The layout prefixes of the catalogue (mode 0) and the export (mode 1).
constexpr const char* kSeriesCataloguePrefix = "SERIEC";
// Chosen for mode 1 alone; the dialog's constructor takes the catalogue prefix for any other mode
// value.
constexpr const char* kSeriesExportPrefix = "SERIEB";
