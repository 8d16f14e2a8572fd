/*
 * Drops a table's key indexes at the start of a fill and makes them again at its end.
 */
#include "IndexesAfterFill.h"

#include "DBTransaction.h"
#include "DBView.h"
#include "internal/TableFile.h"
#include "internal/ViewState.h"

CIndexesAfterFill::CIndexesAfterFill(CDBView& table, int nInOrder)
    : m_table(table), m_bInTransaction(CDBTransaction::IsActive())
{
    qordb::SViewState& s = m_table.State();
    s.File().DropKeySearch(nInOrder);
}

CIndexesAfterFill::~CIndexesAfterFill()
{
    if (m_bBuilt || m_bInTransaction)
        return;
    try
    {
        Build();
    }
    catch (...)
    {
    }
}

void CIndexesAfterFill::Build()
{
    // Set before the work, so that the destructor does not repeat a Build that threw.
    m_bBuilt = true;
    qordb::SViewState& s = m_table.State();
    s.File().MakeKeySearch();
}
