// CLBorrPer: the borrower list's periodicals table, one record per
// periodical circulation list entry of a listed borrower (BORRCODE C14,
// PERCODE C6), indexed on BORRCODE. "PeriodCode->FIELD" reads a field of
// the entry's periodical (empty when the periodical is not on file). A
// temporary table like CLBorrLst (LBorrLst.h).
#pragma once

#include "VUMAX32/TempView.h"

#include <memory>

class CPeriodCode;

class CLBorrPer : public CTempView
{
public:
    CLBorrPer();
    ~CLBorrPer() override;

    // Makes and opens the periodical view on first use; whether it is open.
    virtual int OpenPeriodView();
    // The value padded to 14: the index key of a borrower.
    virtual CText MakeKey(const char* pszValue);
    // As CLBorrLst::CreateAndIndex.
    virtual int CreateAndIndex();

    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    CDBViewOuter* NewView() override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;

private:
    // The periodical view on this entry's periodical, or null.
    CPeriodCode* HookPeriodical();

    std::unique_ptr<CPeriodCode> m_pPeriod;
    long m_anPositions[2] = {-1, -1};
};
