// CZMTElement: the base of every element of a report layout model and of the
// layout file itself. It holds the tokenizer (GetToken) and the helpers the
// element parsers share: reading a token that must be there, reading a
// number, raising a format error. The layout language is described in
// ZMTFile.h.
//
// Parse receives the token that named the element and returns with the
// token that follows the element already read into the same string (REPORT
// and BLOCK excepted: they return after their closing keyword). Elements own
// the elements they list. A model is built and run on one thread; only the
// lines of a long INSERT's records are also built on worker threads
// (ZMTRecordWorkers.h), through the shared paths, which change nothing of
// the model (CZMTField::EvaluateShared).
#pragma once

#include "QORDB32/Text.h"

#include <memory>
#include <vector>

class CZMTFile;

// What an element is; the run tells elements apart by it.
enum class EZMTKind
{
    Element,
    Report,
    Block,
    Unit,
    Line,
    Column,
    Field,
    Insert,
    Add,
    Increment,
    Zero,
    Create,
    File
};

class CZMTElement
{
public:
    CZMTElement() = default;
    virtual ~CZMTElement() = default;
    CZMTElement(const CZMTElement&) = delete;
    CZMTElement& operator=(const CZMTElement&) = delete;

    virtual EZMTKind GetKind() const { return EZMTKind::Element; }
    // The run-time class name ("CZMTLine" ...).
    virtual const char* GetClassName() const { return "CZMTElement"; }

    // Reads the element from the token stream; strToken holds the token that
    // named it and, on return, the token after it. The base reads nothing.
    virtual void Parse(CZMTFile& file, CText& strToken);
    // The next token of file into strToken, upper-cased when bUpper; false
    // (strToken empty) at the end of the file.
    virtual bool GetToken(CZMTFile& file, CText& strToken, bool bUpper);

    // The format errors: a CZMTFormatError with the fault text of string
    // nFaultID; pszToken (the token of a syntax error, the block of an
    // endless INSERT) follows the fault after CR LF.
    [[noreturn]] static void ThrowFormatError(unsigned nFaultID, const char* pszToken = nullptr);

protected:
    // GetToken that raises "Unexpected end of file" at the end.
    void NextToken(CZMTFile& file, CText& strToken, bool bUpper = true);
    // The number strText holds, cut toward zero; raises "Numerical value
    // expected" when it is not numeric.
    static int ReadNumber(const CText& strText);
    // As ReadNumber, and raises "Numerical value must be positive" below 1.
    static int ReadPositive(const CText& strText);
    // The indent of an INDENT option: 4 for the word alone, otherwise the
    // number from its eighth character on (the seventh, normally '=', is not
    // looked at), at least 1.
    static int ReadIndent(const CText& strToken);
    static bool StartsWith(const CText& strText, const char* pszPrefix);
};

using CZMTElementList = std::vector<std::unique_ptr<CZMTElement>>;

// String ids of the module's texts that the layout code raises. Plain
// unsigned constants: CText's id constructor takes integers, not enums.
constexpr unsigned kTextFormatError = 40201;
constexpr unsigned kTextUnexpectedEnd = 40202;
constexpr unsigned kTextNumberExpected = 40203;
constexpr unsigned kTextNumberPositive = 40204;
constexpr unsigned kTextInvalidHeading = 40205;
constexpr unsigned kTextSyntaxError = 40206;
constexpr unsigned kTextTrue = 40207;
constexpr unsigned kTextFalse = 40208;
constexpr unsigned kTextAbortMessage = 40209;
constexpr unsigned kTextAbortCaption = 40210;
constexpr unsigned kTextNoReport = 40211;
constexpr unsigned kTextInsertCycle = 40212;
constexpr unsigned kTextLine = 40213;
