// The borrower record through the frame, driven by the scripted user:
// adding (the checks under the borrower table's lock, the address record,
// the family code), deleting (the refusals, made again after the question,
// and what goes with the borrower), the Limits page's save, and the
// borrower table's own operations behind them.
#include "borrowers/AddBorrowerDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerLimitsPage.h"
#include "borrowers/BorrowerMainDlg.h"

#include "KELCPNT/QorComponent.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LAdvbook.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LBorrhol.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFP.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LReserve.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using CFrame = CBorrowerMainDlg;

class CHookedUser : public CScriptedUser
{
public:
    int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) override
    {
        if (fnOnBox)
            fnOnBox(pszText ? pszText : "");
        return CScriptedUser::MessageBox(hOwner, pszText, pszCaption, nType);
    }
    std::function<void(const std::string&)> fnOnBox;
};

class CBorrowerRecordTest : public CLibraryTest
{
protected:
    void SetUp() override { m_permission.SetRights(CPermission::RightAll); }

    void RunFrame(const std::function<void(CFrame&)>& fn)
    {
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&fn](CWnd* pWnd) -> INT_PTR {
            fn(*static_cast<CFrame*>(pWnd));
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static void Click(CQorDlg& dlg, int nID) { GetDlgItemAs<CButton>(&dlg, nID)->Click(); }
    static CText Shown(CFrame& frame) { return frame.GetView()->GetString("BARCODE"); }

    static void Show(CFrame& frame, const char* pszBarcode)
    {
        frame.SetDlgItemText(IDC_FM_FINDEDIT, pszBarcode);
        Click(frame, IDC_FM_FIND);
        ASSERT_EQ(Shown(frame), pszBarcode);
    }

    // Add with the add dialog answered: barcode, type letter.
    void Add(CFrame& frame, const char* pszBarcode, char cType)
    {
        m_user.OnModal(IDD_ADD_BORROWER, [pszBarcode, cType](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CAddBorrowerDlg*>(pWnd);
            pDlg->SetDlgItemText(CAddBorrowerDlg::IDC_BARCODE, pszBarcode);
            pDlg->m_cmbBorrowerType.SelectText(CBorrowerType::GetName(cType).c_str());
            Click(*pDlg, IDOK);
            return pDlg->GetResult();
        });
        Click(frame, IDC_FM_ADD);
    }

    // The borrower's record in a view of its own.
    static bool Find(CBorrBarcode& view, const char* pszBarcode)
    {
        if (!view.Use(0, 1))
            return false;
        return view.Seek(view.Key(pszBarcode)) && view.GetString("BARCODE") == pszBarcode;
    }

    static int Count(CDBViewOuter&& view, const char* pszField, const char* pszValue)
    {
        view.SetOrderTo(0);
        if (!view.Use(0, 1))
            return 0;
        int n = 0;
        for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
            n += !view.IsDeleted() && view.GetString(pszField) == pszValue;
        return n;
    }

    CPermission m_permission;
    CHookedUser m_user;
};

// ---- add ------------------------------------------------------------------------------

TEST_F(CBorrowerRecordTest, AddMakesTheBorrowerWithHisAddressRecord)
{
    Library().SetToday(14, 12, 2026);
    Library().SetParameter("MemberDef", "T");
    Library().AddBorrower("9001", {{"SURNAME", "Existing"}, {"INTEXT", "D"}, {"FAMCODE", "STU0000007"}});
    CLFamily family;
    CLibraryBuilder::AddRecord(family, {{"FAMCODE", "STU0000007"}}, {});
    struct SCase
    {
        const char* pszBarcode;
        char cType;
        const char* pszFamCode; // for a student
    };
    for (const SCase& c : {SCase{"123STU45", 'D', "STU0000008"}, SCase{"77", 'D', "0000000001"},
                           SCase{"5005", 'F', ""}, SCase{"6006", 'I', ""}})
    {
        SCOPED_TRACE(c.pszBarcode);
        RunFrame([&](CFrame& frame) {
            Add(frame, c.pszBarcode, c.cType);
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
            EXPECT_EQ(Shown(frame), c.pszBarcode);
            EXPECT_TRUE(frame.m_bNewBorrower);
            EXPECT_EQ(frame.HasInstitution(), c.cType == 'I');
            Click(frame, IDC_FM_EDITSAVE); // the Borrower page's save
            EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
            EXPECT_FALSE(frame.m_bNewBorrower);
        });
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, c.pszBarcode));
        EXPECT_EQ(borrower.GetString("INTEXT"), std::string(1, c.cType));
        EXPECT_EQ(borrower.GetDate("MEMBSTART").Export(-1), "20261214");
        EXPECT_EQ(borrower.GetDate("MEMSINCE").Export(-1), "20261214");
        EXPECT_TRUE(borrower.GetBool("BHMEMBER"));
        EXPECT_EQ(borrower.GetString("FAMCODE"), c.pszFamCode);
        EXPECT_EQ(borrower.GetDate("DATEADDED").Export(-1), "20261214");
        EXPECT_EQ(borrower.GetString("OPERATOR"), CQorControl::GetOperatorInitials());
        EXPECT_EQ(borrower.GetString("INSTITUTION"), ""); // the barcode is shown, not typed
        if (c.cType == 'D')
            EXPECT_EQ(Count(CLFamily(), "FAMCODE", c.pszFamCode), 1);
        else
            EXPECT_EQ(Count(CLNonStud(), "BARCODE", c.pszBarcode), 1);
    }
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(CBorrowerRecordTest, HeldBarcodeIsRefusedAndAShorterOneAdded)
{
    Library().AddBorrower("1234", {{"SURNAME", "Cole"}});
    Library().AddBorrower("2000", {{"SURNAME", "Adams"}});
    m_user.ExpectMessageBox("Unable to add.  Barcode already exists.", IDOK, std::string("Add"),
                            MB_OK | MB_ICONEXCLAMATION);
    RunFrame([&](CFrame& frame) {
        Show(frame, "2000");
        Add(frame, "1234", 'F');
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(Shown(frame), "1234");
        Add(frame, "123", 'F');
        EXPECT_EQ(Shown(frame), "123");
    });
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1234"), 1);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
}

