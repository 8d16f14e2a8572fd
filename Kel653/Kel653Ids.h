// Ids of the collection statistics module: its string table (Kel653.str),
// its dialog templates and their controls.
#pragma once

#include "win/WinTypes.h"

// ---- Strings ------------------------------------------------------------------
constexpr UINT IDS_653_MANAGEMENT = 8701;  // "Management"
constexpr UINT IDS_653_REPORTS = 8702;     // "Reports"
constexpr UINT IDS_653_ITEM = 8703;        // "Collection Statistics (by Classification)"
constexpr UINT IDS_653_NO_TEMP = 8704;     // "Unable to create temporary file"
constexpr UINT IDS_653_FILE_OPEN = 8705;   // "File Open"
constexpr UINT IDS_653_NOTHING = 8706;     // "Nothing to print"
constexpr UINT IDS_653_REPORT = 8707;      // "Report"
constexpr UINT IDS_653_DATE = 8708;        // "Accession Date"
constexpr UINT IDS_653_BARCODE = 8709;     // "Barcode"
constexpr UINT IDS_653_SUPPLIER = 8710;    // "Supplier"

// ---- Dialog template 8701 ---------------------------------------------------------
constexpr UINT IDD_COLLSTAT = 8701;
constexpr int IDC_653_FORMAT = 2000;
constexpr int IDC_653_OK = 2001;
constexpr int IDC_653_ANIMATE = 2002;
constexpr int IDC_653_DATE_FROM = 2006;
constexpr int IDC_653_DATE_TO = 2007;
constexpr int IDC_653_DATE_ALL = 2008;
constexpr int IDC_653_DATE_RANGE = 2009;
constexpr int IDC_653_DATE_FROM_LABEL = 2010;
constexpr int IDC_653_DATE_TO_LABEL = 2011;
constexpr int IDC_653_BARCODE_FROM_LABEL = 2012;
constexpr int IDC_653_BARCODE_TO_LABEL = 2013;
constexpr int IDC_653_BARCODE_FROM = 2014;
constexpr int IDC_653_BARCODE_TO = 2015;
constexpr int IDC_653_BARCODE_ALL = 2016;
constexpr int IDC_653_BARCODE_RANGE = 2017;
constexpr int IDC_653_SUPPLIER = 6000;
constexpr int IDC_653_SUPPLIER_FIND = 6001;
constexpr int IDC_653_SUPPLIER_ALL = 6002;
constexpr int IDC_653_SUPPLIER_ONE = 6003;
constexpr int IDC_653_SUPPLIER_RANGE = 6004;
constexpr int IDC_653_SUPPLIER_FROM = 6005;
constexpr int IDC_653_SUPPLIER_TO = 6006;
constexpr int IDC_653_SUPPLIER_LABEL = 6007;
constexpr int IDC_653_SUPPLIER_FROM_LABEL = 6008;
constexpr int IDC_653_SUPPLIER_TO_LABEL = 6009;
constexpr int IDC_653_HELP = 57670;

// ---- The supplier find list, template 6002 -------------------------------------------
constexpr UINT IDD_653_FIND = 6002;

// The layout prefix and the alias the layouts loop over.
constexpr const char* kCollStatPrefix = "COLLSR";
constexpr const char* kCollStatAlias = "COLLSTAT";
