// The borrower frame's Special page and its two user-defined data pages,
// driven by the scripted user: the prompts (blank ones hide their rows, the
// rows keep their places), the field widths, Edit making the user-defined
// record, and the save writing only the defined prompts.
#include "BorrowerFrameFixture.h"

#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerMainDlg.h"
#include "borrowers/BorrowerSpecialPage.h"
#include "borrowers/UserDefinedDataPage.h"

#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "testing/Library.h"
#include "testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace borrowerframetest;

namespace
{

using CFrame = CBorrowerMainDlg;
using S = CBorrowerSpecialPage;

class CBorrowerSpecialPageTest : public CBorrowerFrameTest
{
protected:
    static CBorrowerSpecialPage& Special(CFrame& frame)
    {
        Click(frame, CBorrowerDetailsDlg::IDC_THUMB_SPECIAL);
        return *frame.GetSpecialPage();
    }

    // Every prompt blank but those given (field number, prompt).
    void Prompts(std::initializer_list<std::pair<int, const char*>> prompts)
    {
        for (int n = 1; n <= 20; ++n)
            Library().SetParameter(("UDBorrPrompt" + std::to_string(n)).c_str(), " ");
        for (const auto& [n, psz] : prompts)
            Library().SetParameter(("UDBorrPrompt" + std::to_string(n)).c_str(), psz);
    }

    static CText Stored(const char* pszBarcode, const char* pszField)
    {
        CLUdborr view;
        if (!view.Use(0, 1) || !view.Seek(view.Key(pszBarcode)))
            return "?";
        return view.GetString(pszField);
    }
};

TEST_F(CBorrowerSpecialPageTest, BlankPromptsHideTheirRowsInPlace)
{
    Prompts({{4, "House"}, {12, "Bus"}});
    Library().AddBorrower("100");
    CLUdborr udborr;
    CLibraryBuilder::AddRecord(udborr, {{"BARCODE", "100"}, {"PROMPT3", "hidden"}, {"PROMPT4", "Red"}}, {});
    RunFrame([&](CFrame& frame) {
        CBorrowerSpecialPage& special = Special(frame);
        CUserDefinedDataPage* pPage1 = special.GetDataPage(S::IDC_THUMB_SPECIAL1);
        EXPECT_FALSE(pPage1->GetDlgItem(1141)->IsWindowVisible()); // row 3
        EXPECT_FALSE(pPage1->GetDlgItem(1151)->IsWindowVisible());
        EXPECT_TRUE(pPage1->GetDlgItem(1145)->IsWindowVisible()); // row 4
        EXPECT_EQ(pPage1->GetDlgItemText(1152), "House\nThis is a user definable data field");
        EXPECT_EQ(pPage1->GetDlgItemText(1145), "Red");
        EXPECT_EQ(pPage1->GetDlgItemText(1141), "");
        // The row keeps its place: row 4 lies below where row 3 would be.
        int x3 = 0, y3 = 0, cx = 0, cy = 0, x4 = 0, y4 = 0;
        GetDlgItemAs<CCtrlWnd>(pPage1, 1141)->GetWindowRect(x3, y3, cx, cy);
        GetDlgItemAs<CCtrlWnd>(pPage1, 1145)->GetWindowRect(x4, y4, cx, cy);
        EXPECT_GT(y4, y3);
        // A value cannot be longer than its field.
        EXPECT_EQ(GetDlgItemAs<CEdit>(pPage1, 1145)->GetLimitText(), 40);
        Click(special, S::IDC_THUMB_SPECIAL2);
        CUserDefinedDataPage* pPage2 = special.GetDataPage(S::IDC_THUMB_SPECIAL2);
        EXPECT_EQ(special.GetCurrentThumb(), S::IDC_THUMB_SPECIAL2);
        int nShown = 0;
        for (int n = 0; n < CUserDefinedDataPage::kRows; ++n)
            nShown += pPage2->IsDefined(n);
        EXPECT_EQ(nShown, 1);
        EXPECT_TRUE(pPage2->IsDefined(1));
    });
}

TEST_F(CBorrowerSpecialPageTest, AllPromptsBlankShowNoRowsAndTheThumbsStillWork)
{
    Prompts({});
    Library().AddBorrower("100");
    RunFrame([&](CFrame& frame) {
        CBorrowerSpecialPage& special = Special(frame);
        for (int nThumb : {S::IDC_THUMB_SPECIAL2, S::IDC_THUMB_SPECIAL1})
        {
            Click(special, nThumb);
            EXPECT_EQ(special.GetCurrentThumb(), nThumb);
            for (int n = 0; n < CUserDefinedDataPage::kRows; ++n)
                EXPECT_FALSE(special.GetDataPage(nThumb)->IsDefined(n));
        }
    });
}

// Edit makes the record the fields are kept in; the save writes the
// defined prompts only, so a field whose prompt was blanked keeps its value.
TEST_F(CBorrowerSpecialPageTest, EditMakesTheRecordAndSaveWritesDefinedPromptsOnly)
{
    Prompts({{1, "Bus"}, {2, "House"}});
    Library().AddBorrower("100");
    RunFrame([&](CFrame& frame) {
        CBorrowerSpecialPage& special = Special(frame);
        Click(frame, IDC_FM_EDITSAVE);
        ASSERT_EQ(frame.GetState(), CFileMainDlg::StateEdit);
        EXPECT_EQ(Stored("100", "BARCODE"), "100");
        CUserDefinedDataPage* pPage1 = special.GetDataPage(S::IDC_THUMB_SPECIAL1);
        EXPECT_FALSE(GetDlgItemAs<CEdit>(pPage1, 1139)->IsReadOnly());
        pPage1->SetDlgItemText(1139, "12");
        pPage1->SetDlgItemText(1140, "Blue");
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
        EXPECT_TRUE(GetDlgItemAs<CEdit>(pPage1, 1139)->IsReadOnly());
    });
    EXPECT_EQ(Stored("100", "PROMPT1"), "12");
    EXPECT_EQ(Stored("100", "PROMPT2"), "Blue");

    // The library blanks prompt 2: the save leaves what he holds there.
    Prompts({{1, "Bus"}});
    RunFrame([&](CFrame& frame) {
        CBorrowerSpecialPage& special = Special(frame);
        Click(frame, IDC_FM_EDITSAVE);
        special.GetDataPage(S::IDC_THUMB_SPECIAL1)->SetDlgItemText(1139, "14");
        Click(frame, IDC_FM_EDITSAVE);
    });
    EXPECT_EQ(Stored("100", "PROMPT1"), "14");
    EXPECT_EQ(Stored("100", "PROMPT2"), "Blue");
    EXPECT_EQ(m_user.MessageBoxCount(), 0u);
}

TEST_F(CBorrowerSpecialPageTest, RecordThatCannotBeMadeRefusesTheEdit)
{
    Library().AddBorrower("100");
    CLUdborr other;
    CLibraryBuilder::AddRecord(other, {{"BARCODE", "200"}}, {});
    Library().RefuseAppends("LUdborr");
    m_user.ExpectMessageBox("Unable to create Special Data record.", IDOK, std::string("Edit Special Data"),
                            MB_OK | MB_ICONEXCLAMATION);
    RunFrame([&](CFrame& frame) {
        Special(frame);
        Click(frame, IDC_FM_EDITSAVE);
        EXPECT_EQ(frame.GetState(), CFileMainDlg::StateBrowse);
    });
}

} // namespace
