/*
 * Hides users whose INIT is empty and answers one computed field, passing other names to the base.
 */
#include "circfiles/UserView.h"

#include "QORDB32/Tables.h"

#include <strings.h>

int CUserView::PassFilter()
{
    // Reads INIT through CDBViewOuter directly, bypassing the override below.
    return CDBViewOuter::GetString("INIT").IsEmpty() ? 0 : 1;
}

CText CUserView::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "USERDESC") == 0)
        return CDBViewOuter::GetString("INIT") + " " + CDBViewOuter::GetString("NAME");
    return COperator::GetString(pszName, nTrim);
}

CDBViewOuter* CUserView::NewView() { return CopyViewSettings(*this, new CUserView); }
