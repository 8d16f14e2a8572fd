// The expression parser (recursive descent, one node per operation) and the
// evaluator. Widths are settled while parsing, so evaluation only pads.
#include "QORDB32/Expression.h"

#include "QORDB32/QorException.h"
#include "QORDB32/internal/Collate.h"
#include "QORDB32/internal/TextWidth.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qordb {

// The operations a node can stand for. A new kind needs a place in CParser that makes it and a
// case in Eval; without that case Eval falls through to its empty value at the end.
enum class ENode
{
    Variable,
    Literal,
    Negate,
    Not,
    Add,
    Sub,
    Mul,
    Div,
    Compare,
    And,
    Or,
    Compact,
    QorOrd,
    Upper,
    DtoS,
    Date3,
    Str,
    SubStr,
    Iif,
    Val,
};

// One operation of the parsed tree, owning its arguments. The parser sets kind, type and width
// once; evaluation only reads them, so one tree can be evaluated any number of times with
// different lookups.
struct SExprNode
{
    ENode eKind = ENode::Literal;
    char cType = 'C';  // kind of the value this node gives
    // Make holds it within 0 to kMaxWidth for text. For other kinds it carries no limit, and
    // GetWidth reports 0 for them.
    int nWidth = 0;    // width of a text value
    // A leaf is 1; Attach keeps a parent one above its deepest argument.
    int nDepth = 1;    // levels of nodes from this one down
    // Index into the variable list given to the parser, and the number handed to the lookup; -1 in
    // every node that is not a Variable.
    int nVariable = -1;
    std::string strOp;  // comparison operator
    SExprValue literal;
    std::vector<std::unique_ptr<SExprNode>> aArgs;
};

