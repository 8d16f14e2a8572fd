// CDeskBookingViews: the views the circulation desk opens for its advance-
// booking work, the dispatch (CirculateDlgDispatch.cpp) and the due-date
// change (CirculateDlgDueDate.cpp): the bookings by borrower, the loans by
// item and borrower, and the resource boxes by box. Opened together on first
// use and closed with the desk. UI thread only.
#pragma once

#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LGroupl.h"
#include "VUMAX32/LLoan.h"

class CDeskBookingViews
{
public:
    // Opens the three views; throws CQorException naming a table that
    // cannot be opened.
    CDeskBookingViews()
    {
        m_bookings.MustUse(1, 1);
        m_loans.MustUse(1, 1);
        m_boxes.MustUse(0, 1);
    }

    CAdvBorrower m_bookings;
    CLoanBarcode m_loans;
    CGrOwning m_boxes;
};
