// A library brought in from its old system by a MARC load file, applied at
// shutdown, as the catalogues and the desk see it: the author, subject and
// series catalogues, loaded as the host loads them, print its titles to
// PDF under their authors, subjects and series; its series are kept one a
// name; its copies carry the call number the desk shows. And the demo
// library's titles and copies, as the same catalogues read them.
#include "host/LoadFileShutdown.h"

#include "CatalogueRptDlg.h"
#include "Kel251Ids.h"
#include "Kel253Ids.h"
#include "Kel254Ids.h"
#include "KELCPNT/MenuComponents.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorDlg.h"
#include "host/MarcLoad.h"

#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"
#include "testing/CatalogueFixture.h"
#include "testing/DemoLibrary.h"
#include "testing/LoadedModule.h"
#include "testing/PdfReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace marcloadcataloguetest
{

namespace {

// Three titles with their copies, as the foreign-system import writes them:
// two in one series, one in another.
const char* const kMarc =
    "001    1\r\n010   a7-111-1\r\n200   aBirds of prey\r\n      fADAMS\r\n210   d2005\r\n410   aNATURE LIBRARY\r\n"
    "606   aBIRDS\r\n905   dB598\r\n906   aC1\r\n      bLIB\r\n906   aC2\r\n      bLIB\r\n"
    "001    2\r\n200   aPainting\r\n      fADAMS\r\n210   d1999\r\n410   aART SERIES\r\n606   aART\r\n"
    "905   dA700\r\n      e12\r\n906   aC3\r\n      bLIB\r\n"
    "001    3\r\n200   aVideo art\r\n      fBAKER\r\n210   d2010\r\n410   aART SERIES\r\n606   aART\r\n"
    "905   dA750\r\n      e3\r\n906   aC4\r\n      bLIB\r\n";

class CMarcLoadCatalogueTest : public CCatalogueFixture
{
protected:
    CMarcLoadCatalogueTest()
        : CCatalogueFixture(KEL_SOURCE_DIR "/RZEMAR", {"AUTHOC01.ZMT", "AUTHOC02.ZMT", "SUBJEC01.ZMT", "SUBJEC02.ZMT",
                                                       "SUBJEC03.ZMT", "SUBJEC04.ZMT", "SUBJEB01.ZMT", "SERIEC01.ZMT",
                                                       "SERIEB01.ZMT"})
    {
    }

    // Writes the load file and its header, then runs the shutdown's load.
    void ApplyAtShutdown(const char* pszMarc)
    {
        CMarcLoadHeader header('M', false, 0x0804);
        header.SetFileType('M');
        const CText strData = header.CreateUniqueDataFile('?');
        std::ofstream(strData.str(), std::ios::binary) << pszMarc;
        header.SetComponentID("1228");
        header.SetFormat("CNM");
        ASSERT_TRUE(header.Save(header.GetHeaderFile('P')));
        std::ostringstream log;
        CLoadFileShutdown process(log);
        process.UpdateState(nullptr);
        m_strLog = log.str();
        ASSERT_TRUE(process.Do(true)) << log.str();
        m_strLog = log.str();
        ASSERT_EQ(process.GetAppliedCount(), 1) << log.str();
    }

    // What the last load wrote to the log.
    std::string m_strLog;

    // The title key the load gave the title of copy pszBarcode.
    static CText TitleOf(const char* pszBarcode)
    {
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        return copies.Seek(copies.Key(pszBarcode)) ? copies.GetString("BRLK") : CText();
    }

    // Prints catalogue pszNumber of module pszModule through its dialog
    // (template nTemplate) with layout pszLayout; fnInputs sets the rest.
    std::vector<std::string> Print(const char* pszModule, const char* pszNumber, UINT nTemplate,
                                   const char* pszLayout, const std::function<void(CQorDlg*)>& fnInputs = {})
    {
        CPdfReport report(KEL_BUILD_BIN_DIR, m_library, (std::string(pszNumber) + ".pdf").c_str());
        EXPECT_TRUE(report.IsLoaded()) << report.GetError();
        const CLoadedModule module(KEL_BUILD_BIN_DIR, pszModule);
        EXPECT_TRUE(module.IsLoaded()) << module.GetError();
        m_user.OnModal(nTemplate, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            if (fnInputs)
                fnInputs(pDlg);
            EXPECT_TRUE(GetDlgItemAs<CReportCombo>(pDlg, IDC_CAT_FORMAT)->ChooseLayout(pszLayout));
            GetDlgItemAs<CButton>(pDlg, IDC_CAT_PRINT)->Click();
            return IDCANCEL;
        });
        std::unique_ptr<CQorComponent> pComponent(CMenuComponents().GetComponent(pszNumber));
        EXPECT_NE(pComponent, nullptr) << pszNumber;
        if (pComponent)
        {
            pComponent->m_DlgPermission.SetRights(CPermission::RightAll);
            EXPECT_TRUE(pComponent->Do(true)) << pComponent->GetReason().str();
        }
        ExpectNoMessageBoxes(m_user);
        return report.Lines();
    }
};

// The lines of vecLines that begin with one of the words given.
std::vector<std::string> LinesStarting(const std::vector<std::string>& vecLines,
                                       std::initializer_list<const char*> aWords)
{
    std::vector<std::string> vec;
    for (const std::string& strLine : vecLines)
        for (const char* pszWord : aWords)
            if (strLine.rfind(pszWord, 0) == 0)
                vec.push_back(strLine);
    return vec;
}

}  // namespace

