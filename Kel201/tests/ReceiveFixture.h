// What the receive tests share: a periodical PER001 "Reading Monthly" with
// its catalogue record 0000042, four issues a year, a subscription of COST
// 100 with dissection 123-456, two circulation lists, a location, a loan
// category, and its issue of 1 June 2024 expecting three copies; the
// receive dialog run over that issue through the scripted user.
#pragma once

#include "PeriodicalFixture.h"

#include "InitiateReceiveDlg.h"
#include "IssuesIds.h"
#include "ReceiveIssueDlg.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LSubdis.h"

#include <cstdio>
#include <functional>

namespace kel201test
{

class CReceiveTest : public CPeriodicalTest
{
protected:
    CReceiveTest()
    {
        m_library.SetToday(10, 6, 2024);
        g_sNextReceiveBarcode = CText();
        CQorControl::m_sParams.SetFlag("OInBarcode", false);
        CQorControl::m_sParams.SetFlag("MatchBar", false);
        m_library.AddTitle("0000042", "Reading Monthly", {{"HIREFAC", "0"}});
        AddPeriodical("PER001", "Reading Monthly", {{"BRLK", "0000042"}, {"SUBNO", "4"}, {"SUBSCOST", "60"}});
        AddSubscription("PER001", 1, {{"COST", "100"}, {"DISSCODE", "123-456"}, {"COPIES", "3"}});
        CLLocatn locations;
        CTestLibrary::AddRecord(locations, {{"LOCATION", "MAI"}, {"DESC", "Main library"}}, {});
        CLSubdis dissections;
        CTestLibrary::AddRecord(dissections, {{"DISSCODE", "123-456"}, {"DESC", "Periodicals"}}, {});
        CTestLibrary::AddRecord(dissections, {{"DISSCODE", "999-888"}, {"DESC", "Other"}}, {});
        m_library.AddLoanCategory("N", "Normal");
        m_nIssue = AddIssue("PER001", CDate(1, 6, 2024), 1, "June");
        SetIssueCopies(m_nIssue, 3);
        // List 0 (the operator's list 1): ADAMS then BROWN; list 1: CARTER.
        m_library.AddBorrowerCategory("A");
        m_library.AddDueDateRule("A", "N", 14);
        m_library.AddBorrower("B1", {{"SURNAME", "ADAMS"}, {"GIVENNAME", "Pat"}, {"GROUPCODE", "5A"}});
        m_library.AddBorrower("B2", {{"SURNAME", "BROWN"}, {"GIVENNAME", "Sam"}, {"GROUPCODE", "6B"}});
        m_library.AddBorrower("B3", {{"SURNAME", "CARTER"}, {"GIVENNAME", "Jo"}, {"GROUPCODE", "5A"}});
        AddPlace("PER001", 0, 2, "B2");
        AddPlace("PER001", 0, 1, "B1");
        AddPlace("PER001", 1, 1, "B3");
    }

    // A place on a circulation list; SEQUENCE right-aligned in two.
    static long AddPlace(const char* pszCode, long nList, int nPlace, const char* pszBorrower)
    {
        CLPercirc table;
        char szPlace[4];
        std::snprintf(szPlace, sizeof szPlace, "%2d", nPlace);
        return CTestLibrary::AddRecord(
            table, {{"PERCODE", pszCode}, {"LIST", CText().FromLong(nList)}, {"SEQUENCE", szPlace}, {"BORRCODE", pszBorrower}},
            {});
    }

    static void SetIssueCopies(long nRecNo, long nCopies)
    {
        CLIssues issues;
        ASSERT_TRUE(issues.Use(1, 1));
        ASSERT_TRUE(issues.GoTo(nRecNo));
        ASSERT_TRUE(issues.Lock(0, -1));
        issues.Replace("COPIES", nCopies);
        issues.Unlock(-1);
    }

    // The issue view the Issues tab would hand over, on issue nRecNo.
    CLIssues& IssueView(long nRecNo)
    {
        if (!m_issues.IsOpen())
            EXPECT_TRUE(m_issues.Use(1, 1));
        m_issues.SetKeyPrefix(0, "PER001");
        EXPECT_TRUE(m_issues.GoTo(nRecNo));
        return m_issues;
    }

    // The initiate dialog answered with this barcode and number (OK), or
    // cancelled when pszBarcode is null; pstrShown gets the barcode offered.
    void Initiate(const char* pszBarcode, const char* pszNumber = nullptr, std::string* pstrShown = nullptr)
    {
        m_user.OnModal(IDD_INITIATE_RECEIVE, [=](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CInitiateReceiveDlg*>(pWnd);
            if (pstrShown)
                *pstrShown = pDlg->GetDlgItemText(IDC_INIT_BARCODE).str() + "|" +
                             pDlg->GetDlgItemText(IDC_INIT_NUMBER).str();
            if (!pszBarcode)
                return IDCANCEL;
            pDlg->SetDlgItemText(IDC_INIT_BARCODE, pszBarcode);
            if (pszNumber)
                pDlg->SetDlgItemText(IDC_INIT_NUMBER, pszNumber);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
    }

    // Runs the receive dialog on issue nRecNo; fnWhile runs inside it.
    INT_PTR RunReceive(long nRecNo, char chKind, const std::function<INT_PTR(CReceiveIssueDlg&)>& fnWhile)
    {
        CLIssues& issues = IssueView(nRecNo);
        CReceiveIssueDlg dlg(nullptr, &m_permission);
        dlg.SetIssueView(&issues);
        dlg.SetTitle(issues.GetString("PeriodCode->TITLE").c_str());
        dlg.SetBrlk(issues.GetString("PeriodCode->BRLK").c_str());
        dlg.SetIssueKind(chKind);
        m_user.OnModal(IDD_RECEIVE_ISSUE, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CReceiveIssueDlg*>(pWnd);
            return fnWhile(*pDlg);
        });
        return dlg.DoModal();
    }

    long m_nIssue = 0;
    CLIssues m_issues;
};

} // namespace kel201test
