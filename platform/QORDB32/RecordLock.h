// Scoped holders of the engine's locks and change logs, and the one-record
// append that uses them. Each releases what it holds however its scope ends
// (an exception included), so no lock stays taken and no view is left with
// a change log open (a view whose log is open refuses other titles, and one
// whose log failed to open refuses every write until CloseLogFile).
//
// CRecordLock: holds the lock on a view's current record for a scope and
// takes it off however the scope ends. The record number is taken at
// construction, so moving the view inside the scope unlocks the right one.
// Once IsLocked, the view holds the record as stored now (CDBView::Lock
// reads it again); IsDeleted() says whether it was deleted meanwhile, and
// then the caller writes nothing.
// Unlock writes a pending record and may throw; a destructor must not, and
// a failed write has been met where it was made, so that failure is dropped
// here.
#pragma once

#include "QORDB32/DBView.h"
#include "QORDB32/QorException.h"

#include "win/Wnd.h"

#include <algorithm>
#include <chrono>

class CRecordLock
{
public:
    explicit CRecordLock(CDBView& view, int nMode = 0)
        : m_view(view), m_nRecNo(view.RecNo()), m_bLocked(view.Lock(nMode, -1) != 0)
    {
    }
    ~CRecordLock()
    {
        try
        {
            if (m_bLocked)
                m_view.Unlock(m_nRecNo);
        }
        catch (const CException&)
        {
        }
    }
    CRecordLock(const CRecordLock&) = delete;
    CRecordLock& operator=(const CRecordLock&) = delete;

    // False when another holder has the record.
    [[nodiscard]] bool IsLocked() const { return m_bLocked; }

private:
    CDBView& m_view;
    long m_nRecNo;
    bool m_bLocked;
};

// CHeldLogicalLock: a table's logical lock (the add-checks and numbering
// lock) for a scope. LogicalLock never waits, while another desk holds the
// lock only for the moment it records: the holder retries for a short while
// before it gives up. IsHeld tells whether it got the lock; the caller
// decides what a refusal means (a message, an exception) and does nothing
// that needs the lock without it. Release and Take let a caller give the
// lock up while it waits for the operator and take it again afterwards
// (after which whatever it checked under the lock must be checked again).
class CHeldLogicalLock
{
public:
    static constexpr std::chrono::milliseconds kDefaultWait{2000};

    explicit CHeldLogicalLock(CDBView& view, std::chrono::milliseconds wait = kDefaultWait) : m_view(view)
    {
        Take(wait);
    }
    ~CHeldLogicalLock() { Release(); }
    CHeldLogicalLock(const CHeldLogicalLock&) = delete;
    CHeldLogicalLock& operator=(const CHeldLogicalLock&) = delete;

    [[nodiscard]] bool IsHeld() const { return m_bHeld; }

    // Takes the lock, retrying until wait has passed; true when held (also
    // when it was held already). On the UI thread the windows repaint while
    // it waits (WaitRepainting).
    bool Take(std::chrono::milliseconds wait = kDefaultWait)
    {
        if (m_bHeld)
            return true;
        m_bHeld = WaitRepainting([this] { return m_view.LogicalLock(1) != 0; },
                                 static_cast<unsigned>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0)));
        return m_bHeld;
    }
    void Release()
    {
        if (m_bHeld)
            m_view.LogicalUnlock();
        m_bHeld = false;
    }

private:
    CDBView& m_view;
    bool m_bHeld = false;
};

// CLogFileScope: a view's change log for a scope. IsOpen false: the log
// could not be opened, and the caller writes nothing. Close ends it early
// (and may throw, writing a pending record); the destructor closes a log
// still open and drops what that throws, since the failure was met where
// the write was made.
class CLogFileScope
{
public:
    CLogFileScope(CDBView& view, const char* pszTitle) : m_view(view), m_bAsked(true)
    {
        m_bOpen = m_view.OpenLogFile(pszTitle ? pszTitle : "");
    }
    ~CLogFileScope()
    {
        try
        {
            Close();
        }
        catch (const CException&)
        {
        }
    }
    CLogFileScope(const CLogFileScope&) = delete;
    CLogFileScope& operator=(const CLogFileScope&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_bOpen; }
    // Closes the log, also one that failed to open (the view then takes
    // writes again).
    void Close()
    {
        if (!m_bAsked)
            return;
        m_bAsked = false;
        m_bOpen = false;
        m_view.CloseLogFile();
    }

private:
    CDBView& m_view;
    bool m_bAsked; // OpenLogFile was called and CloseLogFile not yet
    bool m_bOpen = false;
};

// Appends one record to view under a change log titled pszLog; the new
// record is locked while fnFill writes its fields. False, with nothing
// written, when the log cannot be opened or the record not appended. The
// log and the lock end on every way out.
template <typename TFill>
bool AppendLogged(CDBView& view, const char* pszLog, TFill fnFill)
{
    CLogFileScope log(view, pszLog);
    if (!log.IsOpen())
        return false;
    if (!view.AppendBlank())
        return false;
    view.Lock(1, -1);
    try
    {
        fnFill();
        view.ReplaceRecord();
    }
    catch (...)
    {
        try
        {
            view.Unlock(-1);
        }
        catch (const CException&)
        {
        }
        throw;
    }
    view.Unlock(-1);
    log.Close();
    return true;
}
