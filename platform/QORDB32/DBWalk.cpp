/*
 * Two scope guards switch reading modes on and off; nested walks count themselves in the
 * connection's nWalkDepth, so the first turns the mapping on and the last ends the kept read.
 */
#include "QORDB32/DBWalk.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Connection.h"
#include "QORDB32/internal/ViewState.h"

CDBWalk::CDBWalk()
{
    try
    {
        m_pConnection = qordb::LibraryConnection();
        if (m_pConnection->nWalkDepth++ == 0)
            m_pConnection->SetWalkMapping(true);
        qordb::ThreadWalkBegins();
    }
    catch (const CException&)
    {
        // No library to read: the walk's reads fail on their own, as usual.
        m_pConnection.reset();
    }
}

CDBWalk::~CDBWalk()
{
    // Null when the constructor found no library: there is no depth to give back.
    if (!m_pConnection)
        return;
    qordb::ThreadWalkEnds();
    qordb::CConnection& c = *m_pConnection;
    if (--c.nWalkDepth == 0)
    {
        c.EndKeptRead();
        c.SetWalkMapping(false);
    }
}

CReadNumbersOnly::CReadNumbersOnly(CDBView& view) : m_view(view)
{
    qordb::SetReadNumbersOnly(qordb::SViewState::Of(m_view), true);
}

CReadNumbersOnly::~CReadNumbersOnly()
{
    qordb::SetReadNumbersOnly(qordb::SViewState::Of(m_view), false);
}
