// The expression language: values and widths of the key forms, fee-formula
// arithmetic, and errors that name the expression and the position.
#include "QORDB32/Expression.h"

#include "QORDB32/QorException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Name, type and width of each field. The position here is the number Lookup is called with, so
// the two must be kept in step: COUNT is third and is asked for as 2.
const std::vector<CExpression::SVariable> kVars = {
    {"TITLE", 'C', 40}, {"DUEDATE", 'D', 8}, {"COUNT", 'N', 5}, {"PAID", 'L', 1}, {"CODE", 'C', 3}};

// Texts come back shorter than their fields, "ab" for the three-wide CODE, so the padding seen in
// the results is the expression's own work.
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
    // STR(99999-COUNT,5) turns the order of a key round, as a larger count gives a smaller text:
    // 99999 - 7 = 99992.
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
        // Each expected value is exactly as long as its width. Parts of a joined key line up only
        // if that holds for short values too.
        EXPECT_EQ(e.GetWidth(), c.nWidth);
    }
    CExpression fee("IIF(COUNT > 3, (COUNT - 3) * 0.5, 0)", kVars);
    EXPECT_EQ(fee.GetType(), 'N');
    // COUNT is 7, so the first branch applies: (7 - 3) * 0.5 = 2.0.
    EXPECT_DOUBLE_EQ(fee.Evaluate(Lookup).dNumber, 2.0);
}

TEST(CExpressionTest, TermsBuildKeyParts)
{
    // Terms are the parts joined by +, numbered from 0. EvaluateTermFor puts the given text in
    // place of the term's field, so no Lookup is needed.
    CExpression e("QORORD(CODE)+DTOS(DUEDATE)+COMPACT(TITLE)", kVars);
    ASSERT_EQ(e.GetTermCount(), 3);
    EXPECT_EQ(e.GetTermWidth(2), 35);
    EXPECT_EQ(e.EvaluateTermFor(0, "x"), "X  ");
    EXPECT_EQ(e.EvaluateTermFor(1, "20240102"), "20240102");
    EXPECT_EQ(e.EvaluateTermFor(2, "a b").substr(0, 3), "ab ");

    // A text field alone, with a date and a number beside it: the part at
    // the field's width, cut at a whole character, as the field holds it.
    CExpression plain("CODE+DTOS(DUEDATE)+STR(COUNT,5)", kVars);
    ASSERT_EQ(plain.GetTermCount(), 3);
    EXPECT_EQ(plain.EvaluateTermFor(0, "x"), "x  ");
    EXPECT_EQ(plain.EvaluateTermFor(0, ""), "   ");
    EXPECT_EQ(plain.EvaluateTermFor(0, "abcd"), "abc");
    // Widths count bytes. The accented letter takes two, so "a" and the letter fill all three; in
    // the next case only one byte is left for it, and a blank goes there instead.
    EXPECT_EQ(plain.EvaluateTermFor(0, "a\xC3\xA9z"), "a\xC3\xA9");
    EXPECT_EQ(plain.EvaluateTermFor(0, "ab\xC3\xA9"), "ab ");
    EXPECT_EQ(plain.EvaluateTermFor(1, "20240102"), "20240102");
    EXPECT_EQ(plain.EvaluateTermFor(2, "7"), "    7");
}

