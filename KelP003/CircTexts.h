// String ids of the texts that the circulation transactions, the loan chain
// and the live borrower load show (KelP003.str). 510 to 513 and 517 are the
// desk's own numbers; the 9500 block belongs to the shared transaction
// objects.
#pragma once

constexpr unsigned IDS_LOAN_FAILURE = 513;              // "Loan failure"
constexpr unsigned IDS_LOAN_NOT_PROCESSED = 517;        // "Loan was not processed."
constexpr unsigned IDS_DISK_FULL_NOT_RECORDED = 5836;   // "The disk is full, so nothing was recorded. ..."
constexpr unsigned IDS_DISK_FULL = 5837;                // "Disk full"
constexpr unsigned IDS_FOLDER_NOT_KEPT = 5839;          // "The folder was not kept for next time: %s"
constexpr unsigned IDS_RESTORE_NOT_KEPT = 5840;         // "The categories were changed, but the note ...: %s"
constexpr unsigned IDS_DISK_IS_FULL = 5841;             // "the library's disk is full"
constexpr unsigned IDS_PROMPT_OVERRIDE = 377;           // "Override"
constexpr unsigned IDS_PROMPT_FINISH = 514;             // "Finish"
constexpr unsigned IDS_LOADER_NOT_FOUND = 9502;         // "The borrower loader component could not be found"
constexpr unsigned IDS_LOADER_ERROR = 9503;             // "Borrower Loader Error"
constexpr unsigned IDS_FIELD_ORDER_UNDEFINED = 9504;    // "The field order must be defined for user defined formats"
constexpr unsigned IDS_NO_FIELD_ORDER = 9505;           // "No field order defined"
constexpr unsigned IDS_SAVER_NOT_FOUND = 9506;          // "The borrower saver component could not be found"
constexpr unsigned IDS_SAVER_ERROR = 9507;              // "Borrower Saver Error"

// Desk printing, the loan slip and the borrower loans list (334 to 416 are
// the desk's own numbers).
constexpr unsigned IDS_REPORT_CAPTION = 334;            // "Report"
constexpr unsigned IDS_NOTHING_TO_PRINT = 337;          // "Nothing to print."
constexpr unsigned IDS_REPORT_PRINTER_FAILED = 369;     // "The report printer could not be started"
constexpr unsigned IDS_REPORT_ERROR = 370;              // "Report error"
constexpr unsigned IDS_SLIP_TO = 373;                   // "To"
constexpr unsigned IDS_TEMP_LOAN_FILE_FAILED = 415;     // "Unable to create temporary loan file"
constexpr unsigned IDS_TEMP_FILE_ERROR = 416;           // "Temporary file error"
constexpr unsigned IDS_LIST_BARCODE = 10200;            // column headings of the borrower loans list
constexpr unsigned IDS_LIST_COPY = 10201;
constexpr unsigned IDS_LIST_LENT = 10202;
constexpr unsigned IDS_LIST_RETURN = 10203;
constexpr unsigned IDS_LIST_CALLNO = 10204;
constexpr unsigned IDS_LIST_RLC = 10205;
constexpr unsigned IDS_LIST_TITLE = 10206;
constexpr unsigned IDS_TITLE_ALL = 10207;               // headings of the list's views
constexpr unsigned IDS_TITLE_OVERDUE = 10208;
constexpr unsigned IDS_TITLE_HISTORY = 10209;
constexpr unsigned IDS_PRINT_ALL_ITEMS = 10210;         // the printout's heading and total label
constexpr unsigned IDS_PRINT_OVERDUE_ITEMS = 10211;
constexpr unsigned IDS_PRINT_ALL_COUNT = 10212;
constexpr unsigned IDS_PRINT_OVERDUE_COUNT = 10213;
constexpr unsigned IDS_NOTHING_TO_PRINT_LIST = 10214;   // "Nothing to print"
constexpr unsigned IDS_PRINT_CAPTION = 10215;           // "Print"
constexpr unsigned IDS_CRITERIA_ALL = 10216;            // "All loans"
constexpr unsigned IDS_CRITERIA_OVERDUE = 10217;        // "Overdue loan(s)"
constexpr unsigned IDS_MASTER_LABEL = 10218;            // "Master:"
constexpr unsigned IDS_RESOURCE_BOX_FAILED = 10219;     // "Failed to invoke the resource box component"
constexpr unsigned IDS_COMPONENT_ERROR = 10220;         // "Component error"
constexpr unsigned IDS_CARE_OF = 10221;                 // "C/-"

// The desk's commands: the catalogue inquiry and the returned item's status.
constexpr unsigned IDS_INQUIRY_NOT_CREATED = 10150;     // "Unable to create inquiry component"
constexpr unsigned IDS_INQUIRY_NOT_RUN = 10151;         // "Unable to run inquiry component"
constexpr unsigned IDS_ITEM_STATUS_IN_USE = 10152;      // the copy is locked at another desk
