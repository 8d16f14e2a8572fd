// CBorrowerDetailsDlg: the borrower file's dialog ("Borrower Details"), a
// list-and-edit file dialog over the borrower table with a toolbar and six
// page thumbs (Borrower, Address, Limits, Other, Special, Contract), each
// showing one child page with part of the borrower's data.
//
// What lives here: which views the borrower file opens (all in the
// constructor, opened once by OpenFiles), the two orders (index 0 by name,
// 1 by barcode), finding a borrower (a barcode typed in name order shows
// its holder), the page protocol (CBorrowerDataPage: Load, SetEditable;
// the Borrower page's ShowMaster and EnableChangeButtons; the Other and
// Special pages' EnableThumbs), which commands and thumbs each state
// offers, the group dialog and the change of a barcode.
//
// The change of a barcode is made under the borrower table's logical lock,
// checked again after every question, so that two workstations never give
// one barcode to two borrowers. UI thread.
#pragma once

#include "borrowers/BorrowerDataPage.h"

#include "KelDlg/FileMainDlg.h"
#include "VUMAX32/LBorrow.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/ThumbButton.h"
#include "QORDB32/ThumbTab.h"

#include <memory>

class CBorrowerAddressPage;
class CBorrowerContractPage;
class CBorrowerLimitsPage;
class CBorrowerOtherPage;
class CBorrowerPage;
class CBorrowerSpecialPage;
class CFilteredBorrBarcode;
class CFilteredBorrName;
class CDBViewOuter;

// Template and control ids of the frame.
constexpr UINT IDD_BORROWER_DETAILS = 15113;
constexpr UINT IDD_BORROWER_DETAILS_ALT = 15128; // build bit 0x02
constexpr UINT IDD_BORROWER_FIND = 15106;

// True when the membership type table has at least one record (set by the
// frame's OpenFiles, read by the add-borrower dialog).
extern bool g_bMembershipTypes;

class CBorrowerDetailsDlg : public CFileMainDlg
{
public:
    static constexpr int IDC_NEXT = 2004;
    static constexpr int IDC_PREVIOUS = 2005;
    static constexpr int IDC_ORDER_NAME = 2006;
    static constexpr int IDC_ORDER_BARCODE = 2007;
    static constexpr int IDC_MOVE = 2012;
    static constexpr int IDC_FIND_AREA = 2016;
    static constexpr int IDC_GROUP = 1033;
    static constexpr int IDC_TYPE_TEXT = 1112;
    static constexpr int IDC_HELP = 57670;
    // The page thumbs, each the tab value of its page.
    static constexpr int IDC_THUMB_BORROWER = 1110;
    static constexpr int IDC_THUMB_ADDRESS = 1019;
    static constexpr int IDC_THUMB_LIMITS = 1108;
    static constexpr int IDC_THUMB_OTHER = 1024;
    static constexpr int IDC_THUMB_SPECIAL = 1160;
    static constexpr int IDC_THUMB_CONTRACT = 1111;
    // The Borrower page's Change buttons, answered here.
    static constexpr int IDC_CHANGE_TYPE = 1017;
    static constexpr int IDC_CHANGE_BARCODE = 1032;

    CBorrowerDetailsDlg(CWnd* pParent, CPermission* pPermission);
    ~CBorrowerDetailsDlg() override;

    // The template of this build (15128 with build bit 0x02).
    static UINT TemplateId();

    // ---- what the pages and later parts use ------------------------------
    int GetCurrentPage() const { return m_nCurrentPage; }
    CBorrowerDataPage* GetPage(int nThumb) const;
    CBorrowerPage* GetBorrowerPage() const { return m_pBorrowerPage; }
    CBorrowerOtherPage* GetOtherPage() const { return m_pOtherPage; }
    CBorrowerSpecialPage* GetSpecialPage() const { return m_pSpecialPage; }
    const CText& GetBarcode() const { return m_strBarcode; }
    const CText& GetTypeText() const { return m_strTypeText; }
    const CText& GetBorrowerType() const { return m_strBorrowerType; }
    bool IsBrowsing() const { return m_bBrowsing; }
    // The list sub-pages of the Other page browse and edit on their own.
    void SetBrowsing(bool bBrowsing) { m_bBrowsing = bBrowsing; }
    bool IsInitialised() const { return m_bInitialised; }

