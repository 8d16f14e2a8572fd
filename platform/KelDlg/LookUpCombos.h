// The lookup combos of the desk, the rules and the circulation files, and
// the name classes that give one-letter codes their display names. Each
// combo owns the table view it fills from (opened read-only at the first
// Fill), selects by code (SelectCode) and answers the selected code
// (GetCode), its description (GetDesc) and fields of the selected record
// (GetField); see LookUpCombo.h. UI thread.
#pragma once

#include "KelDlg/LookUpCombo.h"

// ---- Name classes -------------------------------------------------------------------

// The one-character enumerations name the codes the system knows; the
// underlying type is char, so any other code read from outside passes
// through unchanged as itself.

// Borrower types: D student, F staff, E external, I institution.
class CBorrowerType
{
public:
    enum Type : char
    {
        Blank = ' ',
        Student = 'D',
        Staff = 'F',
        External = 'E',
        Institution = 'I',
    };

    // The display name of a type letter; empty for an unknown letter.
    static CText GetName(char cType);
};

// Interest-profile authority files: A author, D department, P periodical,
// R series, S subject, T topic.
class CSDIAuthorityFile
{
public:
    static CText GetName(char cFile);
};

// Library calendar day types: S school day (open), W weekend and H holiday
// (closed). Other codes are open days of the library's own naming.
class CLibraryCalendarDay
{
public:
    static CText GetName(const char* pszCode);
    static CText GetName(char cCode) { const char sz[2] = {cCode, 0}; return GetName(sz); }
};

// Article sources: "L" the library's own article index. An unknown code
// shows as the code itself.
class CArticleSource
{
public:
    enum Type : char
    {
        Library = 'L',
    };

    static CText GetName(char cSource);
};

// A borrower's sex as the borrower file stores it (SEX): M or F; blank
// when not known.
class CSexSource
{
public:
    enum Type : char
    {
        Blank = ' ',
        Male = 'M',
        Female = 'F',
    };
};

// The format of a borrower's immediate disk copy of loans (LXFORMAT).
class CDataExportFormat
{
public:
    enum Type : char
    {
        Blank = ' ',
        QorMarc = 'A',
        UsMarcIso = 'O',
        UsMarcMicroLif = 'M',
        Sims = 'S',
        UkMarc = 'U',
    };
};

// The kind of a circulation transaction handed between loaders; '?' until
// a loader knows it.
class CTransactionType
{
public:
    enum Type : char
    {
        Unknown = '?',
    };
};

// ---- Table combos ---------------------------------------------------------------------

// Resource loan categories (CLType): code LOANTYPE, description DESC.
// Without a selection the code is a single blank (the width of LOANTYPE).
class CRLCatCombo : public CLookUpCombo
{
public:
    CRLCatCombo();

protected:
    CText GetNoCode() const override { return " "; }
};

// Lookup codes of one type letter (CALUCodes): code CODE, description DESC.
class CALUCodesCombo : public CLookUpCombo
{
public:
    explicit CALUCodesCombo(char cType);
    explicit CALUCodesCombo(const char* pszType);
    char GetType() const { return m_cType; }

private:
    char m_cType;
};

// Membership types (CLMemtype): CODE, DESC.
class CMemtypeCombo : public CLookUpCombo
{
public:
    CMemtypeCombo();
};

// Borrower loan categories (CLBorrCat): BORRCAT, DESC.
class CBorrLoanCatCombo : public CLookUpCombo
{
public:
    CBorrLoanCatCombo();
};

// Roll classes (CLRoll: CODE, DESC); with the option flag set, departments
// (CLDept: DEPCODE, DESC) for staff borrowers.
class CRollClassCombo : public CLookUpCombo
{
public:
    CRollClassCombo();
    int Fill() override;
    // The record the file dialog shows; a record not yet listed (just
    // added) makes the combo fill again.
    void SetCurrent(long nRecNo);
    long GetCurrent() const { return m_nCurrent; }

private:
    long m_nCurrent = -1;
};

// Scholastic years (CLSchyr): CODE, DESC.
class CSchYrCombo : public CLookUpCombo
{
public:
    CSchYrCombo();
    // The record the file dialog shows; a record not yet listed (just
    // added) makes the combo fill again.
    void SetCurrent(long nRecNo);
    long GetCurrent() const { return m_nCurrent; }

private:
    long m_nCurrent = -1;
};

