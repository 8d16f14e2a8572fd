/*
 * Decides whether a borrower record belongs in the report. The setters first bring typed bounds
 * into the form the tests compare: sort-order keys, aligned years, upper-case prompts.
 * BorrListPass then runs one record through the criteria and stops at the first that fails,
 * fetching some fields from the full view, which it moves to the same record. The same template
 * serves a live view and a record from a whole-table read, so both give their verdict by the same
 * rules.
 */
#include "BorrListCriteria.h"

#include "BorrListRecord.h"

#include "QORDB32/DBView.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SortOrder.h"

#include <algorithm>
#include <iterator>

namespace
{

CText SortKey(const CText& str)
{
    return CSortOrder::ReOrder(str, false, false);
}

// The full view on the record the list view stands on; null when there is
// none or it cannot be put there.
template <class TRecord>
CDBView* PositionedFull(TRecord& view, CDBView* pFull)
{
    // The record number is checked before GoTo is tried. Success leaves the shared full view
    // standing on this record.
    if (!pFull || view.RecNo() < 0 || !pFull->GoTo(view.RecNo()))
        return nullptr;
    return pFull;
}

bool InDates(const CDate& date, const CDate& from, const CDate& to)
{
    // Both ends are inclusive: a date equal to either bound passes.
    return !(date < from) && !(to < date);
}

} // namespace

// Right alignment makes years compare by number: as plain text "10" sorts before "7", but padded
// to ten characters "7" comes first. A year with other characters is returned exactly as given,
// blanks included.
CText SBorrListCriteria::AlignYear(const CText& strYear)
{
    CText str(strYear);
    str.MakeTrim();
    if (!str.IsEmpty() && !str.IsDigit())
        return strYear;
    str.MakeAllTrim();
    return str.LPad(10);
}

// The old bounds are cleared first, so switching the range off leaves none behind. New ones are
// stored as keys, the form InKeyRange expects.
void SBorrListCriteria::SetGroupRange(int nKind, int bOn, const char* pszFrom, const char* pszTo)
{
    nGroupKind = nKind;
    bGroupOn = bOn;
    strGroupFrom.Empty();
    strGroupTo.Empty();
    if (!bOn)
        return;
    CText strFrom(pszFrom);
    CText strTo(pszTo);
    // GroupValue aligns the record's year in the same way; both sides must keep the same form or
    // the prefixes would not line up.
    if (nKind == 2)
    {
        strFrom = AlignYear(strFrom);
        strTo = AlignYear(strTo);
    }
    strGroupFrom = SortKey(strFrom);
    strGroupTo = SortKey(strTo);
}

// An empty upper bound turns the lower one into a list of exact values, while an upper bound alone
// gives a range open at the start. Without prompts, or with both bounds empty, the test is off.
// The prompt numbers are copied, so the caller's vector need not outlive the call.
void SBorrListCriteria::SetUserPrompts(const char* pszFrom, const char* pszTo, const std::vector<int>* pPrompts)
{
    strPromptFrom = pszFrom;
    strPromptFrom.MakeAllTrim();
    strPromptFrom.MakeUpper();
    strPromptTo = pszTo;
    strPromptTo.MakeAllTrim();
    strPromptTo.MakeUpper();
    aPrompts = pPrompts ? *pPrompts : std::vector<int>();
    setPromptValues.clear();
    if (aPrompts.empty() || (strPromptFrom.IsEmpty() && strPromptTo.IsEmpty()))
        nPromptMode = PromptsOff;
    else if (strPromptTo.IsEmpty())
    {
        nPromptMode = PromptsList;
        CText strRest(strPromptFrom);
        while (!strRest.IsEmpty())
        {
            CText strLine = strRest.BreakIt();
            strLine.MakeAllTrim();
            // A blank line adds an empty entry, which matches nothing because BorrListPass skips
            // empty prompts.
            setPromptValues.insert(strLine);
        }
    }
    else
    {
        nPromptMode = PromptsRange;
        strPromptFrom = SortKey(strPromptFrom);
        strPromptTo = SortKey(strPromptTo);
    }
}

