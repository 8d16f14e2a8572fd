// The top 100 dialog over the fixture loans: which loans the selection
// views let through for each restriction, the counts of both rankings, the
// ranking views as a layout walks them, the "CRITERIA" text, Print's state,
// the dialog after a report, the build without sex and years, a Cancel
// during the count, and a ranking table that cannot be made.
#include "Top100Fixture.h"

#include "BorrBarcodeTop100.h"
#include "Kel270Ids.h"
#include "LTop100.h"
#include "LoanBarcodeTop100.h"
#include "LoanHisResTop100.h"
#include "ResBRLKActivity.h"
#include "Top100Dlg.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/LookUpCombo.h"
#include "KelDlg/ReportCombo.h"
#include "QORDB32/Permission.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "testing/ScreenCheck.h"

#include <QAbstractButton>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kel270test;

namespace
{

class CTop100DlgTest : public CTop100Fixture
{
protected:
    CTop100DlgTest()
    {
        m_permission.SetRights(CPermission::RightAll);
        CQorControl::m_sParams.SetSpecTerm(0, "Fiction");
        CQorControl::m_sParams.SetSpecTerm(1, "Non-fiction");
        m_nVersion = CQorControl::SetVersion(6);
    }
    ~CTop100DlgTest() override
    {
        if (m_pDlg)
            m_pDlg->DestroyWindow();
        CQorControl::SetVersion(m_nVersion);
        CQorControl::m_sParams.SetSpecTerm(0, "");
        CQorControl::m_sParams.SetSpecTerm(1, "");
        CQorComponent::m_nCurrentBuild = 0;
    }

    void Open()
    {
        m_pDlg = std::make_unique<CTop100Dlg>(nullptr, &m_permission);
        ASSERT_TRUE(m_pDlg->Create());
        ASSERT_TRUE(m_pDlg->OpenViews());
    }
    void Click(int nID) { GetDlgItemAs<CButton>(m_pDlg.get(), nID)->Click(); }
    // nLoans returned loans of one copy, in one transaction.
    void AddLoansOfOneCopy(int nLoans)
    {
        CDBTransaction tx("many loans");
        for (int i = 0; i < nLoans; ++i)
            AddHistory("A1", "0000001", "P2", D(1, 2, 2024), D(2, 2, 2024));
        tx.Commit();
    }
    void Set(int nID, const char* psz) { m_pDlg->SetDlgItemText(nID, psz); }
    bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled(); }
    CText Text(int nID) { return m_pDlg->GetDlgItemText(nID); }
    CListBox& List(int nID) { return *GetDlgItemAs<CListBox>(m_pDlg.get(), nID); }
    CComboBox& Sex() { return *GetDlgItemAs<CComboBox>(m_pDlg.get(), IDC_270_SEX); }
    CLookUpCombo& GMD() { return *GetDlgItemAs<CLookUpCombo>(m_pDlg.get(), IDC_270_GMD); }
    CReportCombo& Formats() { return *GetDlgItemAs<CReportCombo>(m_pDlg.get(), IDC_270_FORMAT); }
    // Selects the items of a list by their texts.
    void Select(int nID, std::initializer_list<const char*> texts)
    {
        CListBox& list = List(nID);
        for (const char* psz : texts)
            for (int i = 0; i < list.GetCount(); ++i)
            {
                CText str;
                list.GetText(i, str);
                if (str == CText(psz))
                    list.SetSel(i, TRUE);
            }
    }
    void ChooseSex(const char* psz) { Sex().SetCurSel(Sex().FindStringExact(-1, psz)); }

    // The ranking a layout lists: for each entry the key and the count,
    // "rank:" first when the layout reads the rank.
    std::vector<std::string> Listed(const char* pszName, bool bRanks = true)
    {
        std::vector<std::string> vec;
        CDBViewOuter* pView = m_pDlg->GetDBFile(pszName);
        if (!pView)
            return {"no view"};
        for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        {
            std::string str = bRanks ? std::to_string(pView->GetLong("TOP100_RANK")) + ":" : "";
            // A title entry has no borrower, a borrower entry no title.
            str += (pView->GetString("BRLK") + pView->GetString("BORRCODE")).str() + "=" +
                   std::to_string(pView->GetLong("LOAN_COUNT"));
            vec.push_back(str);
        }
        return vec;
    }
    // The sorted "key=count" of a ranking, whatever the order of equal counts.
    std::vector<std::string> Counts(const char* pszName)
    {
        std::vector<std::string> vec = Listed(pszName, false);
        std::sort(vec.begin(), vec.end());
        return vec;
    }

