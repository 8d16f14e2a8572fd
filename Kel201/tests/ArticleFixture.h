// What the article tests share: a periodical (code P1, catalogue record
// 0000123) with received issues held by this school, its articles, the
// authority files the links choose from, the details dialog opened on an
// article tab, and readers of the records that result.
#pragma once

#include "PeriodicalFixture.h"

#include "AllArticlesPage.h"
#include "ArticleIds.h"
#include "ArticlesHeldPage.h"

#include "KelDlg/FindDlg.h"
#include "KelDlg/SimpleAddDlg.h"
#include "QORDB32/Date.h"
#include "QORDB32/LogFile.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LImage.h"
#include "VUMAX32/LKeyart.h"
#include "VUMAX32/LKeymast.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/LSubart.h"
#include "VUMAX32/LSubhead.h"

#include <string>
#include <vector>

namespace kel201test
{

// Test set-up and reading back both go straight to the tables, while the change under test goes
// through the dialog. The static Add methods write records of source "L", the same source by which
// Links and ArticleField look them up. OpenTab then brings up the dialog. ChooseInFind and
// TypeKeyword only queue a handler for a modal dialog, so they must be called before the action
// that opens it. The readers open views of their own, so they see what is in the tables rather
// than what a page displays.
class CArticleTest : public CPeriodicalTest
{
protected:
    // The title, the periodical, its issues and, by default, its articles are tied together by
    // this one value, so a test that passes another pszBrlk to AddArticle makes an article outside
    // this periodical.
    static constexpr const char* kBrlk = "0000123";

    CArticleTest()
    {
        // The school number matches the default pszSchool of AddHeldIssue; an issue added with
        // another school belongs to a different one.
        m_library.SetParameter("SchoolNum", "1");
        m_library.AddTitle(kBrlk, "Science today");
        AddPeriodical("P1", "Science today", {{"BRLK", kBrlk}});
    }

