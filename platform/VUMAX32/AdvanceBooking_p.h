// What a live advance booking (LAdvbook) and an ended one (LAdvhist) have
// alike: the history table keeps every field of the booking, in the same
// order, and the same links, so a booking moves across field by field.
// Private to VUMAX32; defined in LAdvbook.cpp.
#pragma once

#include "QORDB32/TableDef.h"

#include <vector>

// The fields of a booking, in file order.
std::vector<SFieldDef> AdvanceBookingFields();
// The links of a booking: title, borrower (two keys), member and copy.
std::vector<SLinkDef> AdvanceBookingLinks();