TEST_F(CMarcLoadCatalogueTest, TitlesAppliedAtShutdownPrintInTheAuthorSubjectAndSeriesCatalogues)
{
    ApplyAtShutdown(kMarc);
    const auto Titles = [](const std::vector<std::string>& vecLines) {
        return LinesStarting(vecLines, {"Birds of prey", "Painting", "Video art"});
    };

    // Every author with its titles; then only copies held here between
    // A 600 and B 599, which the copy filter checks.
    const std::vector<std::string> vecAuthors = Print("Kel253", "253", IDD_AUTHORCATALOGUE, "02");
    EXPECT_EQ(LinesStarting(vecAuthors, {"ADAMS", "BAKER"}), (std::vector<std::string>{"ADAMS", "BAKER"}));
    EXPECT_EQ(Titles(vecAuthors), (std::vector<std::string>{"Birds of prey 2005", "Painting 1999", "Video art 2010"}));
    const std::vector<std::string> vecRange =
        Print("Kel253", "253", IDD_AUTHORCATALOGUE, "01", [](CQorDlg* pDlg) {
            pDlg->SetDlgItemText(IDC_CALL_LOC_FROM, "LIB");
            pDlg->SetDlgItemText(IDC_CALL_CLAS_FROM, "A");
            pDlg->SetDlgItemText(IDC_CALL_LOC_TO, "LIB");
            pDlg->SetDlgItemText(IDC_CALL_CLAS_TO, "B");
        });
    EXPECT_EQ(Titles(vecRange), (std::vector<std::string>{"Birds of prey 2005 LIB B598", "Painting 1999 LIB A700 12",
                                                          "Video art 2010 LIB A750 3"}));

    const std::vector<std::string> vecSubjects = Print("Kel251", "251", IDD_SUBJECTCATALOGUE, "01");
    EXPECT_EQ(LinesStarting(vecSubjects, {"ART", "BIRDS"}), (std::vector<std::string>{"ART", "BIRDS"}));
    EXPECT_EQ(Titles(vecSubjects).size(), 3u) << ::testing::PrintToString(vecSubjects);

    // Each series in name order, its titles under it.
    const std::vector<std::string> vecSeries = Print("Kel254", "254", IDD_SERIESCATALOGUE, "01");
    std::vector<std::string> vecOrder;
    for (const std::string& strLine :
         LinesStarting(vecSeries, {"ART SERIES", "NATURE LIBRARY", "Birds of prey", "Painting", "Video art"}))
        vecOrder.push_back(strLine.substr(0, strLine.find_first_of("0123456789")));
    EXPECT_EQ(vecOrder, (std::vector<std::string>{"ART SERIES", "Painting ", "Video art ", "NATURE LIBRARY",
                                                  "Birds of prey "}))
        << ::testing::PrintToString(vecSeries);
}

