// The fixture library of the accession register tests: six copies with
// accession numbers (one blank), accession dates (one empty) and
// locations; the shipped layouts in the library's layout folder.
#pragma once

#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kel265test
{

class CAccessionFixture : public ::testing::Test
{
protected:
    CAccessionFixture()
    {
        m_library.SetToday(1, 5, 2024);
        CopyShippedLayouts(KEL265_LAYOUT_SOURCE_DIR, m_library, {"ACCSNR01.ZMT", "ACCSNR02.ZMT"});
        m_library.AddTitle("T1", "Animals");
        // Barcode, accession number, accession date, location.
        AddCopy("C1", "A001", CTestLibrary::Day(1, 3, 2024), "ADL");
        AddCopy("C2", "A002", CTestLibrary::Day(5, 3, 2024), "JNR");
        AddCopy("C3", "A003", "", "ADL");
        AddCopy("C4", "B001", CTestLibrary::Day(5, 3, 2024), "REF");
        AddCopy("C5", "", CTestLibrary::Day(2, 3, 2024), "ADL");
        AddCopy("C6", "A004", CTestLibrary::Day(3, 3, 2024), "JNR");
    }

    void AddCopy(const char* pszBarcode, const char* pszRefNo, const CText& strReceived, const char* pszLocation)
    {
        m_library.AddCopy(pszBarcode, "T1",
                          {{"REFNO", pszRefNo}, {"RECEIVED", strReceived}, {"LOCATION", pszLocation}});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel265test
