// The Borrower Details frame's record operations: adding a borrower, the
// checks before a save, the save of the page on screen and the delete; see
// BorrowerDetailsDlg.h.
//
// Every check that guards a write is made, or made again, while the write
// is guarded: the add under the borrower table's logical lock, the delete
// under the borrower's record lock, so that another workstation cannot slip
// a borrower or a loan in between.
#include "borrowers/BorrowerDetailsDlg.h"

#include "borrowers/AddBorrowerDlg.h"
#include "borrowers/BorrowerAddressPage.h"
#include "borrowers/BorrowerLimitsPage.h"
#include "borrowers/BorrowerOtherPage.h"
#include "borrowers/BorrowerPage.h"
#include "borrowers/BorrowerSpecialPage.h"
#include "borrowers/ChangeBorrowerTypeDlg.h"

#include "KelDlg/LookUpCombo.h"
#include "KelDlg/LookUpCombos.h"
#include "QORDB32/Controls.h"
#include "QORDB32/CurrencyEdit.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Date.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LNonStud.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The first three ids are the parts of one question: PreAdd joins them with blank lines into the
// text it shows when loan history already names the barcode.
constexpr unsigned IDS_BORROWER_DETAILS_RECORD_REUSE_1 = 15140;
constexpr unsigned IDS_BORROWER_DETAILS_RECORD_REUSE_2 = 15141;
constexpr unsigned IDS_BORROWER_DETAILS_RECORD_REUSE_3 = 15142;
constexpr unsigned IDS_ADD_EXISTS = 15480;
constexpr unsigned IDS_BORROWER_DETAILS_RECORD_ADD = 15481;
constexpr unsigned IDS_ADD_BUSY = 15482;
constexpr unsigned IDS_DEFAULT_LIMITS = 15483;
constexpr unsigned IDS_SAVE = 15484;
constexpr unsigned IDS_NO_SPECIAL = 15485;
constexpr unsigned IDS_EDIT_SPECIAL = 15486;
constexpr unsigned IDS_CODE_EXISTS = 15487;
constexpr unsigned IDS_BORROWER = 15488;
constexpr unsigned IDS_DELETE_LOANS = 15489;
constexpr unsigned IDS_DELETE_FINES = 15490;
constexpr unsigned IDS_DELETE_MEMBERS = 15491;
constexpr unsigned IDS_DELETE_RESERVATIONS = 15492;
constexpr unsigned IDS_SURE_BOOKINGS = 15493;
constexpr unsigned IDS_SURE = 15494;
constexpr unsigned IDS_DELETE = 15495;
// The two outcomes of the charge that follows a save: the membership stands in both cases, and the
// second text tells that just the charge is missing.
constexpr unsigned IDS_NEW_CHARGED = 15498;
constexpr unsigned IDS_NEW_CHARGE_NOT_RECORDED = 15499;

// Another workstation holds the borrower table's logical lock only while it
// checks and appends a barcode.
constexpr std::chrono::milliseconds kAddLockWait{1200};

// Controls of the Borrower page.
constexpr int IDC_B_INSTITUTION = 1001;
constexpr int IDC_B_LIMIT1 = 1002;
constexpr int IDC_B_LIMIT4 = 1004;
constexpr int IDC_B_LIMIT2 = 1006;
constexpr int IDC_B_LIMIT5 = 1009;
constexpr int IDC_B_LIMIT3 = 1010;
constexpr int IDC_B_COMMENT = 1011;
constexpr int IDC_B_MESSAGE = 1012;
constexpr int IDC_B_ROLLCLASS = 1022;
constexpr int IDC_B_DEPARTMENT = 1023;
constexpr int IDC_B_MASTER = 1035;
constexpr int IDC_B_MEMTYPE = 1037;
constexpr int IDC_B_STUDENTCODE = 1043;
constexpr int IDC_B_SCHYEAR = 1045;
constexpr int IDC_B_SEX = 1046;
constexpr int IDC_B_HOUSEBOUND = 1047;
constexpr int IDC_B_SINCE = 1051;
constexpr int IDC_B_EXPIRY = 1052;
constexpr int IDC_B_START = 1054;
constexpr int IDC_B_DOB = 1058;
constexpr int IDC_B_SURNAME = 1059;
constexpr int IDC_B_GIVENNAME = 1060;
constexpr int IDC_B_BORRCAT = 1199;
// Indexed by limit number less one, since the control ids do not run in that order: index 1 is
// control 1006, which takes LOANLIMIT2 of the category and is saved as LIMITCAT2. A change of
// order here would put limits into the wrong fields.
const int s_anLimitEdits[] = {IDC_B_LIMIT1, IDC_B_LIMIT2, IDC_B_LIMIT3, IDC_B_LIMIT4, IDC_B_LIMIT5};

// Controls of the Address page.
constexpr int IDC_A_TITLE = 1013;
constexpr int IDC_A_ADDRESS = 1015;
constexpr int IDC_A_POSTCODE = 1020;
constexpr int IDC_A_PHONE = 1053;
constexpr int IDC_A_FAX = 1055;
constexpr int IDC_A_CONTACT = 1056;
constexpr int IDC_A_EMAIL = 1057;
constexpr int IDC_A_MOTHERWORK = 1083;
constexpr int IDC_A_FATHERWORK = 1084;

// Writes the fields of one page into the frame's current record. A field
// is written only when the page holds its control (as an input), so that a
// page saves exactly the fields it shows for editing.
class CPageWriter
{
public:
    CPageWriter(CWnd* pPage, CDBViewOuter& view) : m_pPage(pPage), m_view(view) {}

    // A null page gives a null control, and so does an id the page lacks; the write methods then
    // leave the field as stored.
    CWnd* Control(int nID) const { return m_pPage ? m_pPage->GetDlgItem(nID) : nullptr; }

