/*
 * Applies the borrower list criteria to the table in name order and lets callers read full-record
 * fields through it. Names with the link prefix go to the full view, moved to the current record
 * first; other names go to the base class.
 */
#include "BorrListName.h"

#include "QORDB32/Tables.h"

#include <cstring>

bool CBorrListName::IsFilterWanted() const
{
    const bool bTypeOut = !m_c.aTypes[0] || !m_c.aTypes[1] || !m_c.aTypes[2] || !m_c.aTypes[3];
    const bool bGroup = m_c.nGroupKind != 0 && m_c.bGroupOn;
    const bool bExpiry = !m_c.expiryFrom.IsEmpty() && !m_c.expiryTo.IsEmpty();
    // Unlike in the barcode class, a complete expiry range or the blank-student-code switch is
    // enough to turn the filter on.
    return bExpiry || bTypeOut || bGroup || m_c.pCategories || m_c.bBlankStudentCode;
}

void CBorrListName::SetExpiryRange(CDate from, CDate to)
{
    m_c.expiryFrom = from;
    m_c.expiryTo = to;
    CriteriaChanged();
}

void CBorrListName::SetBlankStudentCode(int bOn)
{
    m_c.bBlankStudentCode = bOn;
    CriteriaChanged();
}

// Each call moves the dialog's full view, so its previous position is lost.
CDBView* CBorrListName::FullRecord()
{
    if (!m_c.pFullView || RecNo() < 0 || !m_c.pFullView->GoTo(RecNo()))
        return nullptr;
    return m_c.pFullView;
}

namespace
{

constexpr const char* kFullLink = "BorrFName->";

bool IsFullField(const char* pszName)
{
    // The link is 11 characters long, so "BorrFName->X" reads field "X"; the bare link with no
    // field after it is treated as an ordinary name.
    return pszName && std::strncmp(pszName, kFullLink, 11) == 0 && pszName[11] != '\0';
}

} // namespace

CText CBorrListName::GetString(const char* pszName, int nTrim)
{
    if (!IsFullField(pszName))
        return CBorrName::GetString(pszName, nTrim);
    CDBView* pFull = FullRecord();
    return pFull ? pFull->GetString(pszName + 11, nTrim) : CText();
}

CDate CBorrListName::GetDate(const char* pszName)
{
    if (!IsFullField(pszName))
        return CBorrName::GetDate(pszName);
    CDBView* pFull = FullRecord();
    return pFull ? pFull->GetDate(pszName + 11) : CDate();
}

int CBorrListName::PassFilter()
{
    return BorrListPass<CDBView>(*this, m_c, true);
}

int CBorrListName::PassRecord(CBorrListRecord& record)
{
    return BorrListPass(record, m_c, true);
}

CDBViewOuter* CBorrListName::NewView()
{
    return CopyViewSettings(*this, new CBorrListName);
}
