// CDemoLibrary: a small library to try the system on, built with the same
// record builder as the tests' fixture library, so that every report of the
// menus has something to print. It holds a calendar of weekends and a
// holiday, two borrower categories (students "A", staff "S") and two loan
// categories (standard "A", short loan "S") with a loan rule for each pair,
// an overdue fine rule, twenty borrowers (1001 to 1017 students, 1018 to
// 1020 staff), forty titles with their authors, subject headings and four
// series, a hundred copies (2001 to 2100) on shelf locations, a copy
// gone missing and two disposed of (2101 to 2103), a periodical with its
// supplier, subscription, issues (3001 to 3003) and an indexed article,
// books on order and the loans of the last four months returned, a few
// overdue loans, a fine owed and one paid with its receipt, and a
// reservation. Dates count from the day it is
// built. The override groups name STAFF, the group the demo's operator
// belongs to.
#pragma once

#include <string>

class CDemoLibrary
{
public:
    // Barcodes to try at the desk.
    static constexpr const char* BorrowerFree = "1001";      // no loans, no fines
    static constexpr const char* CopyOnShelf = "2001";       // on the shelf, lent for 14 days
    static constexpr const char* BorrowerOverdue = "1002";   // two overdue loans
    static constexpr const char* BorrowerFined = "1003";     // owes a fine
    static constexpr const char* BorrowerReserving = "1004"; // has reserved a title
    static constexpr const char* CopyOnLoan = "2100";        // lent, overdue, to 1002
    static constexpr const char* OperatorGroup = "STAFF";

    // The file that marks a folder as a demo library already built.
    static constexpr const char* MarkerFile = "kel-demo-library.txt";

    // True when strHome holds a library: the marker, or a data folder with
    // anything in it.
    static bool HoldsLibrary(const std::string& strHome);

    // Writes the demo library into the library home the path mapper points
    // at (its settings included) and leaves the marker there. Throws the
    // engine's exception when a table cannot be written.
    static void Build();
};
