/*
 * Finds the fine rule for a charge from whatever the caller has set. Locate fills blank categories
 * from the item's and the borrower's records, then passes them with the charge type to
 * CFineRule::SeekRule, which works on the view that GetFineRule hands out. Setters must therefore
 * be called before Run.
 */
#include "circfiles/1030Component.h"

#include "KELCPNT/FineRule.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LTmploan.h"

#include <cstring>

C1030Component::C1030Component() : CQorComponent("1030", 1, false) { m_nDialog = 0; }

C1030Component::~C1030Component() = default;

void* C1030Component::ConvertTo(const char* pszName)
{
    if (pszName && std::strcmp(pszName, "IFineRuleLocator") == 0)
        return static_cast<IFineRuleLocator*>(this);
    return CQorComponent::ConvertTo(pszName);
}

CDBViewOuter* C1030Component::GetFineRule() const { return m_pFineRule.get(); }

void C1030Component::Run()
{
    CQorComponent::Run();
    (void)RunCatching([this] { Locate(); });
}

void C1030Component::Locate()
{
    m_pFineRule = std::make_unique<CLFinevnt>();
    m_pFineRule->MustUse(0, 1);

    // A loan category set by the caller wins; the barcode is used only without one. Copies are
    // searched first, temporary loans only if no copy matches.
    if (m_sRLC.IsEmpty() && !m_sBarcode.IsEmpty())
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        if (copies.Seek(copies.Key(m_sBarcode.c_str())))
            SetRLC(copies.GetString("LOANSTATUS", 0).c_str());
        else
        {
            CLTmploan temps;
            temps.MustUse(0, 1);
            if (temps.Seek(temps.Key(m_sBarcode.c_str())))
                SetRLC(temps.GetString("LOANCAT", 0).c_str());
        }
    }
    // One blank value is enough for the lookup, and a borrower found then supplies both. If none
    // is found, the search goes on with what was set.
    if ((m_sBLC.IsEmpty() || m_sMemtype.IsEmpty()) && !m_sBorrower.IsEmpty())
    {
        CBorrBarcode borrowers;
        borrowers.MustUse(0, 1);
        if (borrowers.Seek(borrowers.Key(m_sBorrower.c_str())))
        {
            SetBLC(borrowers.GetString("BORRCAT", 0).c_str());
            SetMemtype(borrowers.GetString("MEMTYPE", 0).c_str());
        }
    }
    CFineRule::SeekRule(*m_pFineRule, m_sType, m_sBLC, m_sMemtype, m_sRLC);
}