// Call it on the barcode class's criteria with the name class's as argument; the roles are not
// interchangeable, since only the argument's blank-student-code switch matters. Category arrays
// are compared by address, so equal lists in two places count as different. bCalculate needs no
// comparison because both expiry ranges must be empty.
bool SBorrListCriteria::SameVerdictsAsNameClass(const SBorrListCriteria& n) const
{
    const SBorrListCriteria& b = *this;
    // The contact is read from each class's full view, positioned on the
    // same record.
    const bool bContactAlike = !b.bContactOn || (b.pFullView && n.pFullView);
    return b.bFilter == n.bFilter && b.nGroupKind == n.nGroupKind && b.bGroupOn == n.bGroupOn &&
           b.strGroupFrom == n.strGroupFrom && b.strGroupTo == n.strGroupTo &&
           std::equal(std::begin(b.aTypes), std::end(b.aTypes), std::begin(n.aTypes)) &&
           b.pCategories == n.pCategories && b.bContactOn == n.bContactOn && bContactAlike &&
           b.strContactFrom == n.strContactFrom && b.strContactTo == n.strContactTo && b.bPrompt5On == n.bPrompt5On &&
           b.strPrompt5From == n.strPrompt5From && b.strPrompt5To == n.strPrompt5To && b.expiryFrom.IsEmpty() &&
           b.expiryTo.IsEmpty() && n.expiryFrom.IsEmpty() && n.expiryTo.IsEmpty() && b.startFrom.IsEmpty() &&
           b.startTo.IsEmpty() && n.startFrom.IsEmpty() && n.startTo.IsEmpty() &&
           b.strBarcodeFrom == n.strBarcodeFrom && b.strBarcodeTo == n.strBarcodeTo && b.birthFrom == n.birthFrom &&
           b.birthTo == n.birthTo && b.bMastersOnly == n.bMastersOnly && b.bMembersOnly == n.bMembersOnly &&
           b.nPromptMode == n.nPromptMode && b.strPromptFrom == n.strPromptFrom && b.strPromptTo == n.strPromptTo &&
           b.setPromptValues == n.setPromptValues && b.aPrompts == n.aPrompts &&
           b.bNoStudentCode == n.bNoStudentCode && !n.bBlankStudentCode;
}

// The value is cut before its key is built, so an upper bound of "C" still admits "Cooper", which
// is compared as "C".
bool SBorrListCriteria::InKeyRange(const CText& strValue, const CText& strFrom, const CText& strTo)
{
    if (!strFrom.IsEmpty() && SortKey(strValue.Left(strFrom.GetLength())) < strFrom)
        return false;
    if (!strTo.IsEmpty() && SortKey(strValue.Left(strTo.GetLength())) > strTo)
        return false;
    return true;
}

// With bounds "100" and "12", "1250" passes: "125" is not below "100" and "12" is not above "12".
// "130" fails, as "13" is above "12".
bool SBorrListCriteria::InTextRange(const CText& strValue, const CText& strFrom, const CText& strTo)
{
    if (!strFrom.IsEmpty() && strValue.Left(strFrom.GetLength()) < strFrom)
        return false;
    if (!strTo.IsEmpty() && strValue.Left(strTo.GetLength()) > strTo)
        return false;
    return true;
}

