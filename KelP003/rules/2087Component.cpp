// The maximum-loans rule; see 2087Component.h.
#include "rules/2087Component.h"

#include "desk/LoanDetail.h"
#include "rules/CirculationPrompt.h"

#include "QORDB32/LType.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LLoan.h"

#include <cstdlib>

namespace {

constexpr unsigned IDS_2087_ALLOW_LOAN = 9865;   // "Allow the loan"
constexpr unsigned IDS_2087_DO_NOT_ALLOW_LOAN = 9866; // "Do not allow the loan"
constexpr unsigned IDS_MAXIMUM = 9887;           // "Maximum"
constexpr unsigned IDS_LOANS_REACHED = 9888;     // "loans reached"
constexpr unsigned IDS_MASTER_EXCEEDED = 9889;   // "Master borrower limited exceeded."

constexpr const char* kMaximumSound = "MaximumLoans.wav";
constexpr const char* kOtherLimitCategory = "5";

// The master borrower's maximum field of a limit category.
const char* MasterLimitField(const CText& strLimitCat)
{
    if (strLimitCat == "1")
        return "FICTION";
    if (strLimitCat == "2")
        return "LIMITCAT2";
    if (strLimitCat == "3")
        return "LIMITCAT3";
    if (strLimitCat == "4")
        return "LIMITCAT4";
    return "NONFICTION";
}

} // namespace

C2087Component::C2087Component() : CLoanWorker("2087") {}

C2087Component::~C2087Component() = default;

bool C2087Component::AskOverMaximum(int nIndex, const char* pszLine2)
{
    CCirculationPrompt prompt;
    prompt.SetMessage1((CText(IDS_MAXIMUM, true) + "  '" + CQorControl::m_sParams.GetSpecTerm(nIndex) + "'  " +
                        CText(IDS_LOANS_REACHED, true) + ".")
                           .c_str());
    prompt.SetMessage2(pszLine2);
    prompt.SetSound1(kMaximumSound);
    prompt.SetSound2("");
    prompt.SetButton1Text(CText(IDS_2087_ALLOW_LOAN, true).c_str());
    prompt.SetButton2Text(CText(IDS_2087_DO_NOT_ALLOW_LOAN, true).c_str());
    prompt.m_bButton1Shown = CQorControl::GroupsIntersect(CQorControl::m_sParams.GetOverMax().c_str());
    return AskOperator(prompt) == CCirculationPrompt::ANSWER_FIRST;
}

void C2087Component::ApplyRule(bool& bOk)
{
    CLoanDetail& detail = *GetLoanDetail();
    CSystemParameters& params = CQorControl::m_sParams;
    const bool bLimitBookHire = params.GetLimitBH();
    const bool bCostLimit = params.GetCostLimit();

    if (detail.IsRenewal() || (detail.IsBookHireMember() && !bLimitBookHire))
    {
        detail.SetCost(0);
        return;
    }

    CText strLimitCat = detail.GetLimitCat();
    if (strLimitCat.IsEmpty())
        strLimitCat = kOtherLimitCategory;
    double dWeight = 1;
    if (bCostLimit && !detail.IsTempItem())
    {
        CLBaritem* pCopy = detail.GetCopyView();
        dWeight = pCopy ? pCopy->GetDouble("COST") : 0;
    }
    detail.SetCost(dWeight);

    // The detail answers an index outside its arrays with no allowance.
    const int nIndex = std::atoi(strLimitCat.c_str()) - 1;

    if (detail.GetCategoryAmount(nIndex) < dWeight && detail.GetCategoryCount(nIndex) == 0)
    {
        if (!AskOverMaximum(nIndex, ""))
        {
            bOk = false;
            return;
        }
        detail.SetCategoryCount(nIndex, 1);
    }

    const CText strMaster = detail.GetMaster();
    if (!params.GetLoansToMaster() || strMaster.IsEmpty())
        return;

    // The master-check tables live with this frame and close on every path.
    CBorrBarcode borrowers;
    CLoanBorrower loans;
    CLType loanTypes;
    // A table that cannot be opened ends the loan with the reason; the
    // master's limit is never skipped.
    borrowers.MustUse(0);
    loans.MustUse(0);
    loanTypes.MustUse(0);
    if (!borrowers.Seek(borrowers.Key(strMaster.c_str())))
        return;
    // Integer arithmetic as the master's allowance has always been kept:
    // each loan's weight is taken off and the rest truncated.
    int nMasterMax = static_cast<int>(borrowers.GetLong(MasterLimitField(strLimitCat)));
    loanTypes.SetOrderTo(1);
    loans.SetKeyPrefix(0, strMaster.c_str());
    CText strPrevType;
    CText strPrevLimit;
    bool bFirst = true;
    for (int bOn = loans.GoTop(); bOn; bOn = loans.Skip())
    {
        if (loans.GetBool("ISBOOKHIRE") && !bLimitBookHire)
            continue;
        CText strType = loans.GetString("LOANTYPE");
        if (bFirst || strType != strPrevType)
        {
            strPrevLimit = loanTypes.Seek(loanTypes.Key(strType.c_str())) ? loanTypes.GetString("LIMITCAT") : CText();
            strPrevType = strType;
            bFirst = false;
        }
        CText strLoanLimit = strPrevLimit.IsEmpty() ? CText(kOtherLimitCategory) : strPrevLimit;
        double dLoanWeight = bCostLimit ? loans.GetDouble("CopyBarcode->COST") : 1;
        if (strLoanLimit == strLimitCat)
            nMasterMax = static_cast<int>(nMasterMax - dLoanWeight);
    }
    if (nMasterMax < dWeight)
    {
        if (!AskOverMaximum(nIndex, CText(IDS_MASTER_EXCEEDED, true).c_str()))
        {
            bOk = false;
            return;
        }
        detail.SetCategoryCount(nIndex, 1);
    }
}
