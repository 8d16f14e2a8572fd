// The restrictions of the top 100 loan views.
#include "Top100Criteria.h"

#include "Kel270Ids.h"

#include "QORDB32/Controls.h"
#include "QORDB32/LType.h"
#include "QORDB32/SortOrder.h"
#include "VUMAX32/LBorrCat.h"

#include <algorithm>
#include <cctype>

namespace
{

// Top100Dlg.cpp repeats this limit and the next one for the criteria text it prints. Change them
// together, or the report would name other categories than the ones that restricted it.
constexpr int kMaxLimitCategories = 5;
constexpr int kMaxCategories = 50;

// The item indexes selected in a multiple-selection list, at most nMax, in
// list order.
std::vector<int> SelectedItems(const CListBox& list, int nMax)
{
    // GetSel answers a positive number for a selected item, 0 for an unselected one and a negative
    // one on an error, so only a positive answer counts. Selections past nMax are ignored.
    std::vector<int> vec;
    for (int i = 0; i < list.GetCount() && static_cast<int>(vec.size()) < nMax; ++i)
        if (list.GetSel(i) > 0)
            vec.push_back(i);
    return vec;
}

// The codes of field pszField of the records named by the selected items'
// numbers in table (opened read only on first use into pTable).
template <class TTable>
std::vector<CText> CodesOf(const CListBox& list, std::unique_ptr<CDBViewOuter>& pTable, const char* pszField)
{
    std::vector<CText> vec;
    if (!pTable)
    {
        // Opened once and kept in the criteria, so later runs reuse it. When it cannot be opened
        // the pointer is emptied again, and the next call tries afresh.
        pTable = std::make_unique<TTable>();
        if (!pTable->UseIfOpen(0, 1))
        {
            pTable.reset();
            return vec;
        }
    }
    // The item data is the record number the dialog stored when it filled the list. A number that
    // GoTo does not find adds no code.
    for (int i : SelectedItems(list, kMaxCategories))
        if (pTable->GoTo(static_cast<long>(list.GetItemData(i))))
            vec.push_back(pTable->GetString(pszField, 0));
    return vec;
}

bool Contains(const std::vector<CText>& vec, const CText& str)
{
    return std::find(vec.begin(), vec.end(), str) != vec.end();
}

CText EditText(const CEdit& edit)
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

} // namespace

STop100Criteria::STop100Criteria()
{
    dateFrom.Import(-1);
    dateTo.Import(-1);
}

// Defaulted here and not in the header, which only declares CDBViewOuter: unique_ptr needs the
// complete type to delete the tables.
STop100Criteria::~STop100Criteria() = default;

void STop100Criteria::SetDateRange(const CDate& from, const CDate& to)
{
    dateFrom = from;
    dateTo = to;
}

void STop100Criteria::SetSchYearRange(const CEdit& from, const CEdit& to)
{
    const CText strFrom = EditText(from);
    const CText strTo = EditText(to);
    // An empty bound must not go through MakeYearKey, which would turn it into ten blanks. That
    // text is not empty and would switch the year test on.
    strYearFrom = strFrom.IsEmpty() ? CText() : MakeYearKey(strFrom, -1);
    strYearTo = strTo.IsEmpty() ? CText() : MakeYearKey(strTo, -1);
}

void STop100Criteria::SetSex(const CComboBox& sex)
{
    // Cleared first, so that no selection and the choice of both sexes leave no restriction. The
    // choice is told by its text because the list is sorted and its positions depend on the texts.
    strSex.Empty();
    if (sex.GetCurSel() < 0)
        return;
    CText strText;
    sex.GetLBText(sex.GetCurSel(), strText);
    if (strText == CText(IDS_270_BOTHSEXES, true))
        return;
    strSex = strText == CText(IDS_270_MALE, true) ? "M" : "F";
}

void STop100Criteria::SetLimitCategories(const CListBox& list)
{
    vecLimitCategories.clear();
    // The item data (1 to 5) is the category itself, so no table is read as for the other two
    // lists.
    for (int i : SelectedItems(list, kMaxLimitCategories))
        vecLimitCategories.push_back(CText().FromLong(static_cast<long>(list.GetItemData(i))));
}

