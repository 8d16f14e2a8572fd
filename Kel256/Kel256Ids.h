// Ids of the borrower list module: its string table (Kel256.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_256_INCLUDING = 25612;
constexpr UINT IDS_256_ALLRECORDS = 25614;
constexpr UINT IDS_256_FROM = 25615;
constexpr UINT IDS_256_TO = 25616;
// The type words are joined with commas into the report's INCLUDING line, as in "Including
// Students, Staff" when the first two boxes are checked.
constexpr UINT IDS_256_STUDENTS = 25617;
constexpr UINT IDS_256_STAFF = 25618;
constexpr UINT IDS_256_EXTERNAL = 25619;
constexpr UINT IDS_256_INSTITUTIONS = 25620;
constexpr UINT IDS_256_BORROWERLIST = 25622;
constexpr UINT IDS_256_MENU0 = 25628;       // alias 0: "Reports"
constexpr UINT IDS_256_SUBMENU0 = 25629;    // "Circulation Lists"
constexpr UINT IDS_256_ITEM0 = 25630;       // "Borrower"
constexpr UINT IDS_256_MENU1 = 25631;       // alias 1: "Circulation"
constexpr UINT IDS_256_SUBMENU1 = 25632;    // "Lists"
constexpr UINT IDS_256_ITEM1 = 25633;       // "Borrower"
constexpr UINT IDS_256_NOTEMPFILE = 25634;  // "Unable to create/index temporary file"
constexpr UINT IDS_256_LOANCATEGORIES = 25635;
constexpr UINT IDS_256_BYCONTACT = 25636;
constexpr UINT IDS_256_RESTRICTEDBY = 25637;
constexpr UINT IDS_256_BYPROMPTS = 25638;
constexpr UINT IDS_256_CONTAINING = 25639;
constexpr UINT IDS_256_BYEXPIRY = 25640;
constexpr UINT IDS_256_BYBARCODE = 25641;
constexpr UINT IDS_1256_MENU0 = 25642;      // "System"
// Here the item comes before the submenu, while the other three groups run menu, submenu, item.
// Counting up from the menu id would swap the two texts.
constexpr UINT IDS_1256_ITEM0 = 25643;      // "Borrower Details Export"
constexpr UINT IDS_1256_SUBMENU0 = 25644;   // "Utilities"
constexpr UINT IDS_1256_MENU1 = 25645;      // "Reports"
constexpr UINT IDS_1256_SUBMENU1 = 25646;   // "Circulation Reports"
constexpr UINT IDS_1256_ITEM1 = 25647;      // "Borrower Details Export"
constexpr UINT IDS_256_PRODUCT = 25648;     // "Kel"
constexpr UINT IDS_256_BYSTART = 25649;
constexpr UINT IDS_256_EXCLUDINGCODE = 25650;
constexpr UINT IDS_256_BYBIRTH = 25651;
constexpr UINT IDS_256_MASTERANDMEMBER = 25652;
constexpr UINT IDS_256_MEMBERSONLY = 25653;
constexpr UINT IDS_256_MASTERSONLY = 25654;

// ---- Dialog template 25601 --------------------------------------------------------
constexpr UINT IDD_BORRLIST = 25601;
constexpr int IDC_256_PRINT = 1000;
constexpr int IDC_256_ANIMATE = 1001;
constexpr int IDC_256_RANGE_FROM_LABEL = 1002;
constexpr int IDC_256_RANGE_TO_LABEL = 1003;
constexpr int IDC_256_RANGE_FROM = 1004;
constexpr int IDC_256_RANGE_TO = 1005;
constexpr int IDC_256_RANGE_GROUP = 1006;
// The four boxes stand for the borrower types D, F, E and I, in this order. A borrower with an
// empty type matches none of them and is left out while the type filter applies.
constexpr int IDC_256_STUDENT = 1009;
constexpr int IDC_256_STAFF = 1010;
constexpr int IDC_256_EXTERNAL = 1011;
constexpr int IDC_256_INSTITUTION = 1012;
constexpr int IDC_256_CATEGORIES = 1014;
constexpr int IDC_256_CONTACT_ALL = 1015;
constexpr int IDC_256_CONTACT_RANGE = 1016;
constexpr int IDC_256_CONTACT_FROM = 1017;
constexpr int IDC_256_CONTACT_TO = 1018;
constexpr int IDC_256_PROMPT5_ALL = 1019;
constexpr int IDC_256_PROMPT5_RANGE = 1020;
constexpr int IDC_256_PROMPT5_FROM = 1021;
// The layout combo's id lies between the prompt 5 bounds, 1021 and 1023, so those two cannot be
// treated as a run of ids.
constexpr int IDC_256_FORMAT = 1022;
constexpr int IDC_256_PROMPT5_TO = 1023;
constexpr int IDC_256_ALL = 1025;
constexpr int IDC_256_RANGE = 1026;
constexpr int IDC_256_PROMPT5_GROUP = 1027;
constexpr int IDC_256_CONTACT_FROM_LABEL = 1028;
constexpr int IDC_256_CONTACT_TO_LABEL = 1029;
constexpr int IDC_256_PROMPT5_FROM_LABEL = 1030;
constexpr int IDC_256_PROMPT5_TO_LABEL = 1031;
// When checked, an empty expiry date counts as the start date plus the membership length, so a
// borrower without an expiry can still fall within the expiry range.
constexpr int IDC_256_CALCULATE = 1032;
constexpr int IDC_256_EXPIRY_FROM = 1033;
constexpr int IDC_256_BARCODE_FROM = 1034;
constexpr int IDC_256_EXPIRY_TO = 1035;
// The bounds compare by prefix: a range from A to A admits both A1 and A2.
constexpr int IDC_256_BARCODE_TO = 1036;
constexpr int IDC_256_START_FROM = 1037;
constexpr int IDC_256_START_TO = 1038;
// In the list views this choice overrides the expiry, birth, barcode, prompt and master or member
// restrictions; types, group range and contact still apply.
constexpr int IDC_256_NOSTUDENTCODE = 1039;
// A line's index in this list is not the prompt's number; the dialog keeps the number for each
// line in m_mapPrompts.
constexpr int IDC_256_PROMPTS = 1040;
constexpr int IDC_256_RESTRICT_PROMPTS = 1041;
constexpr int IDC_256_PROMPT_LIST = 1042;
constexpr int IDC_256_PROMPT_VALUES = 1043;
constexpr int IDC_256_PROMPT_RANGE = 1044;
constexpr int IDC_256_PROMPT_FROM = 1045;
constexpr int IDC_256_PROMPT_TO = 1046;
constexpr int IDC_256_PROMPT_FROM_LABEL = 1047;
constexpr int IDC_256_PROMPT_TO_LABEL = 1048;
constexpr int IDC_256_STUDENTCODE_GROUP = 1049;
constexpr int IDC_256_BIRTH_FROM = 1051;
constexpr int IDC_256_BIRTH_TO = 1052;
constexpr int IDC_256_MEMBERSONLY = 1053;
constexpr int IDC_256_UNUSED_LIST = 1054;
// Checking this together with the members box restricts nothing, the same as checking neither.
constexpr int IDC_256_MASTERSONLY = 1055;
constexpr int IDC_256_HELP = 57670;

// The layout prefixes of the two components.
constexpr const char* kBorrowerListPrefix = "BORRWL";
// Must differ from the list's prefix because the work tables are named after it: LBORRWB1.D here,
// LBORRWL1.D there. With equal prefixes two open dialogs would share their tables.
constexpr const char* kBorrowerExportPrefix = "BORRWB";