    CPermission m_permission;
    std::unique_ptr<CTop100Dlg> m_pDlg;
    int m_nVersion = 0;
};

using Lines = std::vector<std::string>;

// A restriction set on the dialog and the two rankings it gives.
struct SRestrictionCase
{
    const char* pszWhy;
    std::function<void()> fnSet;
    Lines vecTitles;
    Lines vecBorrowers;
};

} // namespace

TEST_F(CTop100DlgTest, BothRankingsCountEveryPassingLoanOnce)
{
    Open();
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    // A title with three returned loans (two copies) and a current loan
    // counts 4; the renewal record counts nothing; a loan of a title that is
    // not on file counts for no title.
    EXPECT_EQ(Counts(kTitleRankingName), (Lines{"0000001=4", "0000002=3", "0000003=2", "0000004=1"}));
    auto* pTitles = static_cast<CLTop100*>(m_pDlg->GetView(kBrlkAlias));
    ASSERT_TRUE(pTitles->Seek(pTitles->Key("0000001")));
    EXPECT_EQ(pTitles->GetLong("COUNT"), 4);
    EXPECT_EQ(pTitles->GetLong("REVCOUNT"), 99995);
    // P1's history lies in three runs of the history (titles 1, 2, 3):
    // they add up. P9 has no borrower record and is left out; P2's loan of
    // the title not on file counts for P2.
    EXPECT_EQ(Counts(kBorrowerRankingName), (Lines{"P1=5", "P2=3", "P3=1", "P4=1"}));
    // A layout looping over the table itself gets the last ranking, not a
    // new count.
    EXPECT_EQ(Counts(kCountAlias), (Lines{"P1=5", "P2=3", "P3=1", "P4=1"}));
    // In rank order, numbered, the highest count first.
    EXPECT_EQ(Listed(kBorrowerRankingName).front(), "1:P1=5");
    m_pDlg->PostReport();
}

// The history is read in parts by record number: each returned loan that
// passes counts once for its title and its borrower whichever part read
// it; renewals and deleted records count nothing.
TEST_F(CTop100DlgTest, AHistoryReadInPartsCountsEveryPassingLoanOnce)
{
    const char* const apszCopies[] = {"A1", "B1", "D1", "E1"};
    const char* const apszTitles[] = {"0000001", "0000002", "0000003", "0000004"};
    const char* const apszBorrowers[] = {"P1", "P2", "P3", "P4"};
    // Of the fixture, every loan date, and male borrowers (P2, P4) only.
    std::map<std::string, int> mapTitles = {{"0000001", 4}, {"0000002", 3}, {"0000003", 2}, {"0000004", 1}};
    std::map<std::string, int> mapBorrowers = {{"P1", 5}, {"P2", 3}, {"P3", 1}, {"P4", 1}};
    std::map<std::string, int> mapMaleTitles = {{"0000001", 1}, {"0000002", 1}, {"0000003", 1}};
    std::map<std::string, int> mapMaleBorrowers = {{"P2", 3}, {"P4", 1}};
    std::vector<long> vecDeleted;
    for (int i = 0; i < 600; ++i)
    {
        const bool bReturned = i % 3 != 0;
        const char* pszBorrower = apszBorrowers[(i / 4) % 4];
        const CText strSent = D(1 + i % 28, 1 + i % 12, 2023);
        CFieldValues a = LoanFields(pszBorrower, {});
        a.insert(a.begin(), {{"BARCODE", apszCopies[i % 4]},
                             {"BRLK", apszTitles[i % 4]},
                             {"SENT", strSent},
                             {"ACTUAL", bReturned ? D(1, 1, 2024) : CText()},
                             {"RENEWDATE", bReturned ? CText() : strSent}});
        CLLoanhis history;
        const long nRecNo = CTestLibrary::AddRecord(history, a, {});
        if (i % 13 == 7)
            vecDeleted.push_back(nRecNo);
        else if (bReturned)
        {
            ++mapTitles[apszTitles[i % 4]];
            ++mapBorrowers[pszBorrower];
            if (std::string(pszBorrower) == "P2" || std::string(pszBorrower) == "P4")
            {
                ++mapMaleTitles[apszTitles[i % 4]];
                ++mapMaleBorrowers[pszBorrower];
            }
        }
    }
    {
        CLLoanhis history;
        ASSERT_TRUE(history.Use(1, 1));
        for (const long nRecNo : vecDeleted)
        {
            ASSERT_TRUE(history.GoTo(nRecNo));
            CRecordLock lock(history);
            history.Delete();
        }
    }
    const auto lines = [](const std::map<std::string, int>& map) {
        Lines vec;
        for (const auto& [strKey, nCount] : map)
            vec.push_back(strKey + "=" + std::to_string(nCount));
        return vec;
    };
    Open();
    const SRestrictionCase aCases[] = {
        {"every loan date", [&] { Click(IDC_270_DATES_ALL); }, lines(mapTitles), lines(mapBorrowers)},
        {"male borrowers", [&] { ChooseSex("Male"); }, lines(mapMaleTitles), lines(mapMaleBorrowers)},
    };
    for (const SRestrictionCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        c.fnSet();
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Counts(kTitleRankingName), c.vecTitles);
        EXPECT_EQ(Counts(kBorrowerRankingName), c.vecBorrowers);
        m_pDlg->PostReport();
    }
}

