// Ids of the periodicals module: its strings (Kel201.str), dialog templates,
// controls and commands.
#pragma once

#include "win/WinTypes.h"

// ---- strings ----
constexpr UINT IDS_201_NO_RECORDS = 20101;
// Strings, templates and controls are looked up separately, so a number may occur once in each
// kind: 20102 is also IDD_ADD_PERIODICAL. Within the strings each number must stay unique.
constexpr UINT IDS_201_EMPTY_FILE = 20102;
constexpr UINT IDS_201_PERIODICALS = 20104;
constexpr UINT IDS_201_ORDER_CODE = 20108;
// PreDelete of the Issues page asks this with Yes and No, under the caption IDS_201_DELETE, and
// goes on only after Yes.
constexpr UINT IDS_201_ARE_YOU_SURE = 20109;
constexpr UINT IDS_201_DELETE = 20110;
constexpr UINT IDS_201_ALL_DATA_DELETED = 20113;
constexpr UINT IDS_201_GENERATE = 20121;
constexpr UINT IDS_201_ORDER_ITEMCODE = 20150;
constexpr UINT IDS_201_ORDER_TITLE = 20151;
constexpr UINT IDS_201_MENU = 20152;
constexpr UINT IDS_201_ITEM = 20153;
// The four seasons take consecutive numbers, 20156 to 20159, starting with winter; keep the run
// and its order together.
constexpr UINT IDS_201_WINTER = 20156;
constexpr UINT IDS_201_SPRING = 20157;
constexpr UINT IDS_201_SUMMER = 20158;
constexpr UINT IDS_201_AUTUMN = 20159;
constexpr UINT IDS_201_LIBRARY = 20301;
constexpr UINT IDS_201_UNITS_BETWEEN = 20304;
constexpr UINT IDS_201_ISSUES_PER_UNIT = 20305;
constexpr UINT IDS_201_UNIT_WEEK_OR_MONTH = 20307;
constexpr UINT IDS_201_NO_SUBSCRIPTIONS = 20308;
constexpr UINT IDS_201_NO_ISSUES = 20330;
// From here on the numbers don't rise with the lines: 20103 belongs between two ids at the top.
// Search the whole block before taking a number that looks free.
constexpr UINT IDS_201_ISSN_LENGTH = 20103;
constexpr UINT IDS_201_UNITS_ONE_OR_MORE = 20114;
constexpr UINT IDS_201_UNIT_NOT_SET = 20122;
constexpr UINT IDS_201_PART_OF_ANOTHER = 20185;
constexpr UINT IDS_201_DUPLICATE_ITEMCODE = 20187;
constexpr UINT IDS_201_DUPLICATE_ITEMCODE_CAPTION = 20188;
constexpr UINT IDS_201_ISSUES_PER_UNIT_MAX = 20306;
constexpr UINT IDS_201_ARRIVAL_TIMES = 20309;
constexpr UINT IDS_201_NEEDS_RESOURCE = 20320;
constexpr UINT IDS_201_UNITS_INTEGER = 20321;
constexpr UINT IDS_201_ISSUES_INTEGER = 20322;
constexpr UINT IDS_201_SETUP = 20332;
constexpr UINT IDS_201_NO_TIMING = 20333;
// Caption of both refusals when an issue is added: the issues are locked by another desk, or the
// date is already there.
constexpr UINT IDS_201_ADD = 20106;
constexpr UINT IDS_201_MAX_SUBSCRIPTIONS = 20195;
constexpr UINT IDS_201_SUBSCRIPTIONS_BUSY = 20196;
constexpr UINT IDS_201_SAVE_FAILED = 20197;
constexpr UINT IDS_201_NO_START = 20310;
constexpr UINT IDS_201_RESOURCE_MADE = 20319;
constexpr UINT IDS_201_NO_LENGTH = 20323;
constexpr UINT IDS_201_RENEW_LENGTH = 20324;
constexpr UINT IDS_201_SUB_LENGTH = 20325;
constexpr UINT IDS_201_NO_PAYMENT = 20326;
constexpr UINT IDS_201_NO_PAYER = 20327;
constexpr UINT IDS_201_SAVE = 20328;
constexpr UINT IDS_201_NO_RENEWAL = 20329;
// Column headings of the lists (tab-separated, one per column).
constexpr UINT IDS_201_HEAD_CIRC_LISTS = 20601;
constexpr UINT IDS_201_HEAD_CIRC_BORROWERS = 20602;
constexpr UINT IDS_201_HEAD_PERIODICALS = 20603;
constexpr UINT IDS_201_HEAD_SUBSCRIPTIONS = 20604;
// The Issues page passes this to its find list, which sets four tab stops. A change in the columns
// means changing those stops too.
constexpr UINT IDS_201_HEAD_ISSUES = 20605;
constexpr UINT IDS_201_HEAD_GENERATED = 20606;
constexpr UINT IDS_201_HEAD_VARIABLES = 20607;
constexpr UINT IDS_201_HEAD_AUTO_CIRC = 20608;
// ... and of the lookups' find lists: description, then code.
constexpr UINT IDS_201_HEAD_RESOURCE_LOOKUP = 20609;
constexpr UINT IDS_201_HEAD_SUPPLIER_LOOKUP = 20610;
constexpr UINT IDS_201_HEAD_PUBLISHER_LOOKUP = 20611;
constexpr UINT IDS_201_HEAD_BORROWER_LOOKUP = 20612;

