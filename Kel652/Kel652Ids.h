// Ids of the disposal statistics module: its string table (Kel652.str), its
// dialog template and the template's controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_652_MANAGEMENT = 8601;  // "Management"
constexpr UINT IDS_652_REPORTS = 8602;     // "Reports"
constexpr UINT IDS_652_ITEM = 8603;        // "Disposal Statistics"
constexpr UINT IDS_652_NOTHING = 8604;     // "Nothing to print"
constexpr UINT IDS_652_REPORT = 8605;      // "Report"
constexpr UINT IDS_652_DATE = 8606;        // "Disposal Date"
constexpr UINT IDS_652_ACCESSION = 8607;   // "Accession Number"
constexpr UINT IDS_652_BARCODE = 8608;     // "Barcode"

// ---- Dialog template 8601 ---------------------------------------------------------
constexpr UINT IDD_DISPSTAT = 8601;
constexpr int IDC_652_FORMAT = 2000;
constexpr int IDC_652_OK = 2001;
constexpr int IDC_652_ANIMATE = 2002;
constexpr int IDC_652_DATE_FROM = 2006;
constexpr int IDC_652_DATE_TO = 2007;
constexpr int IDC_652_DATE_ALL = 2008;
constexpr int IDC_652_DATE_RANGE = 2009;
constexpr int IDC_652_DATE_FROM_LABEL = 2010;
constexpr int IDC_652_DATE_TO_LABEL = 2011;
constexpr int IDC_652_ACC_FROM_LABEL = 2012;
constexpr int IDC_652_ACC_TO_LABEL = 2013;
constexpr int IDC_652_ACC_FROM = 2014;
constexpr int IDC_652_ACC_TO = 2015;
constexpr int IDC_652_ACC_ALL = 2016;
constexpr int IDC_652_ACC_RANGE = 2017;
constexpr int IDC_652_BARCODE_FROM_LABEL = 2018;
constexpr int IDC_652_BARCODE_TO_LABEL = 2019;
constexpr int IDC_652_BARCODE_FROM = 2020;
constexpr int IDC_652_BARCODE_TO = 2021;
constexpr int IDC_652_BARCODE_ALL = 2022;
constexpr int IDC_652_BARCODE_RANGE = 2023;
constexpr int IDC_652_HELP = 57670;

// The layout prefix and the alias the layouts loop over.
constexpr const char* kDispStatPrefix = "DISPSR";
constexpr const char* kDispStatAlias = "DISPSTAT";
