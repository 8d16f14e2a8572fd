// The receipt layout fix-up over layout folders of hand-made layouts and
// the shipped ones; and the order in which the host runs the start-up
// workers of the loan history, the receipt layout and the family codes.
#include "626Component.h"

#include "VUMAX32/LLoanhis.h"
#include "host/ProcessRunner.h"
#include "testing/LoadedModule.h"
#include "testing/Library.h"
#include "win/FileFind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Only the name is matched at link time, so this line must be kept in step with Entry.cpp.
extern "C" CQorComponent* GetMenuComponent(unsigned nIndex);

namespace fs = std::filesystem;

namespace
{
class C626ComponentTest : public CLibraryTest
{
protected:
    // The folder that Run names as ".\\RZEMAR", seen from the test as a folder under the library's
    // home.
    fs::path Layouts() { return fs::path(Library().GetHome()) / "RZEMAR"; }

    void Write(const char* pszName, const std::string& strText)
    {
        // Binary mode keeps the line ends as given, which matters because the layouts mix "\r\n"
        // and "\n". The stream is a temporary and closes at the end of the statement, so the file
        // is complete before the fix reads it.
        std::ofstream(Layouts() / pszName, std::ios::binary) << strText;
    }
    std::string Read(const char* pszName)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(Layouts() / pszName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns 1 whether or not a layout was copied: finding nothing to repair is a success too.
    static int Fix()
    {
        C626Component fix;
        EXPECT_TRUE(fix.Do(true));
        return fix.m_bSucceeded;
    }
};

TEST_F(C626ComponentTest, CopiesTheFirstListedLayoutWithTheSameTitleLine)
{
    // Without the desk's layout nothing happens.
    Write("RECPTN01.ZMT", "Receipt\r\nBODY N01\r\n");
    EXPECT_EQ(Fix(), 1);
    EXPECT_FALSE(fs::exists(Layouts() / "RECPTD01.ZMT"));

    Write("RECPTD01.ZMT", "Receipt\r\nBROKEN\r\n");
    Write("RECPTN02.ZMT", "receipt\r\nBODY N02\r\n");  // differs in case only
    // Ends its lines with "\n" alone and still counts as a match, because the title is compared
    // without its line end.
    Write("RECPTN03.ZMT", "Receipt\nBODY N03\n");
    EXPECT_EQ(Fix(), 1);
    std::string strFirst;
    // Layouts 01 and 03 both match, and which comes first is up to the file system. The test
    // therefore asks the same listing that the fix uses instead of expecting the lower number.
    for (const SFoundFile& f : CFileFind::Find((Layouts().string() + "/RECPTN*.ZMT").c_str()))
    {
        if (f.strName != "RECPTN02.ZMT")
        {
            strFirst = f.strName;
            break;
        }
    }
    ASSERT_FALSE(strFirst.empty());
    EXPECT_EQ(Read("RECPTD01.ZMT"), Read(strFirst.c_str()));

    // Only a candidate whose title differs in case: nothing is copied.
    fs::remove(Layouts() / "RECPTN01.ZMT");
    fs::remove(Layouts() / "RECPTN03.ZMT");
    // Broken anew, since the run before has repaired it.
    Write("RECPTD01.ZMT", "Receipt\r\nBROKEN\r\n");
    EXPECT_EQ(Fix(), 1);
    EXPECT_EQ(Read("RECPTD01.ZMT"), "Receipt\r\nBROKEN\r\n");
}

TEST_F(C626ComponentTest, ShippedLayoutsStayAsShipped)
{
    // copy_file throws when the target exists, so the library must start without these two
    // layouts.
    for (const char* pszName : {"RECPTD01.ZMT", "RECPTN01.ZMT"})
        fs::copy_file(fs::path(KEL624_LAYOUT_SOURCE_DIR) / pszName, Layouts() / pszName);
    const std::string strShipped = Read("RECPTD01.ZMT");
    EXPECT_EQ(Fix(), 1);
    // Holds if the titles differ, and also if they agree and both files have the same content. A
    // shipped RECPTN01.ZMT with the same title but another body would fail here.
    EXPECT_EQ(Read("RECPTD01.ZMT"), strShipped);
}

TEST_F(C626ComponentTest, AnswersTheHostAsMaintenanceProcesses)
{
    std::unique_ptr<CQorComponent> p624(GetMenuComponent(0));
    std::unique_ptr<CQorComponent> p626(GetMenuComponent(1));
    ASSERT_NE(p624, nullptr);
    ASSERT_NE(p626, nullptr);
    EXPECT_EQ(GetMenuComponent(2), nullptr);
    EXPECT_STREQ(p624->GetID(), "624");
    EXPECT_STREQ(p626->GetID(), "626");
    EXPECT_EQ(p624->GetAliasPart("ISTAProcess", 0, 0), "Fix V2 Loan history");
    EXPECT_EQ(p626->GetAliasPart("ISTAProcess", 0, 0), "Fix ZMT Parameters");
    EXPECT_EQ(p626->GetAliasPart("ISTAProcess", 0, 1), "");
    EXPECT_EQ(p624->GetAliasPosition("ISTAProcess", 0), 104u);
    EXPECT_EQ(p626->GetAliasPosition("ISTAProcess", 0), 106u);
    // The component has a single entry; an index past it gives all bits set.
    EXPECT_EQ(p626->GetAliasPosition("ISTAProcess", 1), 0xFFFFFFFFu);
}

TEST_F(C626ComponentTest, HostRunsTheStartUpWorkersInTheirOrder)
{
    // Keeps the components alive through the run; RunStart gets plain pointers to them.
    std::vector<std::unique_ptr<CQorComponent>> aOwned;
    // Loaded as the host loads its folder: in order of the file names.
    for (const char* pszModule : {"Kel537", "Kel623", "Kel624"})
    {
        CLoadedModule module(KEL624_MODULE_DIR, pszModule);
        ASSERT_TRUE(module.IsLoaded()) << module.GetError();
        for (auto& p : module.MakeComponents())
            aOwned.push_back(std::move(p));
    }
    std::vector<CQorComponent*> aComponents;
    for (auto& p : aOwned)
        aComponents.push_back(p.get());
    Library().AddBorrower("B0001");
    CLLoanhis history;
    history.MustUse(1, 1);
    // Has no key and no sent, actual or renewal date, so both loan history workers have something
    // to do.
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "B0001"}, {"DUEDATE", CLibraryBuilder::Day(1, 3, 2027)}}, {});
    history.Close();
    std::ostringstream errors;
    const std::vector<std::string> aRan = CProcessRunner::RunStart(aComponents, nullptr, errors);
    // The result differs from the loading order: 537 is loaded first and runs last. 623 and 624
    // share position 104 and run as they were loaded, ahead of 626 at position 106.
    EXPECT_EQ(aRan, (std::vector<std::string>{"623", "624", "626", "537"}));
    EXPECT_EQ(errors.str(), "");
    for (CQorComponent* p : aComponents)
        EXPECT_EQ(p->m_bSucceeded, 1) << p->GetID() << ": " << p->GetReason().str();
}

} // namespace
