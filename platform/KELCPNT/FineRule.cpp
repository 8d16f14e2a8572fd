/*
 * Picks the rule for a charge by filling in missing categories from the item and borrower records,
 * then trying keys from narrow to wide. FindFineRule gathers the values and SeekRule does the
 * seeks. The view is opened once and moved by each later call, so a position handed out earlier
 * does not last.
 */
#include "KELCPNT/FineRule.h"

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFinevnt.h"
#include "VUMAX32/LTmploan.h"

CFineRule::CFineRule(const char* pszEventType, const char* pszBorrowerBarcode)
    : m_sType(pszEventType), m_sBorrower(pszBorrowerBarcode)
{
}

CFineRule::~CFineRule() = default;

bool CFineRule::SeekRule(CLFinevnt& rules, const CText& strType, const CText& strBLC, const CText& strMemtype,
                         const CText& strRLC)
{
    const CText b(strBLC.GetLength(), ' ');
    const CText m(strMemtype.GetLength(), ' ');
    const CText r(strRLC.GetLength(), ' ');
    auto seek = [&](const CText& s1, const CText& s2, const CText& s3) {
        return rules.Seek(rules.Key(strType.c_str(), s1.c_str(), s2.c_str(), s3.c_str())) != 0;
    };
    // With a blank strRLC both seeks use the same key.
    if (!strBLC.AllTrim().IsEmpty() && (seek(strBLC, m, strRLC) || seek(strBLC, m, r)))
        return true;
    if (!strMemtype.AllTrim().IsEmpty() && (seek(b, strMemtype, strRLC) || seek(b, strMemtype, r)))
        return true;
    if (seek(b, m, r))
        return true;
    rules.GoTo(-1);
    return false;
}

CDBViewOuter* CFineRule::FindFineRule()
{
    if (!m_pRules)
    {
        m_pRules = std::make_unique<CLFinevnt>();
        if (!m_pRules->Use(0, 1))
        {
            // Dropping the unopened view makes the next call try the table again.
            m_pRules.reset();
            return nullptr;
        }
    }
    CText strRLC = m_sRLC;
    if (strRLC.IsEmpty() && !m_sItem.IsEmpty())
    {
        // Temporary loans are tried only when the copy is not found; if neither has the barcode,
        // strRLC stays empty and only rules with a blank loan category can match.
        CCopyBarcode copies;
        CLTmploan temps;
        if (copies.Use(0, 1) && copies.Seek(copies.Key(m_sItem.c_str())))
            strRLC = copies.GetString("LOANSTATUS", 0);
        else if (temps.Use(0, 1) && temps.Seek(temps.Key(m_sItem.c_str())))
            strRLC = temps.GetString("LOANCAT", 0);
    }
    CText strBLC = m_sBLC;
    CText strMemtype = m_sMemtype;
    if ((strBLC.IsEmpty() || strMemtype.IsEmpty()) && !m_sBorrower.IsEmpty())
    {
        CBorrBarcode borrowers;
        if (borrowers.Use(0, 1) && borrowers.Seek(borrowers.Key(m_sBorrower.c_str())))
        {
            strBLC = borrowers.GetString("BORRCAT", 0);
            strMemtype = borrowers.GetString("MEMTYPE", 0);
        }
    }
    // The result can be ignored, as a miss leaves the view on record -1.
    SeekRule(*m_pRules, m_sType, strBLC, strMemtype, strRLC);
    return m_pRules.get();
}
