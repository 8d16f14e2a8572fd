/*
 * Presents one row of a whole-table read to BorrListPass as if it were a view. The constructor
 * works out from the criteria which columns are needed; the values must then be supplied in the
 * order of Names(), because lookups use a name's position as the index into them.
 */
#include "BorrListRecord.h"

#include "QORDB32/DBView.h"

#include <cstring>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

CBorrListRecord::CBorrListRecord(CDBView& view, const SBorrListCriteria& c, bool bNameClass) : m_view(view)
{
    // The borrower's own columns that BorrListPass reads under these
    // criteria, and the group's (ROLLCLASS and SCHYEAR are second names of
    // stored columns). A name asked that is not among them is missed, not
    // misread.
    const bool bNoCode = c.bNoStudentCode != 0;
    auto add = [this](const char* pszName) {
        // Duplicates are dropped, since a category group range and a category array both ask for
        // BORRCAT. Only the pointers are kept, which is enough for string literals.
        for (const char* psz : m_aNames)
            if (std::strcmp(psz, pszName) == 0)
                return;
        m_aNames.push_back(pszName);
    };
    add("INTEXT");
    add(c.nGroupKind == 1 ? "ROLLCLASS" : c.nGroupKind == 2 ? "SCHYEAR" : "BORRCAT");
    if (c.pCategories && !c.pCategories->empty())
        add("BORRCAT");
    // Only the name class takes expiry and start from the record; the barcode class goes to the
    // full view for them.
    if (bNameClass && !c.expiryFrom.IsEmpty())
        add("EXPIRY");
    if (bNameClass && !c.startFrom.IsEmpty())
        add("MEMBSTART");
    // The master test compares MASTER with BARCODE, so it needs this column even without a barcode
    // range.
    if (!c.strBarcodeFrom.IsEmpty() || !c.strBarcodeTo.IsEmpty() || c.bMastersOnly || c.bMembersOnly)
        add("BARCODE");
    if (bNoCode || c.bBlankStudentCode)
        add("CODE");
    if (!c.birthFrom.IsEmpty())
        add("DOB");
    if (c.bMastersOnly || c.bMembersOnly)
        add("MASTER");
    for (const char* pszName : m_aNames)
        m_aWidths.push_back(view.GetFieldLength(pszName));
}

const std::vector<const char*>& CBorrListRecord::Names() const
{
    return m_aNames;
}

bool CBorrListRecord::IsAborting() const
{
    return m_view.IsAborting();
}

int CBorrListRecord::Find(const char* pszName)
{
    for (size_t i = 0; i < m_aNames.size(); ++i)
        if (std::strcmp(m_aNames[i], pszName) == 0)
            return static_cast<int>(i);
    // The flag tells an empty answer for a column that was not read from a value that is really
    // empty.
    m_bMissed = true;
    return -1;
}

CText CBorrListRecord::GetString(const char* pszName, int nTrim)
{
    const int n = Find(pszName);
    if (n < 0 || !m_aValues)
        return CText();
    // The read leaves out the blanks that pad a text to its width.
    std::string_view sv = m_aValues[n];
    // An untrimmed read restores the padding: "AB" in a column of width 10 gets eight blanks.
    if (!nTrim)
    {
        std::string str(sv);
        const auto nWidth = static_cast<size_t>(m_aWidths[static_cast<size_t>(n)]);
        if (str.size() < nWidth)
            str.append(nWidth - str.size(), ' ');
        return CText(str);
    }
    while (!sv.empty() && IsBlank(sv.front()))
        sv.remove_prefix(1);
    // Trailing NUL characters are removed along with blanks and tabs; at the front only blanks and
    // tabs are.
    while (!sv.empty() && (IsBlank(sv.back()) || sv.back() == '\0'))
        sv.remove_suffix(1);
    return CText(std::string(sv));
}

CDate CBorrListRecord::GetDate(const char* pszName)
{
    const int n = Find(pszName);
    if (n < 0 || !m_aValues)
        return CDate();
    return CDate::FromStored(m_aValues[n]);
}

// The result points into the supplied row without copying it, so it must not be used after that
// row's data is gone.
std::string_view CBorrListRecord::Value(const char* pszName)
{
    const int n = Find(pszName);
    return n < 0 || !m_aValues ? std::string_view() : m_aValues[n];
}