TEST_F(CBorrowerRecordTest, LoanHistoryBarcodeAsksWithNoPreselected)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    CLLoanhis history;
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "4004"}, {"BARCODE", "C9"}}, {});
    const std::string strQuestion =
        "WARNING: This barcode has previously been used.  It exists in loan history.\r\n\r\n"
        "Reusing this barcode will compromise the integrity of your loan history.\r\n\r\n"
        "Do you wish to reuse this barcode?";
    for (int nAnswer : {IDNO, IDYES})
    {
        SCOPED_TRACE(nAnswer);
        m_user.ExpectMessageBox(strQuestion, nAnswer, std::string("Add"), MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
        RunFrame([&](CFrame& frame) { Add(frame, "4004", 'E'); });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", "4004"), nAnswer == IDYES ? 1 : 0);
    }
}

// Another workstation adds the barcode while the question is open: Yes
// finds it taken under the lock taken again, and adds nothing.
TEST_F(CBorrowerRecordTest, BarcodeAddedElsewhereDuringTheQuestionIsRefused)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    CLLoanhis history;
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "4004"}, {"BARCODE", "C9"}}, {});
    m_user.fnOnBox = [this](const std::string& strText) {
        if (strText.rfind("WARNING", 0) == 0)
            Library().AddBorrower("4004", {{"SURNAME", "Other desk"}});
    };
    m_user.AnswerMessageBox(IDYES);
    m_user.ExpectMessageBox("Unable to add.  Barcode already exists.", IDOK);
    RunFrame([&](CFrame& frame) {
        Add(frame, "4004", 'E');
        EXPECT_EQ(frame.GetView()->GetString("SURNAME"), "Other desk");
    });
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "4004"), 1);
}

TEST_F(CBorrowerRecordTest, AddRefusedWhileAnotherDeskHoldsTheLock)
{
    Library().AddBorrower("1000", {{"SURNAME", "Present"}});
    CBorrBarcode otherDesk;
    ASSERT_TRUE(otherDesk.Use(1, 1));
    ASSERT_TRUE(otherDesk.LogicalLock(1));
    m_user.ExpectMessageBox(
        "The borrower file is being changed at another workstation; the borrower was not added.  Try again.", IDOK,
        std::string("Add"));
    RunFrame([&](CFrame& frame) { Add(frame, "5005", 'F'); });
    otherDesk.LogicalUnlock();
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "5005"), 0);
}

// ---- delete ------------------------------------------------------------------------------

class CBorrowerDeleteTest : public CBorrowerRecordTest
{
protected:
    void SetUp() override
    {
        CBorrowerRecordTest::SetUp();
        Library().AddBorrower("1234", {{"SURNAME", "Long"}});
        Library().AddBorrower("123", {{"SURNAME", "Short"}, {"INTEXT", "D"}, {"FAMCODE", "F1"}});
        CLFamily family;
        CLibraryBuilder::AddRecord(family, {{"FAMCODE", "F1"}}, {});
    }
    void Delete(const char* pszBarcode)
    {
        RunFrame([&](CFrame& frame) {
            Show(frame, pszBarcode);
            Click(frame, IDC_FM_DELETE);
        });
    }
};

