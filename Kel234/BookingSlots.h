// CBookingSlots: the booking slot one extension holds (CLBkpend), so that
// no other desk books the same title while staff confirm and the dates are
// written. Take finds and takes a slot under lock 197; Release frees it
// under lock 197 again. The slot's record lock is held from Take to
// Release: it is how other desks tell a slot in use from one left behind.
//
// Slots left behind: a desk that stops between Take and Release (killed,
// power cut) leaves its title in a slot whose record lock has gone with the
// process. Take clears such a slot (under its own change log, titled with
// the title it held) and counts it as free, in both of its walks, so a
// title is never locked out for ever and the table never fills with dead
// slots. Release, when lock 197 cannot be had in time, leaves its slot in
// that state for the next desk to clear.
//
// Threads: one object serves one extension on one thread (the UI thread:
// the waits for lock 197 keep the windows painted).
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/LBkpend.h"

class CBookingSlots
{
public:
    enum class ETake
    {
        Taken,    // the title is now in a slot of ours
        InUse,    // another desk holds the title in a slot
        NoneFree, // every slot holds a title
        Busy,     // lock 197 was not had within its bound
    };

    CBookingSlots() = default;
    // Frees a slot still held, as Release does; a failure is dropped.
    ~CBookingSlots();
    CBookingSlots(const CBookingSlots&) = delete;
    CBookingSlots& operator=(const CBookingSlots&) = delete;

    // Takes a free slot for the title strBrlk. Throws CQorException when
    // the slot table cannot be opened, or a change log not opened (then
    // nothing is taken).
    ETake Take(const CText& strBrlk);
    // Frees the slot taken; true when it was freed (or none was held).
    // False when lock 197 was not had in time: the slot keeps the title
    // with its record lock released, for the next taker to clear.
    bool Release();

    [[nodiscard]] bool IsHeld() const { return m_nSlot > 0; }
    // The record of the slot held, -1 when none.
    [[nodiscard]] long GetSlotRecNo() const { return m_nSlot; }
    void Close();

private:
    // On a slot that holds a title: when its record lock can be taken, the
    // desk that took it has gone; clears it and answers true. False when a
    // live desk holds it (or it cannot be cleared).
    bool ClearIfLeft();

    CLBkpend m_slots;
    CText m_strBrlk;   // the title held
    long m_nSlot = -1; // the slot held (its record locked), -1 none
};
