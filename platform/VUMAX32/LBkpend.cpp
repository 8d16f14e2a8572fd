/*
 * Declares the booking slot table and fills it with free slots while it is still empty.
 */
#include "VUMAX32/LBkpend.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"

const STableDef& CLBkpend::Definition()
{
    static const STableDef def{
        "LBkpend",
        {
            {"BRLK", 'C', 7},
            {"FROM", 'D', 8},
            {"TO", 'D', 8},
        },
        {
            {"BRLK+DTOS(FROM)"},  // 1: CLBkpend
        },
        {},
    };
    return def;
}

CLBkpend::CLBkpend() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLBkpend::NewView() { return CopyViewSettings(*this, new CLBkpend); }

long CLBkpend::MakeNewLibrarySlots()
{
    const long nSlots = RecCount();
    // One existing record is enough to end the call, so a second call adds nothing.
    if (nSlots > 0)
        return nSlots;
    // Opened before the first append: if the seventh fails, the first six go too, and a later call
    // finds the table empty.
    CDBTransaction transaction("make the booking slots");
    for (int i = 0; i < kNewLibrarySlots; ++i)
        if (!AppendLogged(*this, "Booking slots", [] {}))
            return 0; // leaving the scope takes back what was appended
    transaction.Commit();
    return RecCount();
}
