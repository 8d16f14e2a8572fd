// Ids of the printer outputs' texts in Kel406.str.
#pragma once

constexpr unsigned IDS_406_NAME = 40601;              // "Printer (variable pitch)"
constexpr unsigned IDS_406_DOCUMENT = 40602;          // "Report: Kel", after "<prefix>: "
constexpr unsigned IDS_406_CANCELLED = 40606;         // no printer chosen
constexpr unsigned IDS_412_NAME = 40607;              // "Printer (fixed pitch)"
constexpr unsigned IDS_406_REFUSED = 40610;           // the document was not accepted
constexpr unsigned IDS_406_NO_FONT = 40611;           // not even the template font, followed by its face
constexpr unsigned IDS_406_BAD_BARCODE = 40612;       // followed by the text in quotes
constexpr unsigned IDS_406_MORE_BAD_BARCODES = 40613; // followed by the other texts
constexpr unsigned IDS_406_WRITTEN_TO = 40614;        // followed by the PDF file's path
constexpr unsigned IDS_406_CUT_LINE = 40615;          // the program log's line for a cut layout line
constexpr unsigned IDS_406_UNFIT_FONT = 40616;        // the program log's line for a font that cannot fit
