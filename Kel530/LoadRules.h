// The rules by which the load source turns a load-table record into a
// periodical: the issue pattern from the issues a year, the item code and
// the publisher code with the location.
#pragma once

#include "QORDB32/Text.h"

#include <array>

struct SIssuePattern
{
    char cTimeUnit = 0; // 'Y', 'M', 'W', 'D'
    int nCount = 0;     // time units between issues ('U') or issues a unit ('I')
    char cKind = 0;     // 'U' or 'I'
    std::array<CText, 5> aDays;
};

// The pattern for n issues a year, n at least 1 (above 365 counts as 365).
SIssuePattern DeriveIssuePattern(long nIssuesAYear);

// "12-3" -> "12-003", "1-2-3" -> "1--023", "ABC" -> "ABC000"; empty stays
// empty. A part longer than three characters is kept whole.
CText NormaliseItemCode(const CText& strItemCode);

// PUBCODE, a blank and LOCATION when the location is not empty.
CText JoinPublisher(const CText& strPubCode, const CText& strLocation);

// The saver's split of a joined publisher code at its first blank.
void SplitPublisher(const CText& strJoined, CText& strPubCode, CText& strLocation);