void STop100Criteria::SetBorrowerCategories(const CListBox& list)
{
    vecBorrowerCategories = CodesOf<CLBorrCat>(list, pBorrowerTable, "BORRCAT");
}

void STop100Criteria::SetResourceCategories(const CListBox& list)
{
    vecResourceCategories = CodesOf<CLType>(list, pResourceTable, "LOANTYPE");
}

CText STop100Criteria::MakeYearKey(const char* pszValue, int nLength)
{
    const CText strValue = CText(pszValue).AllTrim();
    if (nLength == -1)
        nLength = strValue.GetLength();
    const std::string& str = strValue.str();
    // "9" becomes nine blanks and 9, "10" eight blanks and 10, so 9 sorts before 10 although plain
    // text would put it after. An empty value also passes this test and gives ten blanks. The cast
    // is needed because isdigit is undefined for negative chars.
    if (std::all_of(str.begin(), str.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return strValue.LPad(10);
    return CSortOrder::ReOrder(strValue.Left(nLength), false, false);
}

bool STop100Criteria::Passes(CDBViewOuter& view, const char* pszDateField) const
{
    // Wraps the view so that both forms of Passes share one set of tests. It lives on the stack
    // for this call only and holds the view by reference.
    struct SViewFields final : IRecordFields
    {
        CDBViewOuter& view;
        explicit SViewFields(CDBViewOuter& v) : view(v) {}
        CText String(const char* pszName, int nTrim) override { return view.GetString(pszName, nTrim); }
        CDate Date(const char* pszName) override { return view.GetDate(pszName); }
    } fields(view);
    return Passes(fields, pszDateField);
}

bool STop100Criteria::RestrictsMoreThanDates() const
{
    return !strGMD.IsEmpty() || !vecResourceCategories.empty() || !vecBorrowerCategories.empty() ||
           !vecLimitCategories.empty() || !strSex.IsEmpty() || !strYearFrom.IsEmpty() || !strYearTo.IsEmpty();
}

bool STop100Criteria::Passes(IRecordFields& fields, const char* pszDateField) const
{
    if (!dateFrom.IsEmpty() || !dateTo.IsEmpty())
    {
        // An empty bound is an open end: the engine's empty date sorts
        // before every date and would refuse every loan.
        const CDate date = fields.Date(pszDateField);
        // As soon as one bound is set, a loan without a date fails. Both ends pass: a loan dated
        // exactly dateFrom or dateTo stays in.
        if (date.IsEmpty() || (!dateFrom.IsEmpty() && date < dateFrom) || (!dateTo.IsEmpty() && date > dateTo))
            return false;
    }
    // Each test from here on looks at its criterion before it reads the field, so a record costs
    // only the fields of the criteria in use.
    if (!strGMD.IsEmpty() && fields.String("GMDCODE", 1) != strGMD)
        return false;
    if (!vecResourceCategories.empty() && !Contains(vecResourceCategories, fields.String("RLC", 0)))
        return false;
    if (!vecBorrowerCategories.empty() && !Contains(vecBorrowerCategories, fields.String("BLC", 0)))
        return false;
    if (!vecLimitCategories.empty() && !Contains(vecLimitCategories, fields.String("LIMITCAT", 1)))
        return false;
    if (!strSex.IsEmpty() && fields.String("SEX", 1) != strSex)
        return false;
    if (!strYearFrom.IsEmpty() || !strYearTo.IsEmpty())
    {
        const CText strYear = fields.String("SCHYEAR", 0);
        const CText strLower = MakeYearKey(strYear, strYearFrom.GetLength());
        const CText strUpper = MakeYearKey(strYear, strYearTo.GetLength());
        if (strLower.AllTrim().IsEmpty())
            return false;
        if (!strYearFrom.IsEmpty() && !(strLower >= strYearFrom))
            return false;
        if (!strYearTo.IsEmpty() && !(strUpper <= strYearTo))
            return false;
    }
    return true;
}