    // An edit that stays read-only while the frame edits shows a value
    // that is not typed there (the barcode): it is not written.
    bool Text(int nID, CText& str) const
    {
        // On false, str keeps what it held, so callers use it only after true. Controls that are
        // not edits are taken by their window text.
        CWnd* pControl = Control(nID);
        if (!pControl)
            return false;
        if (auto* pEdit = dynamic_cast<CEdit*>(pControl); pEdit && pEdit->IsReadOnly())
            return false;
        str = CText(pControl->GetWindowTextString());
        return true;
    }
    void WriteText(const char* pszField, int nID)
    {
        CText str;
        if (Text(nID, str))
            m_view.Replace(pszField, str.AllTrim());
    }
    void WriteCode(const char* pszField, int nID)
    {
        // The code of the chosen entry is stored, not the text on display; a control that is not a
        // look-up combo writes nothing.
        if (auto* pCombo = dynamic_cast<CLookUpCombo*>(Control(nID)))
            m_view.Replace(pszField, pCombo->GetCode());
    }
    void WriteCheck(const char* pszField, int nID)
    {
        // Any state other than checked, the indeterminate one included, is stored as false.
        if (auto* pCheck = dynamic_cast<CButton*>(Control(nID)))
            m_view.Replace(pszField, pCheck->GetCheck() == BST_CHECKED);
    }
    void WriteLong(const char* pszField, int nID)
    {
        CText str;
        // Digits are read in base 10 up to the first other character: "12 x" gives 12, "010" gives
        // 10, and an empty or wordy text gives 0.
        if (Text(nID, str))
            m_view.Replace(pszField, std::strtol(str.AllTrim().c_str(), nullptr, 10));
    }
    void WriteDate(const char* pszField, int nID)
    {
        CText str;
        if (Text(nID, str))
            m_view.Replace(pszField, ReadDate(str));
    }
    static CDate ReadDate(const CText& str)
    {
        CDate date;
        // Text that cannot be read as a date becomes the empty date, so a failed import leaves no
        // half-read value and a cleared edit clears the field.
        if (!date.Import(str.AllTrim().c_str(), -2))
            date = CDate();
        return date;
    }

private:
    CWnd* m_pPage;
    CDBViewOuter& m_view;
};

// The first record of view under the key of strValue holds it whole.
bool SeekWhole(CDBViewOuter& view, const char* pszField, const CText& strValue)
{
    // The view's current order must be the one keyed on pszField. The comparison after the seek
    // refuses a near match: if a search for "123" stops on "1234", the answer is false. On true
    // the view stays on the record found, and callers go on to read or change it there.
    return view.Seek(view.Key(strValue.c_str())) && view.GetString(pszField).AllTrim() == strValue.AllTrim();
}

// Reads a flag kept as text by its first character after trimming: " yes" and "1" are true, while
// "0", "N" and an empty text are false.
bool IsTrue(const CText& str)
{
    const CText strTrimmed = str.AllTrim();
    if (strTrimmed.IsEmpty())
        return false;
    const char c = strTrimmed.GetAt(0);
    return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == '1';
}

} // namespace

// ---- add ------------------------------------------------------------------------------

