// CMonthStatisticClassif: one classification row of a month of the monthly
// loan statistics: a count per day of the month (1 to 31) for each of the
// three kinds of copy, T, E and O.
//
// Kinds: a copy's kind comes from its barcode trimmed at both ends - a
// first character 'T' is kind T, 'E' kind E, anything else (an empty
// barcode too, and 't' or 'e') kind O. Where an operation takes a kind it
// takes a text read the same way by its first character; null means the
// three kinds together.
#pragma once

#include "QORDB32/Text.h"

#include <array>

class CDate;

class CMonthStatisticClassif
{
public:
    explicit CMonthStatisticClassif(const char* pszClassification = "");
    virtual ~CMonthStatisticClassif();

    // The count of day nDay for the kind (null: all kinds); 0 for a day
    // outside 1 to 31.
    virtual int GetCount(int nDay, const char* pszKind = nullptr) const;
    // The month's total of the kind (null: all kinds).
    virtual int GetTotal(const char* pszKind = nullptr) const;
    // By classification text: -1, 0 or 1.
    virtual int Compare(const CMonthStatisticClassif& other) const;
    // One more on the date's day for the barcode's kind; nothing for an
    // empty date.
    virtual void Count(const CDate& date, const char* pszCopyBarcode);
    // One more on day nDay for the kind named by pszKind's first character;
    // nothing for a day outside 1 to 31.
    void CountDay(int nDay, const char* pszKind);
    // Every count back to 0.
    virtual void Reset();

    CText GetClassification() const { return m_strClassification; }
    void SetClassification(const char* pszClassification);

    static constexpr int kDays = 31;

private:
    using CDays = std::array<int, kDays>;
    // The counters of the kind named by pszKind's first character.
    CDays& Counters(const char* pszKind);
    const CDays& Counters(const char* pszKind) const;

    CText m_strClassification;
    CDays m_aT{};
    CDays m_aE{};
    CDays m_aO{};
};
