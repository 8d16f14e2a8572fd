// CUserView: the users (operators) the daily reconciliation offers: those
// with initials; "USERDESC" is the initials, a blank and the name.
#pragma once

#include "VUMAX32/Operator.h"

class CUserView : public COperator
{
public:
    int PassFilter() override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    CDBViewOuter* NewView() override;
};
