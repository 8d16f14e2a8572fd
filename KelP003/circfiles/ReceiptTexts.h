// Texts, templates and control ids of the cost types file, the fine
// receipt, the deletion of a receipt and the daily reconciliation
// (components 076 to 079). The 7600 block of KelP003.str is theirs.
#pragma once

#include "win/WinTypes.h"

// ---- Menu places -----------------------------------------------------------------
constexpr UINT IDS_RECEIPT_NOTICES = 7614;          // "Notices"
constexpr UINT IDS_RECEIPT_FINE_RECEIPT = 7615;     // "Fine receipt"
constexpr UINT IDS_RECEIPT_REPORTS = 7616;          // "Reports"
constexpr UINT IDS_RECEIPT_CIRC_NOTICES = 7617;     // "Circulation Notices"
constexpr UINT IDS_RECEIPT_FINE_RECEIPT1 = 7618;    // "Fine receipt"
constexpr UINT IDS_RECEIPT_CIRC_REPORTS = 7621;     // "Circulation Reports"
constexpr UINT IDS_RECEIPT_RECONCILIATION = 7622;   // "Daily reconciliation"
constexpr UINT IDS_RECEIPT_CIRCULATION = 7623;      // "Circulation"
constexpr UINT IDS_RECEIPT_FILE = 7624;             // "File"
constexpr UINT IDS_RECEIPT_COST_TYPE = 7625;        // "Cost type"
constexpr UINT IDS_RECEIPT_CIRCULATION1 = 7626;     // "Circulation"
constexpr UINT IDS_RECEIPT_UTILITIES = 7627;        // "Utilities"
constexpr UINT IDS_RECEIPT_DELETE_RECEIPT = 7628;   // "Delete receipt"
constexpr UINT IDS_RECEIPT_REPORTS1 = 7629;         // "Reports"
constexpr UINT IDS_RECEIPT_REPORTS2 = 7630;         // "Reports"

// ---- Messages --------------------------------------------------------------------
constexpr UINT IDS_RECEIPT_NOTHING = 7640;          // "Nothing to print"
constexpr UINT IDS_RECEIPT_CAPTION = 7641;          // "Fine receipt"
constexpr UINT IDS_RECEIPT_NO_PRINTER = 7642;       // "The report printer could not be started"
constexpr UINT IDS_RECEIPT_REPORT_ERROR = 7643;     // "Report error"
constexpr UINT IDS_RECEIPT_INVALID = 7644;          // "The receipt number is invalid"
constexpr UINT IDS_RECEIPT_DELETE_CAPTION = 7645;   // "Delete receipt"
constexpr UINT IDS_RECEIPT_PERMANENTLY = 7646;      // "Permanently deleting fine receipt"
constexpr UINT IDS_RECEIPT_SURE = 7647;             // "Are you sure?"
constexpr UINT IDS_RECEIPT_DELETED_OK = 7648;       // "has been deleted successfully"
constexpr UINT IDS_COSTTYPE_NONBLANK = 7649;        // "New entry must be non-blank"
constexpr UINT IDS_COSTTYPE_ADD = 7650;             // "Add"
constexpr UINT IDS_COSTTYPE_UNABLE = 7651;          // "Unable to add"
constexpr UINT IDS_COSTTYPE_EXISTS = 7652;          // "Code already exists"
constexpr UINT IDS_COSTTYPE_ASSIGNED = 7653;        // "The charge type is already in assigned to a cost type"
constexpr UINT IDS_COSTTYPE_EMPTY = 7654;           // "There are no records available"
constexpr UINT IDS_COSTTYPE_EMPTY_CAPTION = 7655;   // "Empty File"
constexpr UINT IDS_COSTTYPE_DELETE = 7656;          // "Delete"
constexpr UINT IDS_COSTTYPE_LOCATING = 7657;        // "Error locating record"
constexpr UINT IDS_COSTTYPE_REMOVE = 7658;          // "Remove charge type"
constexpr UINT IDS_RECON_DELETED = 7659;            // "Deleted"
constexpr UINT IDS_RECON_TOTAL = 7660;              // "Total"
constexpr UINT IDS_RECON_NO_PAYMENT_TYPE = 7661;    // "No Payment Type"

// ---- Fine receipt dialog (template 7605) ---------------------------------------------
constexpr UINT IDD_FINE_RECEIPT = 7605;
constexpr UINT IDD_FINE_RECEIPT_FIND = 7606;
constexpr int IDC_RECEIPT_FORMAT = 1022;
constexpr int IDC_RECEIPT_PRINT = 1000;
constexpr int IDC_RECEIPT_ANIMATE = 1001;
constexpr int IDC_RECEIPT_HELP = 57670;
constexpr int IDC_RECEIPT_NUMBER = 1041;
constexpr int IDC_RECEIPT_BORROWER = 7003;
constexpr int IDC_RECEIPT_SEARCH = 7004;
constexpr int IDC_RECEIPT_BORROWER_DESC = 7005;
constexpr int IDC_RECEIPT_DATE_FROM = 1039;
constexpr int IDC_RECEIPT_DATE_TO = 1006;
constexpr int IDC_RECEIPT_COPIES = 1007;

// ---- Delete fine receipt dialog (template 7607) ---------------------------------------
constexpr UINT IDD_DELETE_RECEIPT = 7607;
constexpr int IDC_DELETE_RECEIPT_NUMBER = 1041;
constexpr int IDC_DELETE_RECEIPT_HELP = 57670;

// ---- Cost types file (templates 7601 to 7604) -------------------------------------------
constexpr UINT IDD_COST_TYPE = 7601;
constexpr UINT IDD_COST_TYPE_ADD = 7602;
constexpr UINT IDD_COST_TYPE_FIND = 7603;
constexpr UINT IDD_CHARGE_TYPE_ADD = 7604;
constexpr int IDC_COST_TYPE = 7602;
constexpr int IDC_COST_TYPE_EVENTS = 1004;
constexpr int IDC_COST_TYPE_SCROLL = 1007;
constexpr int IDC_COST_TYPE_ADD_EVENT = 1005;
constexpr int IDC_COST_TYPE_REMOVE_EVENT = 1006;
constexpr int IDC_COST_TYPE_NEW = 7601;
constexpr int IDC_CHARGE_TYPE_COMBO = 1006;

// ---- Daily reconciliation dialog (template 135) -----------------------------------------
constexpr UINT IDD_DAILY_RECONCILIATION = 135;
constexpr int IDC_RECON_FORMAT = 1022;
constexpr int IDC_RECON_PRINT = 1000;
constexpr int IDC_RECON_ANIMATE = 1001;
constexpr int IDC_RECON_HELP = 57670;
constexpr int IDC_RECON_USER = 1015;
constexpr int IDC_RECON_FROM = 1011;
constexpr int IDC_RECON_FROM_TIME = 1013;
constexpr int IDC_RECON_TO = 1012;
constexpr int IDC_RECON_TO_TIME = 1014;
