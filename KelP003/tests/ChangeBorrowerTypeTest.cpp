// The change of a borrower's type from the Borrower page's Change button,
// driven by the scripted user: the address moving between the family and
// non-student tables (each write under its own table's change log), the
// changes that touch nothing else, and the ones that change nothing.
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/ChangeBorrowerTypeDlg.h"

#include "QORDB32/LogFile.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LNonStud.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using CFrame = CBorrowerMainDlg;

class CChangeBorrowerTypeTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        m_permission.SetRights(CPermission::RightAll);
        CLFamily families;
        CTestLibrary::AddRecord(families,
                                {{"FAMCODE", "FAM1"}, {"TITLE", "The Smiths"}, {"STNAME", "Mill Lane"},
                                 {"ADDR1", "Southtown"}, {"POSTCODE", "5000"}, {"PHONE", "555 1111"},
                                 {"FWKPHONE", "555 2222"}},
                                {});
        Library().AddBorrower("D1", {{"SURNAME", "Smith"}, {"INTEXT", "D"}, {"FAMCODE", "FAM1"}});
        Library().AddBorrower("D2", {{"SURNAME", "Smith"}, {"INTEXT", "D"}, {"FAMCODE", "FAM1"}});
        Library().AddBorrower("990ABC1", {{"SURNAME", "Jones"}, {"INTEXT", "E"}});
        CLNonStud records;
        CTestLibrary::AddRecord(records,
                                {{"BARCODE", "990ABC1"}, {"TITLE", "Dr"}, {"STNAME", "High St"}, {"ADDR1", "Northtown"},
                                 {"POSTCODE", "4000"}, {"PHONE", "555 3333"}, {"CONTACT", "Desk"}, {"FAX", "555 4444"}},
                                {});
        Library().AddBorrower("F1", {{"SURNAME", "Staff"}, {"INTEXT", "F"}});
        CTestLibrary::AddRecord(records, {{"BARCODE", "F1"}, {"TITLE", "Ms"}}, {});
    }

    // Shows pszBarcode, asks for the type pszType (null: Cancel; "": OK with
    // none chosen, then Cancel) and
    // runs fnAfter on the frame.
    void Change(const char* pszBarcode, const char* pszType, const std::function<void(CFrame&)>& fnAfter = {})
    {
        m_user.OnModal(IDD_CHANGE_BORROWER_TYPE, [pszType](CWnd* pWnd) -> INT_PTR {
            auto* pDlg = static_cast<CChangeBorrowerTypeDlg*>(pWnd);
            if (!pszType)
                return IDCANCEL;
            if (!*pszType) // OK with no type chosen, then Cancel
            {
                pDlg->m_cmbType.SetCurSel(-1);
                GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
                EXPECT_FALSE(pDlg->IsAccepted());
                return IDCANCEL;
            }
            pDlg->m_cmbType.SelectCode(pszType);
            GetDlgItemAs<CButton>(pDlg, IDOK)->Click();
            return pDlg->GetResult();
        });
        m_user.OnModal(CBorrowerDetailsDlg::TemplateId(), [&](CWnd* pWnd) -> INT_PTR {
            auto& frame = *static_cast<CFrame*>(pWnd);
            GetDlgItemAs<CButton>(&frame, CFrame::IDC_ORDER_BARCODE)->Click();
            frame.SetDlgItemText(IDC_FM_FINDEDIT, pszBarcode);
            GetDlgItemAs<CButton>(&frame, IDC_FM_FIND)->Click();
            EXPECT_EQ(frame.GetView()->GetString("BARCODE"), pszBarcode);
            GetDlgItemAs<CButton>(frame.GetBorrowerPage(), CBorrowerPage::IDC_CHANGE_TYPE)->Click();
            if (fnAfter)
                fnAfter(frame);
            return IDCANCEL;
        });
        CFrame frame(IDC_FM_FINDEDIT, 1, nullptr, &m_permission);
        frame.DoModal();
    }

    static CText Borrower(const char* pszBarcode, const char* pszField)
    {
        CBorrBarcode view;
        EXPECT_TRUE(view.Use(0, 1));
        return view.Seek(view.Key(pszBarcode)) ? view.GetString(pszField) : CText("?");
    }
    // "FIELD=value" of the address record's moving fields that are set.
    static std::string Address(CDBViewOuter&& view, const char* pszKeyField, const char* pszKey)
    {
        if (!view.Use(0, 1))
            return "?";
        std::string str;
        int nFound = 0;
        for (int bOn = view.GoTop(); bOn && !view.IsEof(); bOn = view.Skip(1))
            if (!view.IsDeleted() && view.GetString(pszKeyField) == pszKey)
            {
                ++nFound;
                for (const char* pszField : {"TITLE", "STNAME", "ADDR1", "POSTCODE", "PHONE", "CONTACT"})
                    if (!view.GetString(pszField).IsEmpty())
                        str += std::string(str.empty() ? "" : " ") + pszField + "=" + view.GetString(pszField).str();
            }
        return nFound == 0 ? "none" : nFound == 1 ? str : "twice";
    }
    static int Families()
    {
        CLFamily families;
        int n = 0;
        if (families.Use(0, 1))
            for (int bOn = families.GoTop(); bOn && !families.IsEof(); bOn = families.Skip(1))
                n += !families.IsDeleted();
        return n;
    }
    static std::vector<std::string> Log()
    {
        std::vector<std::string> rows;
        CDBViewOuter log(CChangeLog::Definition());
        if (!log.Use(0, 1))
            return rows;
        for (int bOn = log.GoTop(); bOn && !log.IsEof(); bOn = log.Skip(1))
            rows.push_back((log.GetString("TYPE") + " " + log.GetString("FNAME") + " " + log.GetString("FLDNAME") +
                            " " + log.GetString("DATA"))
                               .str());
        return rows;
    }
    static bool Has(const std::vector<std::string>& rows, const std::string& str)
    {
        return std::find(rows.begin(), rows.end(), str) != rows.end();
    }

    CPermission m_permission;
    CScriptedUser m_user;
};