// The series of the old system: one record a name (one on file already is
// the one used), each title linked to its own, and a second load makes
// neither twice. The call number the desk shows is the two parts the
// shelf order and the reports go by; a record that changes a part changes
// it, one without the parts keeps it.
TEST_F(CMarcLoadCatalogueTest, SeriesAreKeptOneANameAndCopiesCarryTheCallNumberTheDeskShows)
{
    {
        CLSubhead headings;
        CTestLibrary::AddRecord(headings, {{"SUBTYPE", "R"}, {"SUBCODE", "ART001"}, {"SUBNAME", "ART SERIES"}}, {});
    }
    const auto Series = [] {
        std::map<std::string, std::string> map;  // code -> name
        CSeriesCode series;
        series.MustUse(0, 1);
        for (int bOn = series.GoTop(); bOn; bOn = series.Skip(1))
            map[series.GetString("SUBCODE").str()] = series.GetString("SUBNAME").str();
        return map;
    };
    const auto Links = [] {
        std::multimap<std::string, std::string> map;  // title -> series code
        CSerCatBRLK links;
        links.MustUse(0, 1);
        for (int bOn = links.GoTop(); bOn; bOn = links.Skip(1))
        {
            CResBRLK titles;
            titles.MustUse(0, 1);
            EXPECT_TRUE(titles.Seek(titles.Key(links.GetString("BRLK"))));
            map.emplace(titles.GetString("TITLE").str(), links.GetString("SUBCODE").str());
        }
        return map;
    };
    const auto CallNumbers = [] {
        std::map<std::string, std::string> map;  // copy -> call number, class and number parts
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
            map[copies.GetString("BARCODE").str()] = copies.GetString("CALLNO").str() + "|" +
                                                     copies.GetString("DEWCLASS").str() + "|" +
                                                     copies.GetString("DEWSUFFIX").str();
        return map;
    };
    const std::map<std::string, std::string> mapSeries{{"ART001", "ART SERIES"}, {"NAT001", "NATURE LIBRARY"}};
    const std::multimap<std::string, std::string> mapLinks{
        {"Birds of prey", "NAT001"}, {"Painting", "ART001"}, {"Video art", "ART001"}};

    ApplyAtShutdown(kMarc);
    EXPECT_EQ(Series(), mapSeries);
    EXPECT_EQ(Links(), mapLinks);
    EXPECT_EQ(CallNumbers(), (std::map<std::string, std::string>{{"C1", "B598|B598|"},
                                                                 {"C2", "B598|B598|"},
                                                                 {"C3", "A700 12|A700|12"},
                                                                 {"C4", "A750 3|A750|3"}}));

    ApplyAtShutdown(kMarc);
    EXPECT_EQ(Series(), mapSeries);
    EXPECT_EQ(Links(), mapLinks);

    // The copies again: C1 a new number part, C3 a new class, C4 neither.
    // And a new series before a new subject heading, which shares its
    // table and its numbering lock: the heading is numbered after those on
    // file all the same.
    ApplyAtShutdown("001    1\r\n010   a7-111-1\r\n200   aBirds of prey\r\n905   e7\r\n906   aC1\r\n"
                    "001    2\r\n200   aPainting\r\n      fADAMS\r\n905   dA701\r\n906   aC3\r\n"
                    "001    3\r\n200   aVideo art\r\n      fBAKER\r\n906   aC4\r\n"
                    "001    4\r\n200   aSculpture\r\n410   aART SERIES 2\r\n"
                    "001    5\r\n200   aStone\r\n606   aSTONE\r\n");
    CSubjectName subjects;
    subjects.MustUse(0, 1);
    ASSERT_TRUE(subjects.Seek(subjects.Key("STONE")));
    EXPECT_EQ(subjects.GetString("SUBCODE"), "000003");
    EXPECT_EQ(Series()["ART002"], "ART SERIES 2");
    EXPECT_EQ(CallNumbers(), (std::map<std::string, std::string>{{"C1", "B598 7|B598|7"},
                                                                 {"C2", "B598|B598|"},
                                                                 {"C3", "A701 12|A701|12"},
                                                                 {"C4", "A750 3|A750|3"}}));
    auto mapMore = mapLinks;
    mapMore.emplace("Sculpture", "ART002");
    EXPECT_EQ(Links(), mapMore);
}

