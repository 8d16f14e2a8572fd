// Deleting a fine receipt: the record on file goes after Yes and its lines
// stay; numbers not on file, numbers that only begin a longer one and
// receipts another view holds are refused.
#include "ReceiptFixture.h"

#include "circfiles/DeleteFineReceiptDlg.h"
#include "circfiles/ReceiptTexts.h"

#include "QORDB32/Controls.h"
#include "QORDB32/Permission.h"

#include <string>

using namespace receipttest;

namespace
{

// Drives the delete dialog against the fixture's receipts and judges the outcome from the tables,
// not from the dialog alone. Each test queues the message boxes it expects, with their answers,
// and then calls Delete, which types a number and clicks OK. Receipts and Lines read the tables
// afresh afterwards, so they show what is really on file.
class CDeleteFineReceiptDlgTest : public CReceiptFixture
{
protected:
    // Joins the numbers in the table's key order, which is that of text: 120 comes between 12 and
    // 13.
    static std::string Receipts()
    {
        CReceiptNo table;
        EXPECT_TRUE(table.Use(0, 1));
        std::string str;
        for (int b = table.GoTop(); b; b = table.Skip(1))
            str += (str.empty() ? "" : ",") + table.GetString("RECEIPT").str();
        return str;
    }
    static long Lines(const char* pszReceipt)
    {
        CLReceiptLine table;
        EXPECT_TRUE(table.Use(0, 1));
        table.SetKeyPrefix(0, pszReceipt);
        long n = 0;
        for (int b = table.GoTop(); b; b = table.Skip(1))
            ++n;
        return n;
    }
    // The click runs the whole deletion before it returns, so expected boxes must be queued before
    // this call.
    void Delete(CDeleteFineReceiptDlg& dlg, const char* pszReceipt)
    {
        dlg.SetDlgItemText(IDC_DELETE_RECEIPT_NUMBER, pszReceipt);
        GetDlgItemAs<CButton>(&dlg, IDOK)->Click();
    }
    void ExpectInvalid()
    {
        m_user.ExpectMessageBox("The receipt number is invalid", IDOK, "Delete receipt", MB_OK | MB_ICONERROR);
    }

    // The dialogs get a pointer to this, so it is a member and outlives them.
    CPermission m_permission;
};

} // namespace

TEST_F(CDeleteFineReceiptDlgTest, DeletesTheReceiptRecordAloneAfterYes)
{
    m_permission.SetRights(CPermission::RightAll);
    CDeleteFineReceiptDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    dlg.SetDlgItemText(IDC_DELETE_RECEIPT_NUMBER, "12");
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    dlg.SetDlgItemText(IDC_DELETE_RECEIPT_NUMBER, "");
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());

    // No deletes nothing.
    m_user.ExpectMessageBox("Permanently deleting fine receipt\n12. Are you sure?", IDNO, "Delete receipt",
                            MB_YESNO | MB_ICONQUESTION);
    Delete(dlg, "12");
    EXPECT_EQ(Receipts(), "12,120,13,14");

    m_user.ExpectMessageBox("Permanently deleting fine receipt\n12. Are you sure?", IDYES, "Delete receipt",
                            MB_YESNO | MB_ICONQUESTION);
    m_user.ExpectMessageBox("12 has been deleted successfully", IDOK, "Delete receipt", MB_OK | MB_ICONINFORMATION);
    Delete(dlg, "12");
    EXPECT_EQ(Receipts(), "120,13,14");
    // The receipt's four lines outlive its record.
    EXPECT_EQ(Lines("12"), 4);
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_DELETE_RECEIPT_NUMBER), CText("12"));

    // The same number again, and one that only begins a longer one.
    ExpectInvalid();
    // With 12 gone, a lookup content with a prefix would land on 120 for both "12" and "1". No
    // question is expected, as the refusal comes first.
    Delete(dlg, "12");
    ExpectInvalid();
    Delete(dlg, "1");
    EXPECT_EQ(Receipts(), "120,13,14");
    dlg.DestroyWindow();
}

TEST_F(CDeleteFineReceiptDlgTest, AReceiptHeldByAnotherViewIsRefused)
{
    CReceiptNo other;
    ASSERT_TRUE(other.Use(1, 1));
    ASSERT_TRUE(other.Seek(other.Key("13")));
    // Holds the record of 13 through a second view until the list has been checked.
    ASSERT_TRUE(other.Lock(0, -1));
    CDeleteFineReceiptDlg dlg(nullptr, &m_permission);
    ASSERT_TRUE(dlg.Create());
    m_user.ExpectMessageBox("Permanently deleting fine receipt\n13. Are you sure?", IDYES, "Delete receipt",
                            MB_YESNO | MB_ICONQUESTION);
    // Unlike a number not on file, a held receipt is refused only after Yes.
    ExpectInvalid();
    Delete(dlg, "13");
    EXPECT_EQ(Receipts(), "12,120,13,14");
    other.Unlock(-1);
    dlg.DestroyWindow();
}
