#include "BorrListBarcode.h"

#include "QORDB32/Tables.h"

void CBorrListBarcode::Activate()
{
    const bool bTypeOut = !m_c.aTypes[0] || !m_c.aTypes[1] || !m_c.aTypes[2] || !m_c.aTypes[3];
    const bool bGroup = m_c.nGroupKind != 0 && m_c.bGroupOn;
    m_c.bFilter = m_c.bFilterSwitch && (bTypeOut || bGroup || m_c.pCategories) ? 1 : 0;
}

void CBorrListBarcode::SetFilter(int bOn)
{
    m_c.bFilterSwitch = bOn;
    Activate();
}

void CBorrListBarcode::SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution)
{
    m_c.aTypes[0] = bStudent;
    m_c.aTypes[1] = bStaff;
    m_c.aTypes[2] = bExternal;
    m_c.aTypes[3] = bInstitution;
}

void CBorrListBarcode::SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo)
{
    m_c.SetGroupRange(nKind, bOn, pszFrom, pszTo);
}

void CBorrListBarcode::SetCategoryList(const std::vector<CText>* pCodes)
{
    m_c.pCategories = pCodes;
}

void CBorrListBarcode::SetContactRange(bool bOn, const char* pszFrom, const char* pszTo)
{
    m_c.bContactOn = bOn;
    m_c.strContactFrom = pszFrom;
    m_c.strContactTo = pszTo;
}

void CBorrListBarcode::SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo)
{
    m_c.bPrompt5On = bOn;
    m_c.strPrompt5From = pszFrom;
    m_c.strPrompt5To = pszTo;
}

void CBorrListBarcode::SetExpiryRange(CDate from, CDate to, int bCalculate)
{
    m_c.expiryFrom = from;
    m_c.expiryTo = to;
    m_c.bCalculate = bCalculate;
}

void CBorrListBarcode::SetStartRange(CDate from, CDate to)
{
    m_c.startFrom = from;
    m_c.startTo = to;
}

void CBorrListBarcode::SetBarcodeRange(const char* pszFrom, const char* pszTo)
{
    m_c.strBarcodeFrom = pszFrom;
    m_c.strBarcodeTo = pszTo;
}

void CBorrListBarcode::SetFullView(CDBView* pFull)
{
    m_c.pFullView = pFull;
}

void CBorrListBarcode::SetBirthRange(CDate from, CDate to)
{
    m_c.birthFrom = from;
    m_c.birthTo = to;
}

void CBorrListBarcode::SetMasterMember(int bMastersOnly, int bMembersOnly)
{
    m_c.bMastersOnly = bMastersOnly;
    m_c.bMembersOnly = bMembersOnly;
}

void CBorrListBarcode::SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts)
{
    m_c.SetUserPrompts(pszFrom, pszTo, pPrompts);
}

void CBorrListBarcode::SetNoStudentCode(int bOn)
{
    m_c.bNoStudentCode = bOn;
}

int CBorrListBarcode::PassFilter()
{
    return BorrListPass(*this, m_c, false);
}

CDBViewOuter* CBorrListBarcode::NewView()
{
    return CopyViewSettings(*this, new CBorrListBarcode);
}
