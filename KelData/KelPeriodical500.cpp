/*
 * Copies a periodical record field by field and gives the class its own allocation pair. The
 * entity base is started with null, so what it holds is not taken from the source, while the
 * fields declared in this class are. A null source ends the constructor early and leaves the
 * defaults given in the class.
 */
#include "KelPeriodical500.h"

IMPLEMENT_DYNAMIC(CKelPeriodical500, CKelEntity)

CKelPeriodical500::CKelPeriodical500(const CKelPeriodical500* pSource)
    : CKelEntity(nullptr)
{
    if (!pSource)
        return;
    // The assignments follow the order of the declarations. A field added to the class needs a
    // line here too; without it a copy keeps the default, for example 0 for a number.
    m_nExists = pSource->m_nExists;
    m_strBRLK = pSource->m_strBRLK;
    m_strPerCode = pSource->m_strPerCode;
    m_strTitle = pSource->m_strTitle;
    m_strPrevTitle = pSource->m_strPrevTitle;
    m_dateChanged = pSource->m_dateChanged;
    m_strSupCode = pSource->m_strSupCode;
    m_strPSupCode = pSource->m_strPSupCode;
    m_dSubsCost = pSource->m_dSubsCost;
    m_dateRenewal = pSource->m_dateRenewal;
    m_strFrequency = pSource->m_strFrequency;
    m_dateFirstIssue = pSource->m_dateFirstIssue;
    m_dateNextIssue = pSource->m_dateNextIssue;
    m_nLeadTime = pSource->m_nLeadTime;
    m_nSubNo = pSource->m_nSubNo;
    m_nSubCopies = pSource->m_nSubCopies;
    m_strComment = pSource->m_strComment;
    m_strNewIssue = pSource->m_strNewIssue;
    m_strISSN = pSource->m_strISSN;
    m_strFormula = pSource->m_strFormula;
    m_strTimeUnit = pSource->m_strTimeUnit;
    m_nUnits = pSource->m_nUnits;
    m_dateIncVolume = pSource->m_dateIncVolume;
    m_strOrder = pSource->m_strOrder;
    m_strTrack = pSource->m_strTrack;
    m_strItemCode = pSource->m_strItemCode;
    m_strPubCode = pSource->m_strPubCode;
    m_strOrderBy = pSource->m_strOrderBy;
    m_nNextVol = pSource->m_nNextVol;
    m_nNextFolio = pSource->m_nNextFolio;
    m_dateFOVolChg = pSource->m_dateFOVolChg;
    m_nNxtIssNum = pSource->m_nNxtIssNum;
    m_strUnit1 = pSource->m_strUnit1;
    m_strUnit2 = pSource->m_strUnit2;
    m_strUnit3 = pSource->m_strUnit3;
    m_strUnit4 = pSource->m_strUnit4;
    m_strUnit5 = pSource->m_strUnit5;
    m_dCostIssue = pSource->m_dCostIssue;
    m_strIssues = pSource->m_strIssues;
}

void* CKelPeriodical500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

// Gives back what operator new got from KelDataAlloc, so the two have to change together.
void CKelPeriodical500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
