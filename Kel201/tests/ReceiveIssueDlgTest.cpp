// The receive dialogs: what the initiate dialog accepts, and the details the
// receive dialog proposes for the copies.
#include "ReceiveFixture.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/LookUpCombos.h"

using namespace kel201test;

namespace
{

TEST_F(CReceiveTest, FirstOpeningOffersTheEmptyRememberedBarcode)
{
    std::string strShown;
    Initiate("P100", nullptr, &strShown);
    std::string strAfter;
    RunReceive(m_nIssue, 'M', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
        strAfter = dlg.GetDlgItemText(IDC_REC_FIRST_BARCODE).str() + "|" + dlg.GetDlgItemText(IDC_REC_NUMBER).str() +
                   "|" + dlg.GetDlgItemText(IDC_REC_ISSUE_LABEL).str() + "|" + dlg.GetDlgItemText(IDC_REC_ISSUE).str() +
                   "|" + (dlg.GetDlgItem(IDOK)->IsWindowEnabled() ? "on" : "off");
        return IDCANCEL;
    });
    EXPECT_EQ(strShown, "{}|3");
    EXPECT_EQ(strAfter, "P100|3|Missed issue:|01/06/2024 - June|on");
    EXPECT_EQ(g_sNextReceiveBarcode, CText("P100"));
}

TEST_F(CReceiveTest, InitiateChecksBarcodeNumberAndLetterO)
{
    m_library.AddCopy("P1000", "0000042");
    const struct
    {
        const char* pszName;
        const char* pszBarcode;
        const char* pszNumber;
        bool bOInBarcode;
        const char* pszMessage;    // null: accepted
        const char* pszResult;     // barcode|number after OK, or the number box after a refusal
    } aCases[] = {
        {"barcode in use", "P1000", "2", false, "This barcode is already in use.  Barcode rejected.", "2"},
        {"only the start of a barcode in use", "P100", "2", false, nullptr, "P100|2"},
        {"rearranged before the checks", " p200 ", "1", false, nullptr, "P200|1"},
        {"more than expected", "P200", "5", false, "Copies received exceeds the number expected.  Number rejected.",
         "3"},
        {"capital O refused", "PO200", "1", false, "Barcode contains the letter 'O' in positions 2-5", "1"},
        {"capital O allowed", "PO200", "1", true, nullptr, "PO200|1"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CQorControl::m_sParams.SetFlag("OInBarcode", c.bOInBarcode);
        if (c.pszMessage)
            m_user.ExpectMessageBox(c.pszMessage, IDOK);
        std::string strResult;
        m_user.OnModal(IDD_INITIATE_RECEIVE, [&](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CInitiateReceiveDlg*>(pWnd);
            pDlg->SetDlgItemText(IDC_INIT_BARCODE, c.pszBarcode);
            pDlg->SetDlgItemText(IDC_INIT_NUMBER, c.pszNumber);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            if (pDlg->IsOpen())
            {
                strResult = pDlg->GetDlgItemText(IDC_INIT_NUMBER).str();
                return IDCANCEL;
            }
            return pDlg->GetResult();
        });
        CInitiateReceiveDlg dlg(nullptr);
        dlg.SetNumber(3);
        const INT_PTR nResult = dlg.DoModal();
        if (!c.pszMessage)
        {
            EXPECT_EQ(nResult, IDOK);
            strResult = dlg.GetBarcode().str() + "|" + dlg.GetNumber().str();
        }
        else
            EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_EQ(strResult, c.pszResult);
    }
    const auto aBoxes = m_user.MessageBoxes();
    ASSERT_EQ(aBoxes.size(), 3u);
    EXPECT_EQ(aBoxes[0].strCaption + "|" + std::to_string(aBoxes[0].nType), "Receive copies|0");
    EXPECT_EQ(aBoxes[1].strCaption, "Copies Received");
    EXPECT_EQ(aBoxes[1].Icon(), static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(aBoxes[2].strCaption, "Barcode error");
}

TEST_F(CReceiveTest, InitiateOkNeedsABarcodeAndANumberAboveZero)
{
    std::vector<std::string> aStates;
    m_user.OnModal(IDD_INITIATE_RECEIVE, [&](CWnd* pWnd) -> INT_PTR {
        auto* pDlg = static_cast<CInitiateReceiveDlg*>(pWnd);
        for (auto [pszBarcode, pszNumber] : {std::pair{"P1", "0"}, {"P1", "x"}, {"", "2"}, {"P1", "2"}})
        {
            pDlg->SetDlgItemText(IDC_INIT_BARCODE, pszBarcode);
            pDlg->SetDlgItemText(IDC_INIT_NUMBER, pszNumber);
            aStates.push_back(pDlg->GetDlgItem(IDOK)->IsWindowEnabled() ? "on" : "off");
        }
        return IDCANCEL;
    });
    CInitiateReceiveDlg dlg(nullptr);
    dlg.SetNumber(3);
    dlg.DoModal();
    EXPECT_EQ(aStates, (std::vector<std::string>{"off", "off", "off", "on"}));
}

TEST_F(CReceiveTest, DefaultsComeFromTheSubscriptionWithoutAnEarlierCopy)
{
    Initiate("P100");
    std::string strShown;
    RunReceive(m_nIssue, 'C', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
        auto* pDissection = GetDlgItemAs<CSubdisCombo>(&dlg, IDC_REC_DISSECTION);
        strShown = dlg.GetDlgItemText(IDC_REC_COST).str() + "|" + pDissection->GetCode().str() + "|" +
                   dlg.GetDlgItemText(IDC_REC_ACCESSION).str() + "|" + dlg.GetDlgItemText(IDC_REC_ISSUE_DESC).str() +
                   "|" + dlg.GetDlgItemText(IDC_REC_ACCESSIONED).str() + "|" +
                   dlg.GetDlgItemText(IDC_REC_ISSUE_LABEL).str() + "|" + (dlg.IsBookHire() ? "hire" : "no hire");
        return IDCANCEL;
    });
    // COST 100 over SUBNO 4.
    EXPECT_EQ(strShown, "25.00|123456|.NEXT.|June|10/06/2024|Current issue:|no hire");
}

TEST_F(CReceiveTest, DefaultsComeFromAnEarlierCopy)
{
    m_library.AddCopy("P0001", "0000042",
                      {{"LOCATION", "MAI"}, {"DEWCLASS", "050"}, {"DEWSUFFIX", "REA"}, {"LOANSTATUS", "N"},
                       {"ITEMCODE", "RM-1"}, {"DISSCODE", "999-888"}, {"COST", "7.50"}});
    // A subscription of no cost: the periodical's yearly cost over SUBNO.
    CLPersub subs;
    ASSERT_TRUE(subs.Use(1, 1));
    ASSERT_TRUE(subs.GoTop());
    ASSERT_TRUE(subs.Lock(0, -1));
    subs.Replace("COST", 0.0);
    subs.Replace("DISSCODE", "");
    subs.Unlock(-1);
    Initiate("P100");
    std::string strShown;
    RunReceive(m_nIssue, 'F', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
        strShown = GetDlgItemAs<CLocnCombo>(&dlg, IDC_REC_LOCATION)->GetCode().str() + "|" +
                   dlg.GetDlgItemText(IDC_REC_CLASS).str() + "|" + dlg.GetDlgItemText(IDC_REC_SUFFIX).str() + "|" +
                   GetDlgItemAs<CRLCatCombo>(&dlg, IDC_REC_LOANCAT)->GetCode().str() + "|" +
                   dlg.GetDlgItemText(IDC_REC_ITEMCODE).str() + "|" +
                   GetDlgItemAs<CSubdisCombo>(&dlg, IDC_REC_DISSECTION)->GetCode().str() + "|" +
                   dlg.GetDlgItemText(IDC_REC_COST).str() + "|" + dlg.GetDlgItemText(IDC_REC_ISSUE_LABEL).str();
        return IDCANCEL;
    });
    EXPECT_EQ(strShown, "MAI|050|REA|N|RM-1|999888|15.00|Future issue:");
}