// A ranking record whose lock is refused ends the count with the reason,
// which the layout processor makes the run's; once the table is free the
// count goes through.
TEST_F(CTop100DlgTest, ARefusedRankingLockEndsTheCountWithTheReason)
{
    Open();
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    {
        CLTop100 other;
        ASSERT_TRUE(other.Use(1, 1));
        ASSERT_TRUE(other.Lock(1, -2));
        try
        {
            (void)m_pDlg->GetDBFile(kTitleRankingName);
            ADD_FAILURE() << "counted without the ranking's lock";
        }
        catch (const CQorException& e)
        {
            EXPECT_STREQ(e.what(), "The ranking could not be counted: its table is locked elsewhere");
        }
        other.Unlock(-2);
    }
    EXPECT_EQ(Counts(kTitleRankingName), (Lines{"0000001=4", "0000002=3", "0000003=2", "0000004=1"}));
    m_pDlg->PostReport();
}

TEST_F(CTop100DlgTest, TheRankLimitEndsTheListing)
{
    Open();
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    Set(IDC_270_NUMBER, "2");
    EXPECT_EQ(Listed(kTitleRankingName), (Lines{"1:0000001=4", "2:0000002=3"}));
    EXPECT_EQ(Listed(kTitleRankingName, false).size(), 4u) << "a layout that never reads the rank lists all";
    for (const char* pszNumber : {"0", ""})
    {
        SCOPED_TRACE(pszNumber);
        Set(IDC_270_NUMBER, pszNumber);
        EXPECT_EQ(Listed(kTitleRankingName), (Lines{"1:0000001=4"}));
    }
    // Equal counts get consecutive different ranks.
    Set(IDC_270_NUMBER, "100");
    const Lines vecBorrowers = Listed(kBorrowerRankingName);
    ASSERT_EQ(vecBorrowers.size(), 4u);
    EXPECT_EQ(vecBorrowers[2].substr(0, 2), "3:");
    EXPECT_EQ(vecBorrowers[3].substr(0, 2), "4:");
    EXPECT_EQ(vecBorrowers[2].substr(vecBorrowers[2].size() - 2), "=1");
    EXPECT_EQ(vecBorrowers[3].substr(vecBorrowers[3].size() - 2), "=1");
}

TEST_F(CTop100DlgTest, TheRankingTableReadsItsTitleAndBorrower)
{
    Open();
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    CDBViewOuter* pView = m_pDlg->GetDBFile(kTitleRankingName);
    ASSERT_TRUE(pView->GoTop());
    EXPECT_EQ(pView->GetString("ResBRLK->TITLE"), CText("Alpha"));
    EXPECT_EQ(pView->GetDate("ResBRLK->DATEADDED").DtoS(), CText("20240501"));
    EXPECT_EQ(pView->GetString("BorrBarc->SURNAME"), CText()) << "a title entry has no borrower";
    EXPECT_EQ(pView->GetString("Other->TITLE"), CText());
    pView = m_pDlg->GetDBFile(kBorrowerRankingName);
    ASSERT_TRUE(pView->GoTop());
    EXPECT_EQ(pView->GetString("BorrBarc->SURNAME"), CText("ADAMS"));
    EXPECT_TRUE(pView->GetDate("BorrBarc->EXPIRY").IsEmpty());
    EXPECT_EQ(pView->GetString("ResBRLK->TITLE"), CText());
}

