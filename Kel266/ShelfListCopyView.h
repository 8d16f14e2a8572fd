// CShelfListCopyView: copies in call-number order as the shelf list sees
// them ("SHELFLIST", and "COPYCALL_EXTRACT" for the copies of one
// location). With its filter on, a copy passes when its title owns parts
// (where asked), its title's GMD is listed, its received date lies in the
// range and its accession number (compared on as many characters as each
// bound has) lies between the bounds; an empty list or bound does not
// restrict. The filter stays off unless something restricts.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"
#include "VUMAX32/LBaritem.h"

#include <vector>

class CShelfListCopyView : public CCopyCall
{
public:
    // The engine's switch over PassFilter stays reachable beside this one.
    using CDBViewFilter::SetFilterActive;

    virtual void SetFilterActive(int bOn);
    virtual void SetAccessionDates(const CDate& from, const CDate& to);
    virtual void SetAccessionNumbers(const char* pszFrom, const char* pszTo);

    int PassFilter() override;
    CDBViewOuter* NewView() override;

    int m_bFilterActive = 0;
    int m_bWithParts = 0;
    const std::vector<CText>* m_pGmdCodes = nullptr;  // the dialog's

private:
    CDate m_dtFrom;
    CDate m_dtTo;
    CText m_sRefnoFrom;
    CText m_sRefnoTo;
};
