// The fixture library of the series catalogue tests: series with titles,
// a stored series part, a title language and the shipped layouts copied
// into the library's layout folder.
//
//   ART SERIES (R1)  Painting (A 700; part "Vol. 1"), Art history (A 701)
//   BIRD BOOKS (R2)  Birds of prey (B 598; no part, language ENG)
//   CAT BOOKS (R3)   Cat care (no copies)
#pragma once

#include "QORDB32/LOverFlw.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "testing/CatalogueFixture.h"

namespace kel254test
{

class CSeriesFixture : public CCatalogueFixture
{
protected:
    struct SSeries
    {
        const char* pszCode;
        const char* pszName;
    };
    struct STitle
    {
        const char* pszBrlk;
        const char* pszTitle;
        const char* pszLanguage;
    };
    struct SCopy
    {
        const char* pszBarcode;
        const char* pszBrlk;
        const char* pszLocation;
        const char* pszClass;
    };
    struct SLink
    {
        const char* pszSeries;
        const char* pszBrlk;
        const char* pszPart;
    };
    static constexpr SSeries kSeries[] = {{"R1", "ART SERIES"}, {"R2", "BIRD BOOKS"}, {"R3", "CAT BOOKS"}};
    static constexpr STitle kTitles[] = {
        {"T1", "Painting", ""}, {"T2", "Birds of prey", "ENG"}, {"T3", "Cat care", ""}, {"T5", "Art history", ""}};
    static constexpr SCopy kCopies[] = {{"C1", "T1", "A", "700"}, {"C2", "T2", "B", "598"}, {"C5", "T5", "A", "701"}};
    static constexpr SLink kLinks[] = {{"R1", "T1", "Vol. 1"}, {"R1", "T5", ""}, {"R2", "T2", ""}, {"R3", "T3", ""}};

    CSeriesFixture() : CCatalogueFixture(KEL254_LAYOUT_SOURCE_DIR, {"SERIEC01.ZMT", "SERIEB01.ZMT"})
    {
        for (const SSeries& series : kSeries)
        {
            CLSubhead headings;
            CTestLibrary::AddRecord(headings, {{"SUBTYPE", "R"}, {"SUBCODE", series.pszCode}, {"SUBNAME", series.pszName}},
                                    {});
        }
        for (const STitle& title : kTitles)
            m_library.AddTitle(title.pszBrlk, title.pszTitle,
                               {{"GMDCODE", "B"}, {"LANGUAGE", title.pszLanguage}, {"OWNER_BRLK", title.pszBrlk}});
        for (const SCopy& copy : kCopies)
            m_library.AddCopy(copy.pszBarcode, copy.pszBrlk,
                              {{"ISLOCAL", "T"}, {"LOCATION", copy.pszLocation}, {"DEWCLASS", copy.pszClass}});
        CLOverFlw overflow;
        EXPECT_TRUE(overflow.Use(1, 1));
        for (const SLink& link : kLinks)
        {
            CLSubCat links;
            CTestLibrary::AddRecord(links, {{"SUBSER", "R"}, {"SUBCODE", link.pszSeries}, {"BRLK", link.pszBrlk}}, {});
            if (*link.pszPart)
                overflow.SetOFlow(CText(link.pszBrlk).Pad(7) + CText(link.pszSeries).Pad(6), link.pszPart);
        }
        overflow.Close();
    }
};

} // namespace kel254test