// ---- templates ----
constexpr UINT IDD_PERIODICAL_DETAILS = 20107;
constexpr UINT IDD_PERIODICAL_DETAILS_ALT = 151;  // build flag 0x200
constexpr UINT IDD_PERIODICAL_FIND = 20106;
constexpr UINT IDD_PERIODICAL_PAGE = 20113;
constexpr UINT IDD_ORDERING_PAGE = 20111;
// Used twice in the Issues page, to register the template and to create the page; both must name
// the same id.
constexpr UINT IDD_ISSUES_PAGE = 20112;
constexpr UINT IDD_SETUP_PAGE = 20114;
constexpr UINT IDD_CIRCULATION_PAGE = 20105;
constexpr UINT IDD_ARTICLES_HELD_PAGE = 20125;
constexpr UINT IDD_ALL_ARTICLES_PAGE = 20134;
constexpr UINT IDD_FIND_VARIABLE = 20116;
constexpr UINT IDD_LOOKUP_FIND = 20124;
constexpr UINT IDD_PER_SUBS = 20144;
constexpr UINT IDD_PRICING_PAGE = 20115;
constexpr UINT IDD_SUBSCRIPTIONS_PAGE = 20145;
constexpr UINT IDD_SUBSCRIPTIONS_FIND = 20146;
constexpr UINT IDD_BORROWER_FIND = 20123;
constexpr UINT IDD_ADD_PERIODICAL = 20102;
constexpr UINT IDD_PERIODICAL_TITLE = 20143;

// ---- the details dialog's controls ----
constexpr int IDC_TAB_PERIODICAL = 1000;
constexpr int IDC_TAB_ORDERING = 1014;
constexpr int IDC_TAB_CIRCULATION = 1029;
constexpr int IDC_TAB_SETUP = 1042;
// The Issues page compares this with the details dialog's current tab, so a tab is known by its
// control id and not by its position.
constexpr int IDC_TAB_ISSUES = 1001;
constexpr int IDC_TAB_ARTICLES_HELD = 1003;
constexpr int IDC_TAB_ALL_ARTICLES = 1004;
constexpr int IDC_ORDER_COMBO = 1083;
// Previous has the higher number of the two, 2005 against 2004, so neither the order nor the
// direction can be worked out from the ids. The Issues page enables both only while browsing.
constexpr int IDC_PREVIOUS = 2005;
constexpr int IDC_NEXT = 2004;
constexpr int IDC_BIND = 20101;
constexpr int IDC_POSITION_CATALOGUING = 2009;
// WM_COMMAND carries a control id in 16 bits, so ids must not exceed 65535; this one is already
// close to that.
constexpr int IDC_HELP_201 = 57670;
constexpr int IDC_FIND_LIST = 2013;
constexpr int IDC_FIND_AREA = 2016;  // where the find list is placed
constexpr int IDC_SUBTAB_PRICING = 1089;
constexpr int IDC_SUBTAB_SUBSCRIPTIONS = 1090;