TEST_F(CTop100DlgTest, TheRestrictionsSelectTheLoans)
{
    Open();
    const SRestrictionCase aCases[] = {
        {"a one-day range", [&] {
             Click(IDC_270_DATES_RANGE);
             Set(IDC_270_DATE_FROM, "01/03/2024");
             Set(IDC_270_DATE_TO, "01/03/2024");
         },
         {"0000001=1"}, {"P1=1"}},
        {"From alone is an open end", [&] {
             Click(IDC_270_DATES_RANGE);
             Set(IDC_270_DATE_FROM, "01/04/2024");
         },
         {"0000001=1", "0000002=1", "0000004=1"}, {"P1=1", "P2=2"}},
        {"To alone is an open end", [&] {
             Click(IDC_270_DATES_RANGE);
             Set(IDC_270_DATE_TO, "31/12/2023");
         },
         {"0000002=1"}, {"P1=1"}},
        {"the GMD above version 5 restricts the loans", [&] {
             Click(IDC_270_DATES_ALL);
             ASSERT_TRUE(GMD().SelectCode("VD"));
         },
         {"0000003=2"}, {"P1=1", "P4=1"}},
        {"resource loan categories", [&] {
             Click(IDC_270_DATES_ALL);
             Select(IDC_270_RESCATS, {"Reference"});
         },
         {"0000003=1"}, {"P4=1"}},
        {"borrower loan categories", [&] {
             Click(IDC_270_DATES_ALL);
             Select(IDC_270_BORRCATS, {"Teachers"});
         },
         {"0000001=1"}, {"P3=1"}},
        {"limit categories by their numbers", [&] {
             Click(IDC_270_DATES_ALL);
             Select(IDC_270_LIMITCATS, {"Non-fiction"});
         },
         {"0000003=2"}, {"P1=1", "P4=1"}},
        {"sex", [&] {
             Click(IDC_270_DATES_ALL);
             ChooseSex("Male");
         },
         {"0000001=1", "0000002=1", "0000003=1"}, {"P2=3", "P4=1"}},
        {"Male and Female restricts nothing", [&] {
             Click(IDC_270_DATES_ALL);
             ChooseSex("Male and Female");
         },
         {"0000001=4", "0000002=3", "0000003=2", "0000004=1"}, {"P1=5", "P2=3", "P3=1", "P4=1"}},
        {"scholastic years 8 to 10 by value: 8 and 10, not 7 or 11", [&] {
             Click(IDC_270_DATES_ALL);
             Set(IDC_270_YEAR_FROM, "8");
             Set(IDC_270_YEAR_TO, "10");
         },
         {"0000001=2", "0000002=1"}, {"P2=3", "P3=1"}},
        {"year To alone refuses a loan without a year", [&] {
             Click(IDC_270_DATES_ALL);
             Set(IDC_270_YEAR_TO, "9");
         },
         {"0000001=3", "0000002=3", "0000003=1"}, {"P1=5", "P2=3"}},
    };
    for (const SRestrictionCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        c.fnSet();
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Counts(kTitleRankingName), c.vecTitles);
        EXPECT_EQ(Counts(kBorrowerRankingName), c.vecBorrowers);
        m_pDlg->PostReport();
    }
}