TEST_F(CReceiveTest, HireFactorAboveZeroMakesABookHireResource)
{
    for (auto [pszFactor, bHire] : {std::pair{"0", false}, {"1.50", true}})
    {
        SCOPED_TRACE(pszFactor);
        CResBRLK titles;
        ASSERT_TRUE(titles.Use(1, 1));
        ASSERT_TRUE(titles.Seek(titles.Key("0000042")));
        ASSERT_TRUE(titles.Lock(0, -1));
        titles.Replace("HIREFAC", pszFactor);
        titles.Unlock(-1);
        Initiate("P100");
        bool bShown = !bHire;
        RunReceive(m_nIssue, 'C', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
            bShown = dlg.IsBookHire();
            return IDCANCEL;
        });
        EXPECT_EQ(bShown, bHire);
    }
}

TEST_F(CReceiveTest, BuildFlag20HidesTheCopyNumberUntilALoanCategoryIsChosen)
{
    CQorComponent::m_nCurrentBuild = 0x20;
    Initiate("P100");
    std::string strStates;
    RunReceive(m_nIssue, 'C', [&](CReceiveIssueDlg& dlg) -> INT_PTR {
        CWnd* pCopy = dlg.GetDlgItem(IDC_REC_COPYNO);
        strStates = std::string(pCopy->IsWindowVisible() ? "shown" : "hidden") + (pCopy->IsWindowEnabled() ? "+on" : "+off");
        auto* pLoanCat = GetDlgItemAs<CRLCatCombo>(&dlg, IDC_REC_LOANCAT);
        EXPECT_TRUE(pLoanCat->SelectCode("N"));
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REC_LOANCAT, CBN_SELCHANGE), 0);
        strStates += std::string("|") + (pCopy->IsWindowVisible() ? "shown" : "hidden") +
                     (pCopy->IsWindowEnabled() ? "+on" : "+off");
        return IDCANCEL;
    });
    EXPECT_EQ(strStates, "hidden+off|shown+off");
}

} // namespace
