// CRouteRangeBorrBarcode: borrowers by barcode that, with its filter on,
// finds only those whose ROUTE lies between a from and a to text inclusive
// (text order), and nobody while either text is empty. With its filter off
// it finds every borrower on file. The delivery lists look each booking's
// borrower up here to keep a range of routes.
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/LBorrow.h"

class CRouteRangeBorrBarcode : public CBorrBarcode
{
public:
    CText SetFrom(const char* pszFrom);
    CText SetTo(const char* pszTo);
    bool SetFilterOn(bool bOn);
    int PassFilter() override;

private:
    CText m_strFrom;
    CText m_strTo;
    bool m_bFilterOn = false;
};
