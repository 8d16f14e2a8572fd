// CIssueResourceView: the title view that makes the catalogue record of one
// received issue of a periodical whose issues are each catalogued on their
// own: a copy of the periodical's title, its title extended by the issue's
// description, with the periodical's author, subject, topic and NCA links
// and one series link to the periodical's series. Used by the receive run;
// UI thread.
#pragma once

#include "VUMAX32/LBibres.h"

class CIssueResourceView : public CResBRLK
{
public:
    CDBViewOuter* NewView() override;

    // Appends the issue's title record, copied from title nRecNo, titled
    // with its TITLE followed by pszTitleSuffix and placed in series
    // pszSeriesCode. The new record's number; 0 when no title record was
    // made. The view stands on the new record afterwards.
    virtual long DuplicateIssueResource(long nRecNo, const char* pszTitleSuffix, const char* pszSeriesCode);
};
