// The body of a REPORT, BLOCK or UNIT: the elements between its options and
// its closing keyword, each created from the token that names it.
#pragma once

#include "ZMTElement.h"

// The element kinds a body accepts, as bits (1 << kind).
constexpr unsigned ZMTKindBit(EZMTKind eKind)
{
    return 1u << static_cast<unsigned>(eKind);
}

// Parses elements into list, starting from strToken, until strToken is
// pszEnd (upper case); returns with pszEnd in strToken, nothing read after
// it. A token that is neither pszEnd nor an accepted element raises a
// syntax error naming it.
void ParseZMTBody(CZMTFile& file, CText& strToken, unsigned nAccepted, const char* pszEnd, CZMTElementList& list);
