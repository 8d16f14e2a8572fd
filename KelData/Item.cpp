/*
 * Packs a typed key into counted text and reads it back. AsString writes one item, and FromString
 * takes one off the front, so repeated calls on the same text walk through a packed list until one
 * returns 0. Only type and key travel this way. GetTypeAsString looks the type up in a table of
 * text ids.
 */
#include "Item.h"

#include "KelDataIds.h"
#include "KelEntity.h"

#include "QORDB32/QorException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CItem, CObject)

namespace
{

// Type codes FromString reads whatever its flag; S and G depend on it.
constexpr const char* kTypesRead = "ABCDEFHIJKLMNOPQRTUY";

struct STypeName
{
    char cType;
    unsigned nTextID;
};

constexpr STypeName s_aTypeNames[] = {
    {'S', IDS_ITEM_SUBJECT},    {'K', IDS_ITEM_KEYWORD}, {'T', IDS_ITEM_TITLE},     {'N', IDS_ITEM_NAME},
    {'E', IDS_ITEM_SERIES},     {'O', IDS_ITEM_TOPIC},   {'P', IDS_ITEM_PUBLISHER}, {'I', IDS_ITEM_ISBN},
    {'M', IDS_ITEM_PERIODICAL}, {'C', IDS_ITEM_CALL_NO}, {'F', IDS_ITEM_CALL_NO},   {'B', IDS_ITEM_BARCODE},
    {'A', IDS_ITEM_ACCESSION},  {'H', IDS_ITEM_PART},    {'J', IDS_ITEM_ARTICLE},   {'Q', IDS_ITEM_ARTICLE},
};

bool IsDigit(char c)
{
    // Bytes of a multibyte character are all 0x80 or above, so none of
    // them is taken for a digit.
    return c >= '0' && c <= '9';
}

} // namespace

CItem& CItem::operator=(const CItem& other)
{
    m_cType = other.m_cType;
    m_strKey = other.m_strKey;
    return *this;
}

CText CItem::AsString() const
{
    CText str;
    str.FromInt(m_strKey.GetLength() + 1);
    str += m_cType;
    str += m_strKey;
    return str;
}

int CItem::FromString(CText& strText, int nFlag)
{
    const std::string& str = strText.str();
    const std::size_t nLength = str.size();
    std::size_t nDigits = 0;
    // The count, held back from overflow: any count past the text's length
    // fails alike.
    std::size_t nCount = 0;
    while (nDigits < nLength && IsDigit(str[nDigits]))
    {
        if (nCount <= nLength)
            nCount = nCount * 10 + static_cast<std::size_t>(str[nDigits] - '0');
        ++nDigits;
    }
    if (nDigits == 0 || nDigits + nCount > nLength || nCount < 2)
        return 0;
    const char cType = str[nDigits];
    // strchr also finds the terminating zero of its list, so a zero character has to be excluded
    // first.
    const bool bAccepted = (cType != '\0' && std::strchr(kTypesRead, cType) != nullptr) ||
                           (cType == 'S' && nFlag == 0) || (cType == 'G' && nFlag != 0);
    if (!bAccepted)
        return 0;
    m_cType = cType;
    // With "4Sabc5Kdefg" there is one digit and the count is 4: the key is the 3 characters from
    // index 2, "abc", and the text left from index 5 is "5Kdefg".
    m_strKey = CText(str.substr(nDigits + 1, nCount - 1));
    strText = CText(str.substr(nDigits + nCount));
    return 1;
}

CText CItem::GetTypeAsString() const
{
    // FromString accepts more types than this table names: D, G, L, R, U and Y can be read but end
    // in the exception below.
    for (const STypeName& name : s_aTypeNames)
        if (name.cType == m_cType)
            return CText(name.nTextID, true, false);
    CText strMessage(IDS_ITEM_INVALID_KEY, true, false);
    strMessage += " - ";
    strMessage += m_cType;
    throw CQorException(4, strMessage, CText(IDS_ITEM_ERROR, true, false));
}

int CItem::Compare(const CItem& other) const
{
    return 0;
}

void* CItem::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CItem::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
