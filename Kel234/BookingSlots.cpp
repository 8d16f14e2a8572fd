// The booking slot of one extension; see BookingSlots.h.
#include "BookingSlots.h"

#include "Kel234Ids.h"

#include "QORDB32/Locker.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"

namespace
{
// The numbered lock that serialises every search and change of the slots.
constexpr long kSlotsLock = 197;
} // namespace

CBookingSlots::~CBookingSlots()
{
    // Release goes through locks and table writes that can throw, and an exception leaving a
    // destructor would end the program.
    try
    {
        Release();
    }
    catch (const CException&)
    {
    }
}

void CBookingSlots::Close()
{
    if (m_slots.IsOpen())
        m_slots.Close();
}

bool CBookingSlots::ClearIfLeft()
{
    if (!m_slots.Lock(1, -1))
        return false;
    // Lock read the slot again: it may have been freed meanwhile.
    bool bCleared = m_slots.GetString("BRLK").IsEmpty();
    if (!bCleared && !m_slots.IsDeleted())
    {
        CLogFileScope log(m_slots, m_slots.GetString("BRLK").c_str());
        if (log.IsOpen())
        {
            m_slots.Replace("BRLK", "");
            m_slots.ReplaceRecord();
            log.Close();
            bCleared = true;
        }
    }
    m_slots.Unlock(-1);
    return bCleared;
}

CBookingSlots::ETake CBookingSlots::Take(const CText& strBrlk)
{
    // One object holds one slot at a time: while it is held, the call returns at once without
    // looking at strBrlk.
    if (IsHeld())
        return ETake::Taken;
    // Held until the function returns, across both walks, so no other desk can take the same title
    // between the check and the write.
    CHeldLocker slotsLock(kSlotsLock);
    if (!slotsLock.IsHeld())
        return ETake::Busy;
    if (!m_slots.IsOpen())
        m_slots.MustUse(1, 1);
    // Record order: a slot keeps its place in the walk when its title changes.
    m_slots.SetOrderTo(0);
    (void)m_slots.MakeNewLibrarySlots();

    // The first walk looks for the title in use. Clearing comes before the comparison, so a title
    // left by a stopped desk does not give InUse: if slot 2 holds "T1" with no live lock, it is
    // emptied and "T1" can then be taken in the first free slot.
    for (int bOn = m_slots.GoTop(); bOn; bOn = m_slots.Skip(1))
    {
        const CText strHeld = m_slots.GetString("BRLK");
        if (strHeld.IsEmpty() || ClearIfLeft())
            continue;
        if (strHeld == strBrlk)
            return ETake::InUse;
    }
    for (int bOn = m_slots.GoTop(); bOn; bOn = m_slots.Skip(1))
    {
        // A desk may have stopped since the first walk, so a slot with a title gets another chance
        // to be cleared.
        if (!m_slots.GetString("BRLK").IsEmpty() && !ClearIfLeft())
            continue;
        if (!m_slots.Lock(1, -1))
            continue;
        // The test is repeated under the record lock, since the slot may have changed before the
        // lock was had.
        if (m_slots.IsDeleted() || !m_slots.GetString("BRLK").IsEmpty())
        {
            m_slots.Unlock(-1);
            continue;
        }
        CLogFileScope log(m_slots, strBrlk.c_str());
        if (!log.IsOpen())
        {
            // The record lock has to be given back by hand before the throw; lock 197 goes when
            // slotsLock is destroyed.
            m_slots.Unlock(-1);
            throw CQorException(4, CText(IDS_234_NO_LOG, true).c_str(), "");
        }
        m_slots.Replace("BRLK", strBrlk.c_str());
        m_slots.ReplaceRecord();
        log.Close();
        // The record lock is kept on purpose: it marks the slot as live until Release unlocks this
        // record number.
        m_nSlot = m_slots.RecNo();
        m_strBrlk = strBrlk;
        return ETake::Taken;
    }
    return ETake::NoneFree;
}

bool CBookingSlots::Release()
{
    if (!IsHeld())
        return true;
    const long nSlot = m_nSlot;
    // Reset before anything can fail, so a second call or the destructor does not try to free the
    // slot again.
    m_nSlot = -1;
    CHeldLocker slotsLock(kSlotsLock);
    if (!slotsLock.IsHeld())
    {
        // The title stays, since slots are changed only under lock 197; without its record lock
        // the slot counts as left behind.
        m_slots.Unlock(nSlot);
        return false;
    }
    if (m_slots.GoTo(nSlot))
    {
        CLogFileScope log(m_slots, m_strBrlk.c_str());
        if (log.IsOpen())
        {
            m_slots.Replace("BRLK", "");
            m_slots.ReplaceRecord();
            log.Close();
        }
    }
    m_slots.Unlock(nSlot);
    return true;
}
