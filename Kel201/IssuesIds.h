// Ids of the periodicals module's issue work: the Issues tab, receiving
// issues, the circulation list report and the automatic circulation (their
// strings in Kel201.str, templates, controls).
#pragma once

#include "win/WinTypes.h"

// ---- strings ----
constexpr UINT IDS_201_CODE_EXISTS = 20115;
// String numbers lie in separate runs: 20115 to 20120, 20189 to 20194, 20315 to 20318 and 20400 to
// 20444. Check a new number against all of them, and keep it equal to its entry in Kel201.str.
constexpr UINT IDS_201_NO_ISSUE_DATE = 20116;
constexpr UINT IDS_201_NO_DATE_FROM = 20117;
constexpr UINT IDS_201_PURGE = 20118;
constexpr UINT IDS_201_NO_DATE_TO = 20119;
constexpr UINT IDS_201_NO_ISSUES_IN_RANGE = 20120;
constexpr UINT IDS_201_ISSUES_BUSY = 20400;
// CInitiateReceiveDlg shows this as the message, with the next string as the box's title; the two
// pairs after it, up to 20406, are used the same way.
constexpr UINT IDS_201_BARCODE_IN_USE = 20401;
constexpr UINT IDS_201_RECEIVE_COPIES = 20402;
constexpr UINT IDS_201_TOO_MANY_COPIES = 20403;
constexpr UINT IDS_201_COPIES_RECEIVED = 20404;
constexpr UINT IDS_201_LETTER_O = 20405;
constexpr UINT IDS_201_BARCODE_ERROR = 20406;
constexpr UINT IDS_201_MISSED_ISSUE = 20407;
constexpr UINT IDS_201_FUTURE_ISSUE = 20408;
constexpr UINT IDS_201_CURRENT_ISSUE = 20409;
constexpr UINT IDS_201_BOOKHIRE = 20410;
constexpr UINT IDS_201_NO_DUPLICATE_RESOURCE = 20411;
constexpr UINT IDS_201_CANCELLED = 20412;
constexpr UINT IDS_201_TOTAL_ATTEMPTED = 20413;
constexpr UINT IDS_201_NUMBER_COMPLETED = 20414;
constexpr UINT IDS_201_COMPLETED = 20415;
constexpr UINT IDS_201_COPIES_RECEIVED_COUNT = 20416;
constexpr UINT IDS_201_MARK_MISSING = 20417;
constexpr UINT IDS_201_LINKING_ARTICLES = 20418;
constexpr UINT IDS_201_COPY_NOT_ADDED = 20419;
constexpr UINT IDS_201_COPIES_BUSY = 20420;
constexpr UINT IDS_201_NEXT_NOT_STARTED = 20421;
constexpr UINT IDS_201_NEXT_NO_INTERFACE = 20422;
constexpr UINT IDS_201_NEXT_NOT_RUN = 20423;
constexpr UINT IDS_201_NEXT_FAILED = 20424;
constexpr UINT IDS_201_NEXT_ERROR = 20425;
constexpr UINT IDS_201_LEND_NOT_STARTED = 20426;
constexpr UINT IDS_201_LEND_NO_INTERFACE = 20427;
constexpr UINT IDS_201_LEND_NOT_RUN = 20428;
constexpr UINT IDS_201_LEND_FAILED = 20429;
constexpr UINT IDS_201_LEND_ERROR = 20430;
constexpr UINT IDS_201_PLEASE_WAIT = 20431;
constexpr UINT IDS_201_LISTS_BUSY = 20432;
constexpr UINT IDS_201_CIRCULATION_LISTS = 20433;
constexpr UINT IDS_201_NO_BARCODE = 20434;
constexpr UINT IDS_201_BAD_BORROWER = 20435;
constexpr UINT IDS_201_NO_BORROWER = 20436;
constexpr UINT IDS_201_SWAPPING_BORROWERS = 20437;
constexpr UINT IDS_201_SWAPPING_LIST = 20438;
constexpr UINT IDS_201_AND = 20439;
// The numbering drops back here, so the last line of the list does not show the highest number in
// use.
constexpr UINT IDS_201_BINDER = 20189;
constexpr UINT IDS_201_NO_BINDER_RESOURCE = 20190;
constexpr UINT IDS_201_BINDING_ERROR = 20191;
constexpr UINT IDS_201_DUPLICATE_BINDER = 20192;
constexpr UINT IDS_201_BINDER_CREATED = 20193;
constexpr UINT IDS_201_CREATE_BINDER = 20194;
constexpr UINT IDS_201_SCAN_BLANK = 20315;
constexpr UINT IDS_201_SCAN_IN_BINDER = 20316;
constexpr UINT IDS_201_SCAN_INVALID = 20317;
constexpr UINT IDS_201_SCAN_BINDER = 20318;
// Carries on from 20439, the end of the 20400 run further up.
constexpr UINT IDS_201_COPIES_IN_USE = 20440;
constexpr UINT IDS_201_BINDER_NO_LOG = 20441;
constexpr UINT IDS_201_BINDER_NOT_ADDED = 20442;
constexpr UINT IDS_201_BINDER_COPIES_LOCKED = 20443;
constexpr UINT IDS_201_BINDER_GROUPS_LOCKED = 20444;

