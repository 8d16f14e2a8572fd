// CSortOrder: the library's collation, the forms behind the index functions
// QORORD (ReOrder) and COMPACT (Compact). A text's collation key is the text
// with ASCII letters folded to upper case, byte for byte, so the key has the
// text's length and keys compare with plain byte order: case is ignored,
// blanks are significant and sort before every letter and digit, and bytes
// outside ASCII (UTF-8 letters) keep their order. Stateless; any thread.
#pragma once

#include "QORDB32/Text.h"

class CSortOrder
{
public:
    // The collation key of pszText; callers pass both flags false, and the
    // key does not depend on them.
    [[nodiscard]] static CText ReOrder(const char* pszText, bool bFlag1 = false, bool bFlag2 = false);
    // pszText without blanks (spaces and tabs); nFlags is passed as 0.
    [[nodiscard]] static CText Compact(const char* pszText, int nFlags = 0);
};
