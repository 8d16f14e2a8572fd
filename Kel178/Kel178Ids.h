// Ids of the catalogue update notices module: its string table (Kel178.str),
// its dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_178_MENU0 = 17800;     // alias 0: "Reports"
constexpr UINT IDS_178_SUBMENU0 = 17801;  // "Circulation Notices"
constexpr UINT IDS_178_ITEM0 = 17802;     // "Catalogue update"
constexpr UINT IDS_178_MENU1 = 17803;     // alias 1: "Circulation"
constexpr UINT IDS_178_SUBMENU1 = 17804;  // "Notices"
constexpr UINT IDS_178_ITEM1 = 17805;     // "Catalogue update"
constexpr UINT IDS_178_WITH_EMAIL = 17806;
constexpr UINT IDS_178_WITHOUT_EMAIL = 17807;
constexpr UINT IDS_178_TABLE_FAILED = 17808;
constexpr UINT IDS_178_CAPTION = 17809;
constexpr UINT IDS_178_DEPARTMENT = 17810;
constexpr UINT IDS_178_STAFF = 17811;
constexpr UINT IDS_178_ROLLCLASS = 17812;
constexpr UINT IDS_178_STUDENT = 17813;

// ---- Dialog template 17800 --------------------------------------------------------
constexpr UINT IDD_SDINOTICE = 17800;
constexpr int IDC_178_FORMAT = 1022;
constexpr int IDC_178_PRINT = 1000;
constexpr int IDC_178_ANIMATE = 1001;
constexpr int IDC_178_HELP = 57670;
constexpr int IDC_178_DATE_FROM = 28000;
constexpr int IDC_178_DATE_TO = 28001;
constexpr int IDC_178_EMAIL = 1023;

// The layout prefix and the record sets the layouts loop over.
constexpr const char* kSDINoticePrefix = "SDINFN";
constexpr const char* kBorrowerNotice = "BORROWERNOTICE";
constexpr const char* kNotification = "SDINOTIFICATION";
constexpr const char* kMatchingCriteria = "MATCHINGSDICRITERIA";