// The count walks the history in the order it was written, not by title:
// entries of equal counts still rank as they would by a walk by title and
// copy (the history's titles by key, a borrower where it first lends in
// that order), then those only the current loans name, in their order.
TEST_F(CTop100DlgTest, EqualCountsRankInTheOrderOfTheWalkByTitle)
{
    for (auto [pszBrlk, pszTitle] : {std::pair{"0000005", "Epsilon"}, {"0000006", "Zeta"}, {"0000007", "Eta"},
                                     {"0000008", "Theta"}})
        m_library.AddTitle(pszBrlk, pszTitle, {{"GMDCODE", "BK"}});
    for (auto [pszCopy, pszBrlk] : {std::pair{"F1", "0000005"}, {"F2", "0000005"}, {"G1", "0000006"},
                                    {"H1", "0000007"}, {"J1", "0000008"}})
        m_library.AddCopy(pszCopy, pszBrlk);
    for (const char* pszBorrower : {"P5", "P6", "P7", "P8", "Q1"})
        AddBorrower(pszBorrower, "M", "9", "S", "EVANS");
    // Written against the order of the titles and of the copies.
    AddHistory("H1", "0000007", "P5", D(1, 4, 2024), D(2, 4, 2024));
    AddHistory("G1", "0000006", "P6", D(1, 4, 2024), D(2, 4, 2024));
    AddHistory("F2", "0000005", "P8", D(1, 4, 2024), D(2, 4, 2024));
    AddHistory("F1", "0000005", "P7", D(1, 4, 2024), D(2, 4, 2024));
    AddLoan("J1", "Q1", D(20, 4, 2024));
    Open();
    const SRestrictionCase aCases[] = {
        {"every loan date", [&] { Click(IDC_270_DATES_ALL); },
         {"1:0000001=4", "2:0000002=3", "3:0000003=2", "4:0000005=2", "5:0000004=1", "6:0000006=1", "7:0000007=1",
          "8:0000008=1"},
         {"1:P1=5", "2:P2=3", "3:P3=1", "4:P4=1", "5:P7=1", "6:P8=1", "7:P6=1", "8:P5=1", "9:Q1=1"}},
        {"a range from April", [&] {
             Click(IDC_270_DATES_RANGE);
             Set(IDC_270_DATE_FROM, "01/04/2024");
         },
         // Titles 1 and 2 and borrower P1 count by their current loans only.
         {"1:0000005=2", "2:0000004=1", "3:0000006=1", "4:0000007=1", "5:0000001=1", "6:0000002=1", "7:0000008=1"},
         {"1:P2=2", "2:P7=1", "3:P8=1", "4:P6=1", "5:P5=1", "6:P1=1", "7:Q1=1"}},
    };
    for (const SRestrictionCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        c.fnSet();
        ASSERT_TRUE(m_pDlg->PreReport());
        EXPECT_EQ(Listed(kTitleRankingName), c.vecTitles);
        EXPECT_EQ(Listed(kBorrowerRankingName), c.vecBorrowers);
        m_pDlg->PostReport();
    }
}

TEST_F(CTop100DlgTest, UpToVersionFiveTheGMDRestrictsTheTitlesOnly)
{
    CQorControl::SetVersion(5);
    Open();
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(GMD().SelectCode("VD"));
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Counts(kTitleRankingName), (Lines{"0000003=2"}));
    EXPECT_EQ(Counts(kBorrowerRankingName), (Lines{"P1=5", "P2=3", "P3=1", "P4=1"}));
}

TEST_F(CTop100DlgTest, YearKeysAndCategoryLimits)
{
    struct SKey
    {
        const char* pszValue;
        int nLength;
        const char* pszKey;
    };
    for (const SKey& k : {SKey{"7", -1, "         7"}, SKey{" 10 ", -1, "        10"}, SKey{"", -1, "          "},
                          SKey{"kx", -1, "KX"}, SKey{"kx", 1, "K"}})
        EXPECT_EQ(STop100Criteria::MakeYearKey(k.pszValue, k.nLength), CText(k.pszKey)) << k.pszValue;
    // At most 50 borrower categories are taken, the first in list order.
    Open();
    CListBox& list = List(IDC_270_BORRCATS);
    for (int i = 0; i < 60; ++i)
    {
        const int nItem = list.AddString(CText("A") + CText().FromLong(100 + i));
        list.SetItemData(nItem, 2);  // each names the second category, T
        list.SetSel(nItem, TRUE);
    }
    Select(IDC_270_BORRCATS, {"Students"});
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    // The 50 A entries sort first; "Students", the 61st, is not taken.
    EXPECT_EQ(Counts(kBorrowerRankingName), (Lines{"P3=1"}));
}

