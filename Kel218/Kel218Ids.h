// Ids of the loan activity worksheet module: its string table (Kel218.str),
// its two dialog templates and their controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_218_MENU0 = 21801;     // "Reports"
constexpr UINT IDS_218_SUBMENU0 = 21802;  // "Circulation Reports"
constexpr UINT IDS_218_ITEM0 = 21803;     // "Loan Activity Worksheet"
constexpr UINT IDS_218_MENU1 = 21806;     // "Circulation"
constexpr UINT IDS_218_SUBMENU1 = 21807;  // "Reports"
constexpr UINT IDS_218_ITEM1 = 21808;     // "Loan Activity Worksheet"
constexpr UINT IDS_218_OTHER = 21809;
constexpr UINT IDS_218_CAPTION = 21810;
constexpr UINT IDS_218_NOTEMPFILE = 21811;
constexpr UINT IDS_218_TOTAL = 21812;
constexpr UINT IDS_218_TO = 21813;
constexpr UINT IDS_218_FROM = 21814;
constexpr UINT IDS_218_NEEDS_COLLECTION = 21815;  // what Print waits for: a collection

// ---- Dialog template 5: the worksheet ---------------------------------------------
constexpr UINT IDD_LOANWORKSHEET = 5;
constexpr int IDC_218_PRINT = 1000;
constexpr int IDC_218_ANIMATE = 1001;
constexpr int IDC_218_UNASSIGNED = 1010;
constexpr int IDC_218_FORMAT = 1022;
constexpr int IDC_218_FROM = 1043;
constexpr int IDC_218_TO = 1044;
constexpr int IDC_218_HELP = 57670;

// The collections, 1 to 11 at index 0 to 10.
constexpr int kCollections = 11;
struct SCollectionIds
{
    int nList;
    int nGroup;
    int nInclude;
    int nExclude;
    int nTitle;
    const char* pszField;
};
constexpr SCollectionIds kCollectionIds[kCollections] = {
    {1009, 1026, 57671, 57672, 57693, "LAWNAME1"},  {1006, 1027, 57673, 57674, 57694, "LAWNAME2"},
    {1015, 1028, 57675, 57676, 57695, "LAWNAME3"},  {1007, 1029, 57677, 57678, 57696, "LAWNAME4"},
    {1008, 1030, 57679, 57680, 57697, "LAWNAME5"},  {1011, 1031, 57681, 57682, 57698, "LAWNAME6"},
    {1016, 1032, 57683, 57684, 57699, "LAWNAME7"},  {1012, 1040, 57685, 57686, 57700, "LAWNAME8"},
    {1018, 1034, 57689, 57690, 57701, "LAWNAME9"},  {1013, 1041, 57691, 57692, 57702, "LAWNAME10"},
    {1017, 1033, 57687, 57688, 57703, "LAWNAME11"},
};

// ---- Dialog template 131: a collection's title -------------------------------------
constexpr UINT IDD_COLLECTIONTITLE = 131;
constexpr int IDC_218_TITLE_EDIT = 1041;
constexpr int kTitleLength = 6;

// The layout prefix and the worksheet table's file.
constexpr const char* kLoanWorksheetPrefix = "LASWKR";
constexpr const char* kLoanWorksheetFile = "LLASW_218.D";
