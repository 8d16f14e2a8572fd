#include "BorrListName.h"

#include "QORDB32/Tables.h"

void CBorrListName::Activate()
{
    const bool bTypeOut = !m_c.aTypes[0] || !m_c.aTypes[1] || !m_c.aTypes[2] || !m_c.aTypes[3];
    const bool bGroup = m_c.nGroupKind != 0 && m_c.bGroupOn;
    const bool bExpiry = !m_c.expiryFrom.IsEmpty() && !m_c.expiryTo.IsEmpty();
    m_c.bFilter =
        m_c.bFilterSwitch && (bExpiry || bTypeOut || bGroup || m_c.pCategories || m_c.bBlankStudentCode) ? 1 : 0;
}

void CBorrListName::SetFilter(int bOn)
{
    m_c.bFilterSwitch = bOn;
    Activate();
}

void CBorrListName::SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution)
{
    m_c.aTypes[0] = bStudent;
    m_c.aTypes[1] = bStaff;
    m_c.aTypes[2] = bExternal;
    m_c.aTypes[3] = bInstitution;
}

void CBorrListName::SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo)
{
    m_c.SetGroupRange(nKind, bOn, pszFrom, pszTo);
}

void CBorrListName::SetCategoryList(const std::vector<CText>* pCodes)
{
    m_c.pCategories = pCodes;
}

void CBorrListName::SetContactRange(bool bOn, const char* pszFrom, const char* pszTo)
{
    m_c.bContactOn = bOn;
    m_c.strContactFrom = pszFrom;
    m_c.strContactTo = pszTo;
}

void CBorrListName::SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo)
{
    m_c.bPrompt5On = bOn;
    m_c.strPrompt5From = pszFrom;
    m_c.strPrompt5To = pszTo;
}

void CBorrListName::SetExpiryRange(CDate from, CDate to)
{
    m_c.expiryFrom = from;
    m_c.expiryTo = to;
}

void CBorrListName::SetStartRange(CDate from, CDate to)
{
    m_c.startFrom = from;
    m_c.startTo = to;
}

void CBorrListName::SetBarcodeRange(const char* pszFrom, const char* pszTo)
{
    m_c.strBarcodeFrom = pszFrom;
    m_c.strBarcodeTo = pszTo;
}

void CBorrListName::SetFullView(CDBView* pFull)
{
    m_c.pFullView = pFull;
}

void CBorrListName::SetBirthRange(CDate from, CDate to)
{
    m_c.birthFrom = from;
    m_c.birthTo = to;
}

void CBorrListName::SetMasterMember(int bMastersOnly, int bMembersOnly)
{
    m_c.bMastersOnly = bMastersOnly;
    m_c.bMembersOnly = bMembersOnly;
}

void CBorrListName::SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts)
{
    m_c.SetUserPrompts(pszFrom, pszTo, pPrompts);
}

void CBorrListName::SetNoStudentCode(int bOn)
{
    m_c.bNoStudentCode = bOn;
}

void CBorrListName::SetBlankStudentCode(int bOn)
{
    m_c.bBlankStudentCode = bOn;
}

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
    return pszName && CText(pszName).Left(11) == kFullLink && pszName[11] != '\0';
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
    return BorrListPass(*this, m_c, true);
}

CDBViewOuter* CBorrListName::NewView()
{
    return CopyViewSettings(*this, new CBorrListName);
}