int CBorrowerDetailsDlg::PreAdd()
{
    // Asks for the new borrower, then checks and appends him under the table lock. A return of 0
    // means that nothing was added or that the existing holder is shown instead; 1 leaves the
    // frame on the new record with the first-save flag set.
    CAddBorrowerDlg dlg(this);
    dlg.DoModal();
    if (!dlg.IsAccepted())
        return 0;
    CWaitScope wait(*this);
    const CText strBarcode = dlg.GetBarcode().AllTrim();
    const CText strType = dlg.GetBorrowerType().AllTrim();
    const CText strCaption(IDS_BORROWER_DETAILS_RECORD_ADD, true);
    auto refuseBusy = [&] {
        MessageBoxA(CText(IDS_ADD_BUSY, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    };
    // Call this directly after FindHolder has returned true: the holder's record number is taken
    // from where that search left the second barcode view. The lock goes first, so that no other
    // desk waits for the message to be closed.
    auto refuseHeld = [&](CHeldLogicalLock& lock) {
        lock.Release();
        const long nHolder = m_pBarcode2->RecNo();
        MessageBoxA(CText(IDS_ADD_EXISTS, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONEXCLAMATION);
        ShowRecord(nHolder);
        return 0;
    };

    // The checks and the append under the borrower table's logical lock, the
    // lock the change of a barcode takes too.
    CHeldLogicalLock lock(*m_pBarcode2, kAddLockWait);
    if (!lock.IsHeld())
        return refuseBusy();
    // The holder is looked for before the loan history, because a barcode in use is refused
    // outright, whereas one that survives only in history may be reused if the operator agrees.
    if (FindHolder(strBarcode))
        return refuseHeld(lock);
    if (InLoanHistory(strBarcode))
    {
        // Nobody waits while the operator decides; the check is made again.
        lock.Release();
        const CText strQuestion = CText(IDS_BORROWER_DETAILS_RECORD_REUSE_1,
                                        true) + "\r\n\r\n" + CText(IDS_BORROWER_DETAILS_RECORD_REUSE_2,
                                                                   true) + "\r\n\r\n" +
                                  CText(IDS_BORROWER_DETAILS_RECORD_REUSE_3, true);
        const int nAnswer =
            MessageBoxA(strQuestion.c_str(), strCaption.c_str(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
        Redraw();
        PositionFindDlg(0);
        if (nAnswer != IDYES)
            return 0;
        // The lock was free while the question stood open, so another desk may have taken the
        // barcode meanwhile. Just the holder is looked for again: the operator's yes has already
        // settled the matter of the history.
        if (!lock.Take(kAddLockWait))
            return refuseBusy();
        if (FindHolder(strBarcode))
            return refuseHeld(lock);
    }

    long nNew = 0;
    const bool bAdded = Guarded([&] {
        CDBTransaction transaction("add the borrower");
        CLogFileScope log(*m_pBarcode2, strBarcode.c_str());
        // A return from here skips the Commit and leaves nNew at 0, which the test after the
        // lambda treats as not added.
        if (!log.IsOpen() || !m_pBarcode2->AppendBlank(strType.c_str(), strBarcode.c_str()))
            return;
        {
            CRecordLock recordLock(*m_pBarcode2, 1);
            m_pBarcode2->Replace("BARCODE", strBarcode);
            m_pBarcode2->Replace("INTEXT", strType);
            m_pBarcode2->Replace("MEMTYPE", dlg.GetMembershipType().AllTrim());
            m_pBarcode2->Replace("MEMBSTART", dlg.GetStartDate());
            // A new borrower starts with both dates equal to the start date given in the dialog.
            m_pBarcode2->Replace("MEMSINCE", dlg.GetStartDate());
            // The book hire flag takes its first value from a system parameter kept as text, hence
            // the conversion; the Limits page can change it later.
            m_pBarcode2->Replace("BHMEMBER", IsTrue(CQorControl::m_sParams.GetMemberDef()));
            m_pBarcode2->ReplaceRecord();
            nNew = m_pBarcode2->RecNo();
        }
        log.Close();
        transaction.Commit();
    });
    lock.Release();
    // Both tests are needed. nNew is set before the commit, so a positive number alone does not
    // prove the add, and a lambda that returned early has left it at 0.
    if (!bAdded || nNew <= 0)
        return 0;

    // The record was appended through the second barcode view. The frame's own view has to move to
    // it, since the page saves write to whatever record GetView() stands on.
    GetView()->GoTo(nNew);
    // The flag makes SaveBorrowerPage stamp DATEADDED and OPERATOR and consider the new-membership
    // charge. It lasts until PostEditSave finds the frame browsing or the edit is cancelled.
    m_bNewBorrower = true;
    m_bNewMembershipCharged = false;
    SetBorrowerType(strType.c_str());
    // Kept untrimmed, as the page saves and the delete title their change logs with it.
    m_strBarcode = GetView()->GetString("BARCODE", 0);
    // The first field to fill depends on the type: type "I" has an institution name, the others a
    // surname.
    if (m_pBorrowerPage)
        if (CWnd* pEdit = m_pBorrowerPage->GetDlgItem(strType == "I" ? IDC_B_INSTITUTION : IDC_B_SURNAME))
            pEdit->SetFocus();
    return 1;
}

// ---- change of type ---------------------------------------------------------------------

namespace
{
// The address fields that move with a change to or from student.
const char* const s_apszMovingAddress[] = {"TITLE", "STNUM", "STNAME", "ADDR1", "ADDR2",
                                           "ADDR3", "POSTCODE", "PHONE", "CONTACT"};

// Another workstation holds the family table's logical lock only while it
// numbers and appends a family.
constexpr std::chrono::milliseconds kFamilyLockWait{1200};
} // namespace

// Runs the type dialog, writes the change under the borrower's record lock and then starts the
// edit command. An empty type or the type he already has ends it early, with nothing written and
// no edit begun.
void CBorrowerDetailsDlg::OnChangeType()
{
    CChangeBorrowerTypeDlg dlg(this);
    dlg.DoModal();
    CDBViewOuter* pView = GetView();
    if (!pView || pView->RecNo() <= 0 || !dlg.IsAccepted())
        return;
    const CText strOld = pView->GetString("INTEXT").AllTrim();
    const CText strNew = dlg.GetBorrowerType().AllTrim();
    if (strNew.IsEmpty() || strNew == strOld)
        return;
    {
        CWaitScope wait(*this);
        CRecordLock lock(*pView, 0);
        if (!lock.IsLocked())
            return;
        // The record may have been deleted at another desk before the lock was won, so this is
        // tested under the lock.
        if (!pView->IsDeleted())
        {
            bool bChanged = false;
            // The result is carried out through bChanged, which stays false when ApplyTypeChange
            // throws; the Address page is then not marked for reloading.
            Guarded([&] { bChanged = ApplyTypeChange(strOld, strNew); });
            if (bChanged)
                m_bTypeChanged = true;
        }
        pView->GoTo(pView->RecNo());
    }
    // Comes after the inner block, so the record lock and the wait cursor taken for the change
    // have been given up before the edit command runs.
    OnEditSaveCommand();
}

// The caller holds the borrower's record lock. Type "D" keeps its address in a family record,
// other types in a non-student record under the barcode, so a change into or out of "D" moves the
// address. Between two other types neither branch runs and just INTEXT is written. Each return of
// false comes before the Commit.
bool CBorrowerDetailsDlg::ApplyTypeChange(const CText& strOld, const CText& strNew)
{
    auto* pView = dynamic_cast<CBorrFull*>(GetView());
    if (!pView)
        return false;
    const CText strBarcode = pView->GetString("BARCODE").AllTrim();
    // The borrower, his family and his non-student record change together,
    // each table under its own change log titled with his barcode.
    CDBTransaction transaction("change the borrower type");
    CLogFileScope log(*pView, strBarcode.c_str());
    if (!log.IsOpen())
        return false;
    CLNonStud nonStud;
    nonStud.MustUse(1, 1);
    nonStud.SetOrderTo(1);
    // On true nonStud stands on his record, and the branches below rely on that position to copy,
    // delete or refill it. Do not move this view in between.
    const bool bOwnRecord = SeekWhole(nonStud, "BARCODE", strBarcode);
    if (strNew == "D" && strOld != "D")
    {
        // A family of his own, numbered and appended under the family
        // table's lock, with the address he had.
        CLFamily family;
        family.MustUse(1, 1);
        family.SetOrderTo(1);
        CText strCode;
        {
            CHeldLogicalLock familyLock(family, kFamilyLockWait);
            if (!familyLock.IsHeld())
                return false;
            // The code is built from a part of the barcode; a barcode of three characters or fewer
            // passes an empty text instead.
            strCode = family.GenerateCode(strBarcode.GetLength() > 3 ? strBarcode.Mid(3, 3).c_str() : "");
            // The generated code is not taken on trust: an empty one, or one that a family already
            // holds, ends the change before anything is appended. Both this test and the append
            // need the family lock, or two desks could number the same family.
            if (strCode.AllTrim().IsEmpty() || SeekWhole(family, "FAMCODE", strCode))
                return false;
            const bool bAppended = AppendLogged(family, strBarcode.c_str(), [&] {
                family.Replace("FAMCODE", strCode);
                // Without a non-student record there is no address to carry over, and the new
                // family holds its code alone.
                if (bOwnRecord)
                    for (const char* pszField : s_apszMovingAddress)
                        family.Replace(pszField, nonStud.GetString(pszField, 0));
            });
            if (!bAppended)
                return false;
        }
        // The old record goes after its fields have been copied into the family; in the other
        // order the copy would read from a deleted record. If its log or lock cannot be had, the
        // whole change is dropped, the new family with it.
        if (bOwnRecord)
        {
            CLogFileScope nonStudLog(nonStud, strBarcode.c_str());
            CRecordLock nonStudLock(nonStud, 0);
            if (!nonStudLog.IsOpen() || !nonStudLock.IsLocked())
                return false;
            nonStud.Delete();
            nonStudLog.Close();
        }
        pView->Replace("FAMCODE", strCode);
    }
    else if (strOld == "D" && strNew != "D")
    {
        // His own non-student record with his family's address; the family
        // stays as it is for its other members.
        CLFamily family;
        family.MustUse(0, 1);
        family.SetOrderTo(1);
        const CText strFamCode = pView->GetString("FAMCODE").AllTrim();
        // An empty FAMCODE is not searched for, since it names no family.
        const bool bFamily = !strFamCode.IsEmpty() && SeekWhole(family, "FAMCODE", strFamCode);
        // Serves both the refill of an old record and the append of a new one. With no family
        // found it writes the barcode alone, so an old record keeps the address it holds and a new
        // one starts without any.
        auto fill = [&] {
            nonStud.Replace("BARCODE", strBarcode);
            if (bFamily)
                for (const char* pszField : s_apszMovingAddress)
                    nonStud.Replace(pszField, family.GetString(pszField, 0));
        };
        if (bOwnRecord)
        {
            // A record left from before is his: it takes the address, so
            // that he never has two.
            CLogFileScope nonStudLog(nonStud, strBarcode.c_str());
            CRecordLock nonStudLock(nonStud, 0);
            if (!nonStudLog.IsOpen() || !nonStudLock.IsLocked())
                return false;
            fill();
            nonStud.ReplaceRecord();
            nonStudLog.Close();
        }
        else if (!AppendLogged(nonStud, strBarcode.c_str(), fill))
            return false;
        // Cuts the link to the family, which now keeps its address for the remaining members while
        // his own copy can change apart from it.
        pView->Replace("FAMCODE", "");
    }
    pView->Replace("INTEXT", strNew);
    pView->ReplaceRecord();
    log.Close();
    transaction.Commit();
    return true;
}

// ---- checks before a save ----------------------------------------------------------------

int CBorrowerDetailsDlg::PreEditSave()
{
    // The command passes here both on starting and on ending an edit, and the state tells which.
    // On the Borrower page the check belongs to the save, so it asks for StateEdit; on the Special
    // page it belongs to the start of the edit, so it asks for StateBrowse.
    if (m_nCurrentPage == IDC_THUMB_BORROWER && GetState() == StateEdit && m_pBorrowerPage)
    {
        CDBViewOuter* pView = GetView();
        auto* pCombo = dynamic_cast<CLookUpCombo*>(m_pBorrowerPage->GetDlgItem(IDC_B_BORRCAT));
        if (!pView || !pCombo)
            return 1;
        const CText strOld = pView->GetString("BORRCAT").AllTrim();
        const CText strNew = pCombo->GetCode().AllTrim();
        // The limits are offered just when the category differs from the stored one and the new
        // category has default limits. Saving again with the same category therefore leaves limits
        // typed by hand alone.
        if (strNew == strOld || !IsTrue(pCombo->GetField("DEFLIMITS")))
            return 1;
        // A borrower who had no category gets the defaults without a question; one who changes
        // category is asked, because his present limits would be overwritten.
        const bool bApply =
            strOld.IsEmpty() || MessageBoxA(CText(IDS_DEFAULT_LIMITS, true).c_str(), CText(IDS_SAVE, true).c_str(),
                                            MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (bApply)
            for (int n = 0; n < 5; ++n)
                if (CWnd* pEdit = m_pBorrowerPage->GetDlgItem(s_anLimitEdits[n]))
                {
                    // The limits go into the edits, not into the record: SaveBorrowerPage reads
                    // them from there. For n = 1 the category's LOANLIMIT2 lands in control 1006;
                    // a value of " 5" is shown as "5" and a blank one as "0".
                    const CText strField = "LOANLIMIT" + CText(std::to_string(n + 1));
                    pEdit->SetWindowText(
                        std::to_string(std::strtol(pCombo->GetField(strField.c_str()).AllTrim().c_str(), nullptr, 10))
                            .c_str());
                }
        return 1;
    }
    if (m_nCurrentPage == IDC_THUMB_SPECIAL && GetState() == StateBrowse)
    {
        auto* pView = dynamic_cast<CLBorrow*>(GetView());
        // A record that cannot be made is told by the one message below.
        bool bMade = false;
        try
        {
            // SaveSpecialPage writes into an existing user-defined record and gives up when there
            // is none, so the record has to be there before the operator starts typing.
            bMade = pView && pView->UDBorrRecord();
        }
        catch (const CException&)
        {
            bMade = false;
        }
        if (bMade)
            return 1;
        MessageBoxA(CText(IDS_NO_SPECIAL, true).c_str(), CText(IDS_EDIT_SPECIAL, true).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int CBorrowerDetailsDlg::ValidRecord()
{
    if (m_nCurrentPage == IDC_THUMB_OTHER && m_pOtherPage)
    {
        // A list sub-page edits its own records, so it judges them itself; the other sub-pages get
        // the file dialog's ordinary check.
        if (m_pOtherPage->IsListSubPage())
            return m_pOtherPage->ValidSubPage();
        return CFileMainDlg::ValidRecord();
    }
    if (m_nCurrentPage != IDC_THUMB_BORROWER || !m_pBorrowerPage)
        return 1;
    // Moving the focus makes the control being typed in lose it first, so that its kill-focus
    // handling has run before the page is read.
    if (CWnd* pButton = GetDlgItem(IDC_FM_EDITSAVE))
        pButton->SetFocus();
    CDBViewOuter* pView = GetView();
    CWnd* pCode = m_pBorrowerPage->GetDlgItem(IDC_B_STUDENTCODE);
    if (!pView || !pCode)
        return 1;
    const CText strCode = CText(pCode->GetWindowTextString()).AllTrim();
    const CText strType = pView->GetString("INTEXT").AllTrim();
    // The code must be unique among students; an empty code and other types pass. The type comes
    // from the stored record, as the page does not edit it.
    if (strCode.IsEmpty() || strType != "D")
        return 1;
    // Another student holding the code: the first under the key is not
    // this one, or a second follows it.
    const long nRecNo = pView->RecNo();
    m_pInCode->SetKeyPrefix(0, strType.c_str());
    m_pInCode->SetKeyPrefix(1, strCode.c_str());
    bool bTaken = false;
    // Say record 40 is being saved. If the code finds 40 alone, GoTop lands on it, Skip fails and
    // the code is free. If it finds 12 first, the numbers differ; if it finds 40 and then 51, Skip
    // succeeds; both mean taken. His own record need not be among those found, since it may still
    // hold an older code.
    if (m_pInCode->GoTop())
        bTaken = m_pInCode->RecNo() != nRecNo || m_pInCode->Skip(1);
    // The view is kept for the life of the frame, so the prefixes are removed on both outcomes;
    // left in place they would narrow the next search.
    m_pInCode->ClearKeyPrefixes();
    if (!bTaken)
        return 1;
    MessageBoxA(CText(IDS_CODE_EXISTS, true).c_str(), CText(IDS_BORROWER, true).c_str(), MB_OK | MB_ICONINFORMATION);
    pCode->SetFocus();
    return 0;
}

// ---- saving ----------------------------------------------------------------------------------

void CBorrowerDetailsDlg::Save()
{
    switch (m_nCurrentPage)
    {
    case IDC_THUMB_BORROWER: SaveBorrowerPage(); break;
    case IDC_THUMB_ADDRESS: SaveAddressPage(); break;
    case IDC_THUMB_LIMITS: SaveLimitsPage(); break;
    case IDC_THUMB_OTHER: SaveOtherPage(); break;
    case IDC_THUMB_SPECIAL: SaveSpecialPage(); break;
    default: break;
    }
}

void CBorrowerDetailsDlg::OnCancel()
{
    // The state is read before the base class handles the cancel, as that may end the edit. A
    // cancel outside an edit has nothing held back to forget.
    if (GetState() == StateEdit)
    {
        // What the abandoned edit held back goes with it, so that the next
        // save (of whichever borrower) writes no PIN shown for this one and
        // no first-save fields or new-membership fee.
        m_bNewBorrower = false;
        m_bNewMembershipCharged = false;
        if (m_pBorrowerPage)
            m_pBorrowerPage->ClearPendingPin();
    }
    CFileMainDlg::OnCancel();
}

void CBorrowerDetailsDlg::PostEditSave()
{
    // In other states the flags are kept, so that the one PreAdd set is still there when the new
    // borrower's page is saved.
    if (GetState() == StateBrowse)
    {
        m_bNewBorrower = false;
        m_bNewMembershipCharged = false;
    }
    CFileMainDlg::PostEditSave();
}

// Writes the Borrower page in one transaction, then charges the new membership in a separate one.
// The type flags set by SetBorrowerType decide which fields are taken, so they must match the
// borrower on screen.
void CBorrowerDetailsDlg::SaveBorrowerPage()
{
    CDBViewOuter* pView = GetView();
    if (!pView || !m_pBorrowerPage)
        return;
    CWaitScope wait(*this);
    // Taken before the page overwrites the field; after the save it is the one way to tell a first
    // membership from a change of type.
    const CText strOldMemtype = pView->GetString("MEMTYPE").AllTrim();
    CPageWriter page(m_pBorrowerPage, *pView);
    bool bWritten = false;
    Guarded([&] {
        CDBTransaction transaction("save the borrower");
        CLogFileScope log(*pView, m_strBarcode.c_str());
        if (!log.IsOpen())
            return;
        if (m_bInstitution)
            page.WriteText("INSTITUTION", IDC_B_INSTITUTION);
        else
        {
            page.WriteText("SURNAME", IDC_B_SURNAME);
            page.WriteText("GIVENNAME", IDC_B_GIVENNAME);
        }
        if (m_bSex)
            if (auto* pSex = dynamic_cast<CComboBox*>(page.Control(IDC_B_SEX)))
            {
                CText strSex;
                if (pSex->GetCurSel() != CB_ERR)
                    pSex->GetLBText(pSex->GetCurSel(), strSex);
                pView->Replace("SEX", strSex == "Male" ? "M" : "F");
            }
        // The department and the roll class share the field GROUPCODE. Were both flags set, the
        // roll class, written later, would win.
        if (m_bDepartment)
            page.WriteCode("GROUPCODE", IDC_B_DEPARTMENT);
        if (m_bStudentCode)
            page.WriteText("CODE", IDC_B_STUDENTCODE);
        if (m_bBirthDate)
            page.WriteDate("DOB", IDC_B_DOB);
        if (m_bScholasticYear)
            page.WriteCode("SCHYEAR_CODE", IDC_B_SCHYEAR);
        if (m_bRollClass)
            page.WriteCode("GROUPCODE", IDC_B_ROLLCLASS);
        page.WriteText("COMMENT", IDC_B_COMMENT);
        page.WriteText("MASTER", IDC_B_MASTER);
        page.WriteText("MESSAGE", IDC_B_MESSAGE);
        page.WriteCode("BORRCAT", IDC_B_BORRCAT);
        page.WriteCode("MEMTYPE", IDC_B_MEMTYPE);

        CText strSince, strStart, strExpiry;
        // The three dates are written together or not at all: a missing or read-only edit leaves
        // all of them as stored, so a new start never meets an old expiry.
        if (page.Text(IDC_B_SINCE, strSince) && page.Text(IDC_B_START, strStart) &&
            page.Text(IDC_B_EXPIRY, strExpiry))
        {
            const CDate expiry = CPageWriter::ReadDate(strExpiry);
            CDate start = CPageWriter::ReadDate(strStart);
            // An empty start becomes today, but not later than the expiry. With today as day 10
            // and an expiry on day 8, the start becomes day 8; the check further down then finds
            // it not before the expiry and recalculates the expiry if he has a membership type.
            if (start.IsEmpty())
            {
                start = CDate::GetSysDate();
                if (!expiry.IsEmpty() && start > expiry)
                    start = expiry;
            }
            pView->Replace("MEMBSTART", CPageWriter::ReadDate(strSince));
            pView->Replace("MEMSINCE", start);
            pView->Replace("EXPIRY", expiry);
        }
        const char* apszLimits[] = {"LIMITCAT1", "LIMITCAT2", "LIMITCAT3", "LIMITCAT4", "LIMITCAT5"};
        for (int n = 0; n < 5; ++n)
            page.WriteLong(apszLimits[n], s_anLimitEdits[n]);
        page.WriteCheck("HBOUND", IDC_B_HOUSEBOUND);
        CText strPin;
        if (m_pBorrowerPage->TakePendingPin(strPin))
        {
            pView->Replace("PIN", strPin);
            // Emptying the text would not by itself clear its characters, so this copy of the PIN
            // is overwritten with zeros first.
            strPin.str().assign(strPin.str().size(), '\0');
            strPin = CText();
        }
        // These two fields record who added the borrower and when, so later edits must not touch
        // them.
        if (m_bNewBorrower)
        {
            pView->Replace("DATEADDED", CDate::GetSysDate());
            pView->Replace("OPERATOR", CQorControl::GetOperatorInitials());
        }
        pView->ReplaceRecord();

        const CText strMemtype = pView->GetString("MEMTYPE").AllTrim();
        if (!strMemtype.IsEmpty())
        {
            const CDate expiry = pView->GetDate("EXPIRY");
            // A membership needs an expiry after its start. An empty, equal or earlier one is
            // replaced by the calculated date, which is read after the record has been written
            // with the new type and start. Without a membership type the expiry stays as entered.
            if (expiry.IsEmpty() || !(pView->GetDate("MEMSINCE") < expiry))
            {
                pView->Replace("EXPIRY", pView->GetDate("EXPIRY_CALC"));
                pView->ReplaceRecord();
            }
        }
        log.Close();
        transaction.Commit();
        bWritten = true;
    });
    // The fee is due when the saved borrower has a membership type and is new or had none before.
    // Going from none to "A" is charged, from "A" to "B" on an existing borrower is not. bWritten
    // is set after the commit, so a failed save charges nothing.
    if (bWritten && !pView->GetString("MEMTYPE").AllTrim().IsEmpty() &&
        (m_bNewBorrower || strOldMemtype.IsEmpty()))
        ChargeNewMembership();
}

void CBorrowerDetailsDlg::ChargeNewMembership()
{
    // One new-membership charge per edit: the membership dialog may have
    // written it already.
    if (m_bNewMembershipCharged)
        return;
    // Set before the attempt, so a charge that fails is reported once and not tried again within
    // the same edit.
    m_bNewMembershipCharged = true;
    CDBViewOuter* pView = GetView();
    if (!pView)
        return;
    SMembershipCharge charge = CBorrowerPage::MembershipCharge(true);
    // The save has written the membership already; the operator learns
    // what was charged, or that only the charge is missing.
    charge.strCharged = CText(IDS_NEW_CHARGED, true);
    charge.strNotRecorded = CText(IDS_NEW_CHARGE_NOT_RECORDED, true);
    const CText strBarcode = pView->GetString("BARCODE", 0);
    const double dAmount = MembershipChargeAmount(charge.pszEvent, strBarcode);
    // A membership that costs nothing is neither booked nor reported.
    if (dAmount <= 0)
        return;
    bool bCharged = false;
    try
    {
        // The charge has a transaction of its own, so its failure does not undo the borrower's
        // save.
        CDBTransaction transaction("charge the new membership");
        CLFineled ledger;
        ledger.MustUse(1, 1);
        bCharged = BookMembershipCharge(ledger, charge, strBarcode, pView->GetString("MASTER").AllTrim(),
                                        CDate::GetSysDate(), dAmount);
        if (bCharged)
            transaction.Commit();
    }
    catch (const CException&)
    {
        // An exception from the Commit arrives with bCharged already true, so it has to be reset
        // or the report would claim a charge that was not stored.
        bCharged = false;
    }
    ReportMembershipCharge(this, charge, bCharged, dAmount);
}

void CBorrowerDetailsDlg::SaveAddressPage()
{
    CDBViewOuter* pView = GetView();
    if (!pView || !m_pAddressPage)
        return;
    CWaitScope wait(*this);
    CPageWriter page(m_pAddressPage, *pView);
    Guarded([&] {
        // Each address field is written into the address record as it is
        // set, the borrower's own fields last: all of them or none.
        CDBTransaction transaction("save the address");
        CLogFileScope log(*pView, m_strBarcode.c_str());
        if (!log.IsOpen())
            return;
        page.WriteText("TITLE", IDC_A_TITLE);
        page.WriteText("ADDRESS", IDC_A_ADDRESS);
        page.WriteText("POSTCODE", IDC_A_POSTCODE);
        page.WriteText("CONTACT", IDC_A_CONTACT);
        page.WriteText("PHONE", IDC_A_PHONE);
        page.WriteText("EMAIL", IDC_A_EMAIL);
        // The page shows either the parents' work phones or the fax, depending on the type; the
        // fields of the other choice keep their stored values.
        if (m_bParentPhones)
        {
            page.WriteText("FWKPHONE", IDC_A_FATHERWORK);
            page.WriteText("MWKPHONE", IDC_A_MOTHERWORK);
        }
        else
            page.WriteText("FAX", IDC_A_FAX);
        pView->ReplaceRecord();
        log.Close();
        transaction.Commit();
    });
}

void CBorrowerDetailsDlg::SaveLimitsPage()
{
    CDBViewOuter* pView = GetView();
    if (!pView || !m_pLimitsPage)
        return;
    CWaitScope wait(*this);
    CPageWriter page(m_pLimitsPage, *pView);
    Guarded([&] {
        // All fields here belong to the one borrower record and are written by a single
        // ReplaceRecord, unlike the address, which spans two records.
        CLogFileScope log(*pView, m_strBarcode.c_str());
        if (!log.IsOpen())
            return;
        page.WriteCheck("BHMEMBER", CBorrowerLimitsPage::IDC_BOOKHIRE);
        page.WriteCheck("LXDISK", CBorrowerLimitsPage::IDC_IMMEDIATE);
        // Format, locale and discount come from the page's own getters instead of the control
        // texts, and are written whether or not their controls exist.
        pView->Replace("LXFORMAT", m_pLimitsPage->GetFormatLetter());
        pView->Replace("LXLOCALE", m_pLimitsPage->GetLocale());
        page.WriteCode("RCATEGORY", CBorrowerLimitsPage::IDC_CATEGORY);
        page.WriteLong("RCATLIMIT", CBorrowerLimitsPage::IDC_LIMIT);
        pView->Replace("DISCOUNT", m_pLimitsPage->GetDiscount());
        page.WriteCheck("RESRENEW", CBorrowerLimitsPage::IDC_RESTRICT);
        page.WriteLong("RENLIMIT", CBorrowerLimitsPage::IDC_RENEWAL_LIMIT);
        pView->ReplaceRecord();
        log.Close();
    });
}

void CBorrowerDetailsDlg::SaveOtherPage()
{
    CDBViewOuter* pView = GetView();
    if (!pView || !m_pOtherPage)
        return;
    CWaitScope wait(*this);
    const int nSub = m_pOtherPage->GetCurrentSubPage();
    // Just these two sub-pages show fields of the borrower record; on the others the save has
    // nothing to write here.
    if (nSub != CBorrowerOtherPage::SubPageImage && nSub != CBorrowerOtherPage::SubPageAdvanceBooking)
        return;
    // The writer needs the sub-page's window, not the Other page: GetDlgItem finds direct children
    // only, so with the outer page each write would be skipped silently.
    CPageWriter page(m_pOtherPage->GetSubPageWnd(nSub), *pView);
    Guarded([&] {
        CLogFileScope log(*pView, m_strBarcode.c_str());
        if (!log.IsOpen())
            return;
        if (nSub == CBorrowerOtherPage::SubPageImage)
            page.WriteText("IMAGEFILE", CBorrowerOtherPage::IDC_IMAGE_FILE);
        else
        {
            page.WriteText("CYCLE", CBorrowerOtherPage::IDC_AB_CYCLE);
            page.WriteText("ROUTE", CBorrowerOtherPage::IDC_AB_ROUTE);
            page.WriteText("DROPSEQ", CBorrowerOtherPage::IDC_AB_DROPSEQ);
            page.WriteCode("MODE1", CBorrowerOtherPage::IDC_AB_MODE1);
            page.WriteLong("MOD1DELIV", CBorrowerOtherPage::IDC_AB_MOD1DELIV);
            page.WriteLong("MOD1RETURN", CBorrowerOtherPage::IDC_AB_MOD1RETURN);
            page.WriteCode("MODE2", CBorrowerOtherPage::IDC_AB_MODE2);
            page.WriteLong("MOD2DELIV", CBorrowerOtherPage::IDC_AB_MOD2DELIV);
            page.WriteLong("MOD2RETURN", CBorrowerOtherPage::IDC_AB_MOD2RETURN);
            page.WriteCode("MODE3", CBorrowerOtherPage::IDC_AB_MODE3);
            page.WriteLong("MOD3DELIV", CBorrowerOtherPage::IDC_AB_MOD3DELIV);
            page.WriteLong("MOD3RETURN", CBorrowerOtherPage::IDC_AB_MOD3RETURN);
        }
        pView->ReplaceRecord();
        log.Close();
    });
    // The sub-page is refreshed after the write, so that it can follow the image file name now
    // stored.
    if (nSub == CBorrowerOtherPage::SubPageImage)
        m_pOtherPage->RefreshSubPage();
}

void CBorrowerDetailsDlg::SaveSpecialPage()
{
    CDBViewOuter* pView = GetView();
    if (!pView || !m_pSpecialPage)
        return;
    CWaitScope wait(*this);
    std::vector<std::pair<int, CText>> vecValues;
    // The values are collected before any record is opened; when the page cannot give them,
    // nothing has been touched.
    if (!m_pSpecialPage->GetDefinedValues(vecValues))
        return;
    const CText strBarcode = m_strBarcode.AllTrim();
    Guarded([&] {
        // The fields live in the user-defined record, written through its
        // own view under its own change log.
        CLUdborr udborr;
        udborr.MustUse(1, 1);
        udborr.SetOrderTo(1);
        // PreEditSave sees to the record before the edit begins. If it has gone since, the save
        // writes nothing rather than making a new one.
        if (!SeekWhole(udborr, "BARCODE", strBarcode))
            return;
        CLogFileScope log(udborr, m_strBarcode.c_str());
        if (!log.IsOpen())
            return;
        CRecordLock lock(udborr, 1);
        // Tested under the lock, because the record could have been deleted between the search and
        // the lock.
        if (!lock.IsLocked() || udborr.IsDeleted())
            return;
        // Only the defined prompts: a field whose prompt the library blanked
        // keeps what the borrower holds in it.
        for (const auto& [nPrompt, strValue] : vecValues)
            udborr.Replace(("PROMPT" + std::to_string(nPrompt)).c_str(), strValue.AllTrim());
        udborr.ReplaceRecord();
    });
    // The write went through another view, so the frame's view goes to its record again.
    pView->GoTo(pView->RecNo());
}

// ---- delete --------------------------------------------------------------------------------------

unsigned CBorrowerDetailsDlg::DeleteRefusal(const CText& strBarcode, const CText& strGroup)
{
    // The checks run in a fixed order and the first obstacle found gives the message. They change
    // no data, but they move the shared views, so PreDelete can run them twice as long as nothing
    // relies on those positions.
    if (SeekWhole(*m_pLoanBorrower, "BORRCODE", strBarcode))
        return IDS_DELETE_LOANS;
    bool bOwed = false;
    m_pFineled->SetOrderTo(1);
    m_pFineled->SetKeyPrefix(0, strGroup.c_str());
    // Each ledger line is judged alone and the walk stops at the first one out of balance. A debit
    // of 5 with a credit of 5 passes; a credit of 3, or of 7, stops the delete, and an overpaid
    // line does not offset an underpaid one.
    for (int bOn = m_pFineled->GoTop(); bOn && !bOwed; bOn = m_pFineled->Skip(1))
        bOwed = m_pFineled->GetDouble("DEBIT") != m_pFineled->GetDouble("CREDIT");
    m_pFineled->ClearKeyPrefixes();
    if (bOwed)
        return IDS_DELETE_FINES;
    // Borrowers who name this one as MASTER would be left pointing at nobody.
    if (SeekWhole(*m_pMaster, "MASTER", strBarcode))
        return IDS_DELETE_MEMBERS;
    bool bAvailable = false;
    m_pRsvBorrower->SetKeyPrefix(0, strBarcode.c_str());
    // A reservation blocks the delete once it is available for him; those still waiting do not.
    for (int bOn = m_pRsvBorrower->GoTop(); bOn && !bAvailable; bOn = m_pRsvBorrower->Skip(1))
        bAvailable = m_pRsvBorrower->GetBool("AVAIL");
    m_pRsvBorrower->ClearKeyPrefixes();
    return bAvailable ? IDS_DELETE_RESERVATIONS : 0;
}

int CBorrowerDetailsDlg::PreDelete()
{
    CDBViewOuter* pView = GetView();
    if (!pView || pView->RecNo() <= 0)
        return 0;
    m_strBarcode = pView->GetString("BARCODE", 0);
    const CText strBarcode = m_strBarcode.AllTrim();
    const CText strMaster = pView->GetString("MASTER").AllTrim();
    // Fines and advance bookings are looked up under the head of the group, loans and reservations
    // under the borrower himself. With barcode 100 and MASTER 50 the group is 50; with no MASTER
    // it is 100.
    const CText strGroup = strMaster.IsEmpty() ? strBarcode : strMaster;
    const CText strCaption(IDS_DELETE, true);
    auto refuse = [&](unsigned nText) {
        MessageBoxA(CText(nText, true).c_str(), strCaption.c_str(), MB_OK | MB_ICONINFORMATION);
        return 0;
    };
    // Checked before the question, so that the operator is not asked about a delete that cannot be
    // done.
    if (const unsigned nText = DeleteRefusal(strBarcode, strGroup))
        return refuse(nText);
    // Advance bookings do not prevent the delete; they just change the wording of the question.
    const bool bBookings = SeekWhole(*m_pAdvBorrower, "BORRCODE", strGroup);
    if (MessageBoxA(CText(bBookings ? IDS_SURE_BOOKINGS : IDS_SURE, true).c_str(), strCaption.c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;

    CWaitScope wait(*this);
    auto* pBorrower = dynamic_cast<CLBorrow*>(pView);
    if (!pBorrower)
        return 0;
    bool bDeleted = false;
    {
        CRecordLock lock(*pView, 0);
        // The lock is taken after the answer, so that no other desk is held up while the question
        // is open; a record already deleted elsewhere ends the command quietly.
        if (!lock.IsLocked() || pView->IsDeleted())
            return 0;
        // What was checked before the question may have changed while it was
        // open: a loan lent at another desk keeps its borrower.
        if (const unsigned nText = DeleteRefusal(strBarcode, strGroup))
            return refuse(nText);
        Guarded([&] {
            CLogFileScope log(*pView, m_strBarcode.c_str());
            if (!log.IsOpen())
                return;
            // bDeleted stays false when the log cannot be opened or the delete throws, and the
            // command then returns 0 with the fingerprints untouched.
            bDeleted = pBorrower->Delete();
            log.Close();
        });
    }
    // Done after the record lock is released, so that a slow or absent monitor does not hold the
    // record, and only for a borrower really deleted, since a failed delete must leave his fingers
    // enrolled.
    if (bDeleted)
        RemoveFingerprints(strBarcode.c_str());
    return bDeleted ? 1 : 0;
}