// Returns 1 to keep the record and 0 to drop it. With bNoStudentCode on, only the group, type and
// contact tests still apply, together with the demand for an empty CODE; the other criteria are
// skipped. A new criterion must choose its side of that rule, and any column it reads must also be
// named in CBorrListRecord's constructor.
template <class TRecord>
int BorrListPass(TRecord& view, const SBorrListCriteria& c, bool bNameClass)
{
    // An abort drops the record even when the filter is off.
    if (view.IsAborting())
        return 0;
    if (!c.bFilter)
        return 1;
    const bool bNoCode = c.bNoStudentCode != 0;
    if (c.nGroupKind != 0 && c.bGroupOn)
    {
        const CText strValue = SBorrListCriteria::GroupValue(view, c.nGroupKind);
        if (!SBorrListCriteria::InKeyRange(strValue, c.strGroupFrom, c.strGroupTo))
            return 0;
    }
    // An empty category array does not restrict, although its mere presence switches the filter
    // on.
    if (c.pCategories && !c.pCategories->empty() && !bNoCode)
    {
        const CText strCat = view.GetString("BORRCAT", 0);
        bool bFound = false;
        // BORRCAT is read untrimmed, so the second comparison lets a padded code match an unpadded
        // one.
        for (const CText& strCode : *c.pCategories)
            bFound = bFound || strCode == strCat || CText(strCode).MakeTrim() == CText(strCat).MakeTrim();
        if (!bFound)
            return 0;
    }
    // A record without a type is dropped even when all four types are wanted; the check also
    // protects strType[0] below.
    const CText strType = view.GetString("INTEXT", 1);
    if (strType.IsEmpty())
        return 0;
    // The letter's position is the index into aTypes: "F" gives 1, staff.
    const int nType = CText("DFEI").Find(strType[0]);
    if (nType < 0 || !c.aTypes[nType])
        return 0;
    if (c.bContactOn)
    {
        CDBView* pFull = PositionedFull(view, c.pFullView);
        if (!pFull || !SBorrListCriteria::InKeyRange(pFull->GetString("CONTACT", 1), CSortOrder::ReOrder(c.strContactFrom),
                                                     CSortOrder::ReOrder(c.strContactTo)))
            return 0;
    }
    const bool bExpirySet = bNameClass ? !c.expiryFrom.IsEmpty() && !c.expiryTo.IsEmpty() : !c.expiryFrom.IsEmpty();
    if (bExpirySet && !bNoCode)
    {
        CDate expiry;
        if (bNameClass)
            expiry = view.GetDate("EXPIRY");
        else
        {
            CDBView* pFull = PositionedFull(view, c.pFullView);
            if (!pFull)
                return 0;
            expiry = pFull->GetDate("EXPIRY");
            // A stored expiry takes precedence. Otherwise the membership length in months is added
            // to the start: 10 March with a length of 6 gives 10 September.
            if (expiry.IsEmpty() && c.bCalculate)
            {
                const CDate start = pFull->GetDate("MEMBSTART");
                if (!start.IsEmpty())
                {
                    expiry = start;
                    expiry.AddMonth(CQorControl::m_sParams.GetMemShipLen());
                }
            }
        }
        if (!InDates(expiry, c.expiryFrom, c.expiryTo))
            return 0;
    }
    if (!c.startFrom.IsEmpty() && !bNoCode)
    {
        CDate start;
        if (bNameClass)
            start = view.GetDate("MEMBSTART");
        else
        {
            CDBView* pFull = PositionedFull(view, c.pFullView);
            if (!pFull)
                return 0;
            start = pFull->GetDate("MEMBSTART");
        }
        if (start.IsEmpty() || !InDates(start, c.startFrom, c.startTo))
            return 0;
    }
    // Bounds of blanks alone count as unset. Copies are trimmed because MakeAllTrim changes its
    // object and the criteria are const.
    const bool bBarcodeSet = !CText(c.strBarcodeFrom).MakeAllTrim().IsEmpty() || !CText(c.strBarcodeTo).MakeAllTrim().IsEmpty();
    if (bBarcodeSet && !bNoCode &&
        !SBorrListCriteria::InTextRange(view.GetString("BARCODE", 1), c.strBarcodeFrom, c.strBarcodeTo))
        return 0;
    if ((bNoCode || (bNameClass && c.bBlankStudentCode)) && !view.GetString("CODE", 1).IsEmpty())
        return 0;
    if (c.bPrompt5On && !bNoCode &&
        !SBorrListCriteria::InKeyRange(view.GetString("LUdborr->PROMPT5", 1), CSortOrder::ReOrder(c.strPrompt5From),
                                       CSortOrder::ReOrder(c.strPrompt5To)))
        return 0;
    if (!c.birthFrom.IsEmpty() && !bNoCode)
    {
        const CDate dob = view.GetDate("DOB");
        if (dob.IsEmpty() || !InDates(dob, c.birthFrom, c.birthTo))
            return 0;
    }
    // Both boxes ticked ask for masters and members alike: no restriction.
    if (c.bMastersOnly != c.bMembersOnly && !bNoCode)
    {
        const CText strMaster = view.GetString("MASTER", 1);
        const CText strBarcode = view.GetString("BARCODE", 1);
        // A master has no MASTER entry or names itself: with barcode "100", an empty entry or
        // "100" means master, "200" means member.
        const bool bMaster = strMaster.IsEmpty() || strMaster == strBarcode;
        if (c.bMastersOnly && !bMaster)
            return 0;
        if (c.bMembersOnly && bMaster)
            return 0;
    }
    if (c.nPromptMode != SBorrListCriteria::PromptsOff && !bNoCode)
    {
        bool bMatch = false;
        // One matching prompt is enough. The numbers count from zero, so 4 reads PROMPT5.
        for (int n : c.aPrompts)
        {
            CText strValue = view.GetString(("LUdborr->PROMPT" + std::to_string(n + 1)).c_str(), 1);
            strValue.MakeUpper();
            if (strValue.IsEmpty())
                continue;
            // List mode needs the whole value to be equal; range mode compares prefixes.
            if (c.nPromptMode == SBorrListCriteria::PromptsList ? c.setPromptValues.count(strValue) != 0
                                                                 : SBorrListCriteria::InKeyRange(strValue, c.strPromptFrom, c.strPromptTo))
            {
                bMatch = true;
                break;
            }
        }
        if (!bMatch)
            return 0;
    }
    return 1;
}

// The template body is in this source file, so other sources can link only against the types
// instantiated here.
template int BorrListPass(CDBView& view, const SBorrListCriteria& c, bool bNameClass);
template int BorrListPass(CBorrListRecord& view, const SBorrListCriteria& c, bool bNameClass);