TEST_F(CTop100DlgTest, TheCriteriaText)
{
    Open();
    struct SCase
    {
        const char* pszWhy;
        std::function<void()> fnSet;
        const char* pszCriteria;
    };
    const SCase aCases[] = {
        {"number 100, all dates", [&] { Click(IDC_270_DATES_ALL); }, "All Loan Dates"},
        {"number 50", [&] {
             Click(IDC_270_DATES_ALL);
             Set(IDC_270_NUMBER, "50");
         },
         "Displaying the top 50\nAll Loan Dates"},
        {"an empty number", [&] {
             Click(IDC_270_DATES_ALL);
             Set(IDC_270_NUMBER, "");
         },
         "Displaying the top \nAll Loan Dates"},
        {"a number above 100 writes no line", [&] {
             Click(IDC_270_DATES_ALL);
             Set(IDC_270_NUMBER, "250");
         },
         "All Loan Dates"},
        {"a date range, GMD and sex", [&] {
             Click(IDC_270_DATES_RANGE);
             Set(IDC_270_DATE_FROM, "01/01/2024");
             Set(IDC_270_DATE_TO, "31/03/2024");
             ASSERT_TRUE(GMD().SelectCode("BK"));
             ChooseSex("Male and Female");
         },
         "Loans from 01/01/2024 to 31/03/2024\nFor GMD: Book\nSex: Male and Female"},
        {"a scholastic year From alone, trimmed", [&] {
             Click(IDC_270_DATES_ALL);
             Set(IDC_270_YEAR_FROM, "7");
         },
         "All Loan Dates\nScholastic Year: from 7"},
        {"two limit categories and the other lists", [&] {
             Click(IDC_270_DATES_ALL);
             Select(IDC_270_LIMITCATS, {"Fiction", "Other"});
             Select(IDC_270_BORRCATS, {"Teachers"});
             Select(IDC_270_RESCATS, {"Standard", "Reference"});
         },
         "All Loan Dates\nIncluding limit category(s) Fiction, Other\nIncluding borrower loan category(s) "
         "Teachers\nIncluding resource loan category(s) Reference, Standard"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszWhy);
        c.fnSet();
        EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText(c.pszCriteria));
        m_pDlg->PostReport();
    }
    EXPECT_EQ(m_pDlg->Retrieve("PREFIX"), CText("TP100R"));
}

