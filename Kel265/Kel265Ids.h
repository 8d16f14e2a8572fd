// Ids of the accession register module: its string table (Kel265.str), its
// dialog template and its controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_265_REPORT = 26503;           // "Report"
constexpr UINT IDS_265_NOTHING = 26506;          // "Nothing to print."
constexpr UINT IDS_265_TO = 26508;               // "To"
constexpr UINT IDS_265_ALL_NUMBERS = 26510;      // "All accession numbers"
constexpr UINT IDS_265_NUMBERS_FROM = 26511;     // "Accession numbers from"
constexpr UINT IDS_265_ACCESSIONED_FROM = 26512; // "Accessioned from"
constexpr UINT IDS_265_REPORTS = 26513;          // "Reports"
constexpr UINT IDS_265_MANAGEMENT = 26514;       // "Management"
constexpr UINT IDS_265_ITEM = 26515;             // "Accession Register"
constexpr UINT IDS_265_MANAGEMENT1 = 26516;      // "Management"
constexpr UINT IDS_265_REPORTS1 = 26517;         // "Reports"
constexpr UINT IDS_265_ITEM1 = 26518;            // "Accession Register"
constexpr UINT IDS_265_BARCODES_FROM = 26519;    // "Barcodes from"

// ---- Dialog template 26501 --------------------------------------------------------
constexpr UINT IDD_ACCESSION = 26501;
constexpr int IDC_265_ANIMATE = 1000;
constexpr int IDC_265_PRINT = 1001;
constexpr int IDC_265_FORMAT = 1022;
constexpr int IDC_265_FORMAT_TIP = 1043;
constexpr int IDC_265_NUMBER_BOX = 1164;
constexpr int IDC_265_NUMBER_RANGE_BOX = 1165;
constexpr int IDC_265_DATE_BOX = 1166;
constexpr int IDC_265_DATE_RANGE_BOX = 1167;
constexpr int IDC_265_NUMBER_FROM_LABEL = 1168;
constexpr int IDC_265_NUMBER_TO_LABEL = 1169;
constexpr int IDC_265_NUMBER_FROM = 1170;
constexpr int IDC_265_NUMBER_TO = 1171;
constexpr int IDC_265_NUMBER_ALL = 1172;
constexpr int IDC_265_NUMBER_RANGE = 1173;
constexpr int IDC_265_DATE_ALL = 1132;
constexpr int IDC_265_DATE_RANGE = 1133;
constexpr int IDC_265_DATE_FROM = 1138;
constexpr int IDC_265_DATE_TO = 1139;
constexpr int IDC_265_DATE_FROM_LABEL = 1140;
constexpr int IDC_265_DATE_TO_LABEL = 1141;
constexpr int IDC_265_BARCODE_ALL = 1174;
constexpr int IDC_265_BARCODE_RANGE = 1175;
constexpr int IDC_265_BARCODE_FROM_LABEL = 1176;
constexpr int IDC_265_BARCODE_FROM = 1177;
constexpr int IDC_265_BARCODE_TO_LABEL = 1178;
constexpr int IDC_265_BARCODE_TO = 1179;
constexpr int IDC_265_BARCODE_BOX = 1180;
constexpr int IDC_265_BARCODE_RANGE_BOX = 1181;
constexpr int IDC_265_HELP = 57670;

// The layout prefix, the copies the layouts loop over, and the date table.
constexpr const char* kAccessionPrefix = "ACCSNR";
constexpr const char* kAccessionAlias = "ACCESSIONREGISTER";
constexpr const char* kAccessionDateAlias = "ACCESSIONDATE";