namespace {

// A negative width leaves the text alone; cast to size_t it would become an enormous length.
std::string Fit(std::string s, int nWidth)
{
    if (nWidth < 0)
        return s;
    return FitText(std::move(s), static_cast<size_t>(nWidth));
}

// Drops the padding that fixed widths add, so that a comparison sees only the content.
std::string RightTrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// Works byte by byte, so the length and with it the node's width stay the same. The cast to
// unsigned char is needed because toupper is undefined for negative values.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Writes ten decimals and strips what is not needed: 12.5 goes from 12.5000000000 to 12.5, and 100
// loses its zeros and then the bare point. A tiny negative such as -1e-12 rounds to -0 and is
// shown as 0.
std::string NumberText(double d)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.10f", d);
    std::string s(sz);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// d as a whole number clamped to [nLow, nHigh]; not-a-number gives nLow.
// A bare cast of a value outside int's range is undefined.
int ClampToInt(double d, int nLow, int nHigh)
{
    // Written as a negated test because each comparison with not-a-number is false, so such a
    // value ends here and never reaches the cast.
    if (!(d >= nLow))
        return nLow;
    if (d >= nHigh)
        return nHigh;
    return static_cast<int>(d);
}

// Raises the depth guard for one level of the parser's own recursion.
class CDepthGuard
{
public:
    // The destructor lowers the count on every way out, including an exception thrown by Fail.
    explicit CDepthGuard(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~CDepthGuard() { --m_nDepth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

private:
    int& m_nDepth;
};

// One method per level of binding, loosest first: or, and, not, comparison, add, multiply, unary
// minus, primary. Each asks the next tighter level for its operands and leaves m_nPos behind the
// text it used, so 1+2*3 becomes an Add of 1 and a Mul of 2 and 3. Type errors are raised here,
// which lets Eval work without checks of its own. The text and the variable list are held by
// reference and must outlive the parser.
class CParser
{
public:
    CParser(const std::string& strText, const std::vector<CExpression::SVariable>& aVariables)
        : m_strText(strText), m_aVariables(aVariables)
    {
    }

    // An expression must use up the whole text: for "1 2" the tree for 1 is built, then the rest
    // is refused at position 3.
    std::unique_ptr<SExprNode> ParseAll()
    {
        auto p = ParseOr();
        SkipBlanks();
        if (m_nPos < m_strText.size())
            Fail("unexpected text");
        return p;
    }

private:
    // Positions in messages count from 1. Without nPos the current reading place is reported;
    // callers pass one when the mistake lies further back.
    [[noreturn]] void Fail(const std::string& strWhat, size_t nPos = std::string::npos) const
    {
        const size_t n = (nPos == std::string::npos ? m_nPos : nPos) + 1;
        const std::string msg = "Expression \"" + m_strText + "\": " + strWhat + " at position " + std::to_string(n);
        throw CQorException(4, msg.c_str(), "Expression");
    }

    void SkipBlanks()
    {
        while (m_nPos < m_strText.size() && std::isspace(static_cast<unsigned char>(m_strText[m_nPos])))
            ++m_nPos;
    }

    // Takes psz if it comes next, in either case of letters. psz itself must be in capitals, since
    // only the expression's side is raised. Blanks in front are skipped even when nothing matches,
    // otherwise the reading place stays put.
    bool Accept(const char* psz)
    {
        SkipBlanks();
        const size_t n = std::strlen(psz);
        // m_nPos never passes the end of the text, so this difference cannot wrap around.
        if (m_strText.size() - m_nPos < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (std::toupper(static_cast<unsigned char>(m_strText[m_nPos + i])) != psz[i])
                return false;
        m_nPos += n;
        return true;
    }

    void Expect(const char* psz)
    {
        if (!Accept(psz))
            Fail(std::string("expected \"") + psz + "\"");
    }

    // Dates do not pass for text here: SUBSTR of a date field is refused, and DTOS has to turn it
    // into text first. Only ParseCompare lets the two kinds meet.
    void RequireType(const SExprNode& n, char cType, const char* pszWhere, size_t nPos) const
    {
        const bool bText = cType == 'C';
        const bool bOk = bText ? (n.cType == 'C') : (n.cType == cType);
        if (!bOk)
            Fail(std::string(pszWhere) + " needs a " +
                     (cType == 'C' ? "text" : cType == 'N' ? "number" : cType == 'D' ? "date" : "logical value"),
                 nPos);
    }

    // Nesting is bounded twice: the parser's recursion (parentheses, .NOT.,
    // unary minus) and the depth of the tree it builds (long chains of
    // operators), which the evaluator and the destructor walk recursively.
    void Nest(size_t nPos)
    {
        // The guard has already counted the level being entered, so kMaxDepth levels pass and the
        // next one fails. This stops the recursion before it can exhaust the stack.
        if (m_nNesting > CExpression::kMaxDepth)
            Fail("nested more than " + std::to_string(CExpression::kMaxDepth) + " levels deep", nPos);
    }

    // Appends an argument, so the order of the calls is the order in which Eval indexes aArgs. The
    // chain A+B+C nests to the left, an Add inside an Add, and has depth 3 without any
    // parentheses.
    void Attach(SExprNode& parent, std::unique_ptr<SExprNode> child)
    {
        parent.nDepth = std::max(parent.nDepth, child->nDepth + 1);
        parent.aArgs.push_back(std::move(child));
        if (parent.nDepth > CExpression::kMaxDepth)
            Fail("nested more than " + std::to_string(CExpression::kMaxDepth) + " levels deep");
    }

    // Makes a node without arguments; the callers attach those afterwards. Every text width passes
    // this check, which is why callers cap a computed width at kMaxWidth + 1: it stays small
    // enough to handle and is still refused.
    std::unique_ptr<SExprNode> Make(ENode e, char cType, int nWidth, size_t nPos = std::string::npos)
    {
        if (cType == 'C' && (nWidth < 0 || nWidth > CExpression::kMaxWidth))
            Fail("text wider than " + std::to_string(CExpression::kMaxWidth) + " characters", nPos);
        auto p = std::make_unique<SExprNode>();
        p->eKind = e;
        p->cType = cType;
        p->nWidth = nWidth;
        return p;
    }

    // The loosest level, and the way back in for parentheses and function arguments. Repeated
    // operators group to the left: each round makes the tree so far the left argument of a new
    // node.
    std::unique_ptr<SExprNode> ParseOr()
    {
        // Counting here covers parentheses and nested calls alike, since both recurse through this
        // method.
        const CDepthGuard guard(m_nNesting);
        Nest(m_nPos);
        auto left = ParseAnd();
        while (Accept(".OR."))
        {
            const size_t nPos = m_nPos;
            auto right = ParseAnd();
            RequireType(*left, 'L', ".OR.", nPos);
            RequireType(*right, 'L', ".OR.", nPos);
            auto p = Make(ENode::Or, 'L', 1);
            Attach(*p, std::move(left));
            Attach(*p, std::move(right));
            left = std::move(p);
        }
        return left;
    }

    // Binds tighter than .OR., so A .OR. B .AND. C is A or (B and C). It needs no guard, as it is
    // reached again only through levels that count themselves.
    std::unique_ptr<SExprNode> ParseAnd()
    {
        auto left = ParseNot();
        while (Accept(".AND."))
        {
            const size_t nPos = m_nPos;
            auto right = ParseNot();
            RequireType(*left, 'L', ".AND.", nPos);
            RequireType(*right, 'L', ".AND.", nPos);
            auto p = Make(ENode::And, 'L', 1);
            Attach(*p, std::move(left));
            Attach(*p, std::move(right));
            left = std::move(p);
        }
        return left;
    }

    // Sits above the comparison, so .NOT. A = B negates the result of A = B rather than A. It
    // calls itself to allow .NOT. several times in a row, and each one counts as a level.
    std::unique_ptr<SExprNode> ParseNot()
    {
        if (Accept(".NOT."))
        {
            const size_t nPos = m_nPos;
            const CDepthGuard guard(m_nNesting);
            Nest(nPos);
            auto arg = ParseNot();
            RequireType(*arg, 'L', ".NOT.", nPos);
            auto p = Make(ENode::Not, 'L', 1);
            Attach(*p, std::move(arg));
            return p;
        }
        return ParseCompare();
    }

    // Takes at most one comparison. In A = B = C the second operator is left unread, and the
    // caller then stops at it unless parentheses group the first pair.
    std::unique_ptr<SExprNode> ParseCompare()
    {
        auto left = ParseAdd();
        // Longer operators come before those they begin with. With "<" ahead of "<=", the text A
        // <= B would match "<" and leave "=" where an operand is expected.
        static const char* const s_aOps[] = {"<>", "!=", "<=", ">=", "==", "=", "<", ">", "#"};
        for (const char* pszOp : s_aOps)
        {
            const size_t nPos = m_nPos;
            if (Accept(pszOp))
            {
                auto right = ParseAdd();
                const bool bText = left->cType == 'C' || left->cType == 'D';
                const bool bTextRight = right->cType == 'C' || right->cType == 'D';
                // Text and dates may be compared with each other, because Eval compares both as
                // strings. Numbers go only with numbers and logical values only with logical
                // values.
                if (bText != bTextRight || (!bText && left->cType != right->cType))
                    Fail("comparison of values of different kinds", nPos);
                auto p = Make(ENode::Compare, 'L', 1);
                p->strOp = pszOp;
                Attach(*p, std::move(left));
                Attach(*p, std::move(right));
                return p;
            }
        }
        return left;
    }

    std::unique_ptr<SExprNode> ParseAdd()
    {
        auto left = ParseMul();
        for (;;)
        {
            // Blanks are skipped by hand because the minus below is tested without Accept: it must
            // look one character ahead, so that the arrow "->" is not taken for a subtraction.
            SkipBlanks();
            const size_t nPos = m_nPos;
            ENode e;
            if (Accept("+"))
                e = ENode::Add;
            else if (m_nPos < m_strText.size() && m_strText[m_nPos] == '-' &&
                     !(m_nPos + 1 < m_strText.size() && m_strText[m_nPos + 1] == '>'))
            {
                ++m_nPos;
                e = ENode::Sub;
            }
            else
                return left;
            auto right = ParseMul();
            std::unique_ptr<SExprNode> p;
            // The width of joined texts is the sum of both: 10 and 6 give 16. "+" is chosen by the
            // operand types, so text and number cannot be mixed.
            if (e == ENode::Add && left->cType == 'C' && right->cType == 'C')
                p = Make(ENode::Add, 'C', std::min(left->nWidth + right->nWidth, CExpression::kMaxWidth + 1), nPos);
            else if (left->cType == 'N' && right->cType == 'N')
                p = Make(e, 'N', 0);
            else
                Fail(e == ENode::Add ? "\"+\" joins two texts or adds two numbers" : "\"-\" needs two numbers", nPos);
            Attach(*p, std::move(left));
            Attach(*p, std::move(right));
            left = std::move(p);
        }
    }

    // Groups to the left like ParseAdd: 8/4/2 is (8/4)/2 and gives 1. Operands come from
    // ParseUnary, so a minus belongs to its factor alone, as in 2*-3.
    std::unique_ptr<SExprNode> ParseMul()
    {
        auto left = ParseUnary();
        for (;;)
        {
            const size_t nPos = m_nPos;
            ENode e;
            if (Accept("*"))
                e = ENode::Mul;
            else if (Accept("/"))
                e = ENode::Div;
            else
                return left;
            auto right = ParseUnary();
            RequireType(*left, 'N', e == ENode::Mul ? "\"*\"" : "\"/\"", nPos);
            RequireType(*right, 'N', e == ENode::Mul ? "\"*\"" : "\"/\"", nPos);
            auto p = Make(e, 'N', 0);
            Attach(*p, std::move(left));
            Attach(*p, std::move(right));
            left = std::move(p);
        }
    }

    // The minus applies to what ParseUnary reads next, so --5 gives 5. A negative number is
    // therefore a Negate node over a literal, not a literal itself.
    std::unique_ptr<SExprNode> ParseUnary()
    {
        SkipBlanks();
        const size_t nPos = m_nPos;
        if (m_nPos < m_strText.size() && m_strText[m_nPos] == '-')
        {
            ++m_nPos;
            const CDepthGuard guard(m_nNesting);
            Nest(nPos);
            auto arg = ParseUnary();
            RequireType(*arg, 'N', "\"-\"", nPos);
            auto p = Make(ENode::Negate, 'N', 0);
            Attach(*p, std::move(arg));
            return p;
        }
        return ParsePrimary();
    }

    // A whole number literal argument (a width or a length), for widths;
    // values beyond any width are held just past kMaxWidth, so that Make
    // refuses them instead of a cast overflowing.
    static int ConstantInt(const SExprNode& n, int nDefault)
    {
        // Only a literal's value is known while parsing; for anything computed the caller's
        // default stands.
        if (n.eKind == ENode::Literal && n.cType == 'N')
            return ClampToInt(n.literal.dNumber, -CExpression::kMaxWidth - 1, CExpression::kMaxWidth + 1);
        return nDefault;
    }

    // Reads one operand, told apart by its first character: parenthesis, quote, digit or point,
    // else a name. A name followed by a parenthesis is a function, any other must be a known
    // variable.
    std::unique_ptr<SExprNode> ParsePrimary()
    {
        SkipBlanks();
        if (m_nPos >= m_strText.size())
            Fail("expression ends too early");
        const size_t nStart = m_nPos;
        const char c = m_strText[m_nPos];
        // Parentheses leave no node of their own; they only decide which tree the surrounding
        // operator receives.
        if (c == '(')
        {
            ++m_nPos;
            auto p = ParseOr();
            Expect(")");
            return p;
        }
        if (c == '\'' || c == '"')
        {
            // A text runs to the next quote of the same kind and knows no escapes. One that
            // contains a single quote has to be written in double quotes, and the other way round.
            const size_t nEnd = m_strText.find(c, m_nPos + 1);
            if (nEnd == std::string::npos)
                Fail("text literal without its closing quote");
            std::string s = m_strText.substr(m_nPos + 1, nEnd - m_nPos - 1);
            m_nPos = nEnd + 1;
            auto p = Make(ENode::Literal, 'C', static_cast<int>(std::min<size_t>(s.size(), CExpression::kMaxWidth + 1)), nStart);
            p->literal = SExprValue::Text(std::move(s));
            return p;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
        {
            // A point can open .T., .F. or a number such as .5. The logical values are tried
            // first, because strtod finds no number in them.
            if (Accept(".T."))
            {
                auto p = Make(ENode::Literal, 'L', 1);
                p->literal = SExprValue::Logical(true);
                return p;
            }
            if (Accept(".F."))
            {
                auto p = Make(ENode::Literal, 'L', 1);
                p->literal = SExprValue::Logical(false);
                return p;
            }
            char* pEnd = nullptr;
            const double d = std::strtod(m_strText.c_str() + m_nPos, &pEnd);
            // strtod leaves pEnd at the start when it read nothing, as for a lone point.
            if (pEnd == m_strText.c_str() + m_nPos)
                Fail("unexpected character");
            m_nPos = static_cast<size_t>(pEnd - m_strText.c_str());
            auto p = Make(ENode::Literal, 'N', 0);
            p->literal = SExprValue::Number(d);
            return p;
        }
        if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_'))
            Fail("unexpected character");

        // Collects letters, digits, underscores and arrows into one name, so ITEM->CODE is looked
        // up as a whole. A blank before or after the arrow ends the name there.
        std::string strName;
        for (;;)
        {
            while (m_nPos < m_strText.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_strText[m_nPos])) || m_strText[m_nPos] == '_'))
                strName += m_strText[m_nPos++];
            // compare accepts a position equal to the length, so a name at the very end of the
            // text needs no separate check.
            if (m_strText.compare(m_nPos, 2, "->") == 0)
            {
                strName += "->";
                m_nPos += 2;
                continue;
            }
            break;
        }
        const std::string strUpper = Upper(strName);
        SkipBlanks();
        // The parenthesis alone decides, so a variable that shares a function's name stays usable
        // without one.
        if (m_nPos < m_strText.size() && m_strText[m_nPos] == '(')
        {
            ++m_nPos;
            std::vector<std::unique_ptr<SExprNode>> aArgs;
            std::vector<size_t> aPos;
            SkipBlanks();
            if (!Accept(")"))
            {
                for (;;)
                {
                    SkipBlanks();
                    // aPos runs parallel to aArgs and is taken after the blanks, so that a type
                    // error points at the first character of the argument.
                    aPos.push_back(m_nPos);
                    aArgs.push_back(ParseOr());
                    if (Accept(")"))
                        break;
                    Expect(",");
                }
            }
            return MakeFunction(strUpper, std::move(aArgs), aPos, nStart);
        }
        // Names match without regard to case, and the first of two equal names wins.
        for (size_t i = 0; i < m_aVariables.size(); ++i)
        {
            if (Upper(m_aVariables[i].strName) == strUpper)
            {
                const auto& var = m_aVariables[i];
                // A type M variable is handled as text from here on. Dates always count as 8 wide
                // and logical values as 1, whatever the list says; other types keep their listed
                // width, and Make refuses a text width below zero.
                char cType = var.cType == 'M' ? 'C' : var.cType;
                int nWidth = var.cType == 'D' ? 8 : var.cType == 'L' ? 1 : var.nWidth;
                auto p = Make(ENode::Variable, cType, nWidth, nStart);
                p->nVariable = static_cast<int>(i);
                return p;
            }
        }
        Fail("unknown name " + strName, nStart);
    }

    // Checks the arguments, then settles type and width of the result, and attaches the arguments
    // last. strName arrives in capitals.
    std::unique_ptr<SExprNode> MakeFunction(const std::string& strName, std::vector<std::unique_ptr<SExprNode>> aArgs,
                                            const std::vector<size_t>& aPos, size_t nStart)
    {
        // Has to run first in each branch: the lines after it index aArgs and aPos without looking
        // at their size.
        auto needArgs = [&](size_t nMin, size_t nMax) {
            if (aArgs.size() < nMin || aArgs.size() > nMax)
                Fail(strName + " takes " + std::to_string(nMin) +
                         (nMax != nMin ? " to " + std::to_string(nMax) : std::string()) + " arguments",
                     nStart);
        };
        std::unique_ptr<SExprNode> p;
        if (strName == "COMPACT" || strName == "QORORD" || strName == "UPPER")
        {
            needArgs(1, 1);
            RequireType(*aArgs[0], 'C', strName.c_str(), aPos[0]);
            const int w = aArgs[0]->nWidth;
            // The result is never wider than its source and never wider than kCompactWidth; the
            // other two functions keep the source's width.
            if (strName == "COMPACT")
                p = Make(ENode::Compact, 'C', std::min(w, CExpression::kCompactWidth));
            else
                p = Make(strName == "QORORD" ? ENode::QorOrd : ENode::Upper, 'C', w);
        }
        else if (strName == "DTOS" || strName == "DATE3")
        {
            needArgs(1, 1);
            RequireType(*aArgs[0], 'D', strName.c_str(), aPos[0]);
            p = strName == "DTOS" ? Make(ENode::DtoS, 'C', 8) : Make(ENode::Date3, 'C', 3);
        }
        else if (strName == "STR")
        {
            needArgs(1, 3);
            RequireType(*aArgs[0], 'N', "STR", aPos[0]);
            for (size_t i = 1; i < aArgs.size(); ++i)
                RequireType(*aArgs[i], 'N', "STR", aPos[i]);
            // The width is 10 when none is given or when it is not a literal, since it must be
            // fixed before any value is known.
            const int w = aArgs.size() > 1 ? ConstantInt(*aArgs[1], 10) : 10;
            // Only a second argument can bring the width below 1, so aPos[1] exists whenever this
            // fails.
            if (w < 1)
                Fail("STR needs a width of at least 1", aPos[1]);
            p = Make(ENode::Str, 'C', w, aArgs.size() > 1 ? aPos[1] : nStart);
        }
        else if (strName == "SUBSTR")
        {
            needArgs(2, 3);
            RequireType(*aArgs[0], 'C', "SUBSTR", aPos[0]);
            RequireType(*aArgs[1], 'N', "SUBSTR", aPos[1]);
            // What is left of the text from the start on: 20 wide from position 5 leaves 20 - 5 +
            // 1 = 16. A start that is not a literal counts as 1, which gives the largest width it
            // could need. A start past the end goes negative and is raised to 0 below.
            int w = aArgs[0]->nWidth - ConstantInt(*aArgs[1], 1) + 1;
            if (aArgs.size() > 2)
            {
                RequireType(*aArgs[2], 'N', "SUBSTR", aPos[2]);
                // A literal length replaces that remainder, even when it is longer than the text.
                w = ConstantInt(*aArgs[2], w);
            }
            p = Make(ENode::SubStr, 'C', std::max(w, 0), aArgs.size() > 2 ? aPos[2] : nStart);
        }
        else if (strName == "IIF")
        {
            needArgs(3, 3);
            RequireType(*aArgs[0], 'L', "IIF", aPos[0]);
            const char a = aArgs[1]->cType, b = aArgs[2]->cType;
            if (a != b)
                Fail("IIF branches of different kinds", aPos[2]);
            // The wider branch sets the width, so the result is equally wide whichever branch is
            // taken: branches of 2 and 5 give 5.
            p = Make(ENode::Iif, a, std::max(aArgs[1]->nWidth, aArgs[2]->nWidth), nStart);
        }
        else if (strName == "VAL")
        {
            needArgs(1, 1);
            RequireType(*aArgs[0], 'C', "VAL", aPos[0]);
            p = Make(ENode::Val, 'N', 0);
        }
        else
            Fail("unknown function " + strName, nStart);
        // Attached in written order, which is the order Eval expects, for example condition, then,
        // else for IIF.
        for (auto& pArg : aArgs)
            Attach(*p, std::move(pArg));
        return p;
    }

    const std::string& m_strText;
    const std::vector<CExpression::SVariable>& m_aVariables;
    // Offset of the next unread character, counted from 0.
    size_t m_nPos = 0;
    // Levels open right now in ParseOr, ParseNot and ParseUnary; the guards bring it back down as
    // those return.
    int m_nNesting = 0;
};

// A value that is not logical counts as false.
bool Truth(const SExprValue& v) { return v.cKind == 'L' ? v.bLogical : false; }

// Works out a node from its arguments, depth first, relying on the kinds the parser has checked.
// Nothing is remembered between nodes: a variable used twice is looked up twice. The recursion
// goes no deeper than kMaxDepth, as Attach saw to.
SExprValue Eval(const SExprNode& n, const CExpression::Lookup& fnLookup)
{
    switch (n.eKind)
    {
    case ENode::Variable:
    {
        SExprValue v = fnLookup(n.nVariable);
        // The lookup may deliver a value of any length. Fitting it here keeps each part of a
        // joined text at a fixed place.
        if (n.cType == 'C' || n.cType == 'D')
            v.str = Fit(std::move(v.str), n.nWidth);
        return v;
    }
    case ENode::Literal:
        return n.literal;
    case ENode::Negate:
        return SExprValue::Number(-Eval(*n.aArgs[0], fnLookup).dNumber);
    case ENode::Not:
        return SExprValue::Logical(!Truth(Eval(*n.aArgs[0], fnLookup)));
    case ENode::And:
        // The second side is evaluated only when the first has not settled the answer, so its
        // variables may not be looked up at all. Or works the same way.
        return SExprValue::Logical(Truth(Eval(*n.aArgs[0], fnLookup)) && Truth(Eval(*n.aArgs[1], fnLookup)));
    case ENode::Or:
        return SExprValue::Logical(Truth(Eval(*n.aArgs[0], fnLookup)) || Truth(Eval(*n.aArgs[1], fnLookup)));
    case ENode::Add:
    case ENode::Sub:
    case ENode::Mul:
    case ENode::Div:
    {
        SExprValue a = Eval(*n.aArgs[0], fnLookup);
        SExprValue b = Eval(*n.aArgs[1], fnLookup);
        // Only Add can have text type. The operands have been through their own nodes, so they are
        // joined as they come.
        if (n.cType == 'C')
            return SExprValue::Text(std::move(a.str) + b.str);
        switch (n.eKind)
        {
        case ENode::Add: return SExprValue::Number(a.dNumber + b.dNumber);
        case ENode::Sub: return SExprValue::Number(a.dNumber - b.dNumber);
        case ENode::Mul: return SExprValue::Number(a.dNumber * b.dNumber);
        // Division by zero gives 0 instead of infinity, so 7/0 is 0.
        default: return SExprValue::Number(b.dNumber == 0 ? 0 : a.dNumber / b.dNumber);
        }
    }
    case ENode::Compare:
    {
        const SExprValue a = Eval(*n.aArgs[0], fnLookup);
        const SExprValue b = Eval(*n.aArgs[1], fnLookup);
        // All kinds are brought to one sign, below, equal to or above 0, and the operator is
        // applied to that afterwards. Texts lose their trailing blanks first, so a field holding
        // AB padded to 10 equals the literal AB.
        int c;
        if (a.cKind == 'N')
            c = a.dNumber < b.dNumber ? -1 : a.dNumber > b.dNumber ? 1 : 0;
        else if (a.cKind == 'L')
            c = static_cast<int>(a.bLogical) - static_cast<int>(b.bLogical);
        else
            c = RightTrim(a.str).compare(RightTrim(b.str));
        // The last branch stands for ">=". An operator added to the parser's list needs its own
        // branch here, or it would act as that one.
        const std::string& op = n.strOp;
        bool b2;
        if (op == "=" || op == "==")
            b2 = c == 0;
        else if (op == "<>" || op == "!=" || op == "#")
            b2 = c != 0;
        else if (op == "<")
            b2 = c < 0;
        else if (op == ">")
            b2 = c > 0;
        else if (op == "<=")
            b2 = c <= 0;
        else
            b2 = c >= 0;
        return SExprValue::Logical(b2);
    }
    case ENode::Compact:
        // Fitted again, because the length of the new text need not be the width settled for the
        // node.
        return SExprValue::Text(Fit(Compact(Eval(*n.aArgs[0], fnLookup).str), n.nWidth));
    case ENode::QorOrd:
        return SExprValue::Text(Fit(CollationKey(Eval(*n.aArgs[0], fnLookup).str), n.nWidth));
    case ENode::Upper:
        return SExprValue::Text(Upper(Eval(*n.aArgs[0], fnLookup).str));
    case ENode::DtoS:
        // A date value already carries its text in str, so DTOS only has to bring it to 8
        // characters.
        return SExprValue::Text(Fit(Eval(*n.aArgs[0], fnLookup).str, 8));
    case ENode::Date3:
        return SExprValue::Text(Fit(Date3(Eval(*n.aArgs[0], fnLookup).str), 3));
    case ENode::Str:
    {
        const double d = Eval(*n.aArgs[0], fnLookup).dNumber;
        // More decimals than the width cannot fit whatever the number.
        const int nDec = n.aArgs.size() > 2 ? ClampToInt(Eval(*n.aArgs[2], fnLookup).dNumber, 0, n.nWidth) : 0;
        // The first call only measures, since a large number can print far longer than its column.
        // STR(3.14159, 6, 2) gives 3.14 with two blanks in front; 12345 in a width of 4 measures 5
        // and becomes four asterisks.
        const int nLength = std::snprintf(nullptr, 0, "%*.*f", n.nWidth, nDec, d);
        // One character more than measured, for the terminating zero that snprintf writes;
        // pop_back removes it again.
        std::string s(static_cast<size_t>(std::max(nLength, 0)) + 1, '\0');
        std::snprintf(s.data(), s.size(), "%*.*f", n.nWidth, nDec, d);
        s.pop_back();
        if (nLength < 0 || static_cast<int>(s.size()) > n.nWidth)
            s.assign(static_cast<size_t>(n.nWidth), '*');  // does not fit, as a report column shows it
        return SExprValue::Text(std::move(s));
    }
    case ENode::SubStr:
    {
        const std::string s = Eval(*n.aArgs[0], fnLookup).str;
        // Positions count from 1 in expressions and from 0 in the string. A start of 0 or less
        // reads from the first character.
        int nStart = ClampToInt(Eval(*n.aArgs[1], fnLookup).dNumber, 1, INT_MAX) - 1;
        // A start inside a character begins at the next whole one.
        for (int nSkip = 0; nSkip < 3 && nStart < static_cast<int>(s.size()) &&
                            (static_cast<unsigned char>(s[static_cast<size_t>(nStart)]) & 0xC0) == 0x80;
             ++nSkip)
            ++nStart;
        // substr throws for a start beyond the end, so that case gives an empty text, which Fit
        // then brings to the width.
        std::string r = nStart < static_cast<int>(s.size()) ? s.substr(static_cast<size_t>(nStart)) : std::string();
        // The length is applied here: the parser stored it as the node's width, and the third
        // argument is not evaluated.
        return SExprValue::Text(Fit(std::move(r), n.nWidth));
    }
    case ENode::Iif:
    {
        // Only the branch chosen is evaluated.
        SExprValue v = Truth(Eval(*n.aArgs[0], fnLookup)) ? Eval(*n.aArgs[1], fnLookup) : Eval(*n.aArgs[2], fnLookup);
        if (n.cType == 'C')
            v.str = Fit(std::move(v.str), n.nWidth);
        return v;
    }
    case ENode::Val:
        // Reads the number at the front of the text and ignores the rest: 12AB gives 12, and a
        // text without a number gives 0.
        return SExprValue::Number(std::strtod(Eval(*n.aArgs[0], fnLookup).str.c_str(), nullptr));
    }
    return {};
}

// The first variable a node refers to, or -1.
int FirstVariable(const SExprNode& n)
{
    if (n.eKind == ENode::Variable)
        return n.nVariable;
    // Arguments are searched in written order, each to its full depth before the next.
    for (const auto& p : n.aArgs)
    {
        const int i = FirstVariable(*p);
        if (i >= 0)
            return i;
    }
    return -1;
}

// Flattens a chain of text joins into its parts from left to right: A + UPPER(B) + C gives three
// terms, with parentheses or without. A sum of numbers is a single term. The pointers lead into
// the tree and own nothing.
void CollectTerms(const SExprNode& n, std::vector<const SExprNode*>& aTerms)
{
    if (n.eKind == ENode::Add && n.cType == 'C')
    {
        CollectTerms(*n.aArgs[0], aTerms);
        CollectTerms(*n.aArgs[1], aTerms);
    }
    else
        aTerms.push_back(&n);
}

}  // namespace
}  // namespace qordb

