// CPeriodicalLoadTable: the periodical load table, which carries
// periodicals with their supplier from the foreign-system import (the
// periodical reader, component 1230) to the periodical import that loads it
// at the host's shutdown. One table of the database engine in the MARC load
// directory, a database file of its own (not in the library's database),
// without index and without a load-file header.
//
// Names: the stem of a data file reserved with CMarcLoadHeader (type 'M')
// and an extension that says where the table stands:
//   PLN  being written by the periodical reader; never loaded. A PLN left
//        by a run that was cut off is removed by the next reader.
//   PLD  whole, waiting for the periodical import; the reader gives a table
//        this name only when every row is in, and the file is then complete
//        on its own (no journal beside it), so it may be renamed again.
//   PLX  being loaded by the periodical import.
// A pending table is found with the 'M' header's data-file mask with the
// extension PLD; while one exists the reader writes no other.
//
// Fields, in order (C text of the width in bytes of UTF-8, N number with
// width and decimals, D date):
//   1 ITEMCODE C10   2 TITLE C198   3 SUBNO N4   4 SUBSCOST N19.2
//   5 COSTISSUE N19.2   6 FORMULA C60   7 BRLK C7   8 PERCODE C6
//   9 PREVTITLE C198   10 CHANGED D   11 RENEWAL D   12 FREQUENCY C1
//   13 FIRSTISSUE D   14 NEXTISSUE D   15 LEADTIME N3   16 SUBCOPIES N4
//   17 COMMENT C40   18 NEWISSUE C1   19 ISSN C9   20 TIMEUNIT C1
//   21 UNITS N2   22 INCVOLUME D   23 ORDER C1   24 TRACK C1   25 PUBCODE C6
//   26 ORDERBY C30   27 NEXTVOL N9   28 NEXTFOLIO N9   29 FOVOLCHG D
//   30 NXTISSNUM N9   31-35 UNIT1 to UNIT5 C2   36 ISSUES C1
//   37 SUPNAME C30   38-41 ADDR1 to ADDR4 C30   42 POSTCODE C10
//   43 PHONE C14   44 CONTACT C30   45 LEAD N3   46 FAX C14
//   47 COMPANYNUM C12   48 ACCOUNT C12   49 PHONE2 C12   50 EMAIL C80
// Fields 1 to 36 describe the periodical, 37 to 50 its supplier. There is
// no SUPCODE and no LOCATION: the supplier is found by SUPNAME. The reader
// fills ITEMCODE, TITLE, SUBNO, SUBSCOST, COSTISSUE and ISSN from the
// foreign system, and FORMULA and SUPNAME with the fixed texts below on
// every row; every other field is blank. Texts are UTF-8 as every table of
// the engine holds them (FORMULA and SUPNAME are, in code page 936,
// 3C 59 52 34 3E C4 EA B5 DA 3C 49 53 53 3E BF AF and D3 CA BE D6).
#pragma once

#include "QORDB32/DBField.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Text.h"

#include <vector>

class CPeriodicalLoadTable
{
public:
    static constexpr const char* kExtension = "PLD";
    static constexpr const char* kLoadingExtension = "PLX";
    static constexpr const char* kWritingExtension = "PLN";

    // The issue formula and the supplier of every row.
    static constexpr const char* kFormula = "<YR4>年第<ISS>刊";
    static constexpr const char* kSupplierName = "邮局";

    // The fifty fields in their order.
    [[nodiscard]] static std::vector<CDBField> Fields();
    // The file name (no directory) of a table for a reserved data-file
    // path, with the extension given.
    [[nodiscard]] static CText NameFor(const CText& strReservedPath, const char* pszExtension);
    // The mask of the tables with the extension given, from a header of
    // file type 'M'.
    [[nodiscard]] static CText MaskFor(const CMarcLoadHeader& header, const char* pszExtension);
};