    // A received issue: a copy of the periodical's record with its date.
    long AddHeldIssue(const CDate& date, const char* pszComment, const char* pszSchool = "1")
    {
        // The school is part of the barcode, so issues of one date at schools "1" and "2" get
        // different barcodes. A second call with the same date and school would repeat one.
        const CText strBarcode = CText("P") + date.DtoS() + pszSchool;
        return m_library.AddCopy(strBarcode.c_str(), kBrlk,
                                 {{"FULLPDATE", date.DtoS()}, {"COMMENT", pszComment}, {"SCHOOL", pszSchool}});
    }
    static long AddArticle(const char* pszKey, const char* pszTitle, const CDate& issue = CDate(),
                           const char* pszBrlk = kBrlk)
    {
        // SOURCE and ARTKEY together identify the article, and AddLink writes the same pair into
        // its link records. When no issue is given, FULLPDATE gets the text of a
        // default-constructed date.
        CLArticle table;
        return CLibraryBuilder::AddRecord(
            table,
            {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"ARTNAME", pszTitle}, {"BRLK", pszBrlk}, {"FULLPDATE", issue.DtoS()}},
            {});
    }
    static long AddAuthor(const char* pszCode, const char* pszName, const char* pszSee = "")
    {
        // An author's reference to the preferred form sits in the record itself: SEE holds the
        // other author's code and is empty for a name that refers nowhere.
        CLAuthor table;
        return CLibraryBuilder::AddRecord(table, {{"AUTCODE", pszCode}, {"AUTNAME", pszName}, {"SEE", pszSee}}, {});
    }
    static long AddSubject(const char* pszCode, const char* pszName)
    {
        CLSubhead table;
        return CLibraryBuilder::AddRecord(table, {{"SUBCODE", pszCode}, {"SUBNAME", pszName}, {"SUBTYPE", "S"}}, {});
    }
    static void AddSee(const char* pszCode, const char* pszRefersTo)
    {
        // Subjects keep their references in a table of their own, so a subject needs this extra
        // record where an author needs only a field.
        CLSeesub table;
        CLibraryBuilder::AddRecord(table, {{"SUBCODE", pszCode}, {"RSUBCODE", pszRefersTo}}, {});
    }
    static void AddMasterKeyword(const char* pszWord, const char* pszType)
    {
        CLKeymast table;
        CLibraryBuilder::AddRecord(table, {{"KEYWORD", pszWord}, {"TYPE", pszType}}, {});
    }
    // The field must belong to the link table chosen: AUTCODE with CLAutart, SUBCODE with
    // CLSubart, KEYWORD with CLKeyart. No authority or master record is written, so a keyword link
    // made here has no master entry unless AddMasterKeyword adds one.
    template <class TLinks>
    static void AddLink(const char* pszKey, const char* pszField, const char* pszCode)
    {
        TLinks table;
        CLibraryBuilder::AddRecord(table, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {pszField, pszCode}}, {});
    }

    // The details dialog on tab nTab; the page.
    template <class TPage>
    TPage& OpenTab(int nTab)
    {
        Open();
        // The page is fetched after the switch and by the same number, and the cast checks that
        // this tab really carries the page type the caller asked for.
        m_pDlg->OnTab(nTab);
        auto* pPage = dynamic_cast<TPage*>(m_pDlg->GetPage(nTab));
        EXPECT_NE(pPage, nullptr);
        return *pPage;
    }
    CAllArticlesPage& OpenAll() { return OpenTab<CAllArticlesPage>(IDC_TAB_ALL_ARTICLES); }
    CArticlesHeldPage& OpenHeld() { return OpenTab<CArticlesHeldPage>(IDC_TAB_ARTICLES_HELD); }
    // The same button starts an edit and saves it, so a second call while editing would save.
    void Edit() { Click(*m_pDlg, IDC_FM_EDITSAVE); }

    // The next find list of template nTemplate ends with OK on record nRecNo.
    void ChooseInFind(UINT nTemplate, long nRecNo)
    {
        // The record number is captured by value because the handler runs after ChooseInFind has
        // returned.
        m_user.OnModal(nTemplate, [nRecNo](CWnd* pWnd) -> INT_PTR {
            auto* pFind = dynamic_cast<CFindDlg*>(pWnd);
            EXPECT_NE(pFind, nullptr);
            if (!pFind)
                return IDCANCEL;
            EXPECT_TRUE(pFind->SelectRecNo(nRecNo));
            GetDlgItemAs<CButton>(pFind, IDOK)->Click();
            // The result comes from the dialog after its own OK handling, so a choice that OK did
            // not accept is not reported as accepted.
            return pFind->GetResult();
        });
    }
    // The next Add Keyword dialog takes pszWord.
    void TypeKeyword(const char* pszWord)
    {
        // Only the pointer is captured, so the text must still exist when the dialog opens. String
        // literals do.
        m_user.OnModal(IDD_ADD_KEYWORD, [pszWord](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CQorDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_KEYWORD_WORD, pszWord);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
    }

    // The links of article pszKey: "A:code", "S:code", "K:word" in that order.
    static std::vector<std::string> Links(const char* pszKey)
    {
        std::vector<std::string> aLinks;
        // The two key prefixes confine GoTop and Skip to one article, so links of other articles
        // never appear. Within each group the records come in key order and not in the order they
        // were added: CAT is listed before CATS even when CATS was linked first.
        auto read = [&](CDBViewOuter& view, const char* pszPrefix, const char* pszField) {
            EXPECT_TRUE(view.Use(0, 1));
            view.SetKeyPrefix(0, "L");
            view.SetKeyPrefix(1, pszKey);
            for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
                aLinks.push_back(std::string(pszPrefix) + view.GetString(pszField).str());
        };
        CAutArtSource authors;
        read(authors, "A:", "AUTCODE");
        CSubArtSource subjects;
        read(subjects, "S:", "SUBCODE");
        CKeyArtSource keywords;
        read(keywords, "K:", "KEYWORD");
        return aLinks;
    }
    // The keyword master, "WORD|TYPE".
    static std::vector<std::string> Master()
    {
        // With no key prefix the whole master is read, in key order: MOON added after OCEAN is
        // still listed first, as "MOON|T", "OCEAN|S".
        std::vector<std::string> aWords;
        CKeyword master;
        EXPECT_TRUE(master.Use(0, 1));
        for (int bOn = master.GoTop(); bOn; bOn = master.Skip(1))
            aWords.push_back(master.GetString("KEYWORD").str() + "|" + master.GetString("TYPE").str());
        return aWords;
    }
    static CText ArticleField(const char* pszKey, const char* pszField)
    {
        CArticleKey articles;
        EXPECT_TRUE(articles.Use(0, 1));
        return articles.Seek(articles.Key("L", pszKey)) ? articles.GetString(pszField) : CText("<none>");
    }
    // The titles of the change-log brackets opened on table pszTable (its
    // name upper case, as the log keeps it), oldest first.
    static std::vector<std::string> LogTitles(const char* pszTable)
    {
        std::vector<std::string> aTitles;
        CDBViewOuter log(CChangeLog::Definition());
        EXPECT_TRUE(log.Use(0, 1));
        // Edits and closes are skipped, so a bracket is listed whether or not it holds changes or
        // was ever closed. For example "O A", "C", "O B", "E DESC", "C" gives the titles A and B.
        for (int bOn = log.GoTop(); bOn; bOn = log.Skip(1))
            if (log.GetString("TYPE") == "O" && log.GetString("FNAME") == pszTable)
                aTitles.push_back(log.GetString("DATA").str());
        return aTitles;
    }
    static std::vector<std::string> ListLines(CListBox& list)
    {
        // The lines are taken in display order, so comparisons also check the sequence; an empty
        // list gives an empty vector.
        std::vector<std::string> aLines;
        for (int i = 0; i < list.GetCount(); ++i)
        {
            CText str;
            list.GetText(i, str);
            aLines.push_back(str.str());
        }
        return aLines;
    }
};

} // namespace kel201test
