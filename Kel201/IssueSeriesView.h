// CIssueSeriesView: the series view that finds, or makes, the series named
// after a periodical, for the titles of its separately catalogued issues.
// It keeps a by-name and a by-code view of the series, opened on first use
// in this view's open mode. Used by the receive run; UI thread.
#pragma once

#include "VUMAX32/LSubhead.h"

#include <memory>

class CIssueSeriesView : public CSeries
{
public:
    CIssueSeriesView();
    ~CIssueSeriesView() override;
    CDBViewOuter* NewView() override;

    // Open the by-name and by-code views on first use; true when open.
    virtual bool HookSeriesName();
    virtual bool HookSeriesCode();
    // The code of the series named pszName: an existing one, else a new
    // series (code from the name's first three letters, upper case, padded
    // with "0"), appended under the series table's logical lock. Empty when
    // it neither exists nor could be made.
    virtual CText GetSeriesCode(const char* pszName);

private:
    bool Hook(CSeries& view);

    std::unique_ptr<CSeriesName> m_pName;
    std::unique_ptr<CSeriesCode> m_pCode;
};
