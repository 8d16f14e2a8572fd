// CGenderStatTemp: the statistics table of the loan statistics by gender,
// "LTEMPSTA.D" in the process's temporary folder: one row per gender (SEX,
// "F" or "M") and classification group (CLASSN: "000" to "900", one
// character, or a blank), with a count per scholastic-year column (COUNT1
// to COUNT18). Index 1: SEX+CLASSN, key length 4.
//
// For the layouts: TOTAL_COUNT (GetLong, so print it with N) is the sum of
// the row's counts; "TEXT_" followed by a field name (TEXT_COUNT3,
// TEXT_TOTAL_COUNT) is that field's number as text, or an empty text for a
// column past the view's column count (SetColumnCount) - so a layout may
// print all eighteen columns whatever the number of years.
#pragma once

#include "VUMAX32/TempView.h"

#include <array>

class CGenderStatTemp : public CTempView
{
public:
    CGenderStatTemp();

    // The first part cut or padded to one character, then the second.
    virtual CText MakeKey(const char* pszFirst, const char* pszSecond = nullptr);
    // Creates the empty table and its index, opens it and selects the
    // index. Nonzero only when every step succeeded; 0, never an
    // exception, otherwise.
    virtual int CreateStatTable();

    // Keys composed with the key prefix the view is kept to: two parts only
    // without a prefix; one part after the prefix part; none: the prefix.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    // As the engine's, remembering the parts for Key.
    void SetKeyPrefix(int nPart, const char* pszPrefix);

    CText GetString(const char* pszName, int nTrim = 1) override;
    long GetLong(const char* pszName) override;
    CDBViewOuter* NewView() override;

    // The number of scholastic-year columns of the current run.
    void SetColumnCount(int nColumns) { m_nColumns = nColumns; }
    int GetColumnCount() const { return m_nColumns; }

private:
    int m_nColumns = 0;
    std::array<CText, 2> m_aPrefix;  // the prefix parts 0 and 1 set
    int m_nPrefix = 0;               // how many of them are set
};