    // The views, owned by the frame.
    CDBViewOuter* GetBarcodeView() const { return m_pBarcode.get(); }
    CDBViewOuter* GetNameView() const { return m_pName.get(); }
    CDBViewOuter* GetBarcodeView2() const { return m_pBarcode2.get(); }
    CDBViewOuter* GetLoanHisBorrView() const { return m_pLoanHisBorr.get(); }
    CDBViewOuter* GetMasterView() const { return m_pMaster.get(); }
    CFilteredBorrBarcode* GetFilteredBarcodeView() const { return m_pFilteredBarcode.get(); }
    CFilteredBorrName* GetFilteredNameView() const { return m_pFilteredName.get(); }
    CDBViewOuter* GetBorrowView() const { return m_pBorrow.get(); }
    CDBViewOuter* GetFamilyView() const { return m_pFamily.get(); }
    CDBViewOuter* GetNonStudView() const { return m_pNonStud.get(); }
    CDBViewOuter* GetBorrCatView() const { return m_pBorrCat.get(); }
    CDBViewOuter* GetMemtypeView() const { return m_pMemtype.get(); }

    // ---- overrides of the file dialog --------------------------------------
    int OpenFiles() override;
    CWnd* CreateFindDlg() override;
    void Redraw() override;
    void SetControls(int nState) override;
    int PreFind() override;
    void EnableBrowse(bool) override {}
    // Adding, saving and deleting a borrower (BorrowerDetailsRecord.cpp).
    int PreAdd() override;
    int PreEditSave() override;
    int ValidRecord() override;
    void Save() override;
    void PostEditSave() override;
    int PreDelete() override;

    // ---- own operations, in this order --------------------------------------
    virtual void EnablePageButtons(bool bOn);
    virtual void SetBorrowerType(const char* pszType);
    virtual void EnablePageEdit(bool bEditable);
    virtual void UpdatePageCommands();
    virtual void EnableBrowseCommands(bool bOn);
    virtual void OnAddCommand();
    virtual void OnEditSaveCommand();
    virtual void OnDeleteCommand();
    // Has the fingerprint monitor forget the fingers enrolled under the
    // barcode; a monitor that cannot be reached is reported, and the caller
    // goes on.
    virtual void RemoveFingerprints(const char* pszBarcode);

    // Each save writes the fields of one page, the one on screen; the other
    // pages' fields stay as stored.
    virtual void SaveBorrowerPage();
    virtual void SaveAddressPage();
    virtual void SaveLimitsPage();
    virtual void SaveOtherPage();
    virtual void SaveSpecialPage();

    // The membership dialog of the Borrower page tells the frame that it
    // charged the new-membership fee during this edit, so that the save
    // does not charge it again.
    void NoteNewMembershipCharged() { m_bNewMembershipCharged = true; }

