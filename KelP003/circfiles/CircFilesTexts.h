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

// What the worker dialogs (162, 172, 175, 176) show around a run.
constexpr unsigned IDS_WORKER_CANCEL = 17603;     // "Cancel"
constexpr unsigned IDS_WORKER_CANCEL_TIP = 17604; // "{Tip}\nCancel"
constexpr unsigned IDS_WORKER_CLOSE = 17605;      // "Close"
constexpr unsigned IDS_WORKER_CLOSE_TIP = 17606;  // "{Tip}\nClose"
constexpr unsigned IDS_OPERATION_FAILED = 17607;  // "Operation failed"
constexpr unsigned IDS_162_COMPLETED = 16220;     // "Processing completed."
constexpr unsigned IDS_162_FAILED = 16221;        // "Processing failed"

// Set statistics (172).
constexpr unsigned IDS_172_RUN_TITLE = 17210;      // "Error attempting to update statistics"
constexpr unsigned IDS_172_UNABLE = 17211;         // "Unable to generate"
constexpr unsigned IDS_172_UPDATE = 17212;         // "Update loan statistics"
constexpr unsigned IDS_172_NO_START = 17213;       // "Start date must be entered"
constexpr unsigned IDS_172_NO_STOP = 17214;        // "Stop date must be entered"
constexpr unsigned IDS_172_ORDER = 17215;          // "Stop date must be later than start date"
constexpr unsigned IDS_172_GENERATE_ERROR = 17216; // "Error generating statistics"
constexpr unsigned IDS_172_NO_GENERATOR = 17217;   // "Statistics generator was unable to be started"
constexpr unsigned IDS_172_NO_INTERFACE = 17218;   // "Statistics interface could not be found"
constexpr unsigned IDS_172_NOT_RUN = 17219;        // "Unable to run statistics generation"
constexpr unsigned IDS_172_WARNING = 17220;        // "Warning"

// Membership expiry (175) and its worker (1001).
constexpr unsigned IDS_175_ALL = 17510;             // "All borrowers"
constexpr unsigned IDS_175_RANGE = 17511;           // "Borrowers expiring within a range of dates"
constexpr unsigned IDS_175_NO_EXPIRY = 17512;       // "Borrowers with no expiry date"
constexpr unsigned IDS_175_NO_START = 17513;        // "Unable to start \"expiry date\" component"
constexpr unsigned IDS_175_NO_CATEGORIES = 17514;   // "The chosen borrower loan categories could not be read"
constexpr unsigned IDS_175_COMPONENT_ERROR = 17515; // "Component error"
constexpr unsigned IDS_1001_LOG_TITLE = 10010;      // "Set expiry date"
constexpr unsigned IDS_1001_ABORTED = 10011;        // "Operation aborted by user request"
constexpr unsigned IDS_1001_TITLE = 10012;          // "Change expiry date"

// Textbook (176) and its worker (1002).
constexpr unsigned IDS_176_CAPTION = 17610;               // "Textbook"
constexpr unsigned IDS_176_VIEW_ONLY = 17611;             // "View only"
constexpr unsigned IDS_176_MODIFY = 17612;                // "Modify"
constexpr unsigned IDS_176_NO_TITLE = 17613;              // "Must select a title"
constexpr unsigned IDS_176_NO_DUEDATE = 17614;            // "Must enter a due date"
constexpr unsigned IDS_176_NO_EARLIEST = 17615;           // "Must enter an earliest due date"
constexpr unsigned IDS_176_BAD_LATEST = 17616;            // "Must enter a valid latest due date"
constexpr unsigned IDS_176_NO_WORKER = 17617;             // "Unable to create worker component"
constexpr unsigned IDS_176_NO_WORKER_INTERFACE = 17618;   // "Unable to create worker component interface"
constexpr unsigned IDS_176_NO_PROGRESS = 17619;           // "Unable to create progress interface"
constexpr unsigned IDS_176_NOT_RUN = 17620;               // "Unable to run worker component"
constexpr unsigned IDS_1002_LOG_TITLE = 10020;            // "Global change textbook due date"
constexpr unsigned IDS_1002_ABORTED = 10021;              // "Operation aborted at user request"
constexpr unsigned IDS_1002_TITLE = 10022;                // "Global change due date"
constexpr unsigned IDS_1002_CHECKING = 10024;             // "Checking copies"
constexpr unsigned IDS_1002_MODIFYING = 10025;            // "Checking and modifying due dates"
