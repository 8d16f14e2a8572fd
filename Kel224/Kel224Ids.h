// Ids of the MARC load utilities module: string table texts, dialog
// templates and their controls.
#pragma once

// Menu texts.
constexpr unsigned IDS_224_SYSTEM = 22401;
constexpr unsigned IDS_224_UTILITIES = 22402;
constexpr unsigned IDS_224_ITEM = 22403;
// This number sits apart from the other menu texts, between IDS_SC_NONBLANK (22421) and
// IDS_SC_DELETE (22423), so a new text id has to be checked against the whole list and not just
// against its own group.
constexpr unsigned IDS_1224_ITEM = 22422;

// String conversions.
constexpr unsigned IDS_SC_EMPTY = 22415;
constexpr unsigned IDS_SC_EMPTY_CAPTION = 22416;
constexpr unsigned IDS_SC_UNABLE = 22417;
constexpr unsigned IDS_SC_EXISTS = 22418;
constexpr unsigned IDS_SC_ADD = 22419;
constexpr unsigned IDS_SC_SURE = 22420;
constexpr unsigned IDS_SC_NONBLANK = 22421;
constexpr unsigned IDS_SC_DELETE = 22423;

// The code page map editor.
constexpr unsigned IDS_MAP_NO_DESCRIPTION = 22430;
constexpr unsigned IDS_MAP_INCORRECT_FORMAT = 22431;
constexpr unsigned IDS_MAP_TO_ITSELF = 22432;
constexpr unsigned IDS_MAP_INCORRECT_MAPPING = 22433;
constexpr unsigned IDS_MAP_EXISTS = 22434;
constexpr unsigned IDS_MAP_EXISTS_CAPTION = 22435;
constexpr unsigned IDS_MAP_NOT_CYCLIC = 22436;
constexpr unsigned IDS_MAP_WARNING = 22437;
constexpr unsigned IDS_MAP_DELETE_SURE = 22438;
constexpr unsigned IDS_MAP_DELETE = 22439;
constexpr unsigned IDS_MAP_DELETE_UNKNOWN = 22440;
constexpr unsigned IDS_MAP_NOT_WRITTEN = 22441;
constexpr unsigned IDS_MAP_SAVE = 22442;
constexpr unsigned IDS_MAP_FILTER = 22443;
constexpr unsigned IDS_ALL_FILTER = 22444;

// Templates.
constexpr unsigned IDD_CODE_PAGE_MAP = 22401;
// Templates 22401 to 22403 share their numbers with the three menu texts above. Texts and
// templates are looked up separately, so the equal values do not clash.
constexpr unsigned IDD_STRING_CONVERSION = 22402;
constexpr unsigned IDD_STRING_CONVERSION_FIND = 22403;
constexpr unsigned IDD_STRING_CONVERSION_ADD = 22404;

// The code page map editor's controls.
constexpr int IDC_MAP_NEW = 1014;
constexpr int IDC_MAP_OPEN = 1015;
constexpr int IDC_MAP_SAVE = 1016;
constexpr int IDC_MAP_DELETE = 1017;
constexpr int IDC_MAP_LIST = 1018;
constexpr int IDC_MAP_DESCRIPTION = 1019;
constexpr int IDC_MAP_CANCEL = 1020;
// The editor answers changes here by filling IDC_MAP_FROM_CHAR: 65 becomes 065 and shows A.
constexpr int IDC_MAP_FROM_CODE = 1021;
constexpr int IDC_MAP_TO_CHAR = 1022;
constexpr int IDC_MAP_REMOVE = 1023;
constexpr int IDC_MAP_ADD = 1024;
constexpr int IDC_MAP_FROM_CHAR = 1025;
constexpr int IDC_MAP_SOURCE = 1026;
constexpr int IDC_MAP_OPEN_SOURCE = 1027;
constexpr int IDC_MAP_COPY_SELECTION = 1028;
constexpr int IDC_MAP_GRID = 1030;
constexpr int IDC_MAP_COPY_CHAR = 1031;

// The string conversions' controls.
constexpr int IDC_SC_TEXT = 1013;
// 1014 and 1015 are also IDC_MAP_NEW and IDC_MAP_OPEN. A control id has to be unique only within
// its dialog, and these belong to different templates: IDC_SC_XLATE is on 22402, IDC_SC_NEW_TEXT
// on 22404.
constexpr int IDC_SC_XLATE = 1014;
constexpr int IDC_SC_NEW_TEXT = 1015;
