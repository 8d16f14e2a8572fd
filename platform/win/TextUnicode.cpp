#include "win/TextUnicode.h"

bool IsTextUnicode(const void* pBytes, std::size_t nCount)
{
    const auto* p = static_cast<const unsigned char*>(pBytes);
    if (!p || nCount < 2)
        return false;
    if (p[0] == 0xFF && p[1] == 0xFE)
        return true;
    if (nCount % 2 != 0)
        return false;
    std::size_t nZero = 0;
    for (std::size_t i = 1; i < nCount; i += 2)
        if (p[i] == 0)
            ++nZero;
    return nZero * 2 > nCount / 2;
}

std::uint32_t GetThreadLocale()
{
    return 0x0409;
}