using qordb::SExprNode;

// Parses at once and throws CQorException when the text is wrong; a null text is treated as empty
// and fails like one. The parser is given the members, not the arguments, so its references stay
// valid whatever the caller passed.
CExpression::CExpression(const char* pszText, const std::vector<SVariable>& aVariables)
    : m_strText(pszText ? pszText : ""), m_aVariables(aVariables)
{
    qordb::CParser parser(m_strText, m_aVariables);
    m_pRoot = parser.ParseAll();
    // These pointers are good as long as m_pRoot keeps its tree.
    qordb::CollectTerms(*m_pRoot, m_aTerms);
    if (m_pRoot->cType != 'C')
        return;
    // m_aJoined is filled only when every term is a plain text variable. NAME + CODE lists two
    // variables with their widths; NAME + UPPER(CODE) clears the list, so it never holds just the
    // first part of an expression.
    for (const SExprNode* pTerm : m_aTerms)
    {
        if (pTerm->eKind != qordb::ENode::Variable || pTerm->cType != 'C' || pTerm->nWidth < 0)
        {
            m_aJoined.clear();
            return;
        }
        m_aJoined.push_back({pTerm->nVariable, pTerm->nWidth});
    }
}

// Defined here because destroying the tree needs the full SExprNode, which is known only in this
// file.
CExpression::~CExpression() = default;

