// The expression language: values and widths of the key forms, fee-formula
// arithmetic, and errors that name the expression and the position.
#include "QORDB32/Expression.h"

#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

namespace {

const std::vector<CExpression::SVariable> kVars = {
    {"TITLE", 'C', 40}, {"DUEDATE", 'D', 8}, {"COUNT", 'N', 5}, {"PAID", 'L', 1}, {"CODE", 'C', 3}};

SExprValue Lookup(int n)
{
    switch (n)
    {
    case 0: return SExprValue::Text("The Cat  sat");
    case 1: return SExprValue::Date("20240301");
    case 2: return SExprValue::Number(7);
    case 3: return SExprValue::Logical(true);
    default: return SExprValue::Text("ab");
    }
}

TEST(CExpressionTest, ValuesAndWidths)
{
    struct SCase
    {
        const char* pszExpr;
        std::string strValue;
        int nWidth;
    };
    const SCase aCases[] = {
        {"CODE+DTOS(DUEDATE)", "ab 20240301", 11},
        {"COMPACT(TITLE)", std::string("TheCatsat") + std::string(26, ' '), 35},
        {"SUBSTR(COMPACT(TITLE),1,5)", "TheCa", 5},
        {"UPPER(CODE)", "AB ", 3},
        {"QORORD(CODE)", "AB ", 3},
        {"STR(COUNT,5)", "    7", 5},
        {"STR(99999-COUNT,5)", "99992", 5},
        {"STR(COUNT*1.5,6,2)", " 10.50", 6},
        {"IIF(COUNT>5,'many','few')", "many", 4},
        {"IIF(PAID .AND. CODE='ab','yes','no ')", "yes", 3},
        {"'x'+CODE", "xab ", 4},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszExpr);
        CExpression e(c.pszExpr, kVars);
        EXPECT_EQ(e.EvaluateText(Lookup), c.strValue);
        EXPECT_EQ(e.GetWidth(), c.nWidth);
    }
    CExpression fee("IIF(COUNT > 3, (COUNT - 3) * 0.5, 0)", kVars);
    EXPECT_EQ(fee.GetType(), 'N');
    EXPECT_DOUBLE_EQ(fee.Evaluate(Lookup).dNumber, 2.0);
}

TEST(CExpressionTest, TermsBuildKeyParts)
{
    CExpression e("QORORD(CODE)+DTOS(DUEDATE)+COMPACT(TITLE)", kVars);
    ASSERT_EQ(e.GetTermCount(), 3);
    EXPECT_EQ(e.GetTermWidth(2), 35);
    EXPECT_EQ(e.EvaluateTermFor(0, "x"), "X  ");
    EXPECT_EQ(e.EvaluateTermFor(1, "20240102"), "20240102");
    EXPECT_EQ(e.EvaluateTermFor(2, "a b").substr(0, 3), "ab ");
}

TEST(CExpressionTest, ErrorsNameTheExpressionAndPosition)
{
    struct SCase
    {
        const char* pszExpr;
        const char* pszPart;
    };
    const SCase aCases[] = {
        {"CODE+NOSUCH", "unknown name NOSUCH at position 6"},
        {"DTOS(CODE)", "DTOS needs a date at position 6"},
        {"CODE+COUNT", "position 5"},
        {"SUBSTR(CODE,1", "expected"},
        {"FOO(CODE)", "unknown function FOO"},
        {"'open", "closing quote"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszExpr);
        try
        {
            CExpression e(c.pszExpr, kVars);
            ADD_FAILURE() << "no error";
        }
        catch (const CQorException& ex)
        {
            const std::string s = ex.GetMessage();
            EXPECT_NE(s.find(c.pszExpr), std::string::npos) << s;
            EXPECT_NE(s.find(c.pszPart), std::string::npos) << s;
        }
    }
}

}  // namespace
