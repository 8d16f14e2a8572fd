// CClassStatView: the temporary table LCS_1193.D of the ordering statistics,
// one row per main class letter of the classification and a total row:
//
// | field    | type | width | decimals | holds                                  |
// |----------|------|-------|----------|----------------------------------------|
// | CODE     | C    | 2     | 0        | class letter, "{{" for the total row   |
// | RESOURCE | N    | 10    | 0        | titles (runs of one title)             |
// | COPIES   | N    | 10    | 0        | copies                                 |
// | RESPCNT  | N    | 10    | 6        | titles, percent of all titles          |
// | COPYPCNT | N    | 10    | 6        | copies, percent of all copies          |
// | COST     | N    | 10    | 2        | cost                                   |
// | COSTPCNT | N    | 10    | 6        | cost, percent of the total cost        |
//
// Index LCS_1193.X1 on CODE (key length 2) is the view's order, so the rows
// read A to Z and then "{{", since '{' sorts after 'Z'. The key of a value
// is the value itself. The dialog that owns the view creates the table
// when it opens and erases it when it goes. UI thread.
#pragma once

#include "VUMAX32/TempView.h"

class CClassStatView : public CTempView
{
public:
    CClassStatView();

    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    CDBViewOuter* NewView() override;

    // The key of a value: the value unchanged.
    virtual CText KeyOf(const char* pszValue);
    // Creates the table (empty) and its index, and opens it in that order;
    // nonzero on success.
    virtual int Create();
};