// ---- accelerator commands (given to the Issues page) ----
constexpr int ID_ISSUES_PRINT = 1052;    // Ctrl+P
// Ids of commands share the 16-bit id field of WM_COMMAND with the controls, so a new one must not
// equal a control id handled by the same window.
constexpr int ID_ISSUES_RECEIVE = 1049;  // Ctrl+R

// ---- the Periodical page's controls ----
constexpr int IDC_PER_CODE = 1017;
constexpr int IDC_PER_ITEMCODE = 1164;
constexpr int IDC_PER_TITLE = 1018;
constexpr int IDC_PER_PREVTITLE = 1007;
constexpr int IDC_PER_CHANGED = 1008;
constexpr int IDC_PER_RESOURCE = 1005;
constexpr int IDC_PER_RESOURCE_SEARCH = 1030;
constexpr int IDC_PER_NEW_RESOURCE = 1031;
constexpr int IDC_PER_NEWISSUE = 1025;
constexpr int IDC_PER_SUPPLIER = 1009;
constexpr int IDC_PER_SUPPLIER_SEARCH = 1011;
constexpr int IDC_PER_PREVSUPPLIER = 1010;
constexpr int IDC_PER_PREVSUPPLIER_SEARCH = 1012;
// Publisher and its search button lie in the 20100s, away from the page's other lookups near 1010,
// so the lookups don't form one range.
constexpr int IDC_PER_PUBLISHER = 20103;
constexpr int IDC_PER_PUBLISHER_SEARCH = 20104;
constexpr int IDC_PER_NOTES = 1013;
constexpr int IDC_PER_ORDERBY = 1082;
constexpr int IDC_PER_TRACK = 20118;
constexpr int IDC_PER_TRACK_LABEL = 1119;
constexpr int IDC_PER_LOCATION = 1127;
constexpr int IDC_PER_LOCATION_LABEL = 1120;
// The lookups' descriptions.
constexpr int IDC_PER_RESOURCE_DESC = 1201;
// The descriptions run from 1201 to 1204 in the order resource, supplier, previous supplier,
// publisher. The ids of the code fields they go with follow no such run.
constexpr int IDC_PER_SUPPLIER_DESC = 1202;
constexpr int IDC_PER_PREVSUPPLIER_DESC = 1203;
constexpr int IDC_PER_PUBLISHER_DESC = 1204;

// ---- the Pricing page's controls ----
constexpr int IDC_PRICE_COST_ISSUE = 1053;
constexpr int IDC_PRICE_ISSUES_YEAR = 1002;
constexpr int IDC_PRICE_COST_YEAR = 1016;
constexpr int IDC_PRICE_LEADTIME = 1020;
constexpr int IDC_PRICE_ISSN = 1021;
// The Subscriptions page uses 1019 too, for IDC_SUB_GIFT. Control ids need to differ only within
// one dialog, so a lookup by id must be made on the right page.
constexpr int IDC_PRICE_COMMENT = 1019;

