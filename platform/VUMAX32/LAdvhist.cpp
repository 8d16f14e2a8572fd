/*
 * Declares the table of ended bookings from the same field and link lists as the live bookings,
 * plus the actual return date, with a view ordered by borrower.
 */
#include "VUMAX32/LAdvhist.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/AdvanceBooking_p.h"

namespace
{
// A booking's fields, then the day the items came back.
std::vector<SFieldDef> HistoryFields()
{
    std::vector<SFieldDef> aFields = AdvanceBookingFields();
    // Goes last so that the shared fields keep the positions they have in a live booking.
    aFields.push_back({"ACTLRETURN", 'D', 8});
    return aFields;
}
} // namespace

const STableDef& CLAdvhist::Definition()
{
    static const STableDef def{
        "LAdvhist",
        HistoryFields(),
        {
            {"BORRCODE+DTOS(FROM)"},  // 1: CAdvHBorrower
        },
        AdvanceBookingLinks(),
    };
    return def;
}

CLAdvhist::CLAdvhist() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAdvhist::NewView() { return CopyViewSettings(*this, new CLAdvhist); }

CAdvHBorrower::CAdvHBorrower() { SetOrderTo(1); }

CDBViewOuter* CAdvHBorrower::NewView() { return CopyViewSettings(*this, new CAdvHBorrower); }
