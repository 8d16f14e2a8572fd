/*
 * Orders keys stored without trailing blanks as if padded: the collation supplies the blanks, and
 * search texts are reshaped to suit it.
 */
#include "QORDB32/internal/TrimmedKeys.h"
#include "QORDB32/internal/TextWidth.h"

#include <algorithm>
#include <cstring>

namespace qordb {

int ComparePadded(void*, int nLeft, const void* pLeft, int nRight, const void* pRight)
{
    const auto* a = static_cast<const unsigned char*>(pLeft);
    const auto* b = static_cast<const unsigned char*>(pRight);
    const int nCommon = std::min(nLeft, nRight);
    if (nCommon > 0)
        if (const int r = std::memcmp(a, b, static_cast<size_t>(nCommon)); r != 0)
            return r;
    // The longer one's rest against the blanks that pad the shorter.
    const unsigned char* pRest = nLeft > nRight ? a : b;
    // Turns the longer text's result to the left's: "AB\x01" against "AB" gives -1, 1 being below
    // a blank.
    const int nSign = nLeft > nRight ? 1 : -1;
    for (int i = nCommon; i < std::max(nLeft, nRight); ++i)
        if (pRest[i] != ' ')
            return pRest[i] > ' ' ? nSign : -nSign;
    return 0;
}

void RegisterTrimmedKeyCollation(sqlite3* pDb)
{
    sqlite3_create_collation_v2(pDb, kTrimmedKeyCollation, SQLITE_UTF8, nullptr, &ComparePadded, nullptr);
}

size_t TrimmedKeySize(const std::string& strKey)
{
    return WithoutTrailingBlanks(strKey.data(), strKey.size());
}

// The result refers to strKey or strBuffer, so both must outlive it.
const std::string& SearchKey(const std::string& strKey, size_t nKeyLength, std::string& strBuffer)
{
    if (strKey.size() == nKeyLength)
        return strKey;
    if (strKey.size() < nKeyLength)
    {
        strBuffer.assign(strKey);
        // At length 4, "AB" plus two zero bytes sorts below a stored "AB"; unfilled, they would
        // compare equal.
        strBuffer.resize(nKeyLength, '\0');
        return strBuffer;
    }
    strBuffer.assign(strKey, 0, nKeyLength);
    // At length 3, "ABCD" becomes "ABC\xFF", above a stored "ABC", whose fourth byte counts as
    // blank.
    strBuffer.push_back('\xFF');
    return strBuffer;
}

}  // namespace qordb
