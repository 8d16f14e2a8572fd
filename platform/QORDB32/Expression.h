// CExpression: the engine's expression language, parsed once and evaluated
// in C++. Index keys ("BORRCODE+DTOS(DUEDATE)") and fee formulas use it.
//
// Language
//   names        variables the caller declares (field names; "A->B" is one
//                name, for callers that resolve links); case is ignored
//   literals     'text', "text", numbers (12, 3.5), .T. and .F.
//   operators    + (joins texts, adds numbers), - * / on numbers,
//                = == <> != # < > <= >= (texts compare without trailing
//                blanks), .AND. .OR. .NOT., parentheses
//   functions    COMPACT(t)  t without blanks, as CSortOrder::Compact
//                QORORD(t)   t's collation key, as CSortOrder::ReOrder
//                UPPER(t)    ASCII upper case
//                DTOS(d)     8 characters YYYYMMDD (blank for no date)
//                DATE3(d)    the three-character form of CDate::AsDate3
//                STR(n, w[, d]) n right-aligned in w characters, d decimals
//                SUBSTR(t, start, len) from 1-based start
//                IIF(c, a, b)
//                VAL(t)      the number a text starts with
//
// Widths: every text value has a fixed width, so that the parts of a joined
// key line up: a field its width, a literal its length, DTOS 8, DATE3 3,
// STR w, SUBSTR len, IIF the wider branch, COMPACT at most kCompactWidth
// (the temporary tables' key lengths count a compacted 40-character title
// as 35). A text is padded with blanks or cut to its width as it is made.
// The terms of an expression are the operands of its top-level "+" when the
// result is a text; Key builds keys term by term.
//
// Errors throw CQorException naming the expression, the position (from 1)
// and what is wrong; so do nesting deeper than kMaxDepth and texts wider
// than kMaxWidth, and any failure while evaluating. Immutable after construction: any thread may evaluate.
#pragma once

#include "QORDB32/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qordb {
struct SExprNode;
}

// A value during evaluation. Dates are texts YYYYMMDD, blank when unset.
struct SExprValue
{
    char cKind = 'C';  // 'C' text, 'N' number, 'D' date, 'L' logical
    std::string str;   // 'C' and 'D'
    double dNumber = 0;
    bool bLogical = false;

    static SExprValue Text(std::string s) { SExprValue v; v.cKind = 'C'; v.str = std::move(s); return v; }
    static SExprValue Number(double d) { SExprValue v; v.cKind = 'N'; v.dNumber = d; return v; }
    static SExprValue Date(std::string s) { SExprValue v; v.cKind = 'D'; v.str = std::move(s); return v; }
    static SExprValue Logical(bool b) { SExprValue v; v.cKind = 'L'; v.bLogical = b; return v; }
};

class CExpression
{
public:
    // A name the expression may use, with the kind and width of its values.
    struct SVariable
    {
        std::string strName;  // compared without regard to case
        char cType = 'C';     // 'C', 'N', 'D', 'L', 'M'
        int nWidth = 0;
        int nDecimals = 0;
    };
    // The value of variable nVariable (an index into the declared list).
    using Lookup = std::function<SExprValue(int nVariable)>;

    static constexpr int kCompactWidth = 35;
    // Bounds on what an expression may ask for, from code or from a table's
    // stored index expressions: levels of nesting, and the width of any text.
    static constexpr int kMaxDepth = 100;
    static constexpr int kMaxWidth = 4096;

    CExpression(const char* pszText, const std::vector<SVariable>& aVariables);
    CExpression(const CExpression&) = delete;
    CExpression& operator=(const CExpression&) = delete;
    ~CExpression();

    [[nodiscard]] SExprValue Evaluate(const Lookup& fnLookup) const;
    // The result as text: texts as they are, numbers without trailing zeros,
    // dates YYYYMMDD, logicals "T"/"F".
    [[nodiscard]] std::string EvaluateText(const Lookup& fnLookup) const;

    [[nodiscard]] const std::string& GetText() const { return m_strText; }
    [[nodiscard]] char GetType() const;  // kind of the result
    [[nodiscard]] int GetWidth() const;  // width of a text result

    // Terms of a text expression (one term for anything else).
    [[nodiscard]] int GetTermCount() const { return static_cast<int>(m_aTerms.size()); }
    [[nodiscard]] int GetTermWidth(int nTerm) const;
    // The term's value when its first variable takes the text strPart and
    // every other variable is blank: how a key part is made from a value.
    [[nodiscard]] std::string EvaluateTermFor(int nTerm, const std::string& strPart) const;

    // A text expression that only joins text variables ("A+B+C", or one
    // alone): its parts in order, each a variable and the width its text
    // is fitted to. The expression's value is then the parts' texts, each
    // fitted, end to end, which a key maker builds without evaluating.
    // Empty for any other expression.
    struct SJoinedPart
    {
        int nVariable = -1;
        int nWidth = 0;
    };
    [[nodiscard]] const std::vector<SJoinedPart>& JoinedParts() const { return m_aJoined; }

private:
    std::string m_strText;
    std::vector<SVariable> m_aVariables;
    std::unique_ptr<qordb::SExprNode> m_pRoot;
    std::vector<const qordb::SExprNode*> m_aTerms;
    std::vector<SJoinedPart> m_aJoined;
};
