// String ids of the texts that the circulation transactions, the loan chain
// and the live borrower load show (KelP003.str). 510 to 513 and 517 are the
// desk's own numbers; the 9500 block belongs to the shared transaction
// objects.
#pragma once

constexpr unsigned IDS_LOAN_FAILURE = 513;              // "Loan failure"
constexpr unsigned IDS_LOAN_NOT_PROCESSED = 517;        // "Loan was not processed."
constexpr unsigned IDS_PROMPT_OVERRIDE = 9500;          // "Override"
constexpr unsigned IDS_PROMPT_FINISH = 9501;            // "Finish"
constexpr unsigned IDS_LOADER_NOT_FOUND = 9502;         // "The borrower loader component could not be found"
constexpr unsigned IDS_LOADER_ERROR = 9503;             // "Borrower Loader Error"
constexpr unsigned IDS_FIELD_ORDER_UNDEFINED = 9504;    // "The field order must be defined for user defined formats"
constexpr unsigned IDS_NO_FIELD_ORDER = 9505;           // "No field order defined"
constexpr unsigned IDS_SAVER_NOT_FOUND = 9506;          // "The borrower saver component could not be found"
constexpr unsigned IDS_SAVER_ERROR = 9507;              // "Borrower Saver Error"
