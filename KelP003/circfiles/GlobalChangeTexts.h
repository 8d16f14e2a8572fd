// String ids of the texts that the scholastic year and roll class files,
// the global changes to borrowers (rollover, limits, loan category,
// textbook control, delete) and the overdue messages file show
// (KelP003.str): the 16400 block belongs to the rollover and the two
// files, 16500 to 16800 to the other global changes, 16900 to the overdue
// messages.
#pragma once

// Menu places (alias 0).
constexpr unsigned IDS_164_MENU = 16410;          // "Circulation"
constexpr unsigned IDS_164_SUBMENU = 16411;       // "Global Change"
constexpr unsigned IDS_164_ITEM = 16412;          // "Scholastic Year"
constexpr unsigned IDS_165_ITEM = 16512;          // "Limits"
constexpr unsigned IDS_166_ITEM = 16612;          // "Loan Category"
constexpr unsigned IDS_167_ITEM = 16712;          // "Textbook Control"
constexpr unsigned IDS_168_ITEM = 16812;          // "Delete"
constexpr unsigned IDS_914_SUBMENU = 16421;       // "File"
constexpr unsigned IDS_914_ITEM = 16422;          // "Scholastic year"
constexpr unsigned IDS_915_ITEM = 16452;          // "Roll class / Department"
constexpr unsigned IDS_169_MENU = 16911;          // "Circulation"
constexpr unsigned IDS_169_SUBMENU = 16912;       // "File"
constexpr unsigned IDS_169_ITEM = 16913;          // "Overdue Messages"

// The scholastic year and roll class files.
constexpr unsigned IDS_GRP_EMPTY = 16430;         // "There are no records available"
constexpr unsigned IDS_GRP_EMPTY_CAPTION = 16431; // "Empty file"
constexpr unsigned IDS_GRP_UNABLE = 16432;        // "Unable to add"
constexpr unsigned IDS_GRP_EXISTS = 16433;        // "Code already exists"
constexpr unsigned IDS_GRP_BLANK = 16434;         // "'Code' must be non-blank"
constexpr unsigned IDS_GRP_ADD = 16435;           // "Add"
constexpr unsigned IDS_GRP_SURE = 16436;          // "Are you sure?"
constexpr unsigned IDS_GRP_DELETE = 16437;        // "Delete"

// The rollover.
constexpr unsigned IDS_ROLL_YEAR_INCOMPLETE = 16440;  // "One or more entries in the scholastic year ..."
constexpr unsigned IDS_ROLL_YEAR_ERROR = 16441;       // "Scholastic year error"
constexpr unsigned IDS_ROLL_CLASS_INCOMPLETE = 16442; // "One or more entires in the roll class ..."
constexpr unsigned IDS_ROLL_CLASS_ERROR = 16443;      // "Roll class error"
constexpr unsigned IDS_ROLL_NO_914 = 16444;           // "Unable to create scholastic year component"
constexpr unsigned IDS_ROLL_NO_915 = 16445;           // "Unable to create rollclass component"
constexpr unsigned IDS_ROLL_DONE = 16446;             // "The change has completed successfully"
constexpr unsigned IDS_ROLL_CAPTION = 16447;          // "Scholastic Year"
constexpr unsigned IDS_ROLL_INCREMENT = 16448;        // "Increment"
constexpr unsigned IDS_ROLL_DECREMENT = 16449;        // "Decrement"

// The limits global change's log title.
constexpr unsigned IDS_LIMITS_LOG = 16520;        // "Borrower limits global change"

// Textbook control's button captions.
constexpr unsigned IDS_BOOKHIRE_INCLUDE = 16720;  // "Include"
constexpr unsigned IDS_BOOKHIRE_REMOVE = 16721;   // "Remove"

// The delete global change: its criteria text and the Cancel button.
constexpr unsigned IDS_DEL_BY_YEAR = 16820;       // "Students in scholastic year"
constexpr unsigned IDS_DEL_INCLUDES = 16821;      // "Includes"
constexpr unsigned IDS_DEL_STUDENT = 16822;       // "Student"
constexpr unsigned IDS_DEL_STAFF = 16823;         // "Staff"
constexpr unsigned IDS_DEL_EXTERNAL = 16824;      // "External"
constexpr unsigned IDS_DEL_INSTITUTION = 16825;   // "Institution"
constexpr unsigned IDS_DEL_BORROWERS = 16826;     // "borrowers"
constexpr unsigned IDS_DEL_WITH_EXPIRY = 16827;   // "with expiry date"
constexpr unsigned IDS_DEL_CLOSE = 16828;         // "Close"

// Long global changes: the progress window of the changes to borrowers,
// run in batches, and the records a change passed over (the 16850 block).
constexpr unsigned IDS_RUN_PASSED_OVER = 16850;   // "record(s) in use at another desk were passed over ..."
constexpr unsigned IDS_RUN_AND = 16851;           // "and"
constexpr unsigned IDS_RUN_MORE = 16852;          // "more"
constexpr unsigned IDS_RUN_CAPTION = 16853;       // "Global change"
constexpr unsigned IDS_RUN_CHANGING = 16854;      // "Changing the borrowers"
constexpr unsigned IDS_RUN_COMPLETING = 16855;    // "Completing the change that was stopped before its end"
constexpr unsigned IDS_RUN_RESUMES = 16856;       // "A change that is cancelled or cut off is completed by starting it again."
constexpr unsigned IDS_RUN_STOPPED = 16857;       // "The change was stopped after ... borrowers"
constexpr unsigned IDS_RUN_START_AGAIN = 16858;   // "Starting it again completes it ..."
constexpr unsigned IDS_RUN_BORROWERS = 16859;     // "borrowers"
constexpr unsigned IDS_RUN_BUSY = 16860;          // "The same global change is running at another workstation; ..."
constexpr unsigned IDS_RUN_OTHER_CHOICES = 16861; // "A global change must be completed with the choices it was started with"
constexpr unsigned IDS_RUN_NO_LOG = 16862;        // "The borrowers' change log cannot be opened: ..."
constexpr unsigned IDS_RUN_NOT_RECORDED = 16863;  // "The global change could not record how far it has come"

// The overdue messages file.
constexpr unsigned IDS_OVD_UNABLE = 16920;        // "Unable to add"
constexpr unsigned IDS_OVD_DAYS_ZERO = 16921;     // "Days must be greater than zero"
constexpr unsigned IDS_OVD_EXISTS = 16922;        // "Days already exists"
constexpr unsigned IDS_OVD_ADD = 16923;           // "Add"
constexpr unsigned IDS_OVD_EMPTY = 16924;         // "There are no records available."
constexpr unsigned IDS_OVD_EMPTY_CAPTION = 16925; // "Empty file"
constexpr unsigned IDS_OVD_SURE = 16926;          // "Are you sure?"
constexpr unsigned IDS_OVD_DELETE = 16927;        // "Delete"