// ---- templates ----
constexpr UINT IDD_ADD_ISSUE = 20109;
// CIssueFindDlg registers its control table under this number and passes the same number to its
// base class; the two uses must agree.
constexpr UINT IDD_ISSUE_FIND = 20110;
constexpr UINT IDD_PURGE_ISSUES = 20111;
// The same value as the string IDS_201_NO_DATE_FROM. That is no clash, since strings and dialog
// templates are looked up separately.
constexpr UINT IDD_INITIATE_RECEIVE = 20117;
constexpr UINT IDD_RECEIVE_ISSUE = 20118;
constexpr UINT IDD_CIRCULATION_LIST_REPORT = 20119;
constexpr UINT IDD_RECEIVE_PROGRESS = 20120;
constexpr UINT IDD_BARCODE_EXISTS = 20122;
constexpr UINT IDD_AUTO_CIRCULATION = 20138;
// Lower than the templates above; this list is not in number order either, so look through all of
// it before choosing a new number.
constexpr UINT IDD_ADD_TO_LIST = 20103;
constexpr UINT IDD_LIST_BORROWERS = 20104;
constexpr UINT IDD_PER_BIND = 20139;
constexpr UINT IDD_BIND_RESOURCES = 20140;
constexpr UINT IDD_BINDER_RESOURCE_FIND = 20141;
constexpr UINT IDD_ADD_RESOURCE = 20142;

// ---- the Issues tab ----
constexpr int IDC_ISS_FIND_AREA = 1300;
// Control numbers need to be unique within one dialog, not across the module: 1053 is also
// IDC_REC_ISSUE in the receive dialog.
constexpr int IDC_ISS_DATE = 1053;
constexpr int IDC_ISS_MISSED = 1054;
constexpr int IDC_ISS_COPIES = 1050;
constexpr int IDC_ISS_DESC = 1051;
constexpr int IDC_ISS_NOTES = 1013;
constexpr int IDC_ISS_PURGE = 1052;
constexpr int IDC_ISS_RECEIVE = 1049;
// Both the template entry and the EN_KILLFOCUS handler of CIssueFindDlg use this number, so the
// date search depends on it.
constexpr int IDC_ISS_FIND_DATE = 1061;
constexpr int IDC_ADD_ISSUE_DATE = 1055;
constexpr int IDC_PURGE_FROM = 1056;
constexpr int IDC_PURGE_TO = 1057;

// ---- the receive dialog ----
constexpr int IDC_REC_TITLE = 1100;
constexpr int IDC_REC_ISSUE_LABEL = 1106;
constexpr int IDC_REC_ISSUE = 1053;
constexpr int IDC_REC_BARCODE_LABEL = 1117;
constexpr int IDC_REC_FIRST_BARCODE = 1102;
// Shares 1101 with IDC_INIT_NUMBER. They belong to different dialogs, so use the name that goes
// with the dialog at hand.
constexpr int IDC_REC_NUMBER = 1101;
constexpr int IDC_REC_ACCESSION = 1152;
constexpr int IDC_REC_ACCESSIONED = 1157;
constexpr int IDC_REC_CLASS = 1115;
constexpr int IDC_REC_SUFFIX = 1116;
constexpr int IDC_REC_ISSUE_DESC = 1019;
constexpr int IDC_REC_COPYNO_LABEL = 1148;
constexpr int IDC_REC_COPYNO = 1153;
constexpr int IDC_REC_DISSECTION_EDIT = 1165;
constexpr int IDC_REC_INVOICE = 1163;
constexpr int IDC_REC_ITEMCODE = 1164;
constexpr int IDC_REC_ORDER_DATE = 1162;
constexpr int IDC_REC_ORDERNO = 1161;
constexpr int IDC_REC_LOCATION = 1127;
constexpr int IDC_REC_STATUS = 1156;
constexpr int IDC_REC_LOANCAT = 1168;
// A separate control from IDC_REC_DISSECTION_EDIT, which is 1165; both are in the receive dialog,
// so their numbers must stay different.
constexpr int IDC_REC_DISSECTION = 1188;
constexpr int IDC_REC_SUPPLIER = 1009;
constexpr int IDC_REC_SUPPLIER_SEARCH = 1011;
constexpr int IDC_REC_SUPPLIER_DESC = 1202;
constexpr int IDC_REC_COST = 1160;
constexpr int IDC_REC_SELLPRICE_LABEL = 1184;
constexpr int IDC_REC_SELLPRICE = 1183;
constexpr int IDC_REC_MISSING_DATE = 1158;
constexpr int IDC_REC_INVOICE_DATE = 1166;
// Equal to the Windows value IDABORT, so a standard button with that number cannot be added to the
// same dialog.
constexpr int IDC_REC_CHANGE = 3;

