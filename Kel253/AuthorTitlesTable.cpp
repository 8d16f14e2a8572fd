// The author catalogue's temporary title table; see the header.
#include "AuthorTitlesTable.h"

#include "HeadingTitleIndex.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LAuthor.h"

#include <cstring>
#include <strings.h>

namespace
{

constexpr const char* kAuthorLink = "AuthorCode->";

// A null name matches neither this nor IsAuthorName and goes on to the base class; the case of the
// prefix does not matter.
bool IsAuthorLink(const char* pszName)
{
    return pszName && strncasecmp(pszName, kAuthorLink, std::strlen(kAuthorLink)) == 0;
}

bool IsAuthorName(const char* pszName)
{
    return pszName && strcasecmp(pszName, "AUTNAME") == 0;
}

} // namespace

CAuthorTitlesTable::CAuthorTitlesTable()
{
    SetName("LTEMPAUT.D");
    SetLogFile(0);
}

CAuthorTitlesTable::~CAuthorTitlesTable() = default;

int CAuthorTitlesTable::Create()
{
    // The index gives the title order whatever order the records came in: ADAMS is linked to
    // Painting, then Birds of prey, and reads back Birds of prey first.
    return CreateWithIndexes({CDBField("TITLE", 'C', 40), CDBField("BRLK", 'C', 7), CDBField("AUTCODE", 'C', 6)},
                             {{"COMPACT(TITLE)", 35}});
}

int CAuthorTitlesTable::HookAuthorCode()
{
    if (!m_pAuthors)
    {
        // Held locally until it opens, so a failed open leaves m_pAuthors null and the next author
        // read tries again.
        auto pAuthors = std::make_unique<CAuthorCode>();
        if (!pAuthors->UseIfOpen(0, 1))
            return 0;
        m_pAuthors = std::move(pAuthors);
    }
    return 1;
}

bool CAuthorTitlesTable::SeekAuthor(int nTrim)
{
    // Sought anew on each read, since the table may have moved to a record with another AUTCODE.
    return HookAuthorCode() && m_pAuthors->Seek(m_pAuthors->Key(Field("AUTCODE", nTrim)));
}

CText CAuthorTitlesTable::GetString(const char* pszName, int nTrim)
{
    if (IsAuthorName(pszName))
        return SeekAuthor(1) ? m_pAuthors->GetString("AUTNAME", 1) : CText();
    // The prefix is cut off: "AuthorCode->AUTCODE" asks the author view for "AUTCODE".
    if (IsAuthorLink(pszName))
        return SeekAuthor(0) ? m_pAuthors->GetString(pszName + std::strlen(kAuthorLink), 1) : CText();
    CText strValue;
    // A name the index does not answer falls through to the base class; GetDate does not ask the
    // index at all.
    if (m_pIndex && m_pIndex->Answer(pszName, *this, strValue))
        return strValue;
    return CCatalogueTitlesTable::GetString(pszName, nTrim);
}

CDate CAuthorTitlesTable::GetDate(const char* pszName)
{
    // The table has no AUTNAME of its own: the name is the author's.
    if (IsAuthorName(pszName))
        return SeekAuthor(1) ? m_pAuthors->GetDate("AUTNAME") : CDate();
    if (IsAuthorLink(pszName))
        return SeekAuthor(0) ? m_pAuthors->GetDate(pszName + std::strlen(kAuthorLink)) : CDate();
    return CCatalogueTitlesTable::GetDate(pszName);
}

CDBViewOuter* CAuthorTitlesTable::NewView()
{
    // The new view has no title index until SetTitleIndex is called, and opens its own author
    // view.
    auto* pView = new CAuthorTitlesTable;
    CopyViewSettings(*this, pView);
    return pView;
}
