// Ids of the borrower file load module: string table texts, dialog
// templates and their controls.
#pragma once

// Menu texts.
constexpr unsigned IDS_307_SYSTEM = 30701;
constexpr unsigned IDS_307_DATA_LOADING = 30702;
constexpr unsigned IDS_307_BORROWER = 30703;

// The borrower load.
constexpr unsigned IDS_FILE_DOES_NOT_EXIST = 30704;
constexpr unsigned IDS_FILE_ERROR = 30705;
constexpr unsigned IDS_PREPARER_NOT_STARTED = 30706;
constexpr unsigned IDS_PREPARE_ERROR = 30707;
constexpr unsigned IDS_PREPARER_FAILED = 30708;
constexpr unsigned IDS_ALL_FILES = 30709;
constexpr unsigned IDS_LOADED = 30710;
constexpr unsigned IDS_DATA_LOADED = 30711;
constexpr unsigned IDS_NO_FIELD_ORDER = 30714;
constexpr unsigned IDS_FIELD_ORDER_UNDEFINED = 30715;
constexpr unsigned IDS_BLANK_FIELD = 30797;
constexpr unsigned IDS_LOCALE_MISMATCH = 30798;
constexpr unsigned IDS_READING_FILE = 30799;
constexpr unsigned IDS_UTF8_IN_SINGLE_BYTE = 30800;
constexpr unsigned IDS_UTF8_CAPTION = 30801;       // the caption of that question
constexpr unsigned IDS_OK_NEEDS = 30802;           // "OK needs", OK's tip while it waits
constexpr unsigned IDS_NEEDS_EXISTING_FILE = 30803;
constexpr unsigned IDS_NEEDS_NEW_BARCODES = 30804;

// Templates.
constexpr unsigned IDD_BORROWER_LOAD = 30701;
constexpr unsigned IDD_FIELD_ORDER = 30702;

// The borrower load's controls.
constexpr int IDC_BL_LOANCAT = 1003;
constexpr int IDC_BL_NEXT = 1004;
constexpr int IDC_BL_LOCALE = 1005;
constexpr int IDC_BL_PREFIX = 1006;
constexpr int IDC_BL_FILE = 1010;
constexpr int IDC_BL_FORMAT = 1012;
constexpr int IDC_BL_TYPE = 1013;
constexpr int IDC_BL_BROWSE = 1016;
constexpr int IDC_BL_DEFINE = 1017;
constexpr int IDC_BL_REFRESH = 1018;
constexpr int IDC_BL_NEXT_BARCODE = 1019;
constexpr int IDC_BL_PROGRESS = 1020;
constexpr int IDC_BL_STOP = 1021;

// The field-order editor's controls.
constexpr int IDC_FO_ORDER = 1014;
constexpr int IDC_FO_UNAVAILABLE = 1015;
constexpr int IDC_FO_ADD = 1016;
constexpr int IDC_FO_REMOVE = 1017;
constexpr int IDC_FO_UP = 1018;
constexpr int IDC_FO_DOWN = 1019;
constexpr int IDC_FO_REMOVE_ALL = 1020;
constexpr int IDC_FO_BLANK = 1021;

constexpr int IDC_HELP_BUTTON = 57670;