// Departments (CLDept): entry 0 is "none"; DEPCODE, DESC.
class CDeptCombo : public CLookUpCombo
{
public:
    CDeptCombo();
};

// Locations (CLLocatn): LOCATION, DESC.
class CLocnCombo : public CLookUpCombo
{
public:
    CLocnCombo();
};

// Issues per year, editable: each entry's code is the number of issues as
// text filled with blanks to three characters, shown as the number. A
// number the list does not offer can be typed.
class CPeriodicalFrequencyCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strCode; }
};

// Subscription lengths: "W" weeks, "M" months.
class CLengthCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
};

// Article sources (the codes CArticleSource names), shown by name. One
// code can be kept out of the list (SetFilterOut, before Fill).
class CArticleSourceCombo : public CLookUpCombo
{
public:
    void SetFilterOut(const char* pszCode) { m_strFilterOut = CText(pszCode ? pszCode : "").AllTrim(); }
    // The selected source's name as the list shows it; empty without one.
    CText GetText() const { return GetDesc(); }

protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }

private:
    CText m_strFilterOut;
};

// Roll classes (CLRoll: CODE, DESC) and departments (CLDept: DEPCODE,
// DESC) in one list, roll classes first.
class CRollDepartmentCombo : public CLookUpCombo
{
public:
    int Fill() override;
};

// Dissections (CLSubdis): DISSCODE is stored as three characters, a hyphen
// and three characters; the list's codes are the six without the hyphen.
class CSubdisCombo : public CLookUpCombo
{
public:
    int Fill() override;
    // "ABC-DEF" to "ABCDEF" and back; a blank code stays blank.
    static CText WithoutHyphen(const CText& strStored);
    static CText WithHyphen(const CText& strCode);
};

// Reading levels (CLevelCode): a blank level first; CODE, DESC.
class CLevelCombo : public CLookUpCombo
{
public:
    CLevelCombo();
};

// Fine schedules (CLFineSch) of one fine type: FINECODE, FORMULA. The view
// is the combo's own; SetFineType restricts it (SetKeyPrefix) and refills.
class CFineSchCombo : public CLookUpCombo
{
public:
    explicit CFineSchCombo(char cFineType = 0);
    void SetFineType(char cFineType);

private:
    char m_cFineType;
};

// Time units (CLFreq): UNIT, DESC; the four standard units D, W, M, Y when
// the table holds none.
class CFreqCombo : public CLookUpCombo
{
public:
    CFreqCombo();
    int Fill() override;
};

// ---- Fixed combos ------------------------------------------------------------------------

// Borrower types D, F, E, I, shown by name (CBorrowerType::GetName).
class CBorrowerTypeCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};

// Authority files A, D, P, R, S, T, shown by name.
class CSDIAuthorityFileCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};

// Calendar day types S, W, H, shown by name.
class CLibraryCalendarDayCombo : public CLookUpCombo
{
protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};

// Locales of text files: each entry's value is a locale identifier; -1
// stands for UTF-16 text. The code of an entry is its value as decimal text.
class CLocaleCombo : public CLookUpCombo
{
public:
    // The entry of UTF-8 text, listed after UTF-16 when offered (the locale
    // 0, whose text is the program's own).
    static constexpr long kUtf8 = 0;
    // Lists the UTF-8 entry from the next Fill: for a file read as it is,
    // not for a borrower's or a language's locale.
    void OfferUtf8() { m_bUtf8 = true; }

    // Selects the entry of the value; false when none has it.
    bool SelectValue(long nValue);
    // The selected entry's value; 0 without a selection.
    long GetValue() const;
    // The entry text of a value; empty for a value not listed.
    static CText GetEntryText(long nValue);
    // The selected locale's code as text in a format: 3 its three-letter
    // language abbreviation ("ENU", "ENG"; "UNICODE" for UTF-16 text),
    // any other format the value as decimal text. Empty without a selection.
    CText GetCodeText(int nFormat) const;

protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }

private:
    bool m_bUtf8 = false;
};

// User-defined borrower fields by their prompt names (the library's
// settings), each entry's item data its field number (1 to 20). Fields
// without a prompt are not listed.
class CUDPromptCombo : public CLookUpCombo
{
public:
    // The selected field's number, 0 without a selection.
    int GetFieldNumber() const;
    bool SelectFieldNumber(int nField);

protected:
    void FillFixed() override;
    CText FormatEntry(const SEntry& entry) const override { return entry.strDesc; }
};
