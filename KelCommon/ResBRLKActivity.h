// CResBRLKActivity: titles by title key (CResBRLK) as the circulation
// reports see them ("RESACTIVITY"): with its filter on, only the titles of
// one general material designation and a range of years of publication.
// The report dialogs set the criteria and switch the filter on before a run
// and off after it; the copy and loan views of a report seek the title here,
// so a title that fails keeps its copies and loans out of the report.
//
// Comparisons: the GMD code equals the title's GMDCODE exactly; the years
// compare as texts, the title's PUBYEAR_NUM not below year From and not
// above year To (both ends included). The year range applies only when year
// From is set. Used on one thread at a time (the dialog's, then the report's).
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/LBibres.h"

class CResBRLKActivity : public CResBRLK
{
public:
    CResBRLKActivity();

    // Stores bOn; kept on only when a GMD code or both years are set.
    virtual void SetFilter(int bOn);
    virtual void SetGMD(const char* pszCode);
    virtual void SetYearRange(const char* pszFrom, const char* pszTo);

    // Nonzero when the current title belongs in the report; none while the
    // report is being aborted.
    int PassFilter() override;
    // A new title view of the same table settings, its own filter off and
    // without criteria.
    CDBViewOuter* NewView() override;

    int GetFilter() const { return m_bFilter; }

private:
    int m_bFilter = 0;
    CText m_strGMD;
    CText m_strYearFrom;
    CText m_strYearTo;
};
