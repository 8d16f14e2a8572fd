/*
 * Turns a one-letter source code into the text of its string ID.
 */
#include "KelAuthoritySource500.h"

#include "KelDataIds.h"
#include "KelEntity.h"

CText CKelAuthoritySource500::GetName(char cCode)
{
    switch (cCode)
    {
    case Cataloguing:
        return CText(IDS_SOURCE_CATALOGUING, true, false);
    case Bibliographic:
        return CText(IDS_SOURCE_BIBLIOGRAPHIC, true, false);
    case Local:
        return CText(IDS_SOURCE_LOCAL, true, false);
    default:
        // The constructor's default '?' ends up here, and so does a lower-case 'g', since the
        // match is case-sensitive.
        return {};
    }
}

void* CKelAuthoritySource500::operator new(std::size_t nSize)
{
    return KelDataAlloc(nSize);
}

void CKelAuthoritySource500::operator delete(void* p) noexcept
{
    KelDataFree(p);
}
