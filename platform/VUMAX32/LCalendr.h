// The library calendar: closed days (weekends "W", holidays "H") and daily counters.
// Data file "LCalendr", key DTOS(DATE); fields, indexes and links are declared in LCalendr.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLCalendr : public CDBViewOuter
{
public:
    CLCalendr();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The key of a day: callers give the date's display text (Export (-2));
    // the index holds it as YYYYMMDD so that the calendar walks in date order.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    // DATE_DAYS: the date and the name of its weekday.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
