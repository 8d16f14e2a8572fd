// The fixture library of the borrower cards tests: borrowers of every type
// (and two of no known type) in roll classes 5A, 9 and 10 and scholastic
// years 5, 9 and 10, with and without date of birth and student number;
// the shipped card layouts in the library's layout folder.
#pragma once

#include "QORDB32/DBView.h"
#include "VUMAX32/LRoll.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace kel287test
{

class CCardFixture : public ::testing::Test
{
protected:
    CCardFixture()
    {
        m_library.SetToday(1, 5, 2024);
        m_library.SetParameter("RepHead", "Kel High");
        CopyShippedLayouts(KEL287_LAYOUT_SOURCE_DIR, m_library, {"BCARDR01.ZMT", "BCARDR02.ZMT"});
        CLRoll roll;
        for (const char* pszCode : {"5A", "9", "10"})
            CTestLibrary::AddRecord(roll, {{"CODE", pszCode}, {"DESC", pszCode}}, {});
        // Letter: barcode, type, sex, roll class, year, surname, given name.
        Add('a', "B001", "D", "F", "5A", "5", "ADAMS", "Amy", {{"DOB", CTestLibrary::Day(2, 3, 2014)}, {"CODE", "S100"}});
        Add('b', "B002", "D", "M", "10", "10", "BROWN", "Ben");
        Add('c', "B003", "D", "F", "9", "9", "CLARK", "Cat");
        Add('d', "B004", "F", "F", "", "", "DAVIS", "Dee");
        Add('e', "B005", "E", "M", "", "", "EVANS", "");
        Add('f', "B006", "I", "", "", "", "FORD", "Fay");
        Add('g', "B007", "", "M", "", "", "GRAY", "Gus");
        Add('h', "B008", "X", "M", "", "", "HILL", "Hal");
    }

    void Add(char c, const char* pszBarcode, const char* pszType, const char* pszSex, const char* pszRoll,
             const char* pszYear, const char* pszSurname, const char* pszGiven, const CFieldValues& aMore = {})
    {
        CFieldValues aFields{{"INTEXT", pszType},    {"SEX", pszSex},         {"GROUPCODE", pszRoll},
                             {"SCHYEAR_CODE", pszYear}, {"SURNAME", pszSurname}, {"GIVENNAME", pszGiven},
                             {"DOB", ""},           {"CODE", ""}};
        for (const auto& field : aMore)
            aFields.push_back(field);
        m_library.AddBorrower(pszBarcode, aFields);
        m_mapLetters[pszBarcode] = c;
    }

    // The letters of the borrowers a view delivers (field pszBarcode), in
    // the view's order.
    std::string Delivered(CDBViewOuter& view, const char* pszBarcode = "BARCODE")
    {
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        {
            const auto it = m_mapLetters.find(view.GetString(pszBarcode).str());
            str += it == m_mapLetters.end() ? '?' : it->second;
        }
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    std::map<std::string, char> m_mapLetters;
};

} // namespace kel287test