    // ---- command handlers ---------------------------------------------------
    void OnGroup();
    void OnChangeBarcode();
    // The change of borrower type (the type's Change button): the address
    // moves between the family and non-student tables when the type
    // changes to or from student; then the borrower is edited.
    virtual void OnChangeType();
    void OnPage(UINT nThumb);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int InitDialog() override;
    void PostInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Cancel while editing also forgets what the edit held back (the
    // pending PIN, the new borrower's first save).
    void OnCancel() override;

    // The type flags of the borrower shown (SetBorrowerType).
    bool m_bInstitution = false;
    bool m_bSex = false;
    bool m_bDepartment = false;
    bool m_bStudentCode = false;
    bool m_bBirthDate = false;
    bool m_bScholasticYear = false;
    bool m_bRollClass = false;
    bool m_bParentPhones = false;

public:
    bool HasInstitution() const { return m_bInstitution; }
    bool HasSex() const { return m_bSex; }
    bool HasDepartment() const { return m_bDepartment; }
    bool HasStudentCode() const { return m_bStudentCode; }
    bool HasBirthDate() const { return m_bBirthDate; }
    bool HasScholasticYear() const { return m_bScholasticYear; }
    bool HasRollClass() const { return m_bRollClass; }
    bool HasParentPhones() const { return m_bParentPhones; }

    bool m_bTypeChanged = false;  // the Address page reloads at the next switch to it
    bool m_bNewBorrower = false;  // the record being edited was just added
    bool m_bNewMembershipCharged = false; // an "N" charge was written during this edit

protected:
    CText m_strTypeText;          // "[" + INTEXT_DESC + "]"
    CText m_strBarcode;           // BARCODE of the borrower shown, untrimmed
    CText m_strBorrowerType;      // INTEXT of the borrower shown
    bool m_bInitialised = false;  // PostInitDialog has run
    bool m_bBrowsing = false;     // a record is shown and not edited
    bool m_bLeavingPage = false;  // OnPage sets the toolbar for the page it leaves

    // Pages: child windows, owned by the frame.
    CBorrowerPage* m_pBorrowerPage = nullptr;
    CBorrowerAddressPage* m_pAddressPage = nullptr;
    CBorrowerLimitsPage* m_pLimitsPage = nullptr;
    CBorrowerOtherPage* m_pOtherPage = nullptr;
    CBorrowerSpecialPage* m_pSpecialPage = nullptr;
    CBorrowerContractPage* m_pContractPage = nullptr;
    CThumbTab m_tabPages;
    CThumbButton m_btnBorrower;
    CThumbButton m_btnAddress;
    CThumbButton m_btnLimits;
    CThumbButton m_btnOther;
    CThumbButton m_btnSpecial;
    CThumbButton m_btnContract;
    CQorButton m_btnGroup;
    CStatic m_stTypeText;
    int m_nCurrentPage = IDC_THUMB_BORROWER;

    // Views, in the order they are created.
    std::unique_ptr<CDBViewOuter> m_pBorrow, m_pUdborr, m_pFamily, m_pNonStud, m_pLoan, m_pLoanBorrower, m_pLoanhis,
        m_pLoanHisBorr, m_pReserve, m_pRsvBorrower, m_pBooking, m_pAdvbook, m_pAdvBorrower, m_pAdvhist, m_pAdvinv,
        m_pFineled, m_pBorrCat, m_pType, m_pLucodes, m_pBkfails, m_pILL, m_pContled, m_pContlin, m_pPercirc, m_pSDI,
        m_pAuthor, m_pSubhead, m_pPeriod, m_pSeesub, m_pDept, m_pMemtype, m_pSchyr, m_pRoll, m_pFineled2,
        m_pFinelog, m_pBorrhol, m_pLevel, m_pName, m_pBarcode, m_pInCode, m_pMaster;
    std::unique_ptr<CBorrFBarcode> m_pBarcode2;
    std::unique_ptr<CFilteredBorrBarcode> m_pFilteredBarcode;
    std::unique_ptr<CFilteredBorrName> m_pFilteredName;

private:
    void AddPage(CBorrowerDataPage* pPage);
    // Destroys and deletes the pages (the frame owns them).
    void DeletePages();
    // The page's current record number: -1 in state 1.
    long CurrentRecNo() const;
    // Moves the current view to record nRecNo and shows it with the list.
    void ShowRecord(long nRecNo);
    // The change of a barcode after the dialog: false when it was refused.
    bool ChangeBarcodeTo(const CText& strOld, const CText& strNew);
    // The borrower holding strBarcode (whole) in the second barcode view.
    bool FindHolder(const CText& strBarcode);
    // Whether loan history names strBarcode as a borrower (whole).
    bool InLoanHistory(const CText& strBarcode);
    // The refusal of a delete by what the borrower still has (loans, fines
    // of his group, members, available reservations): the message's text
    // id, 0 when nothing stands in the way.
    unsigned DeleteRefusal(const CText& strBarcode, const CText& strGroup);
    // The new-membership charge of a save, once per edit.
    void ChargeNewMembership();
    // Writes the change of type of the current borrower (locked) in one
    // transaction; false when it changed nothing.
    bool ApplyTypeChange(const CText& strOld, const CText& strNew);
};
