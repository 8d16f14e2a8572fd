// The fixture library of the author catalogue tests: authors with titles,
// copies held here and elsewhere, subject links for the department test
// and the shipped layouts copied into the library's layout folder.
//
//   ADAMS (A1)  Painting (A 700, no subjects), Birds of prey (B 598, subject
//               S2 of department Science)
//   BAKER (A2)  Birds of prey; Video art (A 750, held elsewhere)
//   COOK (A3)   Cat care (no copies)
#pragma once

#include "QORDB32/LType.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LSubCat.h"
#include "testing/CatalogueFixture.h"

namespace kel253test
{

class CAuthorFixture : public CCatalogueFixture
{
protected:
    struct SAuthor
    {
        const char* pszCode;
        const char* pszName;
    };
    struct STitle
    {
        const char* pszBrlk;
        const char* pszTitle;
        const char* pszYear;
    };
    struct SCopy
    {
        const char* pszBarcode;
        const char* pszBrlk;
        bool bLocal;
        const char* pszLocation;
        const char* pszClass;
    };
    struct SLink
    {
        const char* pszAuthor;
        const char* pszBrlk;
    };
    static constexpr SAuthor kAuthors[] = {{"A1", "ADAMS"}, {"A2", "BAKER"}, {"A3", "COOK"}};
    static constexpr STitle kTitles[] = {{"T1", "Painting", "1999"},
                                         {"T2", "Birds of prey", "2005"},
                                         {"T3", "Cat care", "2001"},
                                         {"T4", "Video art", "2010"}};
    static constexpr SCopy kCopies[] = {{"C1", "T1", true, "A", "700"},
                                        {"C2", "T2", true, "B", "598"},
                                        {"C4", "T4", false, "A", "750"}};
    static constexpr SLink kLinks[] = {{"A1", "T1"}, {"A1", "T2"}, {"A2", "T2"}, {"A2", "T4"}, {"A3", "T3"}};

    CAuthorFixture() : CCatalogueFixture(KEL253_LAYOUT_SOURCE_DIR, {"AUTHOC01.ZMT", "AUTHOC02.ZMT"})
    {
        CLDept departments;
        CTestLibrary::AddRecord(departments, {{"DEPCODE", "SCI"}, {"DESC", "Science"}}, {});
        CLDeptsub deptsub;
        CTestLibrary::AddRecord(deptsub, {{"DEPCODE", "SCI"}, {"SUBCODE", "S2"}}, {});
        CLSubCat subjects;
        CTestLibrary::AddRecord(subjects, {{"SUBSER", "S"}, {"SUBCODE", "S2"}, {"BRLK", "T2"}}, {});
        for (const SAuthor& author : kAuthors)
        {
            CLAuthor authors;
            CTestLibrary::AddRecord(authors, {{"AUTCODE", author.pszCode}, {"AUTNAME", author.pszName}}, {});
        }
        for (const STitle& title : kTitles)
            m_library.AddTitle(title.pszBrlk, title.pszTitle,
                               {{"GMDCODE", "B"}, {"PUBYEAR", title.pszYear}, {"OWNER_BRLK", title.pszBrlk}});
        for (const SCopy& copy : kCopies)
            m_library.AddCopy(copy.pszBarcode, copy.pszBrlk,
                              {{"ISLOCAL", copy.bLocal ? "T" : "F"},
                               {"LOCATION", copy.pszLocation},
                               {"DEWCLASS", copy.pszClass}});
        for (const SLink& link : kLinks)
        {
            CLAutCat links;
            CTestLibrary::AddRecord(links, {{"AUTCODE", link.pszAuthor}, {"BRLK", link.pszBrlk}}, {});
        }
    }
};

} // namespace kel253test
