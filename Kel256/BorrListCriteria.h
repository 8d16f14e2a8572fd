// SBorrListCriteria: the selection that the borrower list dialog sets on
// each of its borrower views (BorrListBarcode.h, BorrListName.h) before a
// report. The two view classes hold one each and differ only in where some
// fields are read (the barcode class reads expiry, membership start and
// contact from its full view; the name class reads expiry and start from
// itself and applies expiry only with both dates).
//
// Ranges compare prefixes: a value passes when the sort-order key of its
// first n characters (n the lower bound's length) is at least the lower
// key and that of its first m characters (m the upper bound's length) at
// most the upper key. The barcode range compares plain texts the same way.
// An empty bound does not restrict.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <set>
#include <vector>

class CDBView;

struct SBorrListCriteria
{
    enum EPromptMode
    {
        PromptsOff,
        PromptsList,
        PromptsRange
    };

    int bFilterSwitch = 0;
    int bFilter = 0;  // the switch after the activation rule
    int aTypes[4] = {1, 1, 1, 1};  // student, staff, external, institution
    int nGroupKind = 0;  // 1 roll class, 2 scholastic year, 3 category
    int bGroupOn = 0;
    CText strGroupFrom;  // sort-order keys
    CText strGroupTo;
    const std::vector<CText>* pCategories = nullptr;  // the dialog's
    bool bContactOn = false;
    CText strContactFrom;
    CText strContactTo;
    bool bPrompt5On = false;
    CText strPrompt5From;
    CText strPrompt5To;
    CDate expiryFrom;
    CDate expiryTo;
    int bCalculate = 0;
    CDate startFrom;
    CDate startTo;
    CText strBarcodeFrom;
    CText strBarcodeTo;
    CDBView* pFullView = nullptr;  // the dialog's
    CDate birthFrom;
    CDate birthTo;
    int bMastersOnly = 0;
    int bMembersOnly = 0;
    EPromptMode nPromptMode = PromptsOff;
    CText strPromptFrom;
    CText strPromptTo;
    std::set<CText> setPromptValues;  // list mode
    std::vector<int> aPrompts;
    int bNoStudentCode = 0;
    int bBlankStudentCode = 0;

    void SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo);
    void SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts);

    // A prefix range of sort-order keys; both bounds already keys.
    static bool InKeyRange(const CText& strValue, const CText& strFrom, const CText& strTo);
    // The same rule on plain texts.
    static bool InTextRange(const CText& strValue, const CText& strFrom, const CText& strTo);
    // A scholastic year made of digits only (or empty) right-aligned in ten.
    static CText AlignYear(const CText& strYear);
    // Whether a barcode-class view with these criteria and a name-class
    // view with nameClass's let the same records through, the group range
    // included: the criteria are the same, and none is one the two classes
    // read or apply differently (expiry, membership start, blank student
    // code) is set.
    [[nodiscard]] bool SameVerdictsAsNameClass(const SBorrListCriteria& nameClass) const;
    // The value of the record view stands on that a group range of kind
    // nKind (1 roll class, 2 scholastic year, 3 category) compares. TRecord:
    // a CDBView, or a CBorrListRecord of a read of the whole table.
    template <class TRecord>
    static CText GroupValue(TRecord& view, int nKind)
    {
        if (nKind == 1)
            return view.GetString("ROLLCLASS", 1).Pad(30);
        if (nKind == 2)
            return AlignYear(view.GetString("SCHYEAR", 1));
        return view.GetString("BORRCAT", 1).Pad(1);
    }
};

// The record tests shared by both view classes. bNameClass chooses where
// expiry and start are read and whether blank-student-code counts. TRecord:
// CDBView or CBorrListRecord.
template <class TRecord>
int BorrListPass(TRecord& view, const SBorrListCriteria& c, bool bNameClass);
