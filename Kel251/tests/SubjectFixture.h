// The fixture library of the subject catalogue tests: subjects with titles
// of two GMDs, copies held here and elsewhere, see-references, a department
// and the shipped layouts copied into the library's layout folder.
//
//   ART (S1)      Painting (B, A 700), Art history (B; held elsewhere at
//                 A 100, here at A 701), Video art (V, A 750)
//   BIRDS (S2)    Birds of prey (B, B 598); linked to department Science
//   CATS (S3)     Cat care (B, no copies)
//   DRAWING (S4)  see ART; no titles of its own
//   ETCHING (S6)  see CATS; Birds of prey filed under it as well
//   ZOOLOGY (S5)  Zebras (B, a copy without a location)
//   WHALES (S7)   no titles
#pragma once

#include "QORDB32/LType.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kel251test
{

class CSubjectFixture : public ::testing::Test
{
protected:
    CSubjectFixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL251_LAYOUT_SOURCE_DIR, m_library, {"SUBJEC01.ZMT", "SUBJEC02.ZMT", "SUBJEC03.ZMT", "SUBJEC04.ZMT", "SUBJEB01.ZMT"});
        CLGMD gmd;
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", "B"}, {"DESC", "Book"}}, {});
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", "V"}, {"DESC", "Video recording"}}, {});
        m_library.AddLoanCategory("A", "Standard");
        m_library.AddLoanCategory("R", "Reference");
        CLLocatn locations;
        CTestLibrary::AddRecord(locations, {{"LOCATION", "A"}, {"DESC", "Adult"}}, {});
        CTestLibrary::AddRecord(locations, {{"LOCATION", "B"}, {"DESC", "Biology"}}, {});
        CLDept departments;
        CTestLibrary::AddRecord(departments, {{"DEPCODE", "SCI"}, {"DESC", "Science"}}, {});
        CLDeptsub deptsub;
        CTestLibrary::AddRecord(deptsub, {{"DEPCODE", "SCI"}, {"SUBCODE", "S2"}}, {});

        for (const SSubject& subject : kSubjects)
        {
            AddSubject(subject.pszCode, subject.pszName);
            if (*subject.pszSee)
            {
                CLSeesub see;
                CTestLibrary::AddRecord(see, {{"SUBCODE", subject.pszCode}, {"RSUBCODE", subject.pszSee}}, {});
            }
        }
        for (const STitle& title : kTitles)
            AddTitle(title.pszBrlk, title.pszTitle, title.pszGMD, title.pszYear);
        for (const SCopy& copy : kCopies)
            AddCopy(copy.pszBarcode, copy.pszBrlk, copy.bLocal, copy.pszLocation, copy.pszClass);
        for (const SLink& link : kLinks)
        {
            CLSubCat links;
            CTestLibrary::AddRecord(links, {{"SUBSER", "S"}, {"SUBCODE", link.pszSubject}, {"BRLK", link.pszBrlk}},
                                    {});
        }
    }

    struct SSubject
    {
        const char* pszCode;
        const char* pszName;
        const char* pszSee;  // the subject referred to, "" for none
    };
    struct STitle
    {
        const char* pszBrlk;
        const char* pszTitle;
        const char* pszGMD;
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
        const char* pszSubject;
        const char* pszBrlk;
    };
    static constexpr SSubject kSubjects[] = {{"S1", "ART", ""},     {"S2", "BIRDS", ""},     {"S3", "CATS", ""},
                                             {"S4", "DRAWING", "S1"}, {"S5", "ZOOLOGY", ""}, {"S6", "ETCHING", "S3"},
                                             {"S7", "WHALES", ""}};
    static constexpr STitle kTitles[] = {{"T1", "Painting", "B", "1999"},      {"T2", "Video art", "V", "2010"},
                                         {"T3", "Birds of prey", "B", "2005"}, {"T4", "Cat care", "B", "2001"},
                                         {"T5", "Art history", "B", "1985"},   {"T7", "Zebras", "B", "2020"}};
    static constexpr SCopy kCopies[] = {{"C1", "T1", true, "A", "700"},   {"C2", "T2", true, "A", "750"},
                                        {"C3", "T3", true, "B", "598"},   {"C5a", "T5", false, "A", "100"},
                                        {"C5b", "T5", true, "A", "701"},  {"C7", "T7", true, "", "590"}};
    static constexpr SLink kLinks[] = {{"S1", "T1"}, {"S1", "T2"}, {"S1", "T5"}, {"S2", "T3"},
                                       {"S3", "T4"}, {"S6", "T3"}, {"S5", "T7"}};

    static void AddSubject(const char* pszCode, const char* pszName)
    {
        CLSubhead subjects;
        CTestLibrary::AddRecord(subjects, {{"SUBTYPE", "S"}, {"SUBCODE", pszCode}, {"SUBNAME", pszName}}, {});
    }

    void AddTitle(const char* pszBrlk, const char* pszTitle, const char* pszGMD, const char* pszYear)
    {
        m_library.AddTitle(pszBrlk, pszTitle,
                           {{"GMDCODE", pszGMD}, {"PUBYEAR", pszYear}, {"OWNER_BRLK", pszBrlk}, {"COPY_COUNT", "1"}});
    }

    void AddCopy(const char* pszBarcode, const char* pszBrlk, bool bLocal, const char* pszLocation,
                 const char* pszClass)
    {
        m_library.AddCopy(pszBarcode, pszBrlk,
                          {{"ISLOCAL", bLocal ? "T" : "F"}, {"LOCATION", pszLocation}, {"DEWCLASS", pszClass}});
    }

    // The names of the subjects a view lets through, in order, joined by
    // blanks.
    static std::string Names(CDBViewOuter& view, const char* pszField = "SUBNAME")
    {
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += (str.empty() ? "" : " ") + view.GetString(pszField).str();
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel251test
