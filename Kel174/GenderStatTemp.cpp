/*
 * Makes the counting table, composes the gender-and-group keys that address its rows, and answers
 * the computed fields that a layout prints. SetKeyPrefix remembers the parts a view is kept to,
 * and Key puts them in front of what the caller passes. The text fields also depend on the column
 * count, which has to be set on the view that is printed.
 */
#include "GenderStatTemp.h"

#include "Kel174Ids.h"

#include "QORDB32/QorException.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

CGenderStatTemp::CGenderStatTemp()
{
    SetNumberOfIndices(0);
    SetName(kGenderStatFile);
    SetViewIndex(0);
    SetLogFile(0);
}

CText CGenderStatTemp::MakeKey(const char* pszFirst, const char* pszSecond)
{
    const CText strFirst(pszFirst);
    if (!pszSecond)
        return strFirst;
    // The padding keeps an empty gender one character wide, so the group still starts at the
    // second character, as in SEX+CLASSN.
    return strFirst.Left(1).Pad(1) + pszSecond;
}

int CGenderStatTemp::CreateStatTable()
{
    std::vector<CDBField> aFields = {CDBField("SEX", 'C', 1, 0), CDBField("CLASSN", 'C', 3, 0)};
    for (int i = 1; i <= kYearColumns; ++i)
        aFields.emplace_back(("COUNT" + std::to_string(i)).c_str(), 'N', 5, 0);
    // The engine throws where it cannot make, open or index the table; the
    // dialog wants a plain answer, and success only when all of it worked.
    try
    {
        if (!CreateTable(aFields))
            return 0;
        if (!Use(1, 1))
            return 0;
        if (!CreateIndex(GetPath() + "LTEMPSTA.X1", 'C', "SEX+CLASSN", 4))
            return 0;
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        return 1;
    }
    catch (const CException&)
    {
        return 0;
    }
    catch (CException* pEx)
    {
        // An exception thrown by pointer belongs to whoever catches it.
        pEx->Delete();
        return 0;
    }
}

void CGenderStatTemp::SetKeyPrefix(int nPart, const char* pszPrefix)
{
    CTempView::SetKeyPrefix(nPart, pszPrefix);
    if (nPart < 0 || nPart > 1)
        return;
    if (pszPrefix)
    {
        m_aPrefix[static_cast<size_t>(nPart)] = pszPrefix;
        m_nPrefix = std::max(m_nPrefix, nPart + 1);
    }
    else
    {
        // Clearing a part drops those behind it too: after "F" and "100", clearing part 0 leaves
        // no prefix.
        m_nPrefix = std::min(m_nPrefix, nPart);
        for (int i = nPart; i < 2; ++i)
            m_aPrefix[static_cast<size_t>(i)].Empty();
    }
}

CText CGenderStatTemp::Key(const char* pszPart1, const char* pszPart2, const char*, const char*)
{
    if (pszPart1 && pszPart2)
        return m_nPrefix == 0 ? MakeKey(pszPart1, pszPart2) : CText();
    // Kept to "F", Key("100") gives "F100"; without a prefix the single part is taken as the
    // gender.
    if (pszPart1)
        return m_nPrefix == 0 ? MakeKey(pszPart1) : MakeKey(m_aPrefix[0], pszPart1);
    if (m_nPrefix == 1)
        return MakeKey(m_aPrefix[0]);
    if (m_nPrefix == 2)
        return MakeKey(m_aPrefix[0], m_aPrefix[1]);
    return CText();
}

long CGenderStatTemp::GetLong(const char* pszName)
{
    if (pszName && strcasecmp(pszName, "TOTAL_COUNT") == 0)
    {
        long nTotal = 0;
        for (int i = 1; i <= kYearColumns; ++i)
            nTotal += CTempView::GetLong(("COUNT" + std::to_string(i)).c_str());
        return nTotal;
    }
    return CTempView::GetLong(pszName);
}

CText CGenderStatTemp::GetString(const char* pszName, int nTrim)
{
    if (pszName && strncasecmp(pszName, "TEXT_", 5) == 0)
    {
        const CText strField(pszName + 5);
        // "COUNT3" leaves "3", hence column 3. "TOTAL_COUNT" leaves "_COUNT", which reads as 0 and
        // is never past the column count, so the total prints even on a view without columns.
        const int nColumn = strField.Mid(5).AsInt();
        if (nColumn > m_nColumns)
            return CText();
        return CText().FromLong(GetLong(strField));
    }
    return CTempView::GetString(pszName, nTrim);
}

CDBViewOuter* CGenderStatTemp::NewView()
{
    // A view as constructed: no columns, so its "TEXT_" fields are empty.
    return new CGenderStatTemp;
}
