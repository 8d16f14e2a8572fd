// The loan and return workers share their alias code but answer differently
// for an alias index above 0: the loan worker ends the list (0xFFFFFFFF),
// the return worker gives the index back unchanged, as the reservation
// worker and the loan recorder "2091" do.
#include "rules/2091Component.h"
#include "rules/2095Component.h"
#include "rules/ChainWorker.h"
#include "rules/LoanWorker.h"
#include "rules/ReturnWorker.h"

#include <gtest/gtest.h>

namespace {

TEST(ChainWorkerTest, LoanAndReturnWorkersKeepTheirOwnAnswerForLaterAliasIndexes)
{
    CLoanWorker loan("2083");
    CReturnWorker ret("2103");
    C2095Component reserve;
    C2091Component recorder;
    struct Case
    {
        CQorComponent* pWorker;
        const char* pszAlias;
        unsigned nIndex;
        unsigned nPosition;
    };
    const Case aCases[] = {
        {&loan, "ILoanWorker", 0, 20},    {&loan, "ILoanWorker", 1, 0xFFFFFFFFu},
        {&loan, "ILoanWorker", 7, 0xFFFFFFFFu},
        {&ret, "IReturnWorker", 0, 20},   {&ret, "IReturnWorker", 1, 1},
        {&ret, "IReturnWorker", 7, 7},
        {&reserve, "IReserveWorker", 0, 10}, {&reserve, "IReserveWorker", 3, 3},
        {&recorder, "ILoanWorker", 0, 100},  {&recorder, "ILoanWorker", 3, 3},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszAlias) + " " + std::to_string(c.nIndex));
        EXPECT_EQ(c.pWorker->GetAliasPosition(c.pszAlias, c.nIndex), c.nPosition);
        EXPECT_EQ(c.pWorker->GetAliasPart(c.pszAlias, c.nIndex, 0), c.nIndex == 0 ? CText("{HIDDEN}") : CText());
        EXPECT_NE(c.pWorker->ConvertTo(c.pszAlias), nullptr);
    }
    EXPECT_EQ(ret.ConvertTo("ILoanWorker"), nullptr);
    EXPECT_EQ(loan.ConvertTo("IReturnWorker"), nullptr);
}

} // namespace