// ---- the Subscriptions page's controls ----
constexpr int IDC_SUB_PERCODE = 1017;
constexpr int IDC_SUB_NUMBER = 1080;
constexpr int IDC_SUB_DESC = 1051;
constexpr int IDC_SUB_COPIES = 1050;
constexpr int IDC_SUB_COST = 1160;
// The Setup page has 1105 as IDC_SETUP_ISSUES_PER_UNIT. Asking the wrong page for this id would
// find a different control rather than none.
constexpr int IDC_SUB_START = 1105;
constexpr int IDC_SUB_UNITS = 1116;
constexpr int IDC_SUB_LENGTH = 1093;
constexpr int IDC_SUB_RENEWAL = 1094;
constexpr int IDC_SUB_RENEW_UNITS = 1117;
constexpr int IDC_SUB_RENEW_LENGTH = 1101;
constexpr int IDC_SUB_BORROWER = 1099;
constexpr int IDC_SUB_BORROWER_SEARCH = 1102;
constexpr int IDC_SUB_BORROWER_DESC = 1301;
constexpr int IDC_SUB_ROLLCLASS = 1118;
constexpr int IDC_SUB_DISSECTION = 1165;
constexpr int IDC_SUB_GIFT = 1019;
// Three of the payer choices run from 1112 to 1114, but the gift is 1095. A call taking a first
// and last id, such as CheckRadioButton, can't cover just these four.
constexpr int IDC_SUB_PAY_BORROWER = 1112;
constexpr int IDC_SUB_PAY_DEPARTMENT = 1113;
constexpr int IDC_SUB_PAY_DISSECTION = 1114;
constexpr int IDC_SUB_PAY_GIFT = 1095;
constexpr int IDC_SUB_GENFINE = 1103;
constexpr int IDC_SUB_AUTORENEW = 1096;
constexpr int IDC_SUB_TOBIND = 1100;
constexpr int IDC_SUB_GENISSUES = 1104;
constexpr int IDC_SUB_FIND_AREA = 1300;

// ---- the Add Periodical dialogs' controls ----
constexpr int IDC_ADD_TITLE_LABEL = 20120;
constexpr int IDC_ADD_SEARCH_EDIT = 2015;
constexpr int IDC_ADD_SEARCH = 2003;
// Equal to IDC_FIND_LIST, and IDC_ADD_NEW equals IDC_FIND_AREA; these dialogs and the details
// dialog must therefore stay separate windows.
constexpr int IDC_ADD_LIST = 2013;
constexpr int IDC_ADD_NEW = 2016;
constexpr int IDC_ADD_GOTO = 2017;
// Shares 2017 with IDC_ADD_GOTO, so the two can't be placed in the same dialog.
constexpr int IDC_TITLE_EDIT = 2017;

// ---- the Setup page's controls ----
constexpr int IDC_SETUP_FORMULA = 1043;
constexpr int IDC_SETUP_VARIABLE = 1047;
constexpr int IDC_SETUP_EFFECTIVE_LENGTH = 1113;
constexpr int IDC_SETUP_UNIT = 1046;
constexpr int IDC_SETUP_UNITS_BETWEEN = 1104;
constexpr int IDC_SETUP_ISSUES_PER_UNIT = 1105;
constexpr int IDC_SETUP_UNITS_LABEL = 1106;
constexpr int IDC_SETUP_UNITS = 1045;
constexpr int IDC_SETUP_ARRIVE_GROUP = 1107;
// The second box is not 1103 + 1, since 1104 is IDC_SETUP_UNITS_BETWEEN. From the second on, box n
// is 1106 + n: 1108 for the second and 1111 for the fifth.
constexpr int IDC_SETUP_WEEKDAY1 = 1103;  // then 1108 to 1111
// These five are consecutive, so box n is 1113 + n, from 1114 to 1118. Box 0 would be
// IDC_SETUP_EFFECTIVE_LENGTH, so counting must start at 1.
constexpr int IDC_SETUP_MONTHDAY1 = 1114; // to 1118
constexpr int IDC_SETUP_VOLUME = 1073;
constexpr int IDC_SETUP_VOLUME_LABEL = 1098;
constexpr int IDC_SETUP_FOLIO = 1074;
constexpr int IDC_SETUP_FOLIO_LABEL = 1099;
constexpr int IDC_SETUP_CHANGE_DATE = 1062;
constexpr int IDC_SETUP_CHANGE_DATE_LABEL = 1068;
constexpr int IDC_SETUP_NEXT_ISSUE = 1063;
constexpr int IDC_SETUP_NEXT_ISSUE_LABEL = 1072;
constexpr int IDC_SETUP_START = 1066;
constexpr int IDC_SETUP_START_LABEL = 1070;
constexpr int IDC_SETUP_UP_TO = 1067;
constexpr int IDC_SETUP_UP_TO_LABEL = 1069;
constexpr int IDC_SETUP_LIST = 1097;
constexpr int IDC_SETUP_GENERATE = 1058;
constexpr int IDC_SETUP_ACCEPT = 1059;
constexpr int IDC_SETUP_REJECT = 1060;
