// CBorrListView: what the borrower list's two views (CBorrListBarcode,
// CBorrListName) share over their own borrower table: the criteria the
// dialog sets before each report, and the filter switch, which each view
// turns into "filter on" by its own activation rule (IsFilterWanted).
// One thread at a time.
#pragma once

#include "BorrListCriteria.h"

#include <vector>

template <class TTable>
class CBorrListView : public TTable
{
public:
    virtual void SetFilter(int bOn)
    {
        m_c.bFilterSwitch = bOn;
        m_c.bFilter = m_c.bFilterSwitch && IsFilterWanted() ? 1 : 0;
    }
    virtual void SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution)
    {
        m_c.aTypes[0] = bStudent;
        m_c.aTypes[1] = bStaff;
        m_c.aTypes[2] = bExternal;
        m_c.aTypes[3] = bInstitution;
    }
    virtual void SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.SetGroupRange(nKind, bOn, pszFrom, pszTo);
    }
    virtual void SetCategoryList(const std::vector<CText>* pCodes) { m_c.pCategories = pCodes; }
    virtual void SetContactRange(bool bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.bContactOn = bOn;
        m_c.strContactFrom = pszFrom;
        m_c.strContactTo = pszTo;
    }
    virtual void SetPrompt5Range(bool bOn, const char* pszFrom, const char* pszTo)
    {
        m_c.bPrompt5On = bOn;
        m_c.strPrompt5From = pszFrom;
        m_c.strPrompt5To = pszTo;
    }
    virtual void SetStartRange(CDate from, CDate to)
    {
        m_c.startFrom = from;
        m_c.startTo = to;
    }
    virtual void SetBarcodeRange(const char* pszFrom, const char* pszTo)
    {
        m_c.strBarcodeFrom = pszFrom;
        m_c.strBarcodeTo = pszTo;
    }
    virtual void SetFullView(CDBView* pFull) { m_c.pFullView = pFull; }
    virtual void SetBirthRange(CDate from, CDate to)
    {
        m_c.birthFrom = from;
        m_c.birthTo = to;
    }
    virtual void SetMasterMember(int bMastersOnly, int bMembersOnly)
    {
        m_c.bMastersOnly = bMastersOnly;
        m_c.bMembersOnly = bMembersOnly;
    }
    // pszFrom: values one a line (list mode, pszTo empty) or the lower bound.
    virtual void SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts)
    {
        m_c.SetUserPrompts(pszFrom, pszTo, pPrompts);
    }
    virtual void SetNoStudentCode(int bOn) { m_c.bNoStudentCode = bOn; }

    [[nodiscard]] int GetFilter() const { return m_c.bFilter; }

protected:
    // Whether the criteria set so far need the filter at all.
    [[nodiscard]] virtual bool IsFilterWanted() const = 0;

    SBorrListCriteria m_c;
};
