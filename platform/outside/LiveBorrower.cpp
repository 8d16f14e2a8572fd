// The borrower record carried from a load source to the saver.
#include "outside/LiveBorrower.h"

// Looks fields up by name without regard to case, first match first; a missing field and an empty
// one both read as empty text.
CText CBorrowerRecord::Get(const char* pszField) const
{
    for (const auto& field : m_aFields)
        if (CText(field.first).CompareNoCase(pszField) == 0)
            return CText(field.second);
    return CText();
}

// Replacing keeps the field's place and its first spelling; new names go to the end.
void CBorrowerRecord::Set(const char* pszField, const char* pszValue)
{
    for (auto& field : m_aFields)
        if (CText(field.first).CompareNoCase(pszField) == 0)
        {
            field.second = pszValue ? pszValue : "";
            return;
        }
    m_aFields.emplace_back(pszField ? pszField : "", pszValue ? pszValue : "");
}
