// Ids of the advance bookings module: its strings (Kel234.str), dialog
// templates and controls. The messages the bookings dialog posts and
// receives belong to component 234's interface (KELCPNT/AdvanceBooking.h).
#pragma once

#include "win/WinTypes.h"

// ---- strings ----
constexpr UINT IDS_234_MENU = 23401;
constexpr UINT IDS_234_SUBMENU = 23402;
// The values do not follow the order of the lines: 23421 stands before 23403. Look through the
// whole list before giving a new string a number.
constexpr UINT IDS_234_ITEM = 23421;
// The history page loads this text as the heading of its first column.
constexpr UINT IDS_234_ACTUAL_RETURN = 23403;
constexpr UINT IDS_234_CANCEL_BOOKING = 23405;
constexpr UINT IDS_234_BOOKING_REMOVED = 23406;
constexpr UINT IDS_234_ARE_YOU_SURE = 23407;
// The values 23426 to 23431 are taken here, so the numbers after IDS_234_NO_BOOKABLE_COPY (23423)
// are not all free.
constexpr UINT IDS_234_BOOKING_NOT_FOUND = 23426;
constexpr UINT IDS_234_EDIT_COMMENT = 23427;
constexpr UINT IDS_234_ADVANCE_BOOKING = 23428;
constexpr UINT IDS_234_NO_EDIT_COMPONENT = 23429;
constexpr UINT IDS_234_NO_EDIT_INTERFACE = 23430;
constexpr UINT IDS_234_EDIT_NOT_RUN = 23431;
constexpr UINT IDS_234_EXTEND_BOOKING = 23408;
constexpr UINT IDS_234_ERROR = 23409;
constexpr UINT IDS_234_GENERATE_SEGMENTS = 23410;
constexpr UINT IDS_234_COULD_NOT_START = 23411;
constexpr UINT IDS_234_COMPONENT = 23412;
constexpr UINT IDS_234_BOOK_RESOURCE = 23413;
constexpr UINT IDS_234_TOO_MANY = 23414;
constexpr UINT IDS_234_EXTENSION_POSSIBLE = 23415;
constexpr UINT IDS_234_CONFIRM = 23416;
constexpr UINT IDS_234_COULD_NOT_CONVERT = 23417;
constexpr UINT IDS_234_INTERFACE = 23418;
constexpr UINT IDS_234_FAILED_TO_INVOKE = 23419;
constexpr UINT IDS_234_BEING_BOOKED = 23420;
constexpr UINT IDS_234_RESOURCE_BOOKABLE = 23422;
constexpr UINT IDS_234_NO_BOOKABLE_COPY = 23423;
constexpr UINT IDS_234_SLOTS_BUSY = 23440;
constexpr UINT IDS_234_LOAN_IN_USE = 23441;
constexpr UINT IDS_234_BOOKING_IN_USE = 23442;
constexpr UINT IDS_234_NOT_DELETED = 23443;
constexpr UINT IDS_234_NO_LOG = 23444;

// ---- dialog templates ----
constexpr UINT IDD_234_COMMENT = 23400;
// Templates and strings may have equal values, as 23401 is also IDS_234_MENU: a template is found
// by its registration, a string by its text lookup.
constexpr UINT IDD_234_BOOKINGS = 23401;
constexpr UINT IDD_234_CLIENT_BOOKINGS = 23402;
constexpr UINT IDD_234_CLIENT_FIND = 23403;
constexpr UINT IDD_234_EXTEND = 23404;

// ---- the bookings dialog ----
constexpr int IDC_234_TAB_SEARCH = 1004;
constexpr int IDC_234_TAB_BOOKINGS = 1006;
constexpr int IDC_234_TAB_HISTORY = 1007;
// Edit, Cancel and Extend belong to the bookings dialog's window, not to its pages, so the pages
// switch them through their owner's EnableControl.
constexpr int IDC_234_EDIT = 1014;
constexpr int IDC_234_CANCEL_BOOKING = 1016;
constexpr int IDC_234_EXTEND = 57675;
constexpr int IDC_234_REFRESH = 57671;
// The extend dialog's template uses this id for its own Help button too.
constexpr int IDC_234_HELP = 57670;

// ---- the booking list page ----
constexpr int IDC_234_HEADER = 1013;
// 1007 is also IDC_234_TAB_HISTORY. That works because control ids are looked up within one
// window, and the list sits on a page of its own. Ids within the same dialog must differ.
constexpr int IDC_234_LIST = 1007;
constexpr int IDC_234_LIST_BAR = 1011;

// ---- the borrower find page ----
constexpr int IDC_234_FIND_EDIT = 2015;
constexpr int IDC_234_FIND = 2003;
// The two order buttons must keep adjacent ids with the name first: the command range and
// CheckRadioButton on the find page both run from this id to the next.
constexpr int IDC_234_BY_NAME = 2006;
constexpr int IDC_234_BY_BARCODE = 2007;
constexpr int IDC_234_PREVIOUS = 2005;
constexpr int IDC_234_NEXT = 2004;
constexpr int IDC_234_FIND_LIST = 2013;
constexpr int IDC_234_FIND_BAR = 2014;
constexpr int IDC_234_NAME = 1008;
constexpr int IDC_234_ADDRESS = 1009;
constexpr int IDC_234_MESSAGE = 1010;

// ---- the comment dialog ----
constexpr int IDC_234_COMMENT = 1019;

// ---- the extend dialog ----
constexpr int IDC_234_DAYS = 1015;
// The value equals IDC_234_CANCEL_BOOKING, which is in another dialog.
constexpr int IDC_234_FEE = 1016;
