// CSubRenewalView: the subscriptions as the ordering list is generated from
// them ("LPERSUB_215"). With its filter on, a subscription passes when its
// periodical's supplier is the chosen one (or all suppliers are chosen), its
// start lies in the date range (when that is on; an empty start then never
// passes), and its periodical's type is wanted. The type is read from the
// first two characters of the periodical's item code: magazines are even,
// newspapers odd and positive; blanks are neither. With both types wanted
// the type is not looked at. Used on the UI thread.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LPersub.h"

class CSubRenewalView : public CLPersub
{
public:
    int PassFilter() override;
    CDBViewOuter* NewView() override;

    virtual void SetFilter(bool bOn) { m_bFilter = bOn; }
    virtual void SetAllSuppliers(bool b) { m_bAllSuppliers = b; }
    virtual void SetMagazines(bool b) { m_bMagazines = b; }
    virtual void SetNewspapers(bool b) { m_bNewspapers = b; }
    virtual void SetDateRange(bool b) { m_bDateRange = b; }
    virtual void SetDates(const CDate& from, const CDate& to)
    {
        m_from = from;
        m_to = to;
    }
    virtual void SetSupplier(const char* pszCode) { m_strSupplier = CText(pszCode).Trim(); }

private:
    bool m_bFilter = false;
    bool m_bAllSuppliers = false;
    bool m_bDateRange = false;
    bool m_bMagazines = true;
    bool m_bNewspapers = true;
    CDate m_from;
    CDate m_to;
    CText m_strSupplier;
};
