// Ids of the borrower cards module: its string table (Kel287.str), its
// dialog templates and their controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_287_MENU0 = 28701;      // alias 0: "Circulation"
constexpr UINT IDS_287_SUBMENU0 = 28702;   // "Forms"
constexpr UINT IDS_287_ITEM0 = 28703;      // "Borrower Cards"
constexpr UINT IDS_287_FROM = 28704;       // "From"
constexpr UINT IDS_287_TO = 28705;         // "To"
constexpr UINT IDS_287_MENU1 = 28708;      // alias 1: "Reports"
constexpr UINT IDS_287_SUBMENU1 = 28709;   // "Forms"
constexpr UINT IDS_287_ITEM1 = 28710;      // "Borrower Cards"
constexpr UINT IDS_287_STUDENT_NO = 28711; // "Student No."
constexpr UINT IDS_287_MALE = 28712;       // "Male"
constexpr UINT IDS_287_FEMALE = 28713;     // "Female"
constexpr UINT IDS_287_NO_TEMP = 28714;    // "Temporary file could not be opened"
constexpr UINT IDS_287_CAPTION = 28715;    // "Borrower Cards"

// ---- Dialog templates 28701 and 28702 (build bit 0x20) ----------------------------
constexpr UINT IDD_BCARD = 28701;
constexpr UINT IDD_BCARD_SMALL = 28702;
constexpr int IDC_287_PRINT = 1000;
constexpr int IDC_287_ANIMATE = 1001;
constexpr int IDC_287_BARCODE = 1002;
constexpr int IDC_287_NAME = 1003;
constexpr int IDC_287_SCHYEAR = 1004;
constexpr int IDC_287_ROLLCLASS = 1005;
constexpr int IDC_287_ALL = 1008;
constexpr int IDC_287_STUDENT = 1009;
constexpr int IDC_287_STAFF = 1010;
constexpr int IDC_287_EXTERNAL = 1011;
constexpr int IDC_287_INSTITUTION = 1012;
constexpr int IDC_287_RANGE = 1014;
constexpr int IDC_287_FROM = 1015;
constexpr int IDC_287_TO = 1016;
constexpr int IDC_287_FROM_LABEL = 1017;
constexpr int IDC_287_TO_LABEL = 1018;
constexpr int IDC_287_EXPIRY = 1020;
constexpr int IDC_287_FORMAT = 1022;
constexpr int IDC_287_OFFSET = 1023;
constexpr int IDC_287_SKIP = 1024;
constexpr int IDC_287_SPIN = 1025;
constexpr int IDC_287_HELP = 57670;

// The build bit that picks the smaller template.
constexpr unsigned kSmallCardBuild = 0x20;

// The layout prefix and the alias the card layouts loop over.
constexpr const char* kCardPrefix = "BCARDR";
constexpr const char* kCardAlias = "BORRNAME";
