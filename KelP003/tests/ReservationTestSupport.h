// What the reservation tests share: the library in which the reservation
// worker asks one of the questions an operator may let go.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LGroupl.h"
#include "testing/Library.h"

namespace resvtest
{

// Borrowers B1 and B2 of category "A", which may borrow resource loan
// category "A"; titles T1 "Shelf title" and T9 "Future title", no copies.
inline void AddLibrary(CTestLibrary& library)
{
    library.AddBorrower("B1");
    library.AddBorrower("B2");
    library.AddBorrowerCategory("A");
    library.AddLoanCategory("A");
    library.AddDueDateRule("A", "A", 14);
    library.AddTitle("T1", "Shelf title");
    library.AddTitle("T9", "Future title");
}

// Borrower B1 reserving title T1 (copy C1) or, for the future title, T9
// (no copies): the library makes the worker ask nState, one of
//   10 copies on the shelf: C1 is not on loan
//    8 already reserved: B1 has a reservation of T1
//    6 box contents: C1 belongs to a resource box
//    3 future title: T9 has no copy
// In all but 10 C1 is on loan to another borrower, so no copy is on the shelf.
inline void AddQuestionFixture(CTestLibrary& library, int nState)
{
    library.AddCopy("C1", "T1");
    if (nState != 10)
        library.AddLoan("C1", "B2", CDate(20, 3, 2027));
    if (nState == 8)
        library.AddReservation("B1", "T1");
    if (nState == 6)
    {
        CLGroupl boxes;
        CTestLibrary::AddRecord(boxes, {{"OWNING", "BOX1"}, {"OWNED", "C1"}}, {});
    }
}

} // namespace resvtest
