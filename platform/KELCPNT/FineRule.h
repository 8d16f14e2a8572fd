// CFineRule: which fine rule applies to a charge of one kind ("O" overdue
// loan, "N" new membership, "M" membership renewal) for a borrower and, for
// an overdue loan, an item. The rule view it hands out belongs to the
// object; read the schedule through its link ("LFinesch->FINEMIN").
//
// Search order, first key found wins (T kind, B borrower loan category, M
// membership type, R resource loan category; b, m, r blank):
//   (T,B,m,R) (T,B,m,r)  when B is known;
//   (T,b,M,R) (T,b,M,r)  when M is known;
//   (T,b,m,r)            always.
// The kind is never widened.
#pragma once

#include "QORDB32/Text.h"

#include <memory>

class CDBViewOuter;
class CLFinevnt;

class CFineRule
{
public:
    CFineRule(const char* pszEventType, const char* pszBorrowerBarcode);
    ~CFineRule();
    CFineRule(const CFineRule&) = delete;
    CFineRule& operator=(const CFineRule&) = delete;

    // The item whose resource loan category narrows an overdue rule.
    void SetItemBarcode(const char* pszBarcode) { m_sItem = pszBarcode; }
    // Given values take the place of what the borrower's and the item's
    // records would give.
    void SetBorrowerCategory(const char* psz) { m_sBLC = psz; }
    void SetMembershipType(const char* psz) { m_sMemtype = psz; }
    void SetLoanCategory(const char* psz) { m_sRLC = psz; }

    // The rule view on the rule that applies; RecNo -1 when none does. Null
    // only when the rule table cannot be opened. Owned by this object.
    CDBViewOuter* FindFineRule();

    // Positions pRules on the first rule found in the order above for these
    // values (blank parts are made as long as the value they stand for);
    // true when one was found, else the view is moved to record -1.
    static bool SeekRule(CLFinevnt& rules, const CText& strType, const CText& strBLC, const CText& strMemtype,
                         const CText& strRLC);

private:
    CText m_sType;
    CText m_sBorrower;
    CText m_sItem;
    CText m_sBLC;
    CText m_sMemtype;
    CText m_sRLC;
    std::unique_ptr<CLFinevnt> m_pRules;
};
