/*
 * Lets through one loan per reserved title by remembering, in a set kept between calls, the copies
 * of titles already shown.
 */
#include "ReservedOnLoanView.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LReserve.h"

CReservedOnLoanView::CReservedOnLoanView() : m_pCopies(std::make_unique<CCopyBRLK>())
{
    m_pCopies->MustUse(0, 1);
}

CReservedOnLoanView::~CReservedOnLoanView() = default;

int CReservedOnLoanView::PassFilter()
{
    // Off means that no loan passes, not that all do.
    if (!m_bFilter)
        return 0;
    CRsvResource reserved;
    reserved.MustUse(0, 1);
    // With C21 and C22 of one title out, passing C21 records both, so C22 stops here.
    if (m_setSeen.count(GetString("BARCODE", 1)))
        return 0;
    const CText strTitle = GetString("CopyBarcode->BRLK", 0);
    if (!reserved.Seek(reserved.Key(strTitle)))
        return 0;
    // The title shows once: every copy of it counts as seen from now on.
    m_pCopies->SetKeyPrefix(0, strTitle);
    bool bAny = false;
    for (int bOn = m_pCopies->GoTop(); bOn; bOn = m_pCopies->Skip(1))
    {
        m_setSeen.insert(m_pCopies->GetString("BARCODE", 1));
        bAny = true;
    }
    m_pCopies->SetKeyPrefix(0, nullptr);
    return bAny ? 1 : 0;
}
