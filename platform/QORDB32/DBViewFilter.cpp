// The filter switch and record-number range (CDBViewFilter); applied by the
// navigation in DBView.cpp.
#include "QORDB32/DBView.h"

#include "QORDB32/internal/ViewState.h"

void CDBViewFilter::SetFilterActive(bool bActive) { State().bFilterActive = bActive; }

bool CDBViewFilter::IsFilterActive() const { return State().bFilterActive; }

void CDBViewFilter::SetRecNoFilter(int bOn, long nFrom, long nTo)
{
    qordb::SViewState& s = State();
    s.bRecRange = bOn != 0;
    s.nRecFrom = nFrom;
    s.nRecTo = nTo;
}
