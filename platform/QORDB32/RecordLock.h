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
