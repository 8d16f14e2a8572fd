// What the catalogue update notice tests share: a library whose today is
// 15 March 2026, helpers that add catalogue records, profile entries and
// borrowers, the notice dialog opened modeless, and the match records read
// back in the order they were written.
#pragma once

#include "Kel178Ids.h"
#include "SDIMatchTemp.h"
#include "SDINoticeDlg.h"

#include "QORDB32/Date.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LSDI.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubart.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kel178test
{

class CSDINoticeTest : public ::testing::Test
{
protected:
    CSDINoticeTest()
    {
        m_library.SetToday(15, 3, 2026);
        m_permission.SetRights(CPermission::RightAll);
    }
    ~CSDINoticeTest() override
    {
        if (m_pDlg && m_pDlg->IsOpen())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }

    // A title catalogued on pszAdded ("YYYYMMDD").
    long AddTitle(const char* pszBrlk, const char* pszTitle, const char* pszAdded, const CFieldValues& aMore = {})
    {
        CFieldValues aFields = {{"DATEADDED", pszAdded}};
        aFields.insert(aFields.end(), aMore.begin(), aMore.end());
        return m_library.AddTitle(pszBrlk, pszTitle, aFields);
    }
    static void AddAuthorLink(const char* pszBrlk, const char* pszCode)
    {
        CLAutCat table;
        CLibraryBuilder::AddRecord(table, {{"BRLK", pszBrlk}, {"AUTCODE", pszCode}}, {});
    }
    // pszKind "S" subject, "R" series, "T" topic.
    static void AddSubjectLink(const char* pszBrlk, const char* pszKind, const char* pszCode)
    {
        CLSubCat table;
        CLibraryBuilder::AddRecord(table, {{"BRLK", pszBrlk}, {"SUBSER", pszKind}, {"SUBCODE", pszCode}}, {});
    }
    static void AddDepartmentSubject(const char* pszDept, const char* pszSubCode)
    {
        CLDeptsub table;
        CLibraryBuilder::AddRecord(table, {{"DEPCODE", pszDept}, {"SUBCODE", pszSubCode}}, {});
    }
    static void AddLevel(const char* pszCode, const char* pszDesc, int nOrder)
    {
        CLLevel table;
        CLibraryBuilder::AddRecord(table, {{"CODE", pszCode}, {"DESC", pszDesc}, {"ORDER", CText(std::to_string(nOrder))}},
                                   {});
    }
    static void AddPeriodical(const char* pszCode, const char* pszBrlk)
    {
        CLPeriod table;
        CLibraryBuilder::AddRecord(table, {{"PERCODE", pszCode}, {"TITLE", "A periodical"}, {"BRLK", pszBrlk}}, {});
    }
    // An article held by title pszBrlk in the issue of pszIssue.
    static void AddArticle(const char* pszKey, const char* pszTitle, const char* pszBrlk, const char* pszIssue,
                           const CFieldValues& aMore = {})
    {
        CLArticle table;
        CLibraryBuilder::AddRecord(
            table, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {"ARTNAME", pszTitle}, {"BRLK", pszBrlk}, {"FULLPDATE", pszIssue}},
            aMore);
    }
    template <class TLinks>
    static void AddArticleLink(const char* pszKey, const char* pszField, const char* pszCode)
    {
        TLinks table;
        CLibraryBuilder::AddRecord(table, {{"SOURCE", "L"}, {"ARTKEY", pszKey}, {pszField, pszCode}}, {});
    }
    void AddBorrower(const char* pszBarcode, const char* pszEmail = "", const CFieldValues& aMore = {})
    {
        CFieldValues aFields = {{"SURNAME", pszBarcode}, {"EMAIL", pszEmail}};
        aFields.insert(aFields.end(), aMore.begin(), aMore.end());
        m_library.AddBorrower(pszBarcode, aFields);
    }
    static void AddEntry(const char* pszBorrower, const char* pszFile, const char* pszCode, const char* pszFrom = "",
                         const char* pszTo = "")
    {
        CLSDI table;
        CLibraryBuilder::AddRecord(
            table, {{"BORRCODE", pszBorrower}, {"FILE", pszFile}, {"CODE", pszCode}, {"LEVELFROM", pszFrom}, {"LEVELTO", pszTo}},
            {});
    }

    CSDINoticeDlg& Open()
    {
        m_pDlg = std::make_unique<CSDINoticeDlg>(nullptr, &m_permission);
        EXPECT_TRUE(m_pDlg->Create());
        return *m_pDlg;
    }
    // Runs the matching for the range and e-mail choice (-1 none).
    void Match(const char* pszFrom, const char* pszTo, int nEmail = -1)
    {
        if (!m_pDlg)
            Open();
        m_pDlg->SetDlgItemText(IDC_178_DATE_FROM, pszFrom);
        m_pDlg->SetDlgItemText(IDC_178_DATE_TO, pszTo);
        GetDlgItemAs<CComboBox>(m_pDlg.get(), IDC_178_EMAIL)->SetCurSel(nEmail);
        // The base opens the registered views for a report run.
        EXPECT_TRUE(m_pDlg->OpenViews());
        m_pDlg->MatchInterestProfiles();
    }
    // The match records in the order written, by borrower:
    // "BRLK FILE CODE SUBCODE ARTSOURCE ARTKEY LEVELFROM LEVELTO", trimmed parts joined by "|".
    std::map<std::string, std::vector<std::string>> Matches()
    {
        std::map<std::string, std::vector<std::string>> mapMatches;
        CSDIMatchTemp& table = m_pDlg->GetWriter();
        const int nOrder = table.GetOrder();
        table.SetOrderTo(0);
        for (int bOn = table.GoTop(); bOn; bOn = table.Skip(1))
        {
            std::string strRow;
            for (const char* pszField : {"BRLK", "FILE", "CODE", "SUBCODE", "ARTSOURCE", "ARTKEY", "LEVELFROM", "LEVELTO"})
                strRow += (strRow.empty() ? "" : "|") + table.GetString(pszField).str();
            mapMatches[table.GetString("BORRCODE").str()].push_back(strRow);
        }
        table.SetOrderTo(nOrder);
        return mapMatches;
    }

    CTestLibrary m_library;
    CScriptedUser m_user;
    CPermission m_permission;
    std::unique_ptr<CSDINoticeDlg> m_pDlg;
};

} // namespace kel178test
