/*
 * Applies the borrower list criteria to the table in barcode order, passing false to the shared
 * test so that expiry and start come from the full view.
 */
#include "BorrListBarcode.h"

#include "QORDB32/Tables.h"

bool CBorrListBarcode::IsFilterWanted() const
{
    const bool bTypeOut = !m_c.aTypes[0] || !m_c.aTypes[1] || !m_c.aTypes[2] || !m_c.aTypes[3];
    const bool bGroup = m_c.nGroupKind != 0 && m_c.bGroupOn;
    return bTypeOut || bGroup || m_c.pCategories;
}

void CBorrListBarcode::SetExpiryRange(CDate from, CDate to, int bCalculate)
{
    m_c.expiryFrom = from;
    m_c.expiryTo = to;
    m_c.bCalculate = bCalculate;
    CriteriaChanged();
}

int CBorrListBarcode::PassFilter()
{
    // The template argument is spelled out because BorrListPass is instantiated for CDBView, not
    // for this class.
    return BorrListPass<CDBView>(*this, m_c, false);
}

int CBorrListBarcode::PassRecord(CBorrListRecord& record)
{
    return BorrListPass(record, m_c, false);
}

CDBViewOuter* CBorrListBarcode::NewView()
{
    return CopyViewSettings(*this, new CBorrListBarcode);
}
