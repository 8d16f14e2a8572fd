// The fixture library of the stocktake purge tests (school 1, today 1 May
// 2024), copies in call-number order:
//   C5 T4 ADL 100  missing since 1/1/2024, but of school 2
//   C1 T1 ADL 599  missing since 1/3/2024, MISSING 2, COSTALT 12.50
//   C2 T1 ADL 599  on the shelf
//   C4 T3 ADL 700  missing since 1/4/2024; T3 has a wish entry of type O
//   C3 T2 JNR 800  marked for disposal
//   C6 T5 JNR 900  missing, DISPMISS 10/5/2024 (after today)
// and the shipped layouts in the library's layout folder.
#pragma once

#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LWish.h"
#include "VUMAX32/LWritoff.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kel245test
{

class CPurgeFixture : public ::testing::Test
{
protected:
    CPurgeFixture()
    {
        m_library.SetToday(1, 5, 2024);
        m_library.SetParameter("SchoolNum", "1");
        m_library.SetParameter("AltCurr", "NZD");
        CopyShippedLayouts(KEL245_LAYOUT_SOURCE_DIR, m_library, {"SPURGR01.ZMT", "SPURGR02.ZMT"});
        CLLocatn locations;
        CTestLibrary::AddRecord(locations, {{"LOCATION", "ADL"}, {"DESC", "Adult"}}, {});
        CTestLibrary::AddRecord(locations, {{"LOCATION", "JNR"}, {"DESC", "Junior"}}, {});
        for (const char* pszTitle : {"T1", "T2", "T3", "T4", "T5"})
            m_library.AddTitle(pszTitle, (std::string("Title ") + pszTitle).c_str());
        CLWish wishes;
        CTestLibrary::AddRecord(wishes, {{"TYPE", "O"}, {"BRLK", "T3"}}, {});
        AddCopy("C1", "T1", "ADL", "599", "M", CTestLibrary::Day(1, 3, 2024), "1", {{"MISSING", "2"}, {"COSTALT", "12.5"}});
        AddCopy("C2", "T1", "ADL", "599", "", "", "1");
        AddCopy("C3", "T2", "JNR", "800", "D", "", "1");
        AddCopy("C4", "T3", "ADL", "700", "M", CTestLibrary::Day(1, 4, 2024), "1");
        AddCopy("C5", "T4", "ADL", "100", "M", CTestLibrary::Day(1, 1, 2024), "2");
        AddCopy("C6", "T5", "JNR", "900", "M", CTestLibrary::Day(10, 5, 2024), "1");
    }

    void AddCopy(const char* pszBarcode, const char* pszTitle, const char* pszLocation, const char* pszClass,
                 const char* pszStatus, const CText& strMissing, const char* pszSchool, CFieldValues aMore = {})
    {
        aMore.push_back({"LOCATION", pszLocation});
        aMore.push_back({"DEWCLASS", pszClass});
        aMore.push_back({"STATUS", pszStatus});
        aMore.push_back({"DISPMISS", strMissing});
        aMore.push_back({"SCHOOL", pszSchool});
        m_library.AddCopy(pszBarcode, pszTitle, aMore);
    }

    // A field of every record of a table, in the view's order: "C1 C2 ".
    static std::string Column(CDBViewOuter&& view, const char* pszField)
    {
        std::string str;
        if (!view.Use(0, 1))
            return "(not open)";
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString(pszField).str() + " ";
        return str;
    }
    static std::string Copies() { return Column(CCopyBarcode(), "BARCODE"); }
    static std::string Titles() { return Column(CResBRLK(), "BRLK"); }
    // The write-off records: "ADL/599/0 ".
    static std::string Writoffs()
    {
        CLWritoff view;
        std::string str;
        if (!view.Use(0, 1))
            return "(not open)";
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += view.GetString("LOCATION").str() + "/" + view.GetString("DEWCLASS").str() + "/" +
                   std::to_string(view.GetLong("DISPOSED")) + "@" + view.GetDate("DATE").DtoS().str() + " ";
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel245test