TEST(CExpressionTest, ErrorsNameTheExpressionAndPosition)
{
    struct SCase
    {
        const char* pszExpr;
        const char* pszPart;
    };
    // Positions count from 1. For a wrong pair of types it is the operator that is named: the + of
    // CODE+COUNT stands at 5.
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
            // Reached only if the constructor accepts the text: these errors must come when the
            // expression is built, before any evaluation.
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

// Expressions also come from tables' stored index expressions: whatever
// they ask for, the answer is the engine's exception or a bounded value,
// never a crash, a runaway allocation or a silently short text.
TEST(CExpressionTest, BadInputFailsAsTheEnginesException)
{
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += s;
        return r;
    };
    struct SCase
    {
        std::string strExpr;
        const char* pszPart;
    };
    // A long chain of + counts as nesting, just like brackets and repeated signs. Joined widths
    // are added up: three parts of 2000 make 6000 and are refused, though 4000 in one STR is
    // accepted below. 4.4e19 is beyond a 64-bit integer, so a width has to be checked before it is
    // converted.
    const SCase aCases[] = {
        {repeat("(", 10000) + "1" + repeat(")", 10000), "nested"},
        {"STR(" + repeat("(", 10000) + "COUNT" + repeat(")", 10000) + ",5)", "nested"},
        {repeat("-", 10000) + "1", "nested"},
        {repeat(".NOT. ", 10000) + ".T.", "nested"},
        {"COUNT" + repeat("+COUNT", 10000), "nested"},
        {"STR(COUNT,4.4e19)", "wider"},
        {"STR(COUNT,1e10)", "wider"},
        {"STR(COUNT,0)", "width"},
        {"SUBSTR(TITLE,2,1e8)", "wider"},
        {"SUBSTR(TITLE,2,4097)", "wider"},
        {"SUBSTR(TITLE,1,2000)" + repeat("+SUBSTR(TITLE,1,2000)", 2), "wider"},
        {"'" + std::string(5000, 'x') + "'", "wider"},
    };
    for (const SCase& c : aCases)
    {
        // Only the start is shown, as some of these texts run to tens of thousands of characters.
        SCOPED_TRACE(c.strExpr.substr(0, 40));
        try
        {
            CExpression e(c.strExpr.c_str(), kVars);
            ADD_FAILURE() << "no error";
        }
        catch (const CQorException& ex)
        {
            EXPECT_NE(std::string(ex.GetMessage()).find(c.pszPart), std::string::npos) << ex.GetMessage();
        }
    }
}

TEST(CExpressionTest, ExtremeArgumentsGiveBoundedValues)
{
    struct SCase
    {
        const char* pszExpr;
        std::string strValue;
    };
    // A number that does not fit becomes asterisks, and a negative or NaN count of decimals means
    // none. 7e600 overflows a double to infinity, which prints as inf. A SUBSTR start past the end
    // gives blanks at the width asked for, and one before the text starts at its first character.
    const SCase aCases[] = {
        {"STR(COUNT,2,453080042)", "**"},
        {"STR(COUNT,6,-1e300)", "     7"},
        {"STR(COUNT,6,VAL('nan'))", "     7"},
        {"STR(COUNT*1e300*1e300,4)", " inf"},
        {"STR(COUNT,200)", std::string(199, ' ') + "7"},
        {"STR(COUNT,4000,2)", std::string(3996, ' ') + "7.00"},
        {"SUBSTR(TITLE,1e300,3)", "   "},
        {"SUBSTR(CODE,-1e300,2)", "ab"},
        {"SUBSTR(CODE,COUNT*1e300,2)", "  "},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszExpr);
        CExpression e(c.pszExpr, kVars);
        EXPECT_EQ(e.EvaluateText(Lookup), c.strValue);
    }
    // Fifty brackets must still be accepted, so the nesting limit cannot be lowered under that.
    CExpression deep((std::string(50, '(') + "COUNT" + std::string(50, ')')).c_str(), kVars);
    EXPECT_DOUBLE_EQ(deep.Evaluate(Lookup).dNumber, 7);
}

TEST(CExpressionTest, FailureWhileEvaluatingIsTheEnginesException)
{
    CExpression e("CODE+DTOS(DUEDATE)", kVars);
    // Stands for a failure inside the caller's own lookup: Evaluate has to turn the standard
    // exception into CQorException, so that callers need to catch one type.
    auto fnThrows = [](int) -> SExprValue { throw std::length_error("basic_string::_M_create"); };
    EXPECT_THROW((void)e.Evaluate(fnThrows), CQorException);
}

}  // namespace