TEST(CMarcLoadCodesTest, ASeriesCodeStartsWithWholeCharactersOfItsName)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"art series", "ART"},
        {"Ab", "AB0"},
        {"  x  ", "X00"},
        {"A  B", "A00"},
        {"\xE4\xB8\x9B\xE4\xB9\xA6", "\xE4\xB8\x9B"},  // two Chinese characters: the first, three bytes
        {"a\xC3\xA9t\xC3\xA9", "A\xC3\xA9"},                // a, e acute: three bytes whole
        {"ab\xC3\xA9", "AB0"},                                  // the e acute would be cut: it goes
        {"a\xE4\xB8\x9B", "A00"},
    };
    for (const auto& [pszName, pszPrefix] : aCases)
        EXPECT_EQ(CMarcLoad::SeriesCodePrefix(pszName).str(), pszPrefix) << pszName;
}

TEST(CMarcLoadCodesTest, ACallNumberIsItsClassAndNumberParts)
{
    EXPECT_EQ(CMarcLoad::CallNumber("I247.5", "123").str(), "I247.5 123");
    EXPECT_EQ(CMarcLoad::CallNumber("I247.5", "").str(), "I247.5");
    EXPECT_EQ(CMarcLoad::CallNumber("", "0012").str(), "0012");
    EXPECT_EQ(CMarcLoad::CallNumber(" ", " ").str(), "");
}

TEST_F(CMarcLoadCatalogueTest, ATitleOwnsItselfCountsItsCopiesAndEachCopyIsHeldHere)
{
    // A second file adds a copy to a title of the first and a title of
    // its own; applied twice, nothing changes the second time.
    ApplyAtShutdown(kMarc);
    const char* const pszMore = "001    4\r\n010   a7-111-1\r\n200   aBirds of prey\r\n906   aC5\r\n"
                                "001    5\r\n200   aNo copies yet\r\n";
    ApplyAtShutdown(pszMore);
    ApplyAtShutdown(pszMore);
    // A title of more copies than one batch of the load writes: in one
    // record, and one a record, as the old system's rows come.
    std::string strMany = "001    6\r\n200   aMany copies\r\n";
    for (int n = 1; n <= 1200; ++n)
        strMany += "906   aM" + std::to_string(n) + "\r\n";
    for (int n = 1; n <= 600; ++n)
        strMany += "001    7\r\n010   a9-999\r\n200   aMany records\r\n906   aR" + std::to_string(n) + "\r\n";
    ApplyAtShutdown(strMany.c_str());
    std::map<std::string, std::string> mapTitles;  // title -> owner / count
    CResBRLK titles;
    titles.MustUse(0, 1);
    for (int bOn = titles.GoTop(); bOn; bOn = titles.Skip(1))
    {
        EXPECT_EQ(titles.GetString("OWNER_BRLK"), titles.GetString("BRLK")) << titles.GetString("TITLE").str();
        mapTitles[titles.GetString("TITLE").str()] = std::to_string(titles.GetLong("COPY_COUNT"));
    }
    EXPECT_EQ(mapTitles, (std::map<std::string, std::string>{
                             {"Birds of prey", "3"},
                             {"Painting", "1"},
                             {"Video art", "1"},
                             {"No copies yet", "0"},
                             {"Many copies", "1200"},
                             {"Many records", "600"}}));
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    EXPECT_EQ(copies.RecCount(), 1805);
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
        EXPECT_TRUE(copies.GetBool("ISLOCAL")) << copies.GetString("BARCODE").str();
}

// A batch reads what it has not yet written as if it had: a title it made
// found again by its ISBN, a link of that title met again, a copy barcode
// met again (its copy updated, not added twice).
TEST_F(CMarcLoadCatalogueTest, ABatchFindsTheTitlesLinksAndCopiesItHasNotYetWritten)
{
    const char* const pszMarc =
        "001    1\r\n010   a8-1\r\n200   aTwice\r\n      fX\r\n606   aS\r\n906   aE1\r\n      bA\r\n"
        "001    2\r\n010   a8-1\r\n200   aTwice\r\n      fY\r\n606   aS\r\n906   aE2\r\n"
        "001    3\r\n010   a8-1\r\n200   aTwice\r\n      fX\r\n906   aE1\r\n      bNEW\r\n";
    for (int nRun = 1; nRun <= 2; ++nRun)
    {
        SCOPED_TRACE(nRun);
        ApplyAtShutdown(pszMarc);
        CResBRLK titles;
        titles.MustUse(0, 1);
        ASSERT_EQ(titles.RecCount(), 1);
        ASSERT_TRUE(titles.GoTop());
        EXPECT_EQ(titles.GetLong("COPY_COUNT"), 2);
        std::map<std::string, std::string> mapCopies;  // copy -> location
        CCopyBarcode copies;
        copies.MustUse(0, 1);
        for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
            mapCopies[copies.GetString("BARCODE").str()] = copies.GetString("LOCATION").str();
        EXPECT_EQ(mapCopies, (std::map<std::string, std::string>{{"E1", "NEW"}, {"E2", ""}}));
        CAutCatBRLK authors;
        authors.MustUse(0, 1);
        EXPECT_EQ(authors.RecCount(), 2);
        CSubCatBRLK subjects;
        subjects.MustUse(0, 1);
        EXPECT_EQ(subjects.RecCount(), 1);
    }
}