// Each case gives the long barcode what stands in the way: the shorter one
// beside it is deleted, the long one refused with the case's text.
TEST_F(CBorrowerRecordTest, WhatHeStillHasRefusesTheDelete)
{
    struct SCase
    {
        const char* pszPrefix;
        std::function<void(CTestLibrary&, const std::string&)> fnGive;
        const char* pszText;
    };
    const SCase aCases[] = {
        {"L", [](CTestLibrary& lib, const std::string& b) { lib.AddLoan("C1", b.c_str(), CDate(1, 6, 2031)); },
         "Unable to delete due to outstanding loans."},
        {"F",
         [](CTestLibrary& lib, const std::string& b) {
             lib.AddBorrower((b + "M").c_str(), {{"SURNAME", "Master"}});
             lib.AddFine((b + "M").c_str(), "2.50");
         },
         "Unable to delete due to outstanding fines."},
        {"M", [](CTestLibrary& lib, const std::string& b) { lib.AddBorrower((b + "X").c_str(), {{"MASTER", b}}); },
         "Unable to delete due to members."},
        {"R", [](CTestLibrary& lib, const std::string& b) { lib.AddReservation(b.c_str(), "T1", {{"AVAIL", "T"}}); },
         "Unable to delete due to available reservations."},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        const std::string strLong = std::string(c.pszPrefix) + "1234";
        const std::string strShort = std::string(c.pszPrefix) + "123";
        const bool bFine = std::string(c.pszPrefix) == "F";
        Library().AddBorrower(strLong.c_str(), {{"SURNAME", "Long"}, {"MASTER", bFine ? strLong + "M" : ""}});
        Library().AddBorrower(strShort.c_str(), {{"SURNAME", "Short"}});
        c.fnGive(Library(), strLong);
        m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"), MB_YESNO | MB_ICONQUESTION);
        RunFrame([&](CFrame& frame) {
            Show(frame, strShort.c_str());
            Click(frame, IDC_FM_DELETE);
        });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", strShort.c_str()), 0);
        m_user.ExpectMessageBox(c.pszText, IDOK, std::string("Delete"), MB_OK | MB_ICONINFORMATION);
        RunFrame([&](CFrame& frame) {
            Show(frame, strLong.c_str());
            Click(frame, IDC_FM_DELETE);
        });
        EXPECT_EQ(Count(CLBorrow(), "BARCODE", strLong.c_str()), 1);
    }
}

