// Ids of the foreign-system import module: its string table (Kel228.str),
// component numbers, and the template and controls of its dialog.
#pragma once

#include "win/WinTypes.h"

// ---- Component numbers
constexpr const char* kComponent228 = "228";
constexpr const char* kComponent1228 = "1228";
constexpr const char* kComponent1229 = "1229";
constexpr const char* kComponent1230 = "1230";
constexpr const char* kComponent1231 = "1231";
constexpr const char* kComponent1232 = "1232";
// The components that apply the borrower and loans files at shutdown
// (named in their headers, never called here).
constexpr const char* kApplyBorrowers = "389";
constexpr const char* kApplyLoans = "1372";
// The loan categories imported data arrives with: the borrower reader's
// header gives its borrowers kImportedBorrowerCategory, and the host's MARC
// load gives every copy it makes kImportedResourceCategory.
constexpr const char* kImportedBorrowerCategory = "A";
constexpr const char* kImportedResourceCategory = "A";

// ---- Texts
constexpr UINT IDS_228_MENU = 22801;               // "System"
constexpr UINT IDS_228_SUBMENU = 22802;            // "Data loading"
constexpr UINT IDS_228_ITEM = 22803;               // "Foreign System Import"
constexpr UINT IDS_228_LOAD_FAILED = 22804;        // "Load failed"
constexpr UINT IDS_228_NO_FILE = 22805;            // "Could not locate file to save to"
constexpr UINT IDS_228_LOAD_ERROR = 22806;         // "Load Error"
constexpr UINT IDS_1230_FAILED = 22807;            // "Periodical Load failed"
constexpr UINT IDS_1228_FAILED = 22808;            // "Resource Load failed"
constexpr UINT IDS_1228_LOADING = 22809;           // "Loading Resources"
constexpr UINT IDS_1230_LOADING = 22810;           // "Loading Periodicals"
constexpr UINT IDS_1229_COMPLETE = 22811;          // "Load Complete"
constexpr UINT IDS_228_PENDING = 22812;            // "There is already data present. ..."
constexpr UINT IDS_1231_FAILED = 22814;            // "Borrower Load failed"
constexpr UINT IDS_1231_LOADING = 22815;           // "Loading Borrowers"
constexpr UINT IDS_228_SUCCEEDED = 22816;          // "Data Import Succeeded"
constexpr UINT IDS_228_LOAD_SUCCEEDED = 22817;     // "Load Succeeded"
constexpr UINT IDS_1232_FAILED = 22818;            // "Transaction Load failed"
constexpr UINT IDS_1232_LOADING = 22819;           // "Loading Transactions"
constexpr UINT IDS_228_NOTHING_TICKED = 22820;     // "You need to select at least one type ..."
constexpr UINT IDS_228_ROWS = 22830;               // "%s: %ld rows"
constexpr UINT IDS_228_CANCELLED = 22831;          // "Operation cancelled by user request"
constexpr UINT IDS_228_ROW_UNREADABLE = 22832;     // "Row %ld of %s could not be read: %s"
constexpr UINT IDS_228_NOT_WRITTEN = 22834;        // "The load file could not be written: %s"
constexpr UINT IDS_1230_NOT_ADDED = 22835;         // "A periodical could not be added ...: %s"
constexpr UINT IDS_228_STOP = 22836;               // "Do you want to stop the import?"
constexpr UINT IDS_1229_NO_RULES = 22837;          // "Nothing imported can be lent until ..."
constexpr UINT IDS_1229_RESOURCE_CAT = 22838;      // "resource loan category "%s""
constexpr UINT IDS_1229_BORROWER_CAT = 22839;      // "borrower loan category "%s""
constexpr UINT IDS_1229_WHERE_RULES = 22840;       // "Set them up under Circulation > File > ..."
constexpr UINT IDS_1229_LOG_LINE = 22841;          // "Foreign System Import: %s"
constexpr UINT IDS_228_NOT_READ = 22842;           // "The foreign database could not be read: %s"
constexpr UINT IDS_228_KIND_REASON = 22843;        // "%s: %s"
constexpr UINT IDS_1229_NOTHING_LOADED = 22844;    // "Nothing was loaded"
constexpr UINT IDS_1229_PART_LOADED = 22845;       // "Only part of the data was loaded: see the message"
constexpr UINT IDS_1229_NO_READER = 22846;         // "The reader %s could not be started"
constexpr UINT IDS_228_SET_ASIDE = 22850;          // "Records whose barcode came again ... were set aside; ..."
constexpr UINT IDS_1228_SET_ASIDE = 22851;         // "Copy %s: kept "%s", set aside "%s""
constexpr UINT IDS_1228_ROW_SET_ASIDE = 22852;     // "Copy %s ("%s"): a later row of %s ... was set aside"
constexpr UINT IDS_1231_SET_ASIDE = 22853;         // "Borrower %s: kept "%s", set aside "%s""
constexpr UINT IDS_1232_SET_ASIDE = 22854;         // "Loan of copy %s: kept the loan to %s, set aside ..."
constexpr UINT IDS_228_SET_ASIDE_MORE = 22855;     // "and %ld more, listed in kel.log"

// ---- The import dialog (template 11000)
constexpr UINT IDD_SQL_IMPORT = 11000;
constexpr int IDC_228_DATABASE = 11001;
constexpr int IDC_228_USER = 11002;
constexpr int IDC_228_PASSWORD = 11003;
constexpr int IDC_228_PROGRESS = 11004;
constexpr int IDC_228_STATUS = 11005;
constexpr int IDC_228_SERVER = 11006;
constexpr int IDC_228_RESOURCES = 11007;
constexpr int IDC_228_PERIODICALS = 11008;
constexpr int IDC_228_BORROWERS = 11009;
constexpr int IDC_228_LOANS = 11010;
constexpr int IDC_228_LOANS_LABEL = 11011;