TEST_F(CTop100DlgTest, PrintNothingToPrintAndTheDialogAfterAReport)
{
    Open();
    EXPECT_EQ(Text(IDC_270_NUMBER), CText("100"));
    EXPECT_TRUE(Enabled(IDC_270_PRINT)) << "the first format and All loan dates at opening";
    Formats().SetCurSel(-1);
    m_pDlg->UpdateControls();
    EXPECT_FALSE(Enabled(IDC_270_PRINT)) << "no format";
    ASSERT_TRUE(Formats().ChooseLayout("01"));
    Click(IDC_270_DATES_RANGE);
    EXPECT_FALSE(Enabled(IDC_270_PRINT)) << "a range without dates";
    Set(IDC_270_DATE_FROM, "01/01/2030");
    EXPECT_TRUE(Enabled(IDC_270_PRINT)) << "a range with one date";
    Click(IDC_270_DATES_ALL);
    EXPECT_TRUE(Enabled(IDC_270_PRINT));

    // No loan passes: nothing to print, the selections off again.
    Click(IDC_270_DATES_RANGE);
    m_user.ExpectMessageBox("Nothing to print.", IDOK, "Report", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_FALSE(m_pDlg->PreReport());
    EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
    EXPECT_EQ(static_cast<CLoanHisResTop100*>(m_pDlg->GetView(kLoanHisResAlias))->GetFilter(), 0);
    EXPECT_EQ(static_cast<CResBRLKActivity*>(m_pDlg->GetView(kResActivityAlias))->GetFilter(), 0);

    // Every restriction set, a report, then back to the opening state.
    Set(IDC_270_DATE_FROM, "01/01/2024");
    Set(IDC_270_NUMBER, "5");
    ASSERT_TRUE(GMD().SelectCode("BK"));
    ChooseSex("Female");
    Set(IDC_270_YEAR_FROM, "7");
    Set(IDC_270_YEAR_TO, "9");
    Select(IDC_270_LIMITCATS, {"Fiction"});
    Select(IDC_270_BORRCATS, {"Students"});
    Select(IDC_270_RESCATS, {"Standard"});
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Counts(kTitleRankingName), (Lines{"0000001=2", "0000002=1"}));
    m_pDlg->PostReport();
    m_pDlg->EnableWindow(1);
    m_pDlg->Check();
    EXPECT_EQ(Formats().GetCurSel(), -1);
    EXPECT_EQ(Text(IDC_270_NUMBER), CText("100"));
    for (int nID : {IDC_270_DATE_FROM, IDC_270_DATE_TO, IDC_270_YEAR_FROM, IDC_270_YEAR_TO})
        EXPECT_EQ(Text(nID), CText()) << nID;
    EXPECT_FALSE(Enabled(IDC_270_DATE_FROM));
    EXPECT_EQ(GMD().GetCode(), CText());
    EXPECT_EQ(Sex().GetCurSel(), -1);
    for (int nID : {IDC_270_LIMITCATS, IDC_270_BORRCATS, IDC_270_RESCATS})
        EXPECT_EQ(List(nID).GetSelCount(), 0) << nID;
    EXPECT_EQ(GetDlgItemAs<CButton>(m_pDlg.get(), IDC_270_DATES_ALL)->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(GetDlgItemAs<CButton>(m_pDlg.get(), IDC_270_DATES_RANGE)->GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(Enabled(IDC_270_PRINT));
    EXPECT_EQ(static_cast<CLoanHisResTop100*>(m_pDlg->GetView(kLoanHisResAlias))->GetFilter(), 0);
    EXPECT_EQ(static_cast<CLoanBarcodeTop100*>(m_pDlg->GetView(kLoanAlias))->GetFilter(), 0);
    // A second run counts again from an empty table.
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Counts(kTitleRankingName), (Lines{"0000001=4", "0000002=3", "0000003=2", "0000004=1"}));
    EXPECT_EQ(Counts(kTitleRankingName), (Lines{"0000001=4", "0000002=3", "0000003=2", "0000004=1"}));
}

TEST_F(CTop100DlgTest, TheBuildWithoutSexAndYearsHidesAndIgnoresThem)
{
    CQorComponent::m_nCurrentBuild = kBuildNoSexYears;
    Open();
    for (int nID : {IDC_270_SEX, IDC_270_YEAR_FROM, IDC_270_YEAR_TO, IDC_270_SEX_GROUP, IDC_270_YEAR_GROUP})
        EXPECT_FALSE(m_pDlg->GetDlgItem(nID)->IsWindowVisible()) << nID;
    EXPECT_FALSE(Enabled(IDC_270_SEX));
    Click(IDC_270_DATES_ALL);
    ASSERT_TRUE(m_pDlg->PreReport());
    EXPECT_EQ(Counts(kBorrowerRankingName), (Lines{"P1=5", "P2=3", "P3=1", "P4=1"}));
    EXPECT_EQ(m_pDlg->Retrieve("CRITERIA"), CText("All Loan Dates"));
}

TEST_F(CTop100DlgTest, ARankingTableThatCannotBeMadeEndsTheDialog)
{
    struct SFault
    {
        const char* pszWhy;
        std::function<void()> fnBreak;
        std::function<void()> fnMend;
    };
    CLTop100 probe;
    const std::filesystem::path dir = std::filesystem::path(probe.GetPath().str()) / "LTOP100.D";
    const SFault aFaults[] = {
        {"the table",
         [&] {
             std::filesystem::create_directories(dir);
             std::ofstream(dir / "keep") << "x";
         },
         [&] { std::filesystem::remove_all(dir); }},
        {"its second index", [] { CDBView::FailIndexCreationForTest("LTOP100", 2); },
         [] { CDBView::FailIndexCreationForTest("LTOP100", 0); }},
    };
    for (const SFault& f : aFaults)
    {
        SCOPED_TRACE(f.pszWhy);
        f.fnBreak();
        m_user.ClearRecords();
        m_user.ExpectMessageBox("Unable to create/index temporary file", IDOK, "Top 100", MB_OK | MB_ICONSTOP);
        m_user.AnswerModal(IDD_TOP100, IDOK);
        CTop100Dlg dlg(nullptr, &m_permission);
        EXPECT_EQ(dlg.DoModal(), 3);
        EXPECT_EQ(m_user.MessageBoxes().size(), 1u);
        f.fnMend();
    }
}

namespace
{

// The dialog while a report runs (Cancel then aborts instead of closing).
class CRunningTop100Dlg : public CTop100Dlg
{
public:
    using CTop100Dlg::CTop100Dlg;
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
};

// A loan history that clicks the dialog's Cancel (a posted message) when it
// is first asked about a record.
class CCancellingHistory : public CLoanHisResTop100
{
public:
    explicit CCancellingHistory(HWND hDialog) : m_hDialog(hDialog) {}
    int PassFilter() override
    {
        if (!m_bPosted)
        {
            m_bPosted = true;
            ::PostMessage(m_hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return CLoanHisResTop100::PassFilter();
    }

private:
    HWND m_hDialog;
    bool m_bPosted = false;
};

} // namespace

TEST_F(CTop100DlgTest, ACancelClickedDuringTheCountStopsIt)
{
    AddLoansOfOneCopy(600);
    CRunningTop100Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    dlg.AddView(kLoanHisResAlias, new CCancellingHistory(dlg.GetSafeHwnd()));
    ASSERT_TRUE(dlg.OpenViews());
    GetDlgItemAs<CButton>(&dlg, IDC_270_DATES_ALL)->Click();
    dlg.SetBusy(true);
    ASSERT_TRUE(dlg.PreReport());
    CDBViewOuter* pRanking = dlg.GetDBFile(kTitleRankingName);
    ASSERT_NE(pRanking, nullptr);
    // The Cancel was seen at the first look at the message queue, in the
    // middle of the first title's run: the views refuse every further loan
    // (and the title of the run cut short), so nothing more is counted.
    EXPECT_TRUE(*dlg.GetAbortPtr());
    EXPECT_EQ(dlg.GetRankingTable()->RecCount(), 0);
    dlg.SetBusy(false);
    dlg.DestroyWindow();
}

// A Cancel waiting while the history is read in parts is let through
// before the read ends (fewer loans than the count lets it through after),
// and nothing is written.
TEST_F(CTop100DlgTest, ACancelWaitingWhileTheHistoryIsReadInPartsStopsTheCount)
{
    AddLoansOfOneCopy(100);
    CRunningTop100Dlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.OpenViews());
    GetDlgItemAs<CButton>(&dlg, IDC_270_DATES_ALL)->Click();
    dlg.SetBusy(true);
    ASSERT_TRUE(dlg.PreReport());
    ::PostMessage(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    CDBViewOuter* pRanking = dlg.GetDBFile(kTitleRankingName);
    ASSERT_NE(pRanking, nullptr);
    EXPECT_TRUE(*dlg.GetAbortPtr());
    EXPECT_EQ(dlg.GetRankingTable()->RecCount(), 0);
    dlg.SetBusy(false);
    dlg.DestroyWindow();
}

TEST_F(CTop100DlgTest, TheDialogOpensSoundOnTheScreen)
{
    Open();
    Click(IDC_270_DATES_RANGE);
    auto* pWindow = static_cast<QWidget*>(m_pDlg->GetNativeWidget());
    ASSERT_NE(pWindow, nullptr);
    screencheck::Show(pWindow);
    EXPECT_FALSE(screencheck::SaveScreenshot(pWindow, "top-100").empty());
    EXPECT_TRUE(screencheck::FitsScreen(pWindow)) << pWindow->width() << "x" << pWindow->height();
    for (const std::string& strFault : screencheck::LayoutFaults(pWindow))
        ADD_FAILURE() << strFault;
    for (QAbstractButton* pButton : pWindow->findChildren<QAbstractButton*>())
    {
        if (pButton->isVisibleTo(pWindow))
        {
            EXPECT_NE(pButton->text().remove('&'), "Help") << "a Help button with no help behind it shows";
        }
    }
    // The lists as the dialog fills them.
    EXPECT_EQ(List(IDC_270_LIMITCATS).GetCount(), 3);  // Fiction, Non-fiction, Other
    EXPECT_EQ(List(IDC_270_BORRCATS).GetCount(), 2);
    EXPECT_EQ(List(IDC_270_RESCATS).GetCount(), 2);
    EXPECT_EQ(Sex().GetCount(), 3);
}
