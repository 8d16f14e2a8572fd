/*
 * Declares the bookings table and deletes a booking together with its segments. The field and link
 * lists are functions of their own because the history table is built from them too. The derived
 * views differ only in the index they select, by its position in Definition, counted from 1;
 * reordering the indexes would silently change what those views seek by.
 */
#include "VUMAX32/LAdvbook.h"

#include "VUMAX32/AdvanceBooking_p.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LAdvseg.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLucodes.h"

std::vector<SFieldDef> AdvanceBookingFields()
{
    // The history table adds its own field after these, so a field added here shifts that one as
    // well.
    return {
        {"BOOKNUM", 'C', 8},
        {"BRLK", 'C', 7},
        {"BORRCODE", 'C', 14},
        {"MEMBER", 'C', 14},
        {"BARCODE", 'C', 14},
        {"SEND", 'D', 8},
        {"SENT", 'D', 8},
        {"FROM", 'D', 8},
        {"TO", 'D', 8},
        {"RETURN", 'D', 8},
        {"DAYS", 'N', 6},
        {"FEE", 'N', 19, 2},
        {"NORMEXPR", 'C', 60},
        {"INVNUM", 'C', 10},
        {"BOOKED", 'D', 8},
        {"DESPATCHED", 'L', 1},
        {"PICKSLIP", 'L', 1},
        {"DESPATCHM", 'C', 1},
        {"RETURNM", 'C', 1},
        {"REMARKS", 'C', 46},
        {"EXTNFEE", 'N', 19, 2},
        {"EXTNDAYS", 'N', 6},
        {"OPERATOR", 'N', 6},
    };
}

std::vector<SLinkDef> AdvanceBookingLinks()
{
    // BORRCODE feeds two links, one for each borrower key. The last link's key is an expression: a
    // DESPATCHM of P looks up "DP". It has a lambda because its view takes a constructor argument.
    return {
        {"ResBRLK", "BRLK", &NewLinkView<CResBRLK>},
        {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
        {"BorrFullBarcode", "BORRCODE", &NewLinkView<CBorrFBarcode>},
        {"MemberBarcode", "MEMBER", &NewLinkView<CBorrBarcode>},
        {"CopyBarcode", "BARCODE", &NewLinkView<CCopyBarcode>},
        {"LookupDispatchMode", "\"D\"+DESPATCHM", []() -> CDBViewOuter* { return new CALUCodes('D'); }},
    };
}

const STableDef& CLAdvbook::Definition()
{
    static const STableDef def{
        "LAdvbook",
        AdvanceBookingFields(),
        {
            {"BOOKNUM"},  // 1: CAdvBooking
            {"BORRCODE+DTOS(FROM)"},  // 2: CAdvBorrower
            {"BRLK+DTOS(FROM)"},  // 3: CAdvBRLK
        },
        AdvanceBookingLinks(),
    };
    return def;
}

CLAdvbook::CLAdvbook() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLAdvbook::NewView() { return CopyViewSettings(*this, new CLAdvbook); }

// Both the booking and its segments are marked inside one transaction, and each early return
// before Commit undoes what was marked so far.
bool CLAdvbook::Delete()
{
    if (RecNo() <= 0 || IsDeleted())
        return false;
    // Read while the view still stands on the live booking, as it is the key to the segments.
    const CText strBookNum = GetString("BOOKNUM");
    CDBTransaction transaction("cancel the booking");
    CDBView::Delete();
    // Without a number there is nothing to tell this booking's segments by, so only the booking
    // itself goes.
    if (!strBookNum.IsEmpty())
    {
        CSegBookNumFrom segments;
        segments.MustUse(1, 1);
        CLogFileScope log(segments, strBookNum.c_str());
        if (!log.IsOpen())
            return false; // leaving the scope takes the booking's delete back
        const CText strKey = segments.Key(strBookNum.c_str());
        // Each pass seeks the key afresh, and the comparison stops the loop at a record of another
        // booking.
        while (segments.Seek(strKey.c_str()) && segments.GetString("BOOKNUM") == strBookNum)
        {
            CRecordLock lock(segments, 1);
            if (!lock.IsLocked())
                return false;
            // Another workstation may have deleted the segment between the seek and the lock, so
            // this is asked again once the lock is held.
            if (!segments.IsDeleted())
                segments.CDBView::Delete();
        }
        log.Close();
    }
    transaction.Commit();
    return true;
}

CAdvBooking::CAdvBooking() { SetOrderTo(1); }

CDBViewOuter* CAdvBooking::NewView() { return CopyViewSettings(*this, new CAdvBooking); }

CAdvBorrower::CAdvBorrower() { SetOrderTo(2); }

CDBViewOuter* CAdvBorrower::NewView() { return CopyViewSettings(*this, new CAdvBorrower); }

CAdvBRLK::CAdvBRLK() { SetOrderTo(3); }

CDBViewOuter* CAdvBRLK::NewView() { return CopyViewSettings(*this, new CAdvBRLK); }
