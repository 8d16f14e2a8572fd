// The fixture library of the labels tests: titles and copies with the call
// numbers the label fields cut up, a clipboard with entries of every kind,
// stale print-barcode records from an earlier run, and the shipped layouts
// (and the tests' own list layout) in the library's layout folder.
#pragma once

#include "VUMAX32/LClipbd.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LPrnbar.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"
#include "testing/ShippedLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kel326test
{

// A list layout: "skip" for every blank position, then one line per label.
constexpr const char* kListLayout = "Label walk\n"
                                    "BLOCK LABEL_SKIP\n  LINE COLUMN 20 FIELD \"skip\"\nENDBLOCK\n"
                                    "BLOCK BARCODE\n  LINE COLUMN 20 FIELD BARCODE\nENDBLOCK\n"
                                    "REPORT 40\n  INSERT LABEL_SKIP\n  INSERT BARCODE\nENDREPORT\n";

class CLabelFixture : public ::testing::Test
{
protected:
    CLabelFixture()
    {
        const std::filesystem::path layouts = std::filesystem::path(m_library.GetHome()) / "RZEMAR";
        CopyShippedLayouts(KEL326_LAYOUT_SOURCE_DIR, m_library, {"LABELR01.ZMT", "LABELR02.ZMT"});
        std::ofstream(layouts / "LABELR09.ZMT") << kListLayout;

        CLGMD gmd;
        CTestLibrary::AddRecord(gmd, {{"GMDCODE", "BK"}, {"DESC", "Book"}, {"BRIEFDESC", "Bk"}}, {});
        m_library.AddTitle("T1", "the hobbit", {{"GMDCODE", "BK"}});
        m_library.AddTitle("T2", "Dogs", {{"GMDCODE", "BK"}});
        // The call numbers the label fields cut up, one class per copy.
        m_library.AddCopy("C1", "T1", {{"DEWCLASS", "599.9 ABC"}, {"DEWSUFFIX", "SMI"}, {"COMMENT", "Gift of the PTA"}});
        m_library.AddCopy("C2", "T1", {{"DEWCLASS", "641.59437"}, {"DEWSUFFIX", "JON"}, {"LOCATION", "REF"},
                                       {"COMMENT", "Donated"}});
        m_library.AddCopy("C3", "T1", {{"DEWCLASS", "FIC"}, {"DEWSUFFIX", "ROW"}});
        m_library.AddCopy("C4", "T1", {{"DEWCLASS", "ABCDEFGHIJKLMN"}, {"DEWSUFFIX", "X"}});
        m_library.AddCopy("C5", "T2", {{"DEWCLASS", "J 599.9"}, {"DEWSUFFIX", "DOG"}});
        m_library.AddCopy("C6", "T2", {{"DEWCLASS", "636.7"}, {"DEWSUFFIX", "DOG"}});
    }

    // The clipboard: a copy, a whole title (empty NAME), a barcode that is
    // no copy, and an entry of another kind; the print-barcode table still
    // holds a barcode of an earlier run.
    void FillClipboard()
    {
        CLClipbd clipboard;
        CTestLibrary::AddRecord(clipboard, {{"TYPE", "T"}, {"NAME", "C3"}}, {});
        CTestLibrary::AddRecord(clipboard, {{"TYPE", "X"}, {"NAME", "C1"}}, {});
        CTestLibrary::AddRecord(clipboard, {{"TYPE", "T"}, {"NAME", ""}, {"BRLK", "T2"}}, {});
        CTestLibrary::AddRecord(clipboard, {{"TYPE", "T"}, {"NAME", "ZZ9"}}, {});
        CLPrnbar stale;
        CTestLibrary::AddRecord(stale, {{"BARCODE", "C4"}}, {});
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
};

} // namespace kel326test