namespace {

// Evaluation failures leave as the engine's exception, which every caller
// handles, never as a bare standard one.
template <typename F>
auto Guarded(const std::string& strText, F fn) -> decltype(fn())
{
    try
    {
        return fn();
    }
    catch (const CException&)
    {
        // The engine's own exceptions, for example one thrown by the lookup, pass on unchanged.
        throw;
    }
    catch (const std::exception& ex)
    {
        const std::string msg = "Expression \"" + strText + "\": " + ex.what();
        throw CQorException(4, msg.c_str(), "Expression");
    }
}

}  // namespace

SExprValue CExpression::Evaluate(const Lookup& fnLookup) const
{
    return Guarded(m_strText, [&] { return qordb::Eval(*m_pRoot, fnLookup); });
}

// Numbers come without trailing zeros and logical values as T or F; texts keep the padding of
// their width.
std::string CExpression::EvaluateText(const Lookup& fnLookup) const
{
    const SExprValue v = Evaluate(fnLookup);
    switch (v.cKind)
    {
    case 'N': return qordb::NumberText(v.dNumber);
    case 'L': return v.bLogical ? "T" : "F";
    default: return v.str;
    }
}

char CExpression::GetType() const { return m_pRoot->cType; }

int CExpression::GetWidth() const { return m_pRoot->cType == 'C' ? m_pRoot->nWidth : 0; }