// Between two types other than student only the type changes; the
// borrower is then edited.
TEST_F(CChangeBorrowerTypeTest, StaffToExternalChangesOnlyTheType)
{
    Change("F1", "E", [](CFrame& frame) {
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        EXPECT_TRUE(frame.m_bTypeChanged);
    });
    EXPECT_EQ(Borrower("F1", "INTEXT"), "E");
    EXPECT_EQ(Address(CLNonStud(), "BARCODE", "F1"), "TITLE=Ms");
    EXPECT_EQ(Families(), 1);
}

// Becoming a student: a new family of his own, numbered from his barcode,
// with the address he had; his non-student record goes.
TEST_F(CChangeBorrowerTypeTest, ExternalToStudentMakesAFamilyWithHisAddress)
{
    Change("990ABC1", "D");
    EXPECT_EQ(Borrower("990ABC1", "INTEXT"), "D");
    const CText strCode = Borrower("990ABC1", "FAMCODE");
    EXPECT_EQ(strCode.Left(3), "ABC");
    EXPECT_EQ(Address(CLFamily(), "FAMCODE", strCode.c_str()),
              "TITLE=Dr STNAME=High St ADDR1=Northtown POSTCODE=4000 PHONE=555 3333 CONTACT=Desk");
    EXPECT_EQ(Address(CLNonStud(), "BARCODE", "990ABC1"), "none");
    EXPECT_EQ(Borrower("990ABC1", "POSTCODE"), "4000"); // read through his family now
    const std::vector<std::string> log = Log();
    for (const std::string& str : std::vector<std::string>{"O LFAMILY  990ABC1", "E LFAMILY FAMCODE |" + strCode.str(), "E LFAMILY TITLE |Dr",
                                   "O LNONSTUD  990ABC1", "O LBORROW  990ABC1", "E LBORROW INTEXT E|D"})
        EXPECT_TRUE(Has(log, str)) << str << "\n" << ::testing::PrintToString(log);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& s) { return s.rfind("D LNONSTUD", 0) == 0; }))
        << ::testing::PrintToString(log);
}

// No longer a student: his own non-student record with the family's
// address; the family and his brother's link to it stay.
TEST_F(CChangeBorrowerTypeTest, StudentToStaffTakesTheFamilysAddress)
{
    Change("D1", "F");
    EXPECT_EQ(Borrower("D1", "INTEXT"), "F");
    EXPECT_EQ(Borrower("D1", "FAMCODE"), "");
    EXPECT_EQ(Address(CLNonStud(), "BARCODE", "D1"),
              "TITLE=The Smiths STNAME=Mill Lane ADDR1=Southtown POSTCODE=5000 PHONE=555 1111");
    EXPECT_EQ(Address(CLFamily(), "FAMCODE", "FAM1"),
              "TITLE=The Smiths STNAME=Mill Lane ADDR1=Southtown POSTCODE=5000 PHONE=555 1111");
    EXPECT_EQ(Borrower("D2", "FAMCODE"), "FAM1");
    const std::vector<std::string> log = Log();
    for (const char* psz : {"O LNONSTUD  D1", "E LNONSTUD BARCODE |D1", "E LNONSTUD TITLE |The Smiths",
                            "E LBORROW FAMCODE FAM1|", "E LBORROW INTEXT D|F"})
        EXPECT_TRUE(Has(log, psz)) << psz << "\n" << ::testing::PrintToString(log);
}

// The same type, Cancel, no type chosen, a borrower record held at another
// workstation and the family table's lock held there change nothing.
TEST_F(CChangeBorrowerTypeTest, NothingChangesWithoutANewTypeOrTheRecord)
{
    Change("F1", "F", [](CFrame& frame) { EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse); });
    Change("F1", nullptr);
    m_user.ExpectMessageBox("Borrower type needs to be selected", IDOK, std::string("Change Borrower Type"),
                            MB_OK | MB_ICONEXCLAMATION);
    Change("D1", "");
    CBorrBarcode otherDesk;
    ASSERT_TRUE(otherDesk.Use(1, 1));
    ASSERT_TRUE(otherDesk.Seek(otherDesk.Key("990ABC1")));
    ASSERT_TRUE(otherDesk.Lock(0, -1));
    Change("990ABC1", "D", [](CFrame& frame) { EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse); });
    otherDesk.Unlock(-1);
    // Another workstation numbering a family meanwhile: no family code is
    // taken without the family table's lock.
    CLFamily numbering;
    ASSERT_TRUE(numbering.Use(1, 1));
    ASSERT_TRUE(numbering.LogicalLock(1));
    Change("990ABC1", "D");
    numbering.LogicalUnlock();
    EXPECT_EQ(Borrower("F1", "INTEXT"), "F");
    EXPECT_EQ(Borrower("D1", "INTEXT"), "D");
    EXPECT_EQ(Borrower("990ABC1", "INTEXT"), "E");
    EXPECT_EQ(Address(CLNonStud(), "BARCODE", "990ABC1").substr(0, 8), "TITLE=Dr");
    EXPECT_EQ(Families(), 1);
    EXPECT_TRUE(Log().empty());
}

} // namespace
