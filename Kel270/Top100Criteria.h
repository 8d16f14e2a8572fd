// STop100Criteria: the restrictions of the top 100 report as its two loan
// views hold them (LoanHisResTop100.h, LoanBarcodeTop100.h): loan dates,
// GMD, sex, scholastic years and three lists of categories, set from the
// dialog's controls before a run. A helper of those two views only; they
// differ in the record fields they hand to Passes.
//
// Comparisons: an empty criterion does not restrict. Dates include both
// ends and an empty bound is an open end; the GMD, sex and category codes
// compare exactly; a scholastic year compares by MakeYearKey (numbers by
// value, other codes by the library's sort order), and a record without a
// year fails a year range. The category codes are looked up once, here,
// not per record. One thread at a time.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/Text.h"

#include <memory>
#include <vector>

class CComboBox;
class CDBViewOuter;
class CEdit;
class CListBox;

struct STop100Criteria
{
    STop100Criteria();
    ~STop100Criteria();
    STop100Criteria(const STop100Criteria&) = delete;
    STop100Criteria& operator=(const STop100Criteria&) = delete;

    // The setters of the loan views (see their headers).
    void SetDateRange(const CDate& from, const CDate& to);
    void SetSchYearRange(const CEdit& from, const CEdit& to);
    void SetSex(const CComboBox& sex);
    void SetLimitCategories(const CListBox& list);
    void SetBorrowerCategories(const CListBox& list);
    void SetResourceCategories(const CListBox& list);

    // The comparison key of a scholastic year: all digits (or empty), the
    // trimmed value right-aligned in 10 characters; otherwise the sort key
    // of its first nLength characters (-1: all).
    static CText MakeYearKey(const char* pszValue, int nLength);

    // A record's fields by name, as a view's GetString and GetDate answer
    // them.
    class IRecordFields
    {
    public:
        virtual CText String(const char* pszName, int nTrim) = 0;
        virtual CDate Date(const char* pszName) = 0;

    protected:
        ~IRecordFields() = default;
    };
    // Tests the criteria on the record of view, whose loan date is
    // pszDateField; true when it passes.
    bool Passes(CDBViewOuter& view, const char* pszDateField) const;
    bool Passes(IRecordFields& fields, const char* pszDateField) const;
    // Whether a criterion other than the dates restricts.
    [[nodiscard]] bool RestrictsMoreThanDates() const;

    int bFilter = 0;
    CDate dateFrom;
    CDate dateTo;
    CText strGMD;
    std::vector<CText> vecBorrowerCategories;  // BORRCAT codes
    std::vector<CText> vecResourceCategories;  // LOANTYPE codes
    std::vector<CText> vecLimitCategories;     // "1" .. "5"
    CText strSex;                              // "M", "F" or empty
    CText strYearFrom;                         // MakeYearKey of the bound, or empty
    CText strYearTo;
    std::unique_ptr<CDBViewOuter> pResourceTable;  // CLType, opened on first use
    std::unique_ptr<CDBViewOuter> pBorrowerTable;  // CLBorrCat, opened on first use
};
