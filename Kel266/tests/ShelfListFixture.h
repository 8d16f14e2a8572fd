// The fixture library of the shelf list tests: copies of a title with a
// part, of a video and of a periodical, with accession numbers, received
// dates and issue dates; the shipped layouts copied into the library.
#pragma once

#include "QORDB32/LType.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LPeriod.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kel266test
{

class CShelfListFixture : public ::testing::Test
{
protected:
    struct STitle
    {
        const char* pszBrlk;
        const char* pszTitle;
        const char* pszGMD;
    };
    struct SCopy
    {
        const char* pszBarcode;
        const char* pszBrlk;
        const char* pszLocation;
        const char* pszClass;
        const char* pszRefno;
        const char* pszReceived;  // YYYYMMDD, "" none
        const char* pszIssue;     // FULLPDATE
    };
    // T1 owns the part T9; T3 is a periodical.
    static constexpr STitle kTitles[] = {{"T1", "Painting", "B"},
                                         {"T2", "Birds on video", "V"},
                                         {"T3", "Nature", "B"},
                                         {"T9", "Painting volume 2", "B"}};
    static constexpr SCopy kCopies[] = {{"C1", "T1", "A", "700", "A1", "20240110", ""},
                                        {"C2", "T1", "A", "710", "A25", "", ""},
                                        {"C3", "T2", "B", "598", "A3X", "20240201", ""},
                                        {"C4", "T2", "B", "100", "B1", "20240301", ""},
                                        {"C5", "T3", "P", "050", "P1", "20240501", "20240201"},
                                        {"C6", "T3", "P", "050", "P2", "20240501", "20240101"}};

    CShelfListFixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL266_LAYOUT_SOURCE_DIR, m_library, {"SHELFR01.ZMT", "SHELFR02.ZMT", "SHELFR03.ZMT", "SHELFR04.ZMT"});
        CLGMD gmd;
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", "B"}, {"DESC", "Book"}}, {});
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", "V"}, {"DESC", "Video recording"}}, {});
        for (const STitle& title : kTitles)
            m_library.AddTitle(title.pszBrlk, title.pszTitle, {{"GMDCODE", title.pszGMD}});
        for (const SCopy& copy : kCopies)
            m_library.AddCopy(copy.pszBarcode, copy.pszBrlk,
                              {{"LOCATION", copy.pszLocation},
                               {"DEWCLASS", copy.pszClass},
                               {"REFNO", copy.pszRefno},
                               {"RECEIVED", copy.pszReceived},
                               {"FULLPDATE", copy.pszIssue}});
        CLMultipl parts;
        CTestLibrary::AddRecord(parts, {{"OWNER", "T1"}, {"OWNED", "T9"}}, {});
        CLPeriod periodicals;
        CTestLibrary::AddRecord(periodicals, {{"PERCODE", "NAT"}, {"TITLE", "Nature monthly"}, {"BRLK", "T3"}}, {});
    }

    // A field of the records a view lets through, in order, joined by blanks.
    static std::string Names(CDBViewOuter& view, const char* pszField = "BARCODE")
    {
        std::string str;
        const char* pszSeparator = "";
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1), pszSeparator = " ")
            str += pszSeparator + view.GetString(pszField).str();
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel266test