TEST_F(CBorrowerDeleteTest, HisOwnRecordsGoAndHistoryStays)
{
    Library().AddReservation("123", "T1", {{"AVAIL", "F"}});
    Library().AddReservation("1234", "T2", {{"AVAIL", "F"}});
    Library().AddFine("123", "1.00", {{"CREDIT", "1.00"}});
    CLLoanhis history;
    CLibraryBuilder::AddRecord(history, {{"BORRCODE", "123"}, {"BARCODE", "C9"}}, {});
    CLNonStud nonStud;
    CLibraryBuilder::AddRecord(nonStud, {{"BARCODE", "123"}}, {});
    CLUdborr udborr;
    CLibraryBuilder::AddRecord(udborr, {{"BARCODE", "123"}, {"PROMPT1", "x"}}, {});
    CLBorrhol holidays;
    CLibraryBuilder::AddRecord(holidays, {{"BORRCODE", "123"}}, {});
    CLOverFlw overflow;
    CLibraryBuilder::AddRecord(overflow, {{"OFKEY", "123"}}, {});
    CFPBorr fingers;
    CLibraryBuilder::AddRecord(fingers, {{"BARCODE", "123"}, {"KIND", "F"}, {"FINGER", "1"}}, {});
    m_user.ExpectMessageBox("Are you sure?", IDYES, std::string("Delete"));
    Delete("123");
    EXPECT_EQ(m_user.MessageBoxCount(), 1u);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLReserve(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLReserve(), "BORRCODE", "1234"), 1);
    EXPECT_EQ(Count(CLFineled(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLNonStud(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLUdborr(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLBorrhol(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLOverFlw(), "OFKEY", "123"), 0);
    EXPECT_EQ(Count(CLFamily(), "FAMCODE", "F1"), 0); // nobody else lived there
    EXPECT_EQ(Count(CLLoanhis(), "BORRCODE", "123"), 1);
    EXPECT_EQ(Count(CLFP(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "1234"), 1);
}

TEST_F(CBorrowerDeleteTest, SharedFamilyStaysAndBookingsAreAskedAbout)
{
    Library().AddBorrower("124", {{"SURNAME", "Sister"}, {"INTEXT", "D"}, {"FAMCODE", "F1"}});
    CLAdvbook bookings;
    CLibraryBuilder::AddRecord(bookings, {{"BORRCODE", "123"}, {"BOOKNUM", "1"}}, {});
    m_user.ExpectMessageBox("Are you sure?  Client has future bookings.", IDNO, std::string("Delete"));
    Delete("123");
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
    m_user.ExpectMessageBox("Are you sure?  Client has future bookings.", IDYES);
    Delete("123");
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 0);
    EXPECT_EQ(Count(CLAdvbook(), "BORRCODE", "123"), 0);
    EXPECT_EQ(Count(CLFamily(), "FAMCODE", "F1"), 1);
}

// A loan lent at another desk while the question is open: the checks are
// made again after Yes, and the borrower stays.
TEST_F(CBorrowerDeleteTest, LoanLentDuringTheQuestionRefusesTheDelete)
{
    m_user.fnOnBox = [this](const std::string& strText) {
        if (strText == "Are you sure?")
            Library().AddLoan("C7", "123", CDate(1, 6, 2031));
    };
    m_user.ExpectMessageBox("Are you sure?", IDYES);
    m_user.ExpectMessageBox("Unable to delete due to outstanding loans.", IDOK);
    Delete("123");
    EXPECT_EQ(Count(CLBorrow(), "BARCODE", "123"), 1);
}

// ---- the Limits page's save ------------------------------------------------------------------

TEST_F(CBorrowerRecordTest, LimitsPageSavesItsFieldsOnly)
{
    Library().AddBorrower("100", {{"SURNAME", "Adams"}, {"COMMENT", "kept"}, {"LXFORMAT", "O"}, {"RENLIMIT", "3"}});
    RunFrame([&](CFrame& frame) {
        Show(frame, "100");
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        auto* pPage = static_cast<CBorrowerLimitsPage*>(frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS));
        auto* pFormat = GetDlgItemAs<CComboBox>(pPage, CBorrowerLimitsPage::IDC_FORMAT);
        EXPECT_EQ(pFormat->GetCurSel(), 2); // "O": USMARC - ISO
        auto* pRestrict = GetDlgItemAs<CButton>(pPage, CBorrowerLimitsPage::IDC_RESTRICT);
        CWnd* pRenewal = pPage->GetDlgItem(CBorrowerLimitsPage::IDC_RENEWAL_LIMIT);
        EXPECT_FALSE(pRenewal->IsWindowEnabled());
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        EXPECT_FALSE(pRenewal->IsWindowEnabled()); // not restricted
        pRestrict->Click();
        EXPECT_TRUE(pRenewal->IsWindowEnabled());
        pRestrict->Click(); // cleared: the limit goes at once
        EXPECT_FALSE(pRenewal->IsWindowEnabled());
        pRestrict->Click();
        pRenewal->SetWindowText("7");
        pFormat->SetCurSel(0); // QORMARC
        GetDlgItemAs<CButton>(pPage, CBorrowerLimitsPage::IDC_IMMEDIATE)->Click();
        pPage->SetDlgItemText(CBorrowerLimitsPage::IDC_LIMIT, "4");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_EQ(pFormat->GetCurSel(), 0);
    });
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "100"));
    EXPECT_EQ(borrower.GetString("LXFORMAT"), "A");
    EXPECT_TRUE(borrower.GetBool("RESRENEW"));
    EXPECT_EQ(borrower.GetLong("RENLIMIT"), 7);
    EXPECT_TRUE(borrower.GetBool("LXDISK"));
    EXPECT_EQ(borrower.GetLong("RCATLIMIT"), 4);
    EXPECT_EQ(borrower.GetString("COMMENT"), "kept");
    EXPECT_EQ(borrower.GetString("SURNAME"), "Adams");
}

// Build bit 0x20: no textbook hire or restrictive loans, not even while
// editing.
TEST_F(CBorrowerRecordTest, NoHireBuildHidesHireAndRestrictiveLoan)
{
    const unsigned nOld = CQorComponent::m_nCurrentBuild;
    CQorComponent::m_nCurrentBuild = 0x20;
    Library().AddBorrower("100");
    RunFrame([&](CFrame& frame) {
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        CQorDlg* pPage = frame.GetPage(CBorrowerDetailsDlg::IDC_THUMB_LIMITS);
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        using L = CBorrowerLimitsPage;
        for (int nID : {L::IDC_BOOKHIRE, L::IDC_CATEGORY, L::IDC_LIMIT, L::IDC_CATEGORY_LABEL, L::IDC_LIMIT_LABEL,
                        L::IDC_RESTRICTIVE_GROUP})
            EXPECT_FALSE(pPage->GetDlgItem(nID)->IsWindowVisible()) << nID;
        for (int nID : {L::IDC_BOOKHIRE, L::IDC_CATEGORY})
            EXPECT_FALSE(pPage->GetDlgItem(nID)->IsWindowEnabled()) << nID;
        EXPECT_TRUE(pPage->GetDlgItem(L::IDC_IMMEDIATE)->IsWindowEnabled());
    });
    CQorComponent::m_nCurrentBuild = nOld;
}

