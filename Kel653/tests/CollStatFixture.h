// The fixture library of the collection statistics tests: two suppliers
// (one with a code shorter than six characters), titles classed a (small
// letter), B, M (no bucket), Z and none, and their copies with dates,
// costs and suppliers; the shipped layout in the library's layout folder.
#pragma once

#include "VUMAX32/LSupplr.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kel653test
{

class CCollStatFixture : public ::testing::Test
{
protected:
    CCollStatFixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL653_LAYOUT_SOURCE_DIR, m_library, {"COLLSR01.ZMT"});
        CLSupplr suppliers;
        CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "S1"}, {"SUPNAME", "ACME BOOKS"}}, {});
        CTestLibrary::AddRecord(suppliers, {{"SUPCODE", "BW0001"}, {"SUPNAME", "BOOKWORLD"}}, {});
        m_library.AddTitle("T1", "Animals", {{"CLASSN", "a12"}});
        m_library.AddTitle("T2", "Maths", {{"CLASSN", "M5"}});
        m_library.AddTitle("T3", "Unclassed", {{"CLASSN", ""}});
        m_library.AddTitle("T4", "Birds", {{"CLASSN", "B1"}});
        m_library.AddTitle("T5", "Zoos", {{"CLASSN", "Z9"}});
        // Barcode, title, received, cost, supplier.
        AddCopy("C11", "T1", CTestLibrary::Day(1, 3, 2024), "10.00", "S1");
        AddCopy("C12", "T1", CTestLibrary::Day(5, 3, 2024), "20.00", "S1");
        AddCopy("C13", "T1", CTestLibrary::Day(10, 3, 2024), "30.00", "BW0001");
        AddCopy("C21", "T2", CTestLibrary::Day(2, 3, 2024), "5.00", "S1");
        AddCopy("C31", "T3", CTestLibrary::Day(3, 3, 2024), "7.00", "S1");
        AddCopy("C41", "T4", CTestLibrary::Day(1, 12, 2023), "15.00", "BW0001");
        AddCopy("C42", "T4", CTestLibrary::Day(15, 3, 2024), "25.00", "S1");
        AddCopy("C51", "T5", CTestLibrary::Day(20, 4, 2024), "40.00", "BW0001");
    }

    void AddCopy(const char* pszBarcode, const char* pszTitle, const CText& strReceived, const char* pszCost,
                 const char* pszSupplier)
    {
        m_library.AddCopy(pszBarcode, pszTitle,
                          {{"RECEIVED", strReceived}, {"COST", pszCost}, {"SUPCODE", pszSupplier}});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel653test