// An index outside the terms gives 0 rather than an error.
int CExpression::GetTermWidth(int nTerm) const
{
    return nTerm >= 0 && nTerm < GetTermCount() ? m_aTerms[static_cast<size_t>(nTerm)]->nWidth : 0;
}

// Gives the form strPart takes in one term of a key, without a record to read from. The term's
// first variable is given strPart and the term is evaluated: for UPPER(NAME), smith becomes SMITH
// at the term's width.
std::string CExpression::EvaluateTermFor(int nTerm, const std::string& strPart) const
{
    if (nTerm < 0 || nTerm >= GetTermCount())
        return strPart;
    const SExprNode& term = *m_aTerms[static_cast<size_t>(nTerm)];
    const int nBound = qordb::FirstVariable(term);
    if (nBound < 0 || term.cType != 'C')
        return qordb::Fit(strPart, term.nWidth);
    // A text field alone, the term of most keys a seek is made for: the
    // part at the term's width, as the evaluation below would give it.
    if (term.eKind == qordb::ENode::Variable)
    {
        const char cType = m_aVariables[static_cast<size_t>(nBound)].cType;
        if (cType != 'N' && cType != 'D' && cType != 'L')
            return qordb::Fit(strPart, term.nWidth);
    }
    // Stands in for a record. Variables other than the bound one read as 0, false or empty, and
    // the bound one is converted from text to its own type.
    auto fnLookup = [&](int nVariable) -> SExprValue {
        const SVariable& var = m_aVariables[static_cast<size_t>(nVariable)];
        const bool bBound = nVariable == nBound;
        switch (var.cType)
        {
        case 'N': return SExprValue::Number(bBound ? std::strtod(strPart.c_str(), nullptr) : 0);
        case 'D': return SExprValue::Date(bBound ? strPart : std::string());
        case 'L': return SExprValue::Logical(bBound && (strPart == "T" || strPart == "Y"));
        default: return SExprValue::Text(bBound ? strPart : std::string());
        }
    };
    return Guarded(m_strText, [&] { return qordb::Fit(qordb::Eval(term, fnLookup).str, term.nWidth); });
}
