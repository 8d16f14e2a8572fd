// String ids of the texts that the loan category files, their rule dialogs
// and the library calendar show (KelP003.str): the 15400 block belongs to
// the resource loan categories, 15500 to the borrower loan categories and
// their rules, 15600 to the calendar and its cycle days.
#pragma once

// Menu places (alias 0) of components 154, 155 and 156.
constexpr unsigned IDS_154_MENU = 15410;          // "Circulation"
constexpr unsigned IDS_154_SUBMENU = 15411;       // "File"
constexpr unsigned IDS_154_ITEM = 15412;          // "Resource Loan Category"
constexpr unsigned IDS_155_MENU = 15511;          // "Circulation"
constexpr unsigned IDS_155_SUBMENU = 15512;       // "File"
constexpr unsigned IDS_155_ITEM = 15513;          // "Borrower Loan Category"
constexpr unsigned IDS_156_MENU = 15614;          // "Circulation"
constexpr unsigned IDS_156_SUBMENU = 15615;       // "File"
constexpr unsigned IDS_156_ITEM = 15616;          // "Calendar"

// Add refusals of the rule dialogs (caption: the shared "Add").
constexpr unsigned IDS_RLC_BLANK = 15520;         // "'Resource Loan Category' must be non-blank."
constexpr unsigned IDS_CFRC_BLANK = 15521;        // "'Contract fee resource category' must be non-blank."

// The calendar's year and range operations.
constexpr unsigned IDS_YEAR_BLANK = 15620;        // "'Year' must be non-blank."
constexpr unsigned IDS_GENERATE = 15621;          // "Generate"
constexpr unsigned IDS_DATE_EXISTS = 15622;       // "Unable to generate.  Date already exists."
constexpr unsigned IDS_DATES_BLANK = 15623;       // "'Dates' must be non-blank."
constexpr unsigned IDS_HOLIDAYS = 15624;          // "Holidays"
constexpr unsigned IDS_DATES_ORDER = 15625;       // "'Date To' must not be earlier than 'Date From'."
constexpr unsigned IDS_FROM_NOT_FOUND = 15626;    // "Unable to initialise holidays.  Date From not found."
constexpr unsigned IDS_PURGE = 15627;             // "Purge"
constexpr unsigned IDS_PURGE_NOT_FOUND = 15628;   // "Unable to Purge.  Date not found."

// Cycle day allocation.
constexpr unsigned IDS_CYCLE = 15630;             // "Cycle"
constexpr unsigned IDS_CYCLE_NO_DATES = 15631;    // "Unable to generate cycle.  Dates not found."
constexpr unsigned IDS_CYCLE_NO_OPEN_DAY = 15632; // "No library day(s) found"
constexpr unsigned IDS_CYCLE_FROM_BLANK = 15633;  // "\"From\" date must not be blank"
constexpr unsigned IDS_CYCLE_ORDER = 15634;       // "\"From\" and \"to\" date are out of sequence"
constexpr unsigned IDS_CYCLE_LENGTH = 15635;      // "Days in cycle must be in the range 1 to 26"
constexpr unsigned IDS_CYCLE_NO_START = 15636;    // "Start day code not selected"

// Menu places (alias 0) of components 162, 172, 175 and 176.
constexpr unsigned IDS_162_MENU = 16210;          // "System"
constexpr unsigned IDS_162_SUBMENU = 16211;       // "Utilities"
constexpr unsigned IDS_162_ITEM = 16212;          // "Inquiry Processing"
constexpr unsigned IDS_172_MENU = 17200;          // "Circulation"
constexpr unsigned IDS_172_SUBMENU = 17201;       // "Utilities"
constexpr unsigned IDS_172_ITEM = 17202;          // "Set statistics"
constexpr unsigned IDS_175_MENU = 17500;          // "Circulation"
constexpr unsigned IDS_175_SUBMENU = 17501;       // "Global Change"
constexpr unsigned IDS_175_ITEM = 17502;          // "Membership expiry"
constexpr unsigned IDS_176_MENU = 17600;          // "Circulation"
constexpr unsigned IDS_176_SUBMENU = 17601;       // "Global Change"
constexpr unsigned IDS_176_ITEM = 17602;          // "Textbook"