TEST_F(CBorrowerRecordTest, DataFormatLettersShowTheirChoice)
{
    struct SCase
    {
        const char* pszLetter;
        int nChoice;
    };
    for (const SCase& c : {SCase{"A", 0}, SCase{"O", 2}, SCase{"M", 3}, SCase{"", 1}, SCase{"U", 1}, SCase{"a", 1}})
        EXPECT_EQ(CBorrowerLimitsPage::FormatChoice(c.pszLetter), c.nChoice) << c.pszLetter;
}

// ---- the borrower table's own operations ----------------------------------------------------

TEST_F(CBorrowerRecordTest, UserDefinedRecordIsMadeOnce)
{
    Library().AddBorrower("100");
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "100"));
    EXPECT_TRUE(borrower.UDBorrRecord());
    EXPECT_TRUE(borrower.UDBorrRecord());
    EXPECT_EQ(Count(CLUdborr(), "BARCODE", "100"), 1);
}

// The expiry a membership type gives, one rule for the computed field and
// the membership calculation: fixed date, each unit, and a letter that is
// no unit (lower case included) leaving the start.
TEST_F(CBorrowerRecordTest, ExpiryCalcFollowsTheMembershipRule)
{
    struct SCase
    {
        const char* pszCode;
        const char* pszPeriod;
        const char* pszUnit;
        const char* pszFixed;
        const char* pszExpected;
    };
    const SCase aCases[] = {
        {"FIX", "3", "M", "20271231", "20271231"}, {"DAY", "10", "D", "", "20260111"},
        {"WK", "2", "W", "", "20260115"},          {"MON", "1", "M", "", "20260201"},
        {"YR", "2", "Y", "", "20280101"},          {"BAD", "3", "X", "", "20260101"},
        {"LOW", "3", "m", "", "20260101"},         {"NUN", "0", "", "", "20260101"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.pszCode);
        CLMemtype types;
        CLibraryBuilder::AddRecord(
            types, {{"CODE", c.pszCode}, {"PERIOD", c.pszPeriod}, {"UNIT", c.pszUnit}, {"EXPIRY", c.pszFixed}}, {});
        const std::string strBarcode = std::string("B") + c.pszCode;
        Library().AddBorrower(strBarcode.c_str(), {{"MEMTYPE", c.pszCode}, {"MEMSINCE", "20260101"}});
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, strBarcode.c_str()));
        EXPECT_EQ(borrower.GetDate("EXPIRY_CALC").Export(-1), c.pszExpected);
        CDate start;
        ASSERT_TRUE(start.Import("20260101", -1));
        CDate fixed;
        (void)fixed.Import(c.pszFixed, -1);
        EXPECT_EQ(CLMemtype::PeriodEnd(start, fixed, std::atol(c.pszPeriod), c.pszUnit).Export(-1), c.pszExpected);
    }
}

TEST_F(CBorrowerRecordTest, DisplayImageStaysInTheImageDirectory)
{
    Library().SetParameter("BIPath", "pictures");
    for (const char* pszFile : {"../secret.jpg", "/etc/passwd", "sub/a.jpg", "..", ""})
    {
        SCOPED_TRACE(pszFile);
        const std::string strBarcode = "P" + std::to_string(std::string(pszFile).size());
        Library().AddBorrower(strBarcode.c_str(), {{"IMAGEFILE", pszFile}});
        CBorrBarcode borrower;
        ASSERT_TRUE(Find(borrower, strBarcode.c_str()));
        EXPECT_EQ(borrower.GetString("DISPLAY_IMAGE"), "");
    }
    Library().AddBorrower("OK", {{"IMAGEFILE", "face.jpg"}});
    CBorrBarcode borrower;
    ASSERT_TRUE(Find(borrower, "OK"));
    const std::string strShown = borrower.GetString("DISPLAY_IMAGE").str();
    EXPECT_NE(strShown.find("pictures"), std::string::npos);
    EXPECT_EQ(strShown.substr(strShown.size() - 8), "face.jpg");
}

} // namespace