// ---- the initiate dialog ----
constexpr int IDC_INIT_BARCODE = 1033;
// CInitiateReceiveDlg maps EN_CHANGE for this box and for IDC_INIT_BARCODE.
constexpr int IDC_INIT_NUMBER = 1101;

// ---- the duplicate-barcode prompt and the progress window ----
constexpr int IDC_EXISTS_BARCODE = 1033;
// Equal to IDCANCEL, so pressing Escape in the prompt sends the same command as this button.
constexpr int IDC_EXISTS_IGNORE = 2;
constexpr int IDC_EXISTS_IGNORE_ALL = 3;
// Shares 1187 with IDC_CLR_MESSAGE in the circulation list report.
constexpr int IDC_PROGRESS_TEXT = 1187;
constexpr int IDC_PROGRESS_BAR = 1109;

// ---- the circulation list report ----
constexpr int IDC_CLR_FORMAT = 1022;
constexpr int IDC_CLR_PRINT = 1110;
constexpr int IDC_CLR_INFO = 1114;
constexpr int IDC_CLR_MESSAGE = 1187;
constexpr int IDC_CLR_ANIMATION = 20102;

// ---- the automatic circulation list ----
constexpr int IDC_AUTO_LIST = 20119;

// ---- the Circulation lists tab ----
constexpr int IDC_CIRC_LISTS = 20114;
constexpr int IDC_CIRC_LIST_UP = 1064;
constexpr int IDC_CIRC_LIST_DOWN = 1065;
// This pair moves a borrower and the 1064 and 1065 pair moves a whole list; all four are on one
// tab, so their numbers must differ.
constexpr int IDC_CIRC_BORROWER_UP = 20116;
constexpr int IDC_CIRC_BORROWER_DOWN = 20117;
constexpr int IDC_CIRC_FIND_AREA = 1301;

// ---- the add-to-list dialog ----
constexpr int IDC_ATL_LIST = 20114;
// The four place choices are not numbered in a row: 1034, 1035, 1041 and 20115. A call that takes
// a range from 1034 to 1041 would also reach 1036, 1037 and 1040, which are other controls of this
// dialog.
constexpr int IDC_ATL_BEFORE = 1034;
constexpr int IDC_ATL_AFTER = 1035;
constexpr int IDC_ATL_END = 1041;
constexpr int IDC_ATL_START = 20115;
// Numbered after IDC_ATL_BY_BARCODE although listed before it, so a range over the two has to
// start at 1036.
constexpr int IDC_ATL_BY_NAME = 1037;
constexpr int IDC_ATL_BY_BARCODE = 1036;
constexpr int IDC_ATL_NAME = 1032;
constexpr int IDC_ATL_SEARCH = 1040;
constexpr int IDC_ATL_NAME_DESC = 1042;
// 1033 is also used in the initiate dialog, the duplicate-barcode prompt and the bind dialog.
constexpr int IDC_ATL_BARCODE = 1033;

// ---- the bind dialog ----
constexpr int IDC_BIND_SCAN = 1033;
// Shares 1109 with IDC_PROGRESS_BAR, which is in another window.
constexpr int IDC_BIND_SCAN_ADD = 1109;
constexpr int IDC_BIND_RESOURCE = 1081;
// Fits the 16 bits a command message has for a control number, but lies above 32767: held in a
// signed short it would turn into -7863 and match nothing.
constexpr int IDC_BIND_RESOURCE_SEARCH = 57673;
constexpr int IDC_BIND_RESOURCE_DESC = 1082;
constexpr int IDC_BIND_BARCODE = 1079;
constexpr int IDC_BIND_DESC = 1080;
constexpr int IDC_BIND_RESOURCES_AREA = 1084;
constexpr int IDC_BIND_ISSUES = 1085;
constexpr int IDC_BIND_TO_BIND = 1086;
// 57671 to 57673 form one run, with the resource search button at its end; the same 16-bit limit
// applies to all three.
constexpr int IDC_BIND_ADD_ISSUES = 57671;
constexpr int IDC_BIND_REMOVE_ISSUES = 57672;
constexpr int IDC_ADDRES_TITLE = 2017;
constexpr int IDC_ADDRES_READING = 1077;
constexpr int IDC_ADDRES_MEANING = 1078;
