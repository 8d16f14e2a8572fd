// The fixture borrowers of the borrower list tests: students, staff, an
// external, an institution and one without a type, in roll classes,
// scholastic years and loan categories, with dates, contacts, families and
// user prompts that the tests name by barcode; the shipped layouts copied
// into the library's layout folder.
#pragma once

#include "QORDB32/Date.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/QorControl.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPeriod.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kel256test
{

// Builds its data in the constructor, so a test body finds the library filled and only has to open
// views or a dialog. Records go in by dependency: borrowers and their prompts, then the addresses,
// then the contacts that Add has queued in m_vecContacts. The static helpers write further records
// or read a view back as text that a test can compare.
class CBorrowerFixture : public ::testing::Test
{
protected:
    CBorrowerFixture()
    {
        // Day, month, year: 1 May 2024, which the dialog's DATE question gives back as 01/05/2024.
        m_library.SetToday(1, 5, 2024);
        // The parameters are static and outlive a test, so labels set by an earlier one are
        // blanked here. The index counts from 0: label 3 belongs to the field PROMPT4.
        for (int i = 0; i < 20; ++i)
            CQorControl::m_sParams.SetUDBorrPrompt(i, "");
        CopyShippedLayouts(KEL256_LAYOUT_SOURCE_DIR, m_library, {"BORRWL01.ZMT", "BORRWL02.ZMT", "BORRWL03.ZMT", "BORRWB01.ZMT"});
        // Category Z of borrower C2 is left out on purpose: its group record must come out without
        // a description.
        m_library.AddBorrowerCategory("S", "Students");
        m_library.AddBorrowerCategory("Y", "Year long");
        // barcode, type, surname, given name, roll class, year, category,
        // student code, master, expiry, start, birth, contact
        Add("A1", "D", "ADAMS", "Amy", "7A", "7", "S", "S1", "", Day(31, 12, 2024), Day(1, 1, 2024),
            Day(1, 5, 2010), "BROWN");
        // No expiry is stored. With Calculate on, the tests expect 1 March 2025, a year after this
        // start date.
        Add("A2", "D", "BAKER", "Ben", "7B", "8", "S", "", "", "", Day(1, 3, 2024), Day(1, 1, 2011), "CARTER");
        // B1 is a member of A1's family and has no address record of its own, so its address has
        // to come from the master.
        Add("B1", "F", "CLARK", "Cal", "7CX", "10", "Y", "", "A1", Day(1, 3, 2025), "", "", "");
        // B2 names itself as master; the family boxes count it among the masters.
        Add("B2", "E", "DAVIS", "Dot", "7D", "11", "Y", "S4", "B2", "", "", "", "");
        // C1 has neither a type nor a master on file, so a report by borrower type leaves it out.
        Add("C1", "", "EVANS", "Eve", "7A", "9", "S", "", "ZZ9", "", "", "", "");
        Add("C2", "I", "", "", "", "", "Z", "", "", "", "", "", "");
        Prompts("A1", {{1, "red"}, {5, "X"}});
        Prompts("A2", {{3, "blue"}});
        // Case and the trailing blank differ between B1 and B2 so that the value list has
        // something to merge.
        Prompts("B1", {{1, "Green"}, {4, "abc"}});
        Prompts("B2", {{4, "ABC "}});
        // Addresses: A1's family (with a third line), B2's own (without).
        CLFamily family;
        CTestLibrary::AddRecord(family, {{"FAMCODE", "F1"}, {"STNUM", "12"}, {"STNAME", "High St"}, {"ADDR1", "Unit 3"},
                                         {"ADDR2", "Northside"}, {"ADDR3", "Springfield"}, {"POSTCODE", "4000"}},
                                {});
        CBorrBarcode borrower;
        borrower.MustUse(1);
        // A1 was added without a family code; the link to F1 is made here, in place, after the
        // family record exists.
        if (borrower.Seek(borrower.Key("A1")))
        {
            borrower.Replace("FAMCODE", "F1");
            borrower.ReplaceRecord();
        }
        borrower.Close();
        CLNonStud nonStudent;
        CTestLibrary::AddRecord(nonStudent, {{"BARCODE", "B2"}, {"STNUM", "5"}, {"STNAME", "Low Rd"}, {"ADDR1", "Eastside"},
                                             {"ADDR3", "Shelbyville"}, {"POSTCODE", "4100"}},
                                {});
        // A contact lives in the borrower's address record: written through
        // the full view once the addresses above are in place.
        CBorrFBarcode full;
        full.MustUse(1);
        for (const auto& [strBarcode, strContact] : m_vecContacts)
        {
            if (!full.Seek(full.Key(strBarcode.c_str())))
                continue;
            full.Replace("CONTACT", strContact.c_str());
            full.ReplaceRecord();
        }
        full.Close();
    }

    static CText Day(int d, int m, int y) { return CTestLibrary::Day(d, m, y); }

    void Add(const char* pszBarcode, const char* pszType, const char* pszSurname, const char* pszGiven,
             const char* pszRoll, const char* pszYear, const char* pszCat, const char* pszCode, const char* pszMaster,
             const CText& strExpiry, const CText& strStart, const CText& strBirth, const char* pszContact)
    {
        // An institution gets its name in INSTITUTION, since its surname is empty. An empty type
        // is fine here: the first character is then the terminator, which is not 'I'.
        m_library.AddBorrower(pszBarcode, {{"INTEXT", pszType},
                                           {"SURNAME", pszSurname},
                                           {"GIVENNAME", pszGiven},
                                           {"INSTITUTION", *pszType == 'I' ? "Town Council" : ""},
                                           {"GROUPCODE", pszRoll},
                                           {"SCHYEAR_CODE", pszYear},
                                           {"BORRCAT", pszCat},
                                           {"CODE", pszCode},
                                           {"MASTER", pszMaster},
                                           {"EXPIRY", strExpiry},
                                           {"MEMBSTART", strStart},
                                           {"DOB", strBirth}});
        // Borrowers with an empty contact are not queued, so the closing loop of the constructor
        // passes them by.
        if (*pszContact)
            m_vecContacts.emplace_back(pszBarcode, pszContact);
    }

    // Writes one prompt record for a borrower. The numbers count from 1, as in the field names:
    // {4, "abc"} fills PROMPT4.
    static void Prompts(const char* pszBarcode, const std::vector<std::pair<int, const char*>>& vecValues)
    {
        CLUdborr prompts;
        CFieldValues aFields{{"BARCODE", pszBarcode}};
        // The names are all stored before the second loop takes their c_str(). Growing the vector
        // afterwards could move the strings and leave those pointers dangling.
        std::vector<std::string> vecNames;
        for (auto [n, psz] : vecValues)
            vecNames.push_back("PROMPT" + std::to_string(n));
        for (size_t i = 0; i < vecValues.size(); ++i)
            aFields.push_back({vecNames[i].c_str(), vecValues[i].second});
        CTestLibrary::AddRecord(prompts, aFields, {});
    }

    static void AddPeriodical(const char* pszCode, const char* pszTitle)
    {
        CLPeriod period;
        CTestLibrary::AddRecord(period, {{"PERCODE", pszCode}, {"TITLE", pszTitle}}, {});
    }

    static void AddToList(const char* pszPeriod, const char* pszBorrower, const char* pszSequence)
    {
        // Neither code is checked against the files, which lets a test list an unknown borrower or
        // periodical.
        CLPercirc circ;
        CTestLibrary::AddRecord(circ, {{"PERCODE", pszPeriod}, {"LIST", "1"}, {"SEQUENCE", pszSequence},
                                       {"BORRCODE", pszBorrower}},
                                {});
    }

    // Puts a name-ordered view on the borrower with this surname.
    static bool FindSurname(CDBViewOuter& view, const char* pszSurname)
    {
        // Stops at the first match and leaves the view standing there, which the callers rely on.
        // Without a match the view has run off its end.
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            if (view.GetString("SURNAME", 1) == pszSurname)
                return true;
        return false;
    }
    static bool FindSurname(CDBViewOuter* pView, const char* pszSurname) { return FindSurname(*pView, pszSurname); }

    // The barcodes a view delivers, sorted, blank-separated.
    static std::string Delivered(CDBViewOuter& view)
    {
        // Walks the whole view, so its position is lost afterwards. An empty view gives an empty
        // string, and a borrower delivered twice shows twice.
        std::vector<std::string> vec;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            vec.push_back(view.GetString("BARCODE", 1).str());
        // Sorting makes the result independent of the view's order: name and barcode views over
        // the same borrowers compare equal.
        std::sort(vec.begin(), vec.end());
        std::string str;
        for (const std::string& s : vec)
            str += (str.empty() ? "" : " ") + s;
        return str;
    }

    CTestLibrary m_library;
    std::vector<std::pair<std::string, std::string>> m_vecContacts; // barcode, contact
    CScriptedUser m_user;
};

} // namespace kel256test
