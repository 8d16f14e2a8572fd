// The fixture ledger of the fine statistics tests: borrowers in roll
// classes, a few without a roll class or without a borrower record, and
// seven ledger entries whose record numbers the tests name by letter; the
// shipped layout copied into the library's layout folder.
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LRoll.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

namespace kel640test
{

class CFineStatFixture : public ::testing::Test
{
protected:
    CFineStatFixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL640_LAYOUT_SOURCE_DIR, m_library, {"FSTATR01.ZMT"});
        CLRoll roll;
        for (auto [pszCode, pszDesc] : {std::pair{"5A", "5a Red"}, {"5B", "5B Blue"}, {"5C", "5C Green"}, {"6C", "6C"}})
            CTestLibrary::AddRecord(roll, {{"CODE", pszCode}, {"DESC", pszDesc}}, {});
        AddBorrower("B1", "5A", "ADAMS");
        AddBorrower("B2", "5B", "BROWN");
        AddBorrower("B3", "6C", "CARTER");
        AddBorrower("B4", "", "DAVIS");
        AddBorrower("B10", "5C", "EVANS");
        // B9 has fines but no borrower record: no roll class, no name.
        m_mapEntries['a'] = AddFine("B1", CTestLibrary::Day(1, 3, 2024), "2.50");
        m_mapEntries['b'] = AddFine("B2", CTestLibrary::Day(15, 3, 2024), "1.00");
        m_mapEntries['c'] = AddFine("B3", CTestLibrary::Day(31, 3, 2024), "4.00");
        m_mapEntries['d'] = AddFine("B4", CTestLibrary::Day(10, 4, 2024), "3.00");
        m_mapEntries['e'] = AddFine("B9", CTestLibrary::Day(20, 3, 2024), "0.50");
        m_mapEntries['f'] = AddFine("B2", "", "5.00");
        m_mapEntries['g'] = AddFine("B10", CTestLibrary::Day(5, 3, 2024), "1.25");
    }

    void AddBorrower(const char* pszBarcode, const char* pszRoll, const char* pszSurname)
    {
        m_library.AddBorrower(pszBarcode, {{"GROUPCODE", pszRoll}, {"SURNAME", pszSurname}, {"GIVENNAME", "Pat"}});
    }

    static long AddFine(const char* pszBorrower, const char* pszDate, const char* pszDebit)
    {
        CLFineled ledger;
        return CTestLibrary::AddRecord(ledger, {{"BORRCODE", pszBorrower}, {"MEMBER", pszBorrower}, {"DATE", pszDate},
                                                {"DEBIT", pszDebit}, {"DESC", "Overdue"}},
                                       {});
    }

    // The letters of the entries a view delivers, in its order.
    std::string Delivered(CDBViewOuter& view)
    {
        std::map<long, char> mapLetters;
        for (auto [c, nRecNo] : m_mapEntries)
            mapLetters[nRecNo] = c;
        std::string str;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            str += mapLetters.count(view.RecNo()) ? mapLetters[view.RecNo()] : '?';
        std::sort(str.begin(), str.end());
        return str;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    std::map<char, long> m_mapEntries;  // letter to record number
};

} // namespace kel640test