// A record's new copies come with its new title, counted at once; a batch
// that fails (in the record's copies, or in a record after) is written
// again record by record, and those copies with it.
TEST_F(CMarcLoadCatalogueTest, ARecordsNewCopiesComeWithItsNewTitleAlsoWhenItsBatchIsWrittenAgain)
{
    for (const int nPassing : {2, 3})
    {
        SCOPED_TRACE(nPassing);
        const std::string strRun = std::to_string(nPassing);
        CDBView::ThrowOnAppendForTest("LBARITEM", nPassing);
        ApplyAtShutdown(("001    1\r\n200   aThree copies " + strRun + "\r\n906   aD1" + strRun +
                         "\r\n906   aD2" + strRun + "\r\n      bREF\r\n906   aD3" + strRun +
                         "\r\n001    2\r\n200   aOne copy " + strRun + "\r\n906   aD4" + strRun + "\r\n")
                            .c_str());
        CDBView::ThrowOnAppendForTest("LBARITEM", -1);
        EXPECT_EQ(m_strLog.find("line"), std::string::npos) << m_strLog;
    }
    std::map<std::string, std::string> mapCopies;  // copy -> title, location
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
        mapCopies[copies.GetString("BARCODE").str()] =
            copies.GetString("ResBRLK->TITLE").str() + "|" + copies.GetString("LOCATION").str();
    EXPECT_EQ(mapCopies, (std::map<std::string, std::string>{{"D12", "Three copies 2|"},
                                                             {"D13", "Three copies 3|"},
                                                             {"D22", "Three copies 2|REF"},
                                                             {"D23", "Three copies 3|REF"},
                                                             {"D32", "Three copies 2|"},
                                                             {"D33", "Three copies 3|"},
                                                             {"D42", "One copy 2|"},
                                                             {"D43", "One copy 3|"}}));
    std::map<std::string, long> mapCounts;
    CResBRLK titles;
    titles.MustUse(0, 1);
    for (int bOn = titles.GoTop(); bOn; bOn = titles.Skip(1))
        mapCounts[titles.GetString("TITLE").str()] = titles.GetLong("COPY_COUNT");
    EXPECT_EQ(mapCounts, (std::map<std::string, long>{
                             {"Three copies 2", 3}, {"One copy 2", 1}, {"Three copies 3", 3}, {"One copy 3", 1}}));
}

TEST(CDemoLibraryCatalogueTest, TheDemoTitlesOwnThemselvesCountTheirCopiesAndEachCopyIsHeldHere)
{
    CTestLibrary library;
    CDemoLibrary::Build();
    std::map<std::string, long> mapCopies;  // title key -> copies on file
    CCopyBarcode copies;
    copies.MustUse(0, 1);
    for (int bOn = copies.GoTop(); bOn; bOn = copies.Skip(1))
    {
        EXPECT_TRUE(copies.GetBool("ISLOCAL")) << copies.GetString("BARCODE").str();
        ++mapCopies[copies.GetString("BRLK").str()];
    }
    CResBRLK titles;
    titles.MustUse(0, 1);
    EXPECT_EQ(titles.RecCount(), 41);  // forty books and a periodical
    for (int bOn = titles.GoTop(); bOn; bOn = titles.Skip(1))
    {
        const std::string strBrlk = titles.GetString("BRLK").str();
        EXPECT_EQ(titles.GetString("OWNER_BRLK").str(), strBrlk);
        EXPECT_EQ(titles.GetLong("COPY_COUNT"), mapCopies[strBrlk]) << strBrlk;
        EXPECT_GT(mapCopies[strBrlk], 0) << strBrlk;
    }
}

}  // namespace marcloadcataloguetest
