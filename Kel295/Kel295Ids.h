// Ids of the reservations list module: its string table (Kel295.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_295_FILEOPEN = 29507;     // "File open"
constexpr UINT IDS_295_FROM = 29508;
constexpr UINT IDS_295_TO = 29509;
constexpr UINT IDS_295_NOTEMPFILE = 29511;   // the table cannot be made
constexpr UINT IDS_295_MENU0 = 29513;        // alias 0: "Reports"
constexpr UINT IDS_295_SUBMENU0 = 29514;     // "Circulation Reports"
constexpr UINT IDS_295_ITEM0 = 29515;        // "Reservation"
constexpr UINT IDS_295_MENU1 = 29516;        // alias 1: "Circulation"
constexpr UINT IDS_295_SUBMENU1 = 29517;     // "Reports"
constexpr UINT IDS_295_ITEM1 = 29518;        // "Reservation"

// ---- Dialog template 29501 -------------------------------------------------------
constexpr UINT IDD_RESERVATIONLIST = 29501;
constexpr int IDC_295_FORMAT = 1022;
constexpr int IDC_295_PRINT = 1000;
constexpr int IDC_295_HELP = 57670;
constexpr int IDC_295_ANIMATE = 1001;
constexpr int IDC_295_FROM_LABEL = 1031;
constexpr int IDC_295_FROM = 1039;
constexpr int IDC_295_TO_LABEL = 1032;
constexpr int IDC_295_TO = 1002;

// The layout prefix and the table.
constexpr const char* kReservationPrefix = "RESRVL";
constexpr const char* kReservationFile = "TEMPRSVN.D";
// The format whose list reads no dates.
constexpr int kOnLoanFormat = 51;
