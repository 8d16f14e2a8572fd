// The frame's Address page; see BorrowerAddressPage.h.
#include "borrowers/BorrowerAddressPage.h"

#include "borrowers/BorrowerDetailsDlg.h"

#include "QORDB32/DBView.h"
#include "QORDB32/DlgTemplate.h"

#include <vector>

namespace
{
using P = CBorrowerAddressPage;

// The "Fax" pair is placed where the "Father Work" pair is: one of the two
// is shown.
const DLGITEM s_itemsBorrowerAddress[] = {
    {.nID = P::IDC_TITLE, .nKind = DLG_EDIT, .pszText = "Mailing title",
     .pszTip = "The addressee for correspondence", .x = 66, .y = 4, .cx = 128, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_ADDRESS, .nKind = DLG_EDIT, .pszText = "Address", .pszTip = "The postal address",
     .dwStyle = ES_MULTILINE | ES_WANTRETURN, .x = 66, .y = 18, .cx = 128, .cy = 52, .nLabelCx = 60},
    {.nID = P::IDC_POSTCODE, .nKind = DLG_EDIT, .pszText = "Postcode", .pszTip = "The postcode", .x = 66, .y = 74,
     .cx = 60, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_CONTACT, .nKind = DLG_EDIT, .pszText = "Contact name",
     .pszTip = "The name of a contact at the institution", .x = 66, .y = 88, .cx = 128, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_EMAIL_LABEL, .nKind = DLG_STATIC, .pszText = "E-Mail", .x = 206, .y = 6, .cx = 56, .cy = 10},
    {.nID = P::IDC_EMAIL, .nKind = DLG_EDIT, .pszTip = "The borrower's e-mail address", .x = 264, .y = 4, .cx = 142,
     .cy = 12},
    {.nID = P::IDC_PHONE, .nKind = DLG_EDIT, .pszText = "Phone", .pszTip = "The borrower's phone number", .x = 264,
     .y = 18, .cx = 90, .cy = 12, .nLabelCx = 60},
    {.nID = P::IDC_FATHER_WORK_LABEL, .nKind = DLG_STATIC, .pszText = "Father Work", .x = 206, .y = 34, .cx = 56,
     .cy = 10},
    {.nID = P::IDC_FATHER_WORK, .nKind = DLG_EDIT, .pszTip = "The work phone number of the student's father",
     .x = 264, .y = 32, .cx = 90, .cy = 12},
    {.nID = P::IDC_FAX_LABEL, .nKind = DLG_STATIC, .pszText = "Fax", .dwStyle = CTS_HIDDEN, .x = 206, .y = 34,
     .cx = 56, .cy = 10},
    {.nID = P::IDC_FAX, .nKind = DLG_EDIT, .pszTip = "The borrower's facsimile number", .dwStyle = CTS_HIDDEN,
     .x = 264, .y = 32, .cx = 90, .cy = 12},
    {.nID = P::IDC_MOTHER_WORK_LABEL, .nKind = DLG_STATIC, .pszText = "Mother Work", .x = 206, .y = 48, .cx = 56,
     .cy = 10},
    {.nID = P::IDC_MOTHER_WORK, .nKind = DLG_EDIT, .pszTip = "The work phone number of the student's mother",
     .x = 264, .y = 46, .cx = 90, .cy = 12},
};
const CDlgTemplateReg s_regBorrowerAddress(IDD_BORROWER_ADDRESS_PAGE, "Address", s_itemsBorrowerAddress, 412, 140);

// Limits an edit to the summed widths of the fields its text comes from: fields of 10, 20 and 30
// characters give a limit of 60. Nothing is changed when the id is not an edit or the view is null
// or not open, since the widths are then not to be had.
void Limit(CQorDlg& dlg, int nID, CDBViewOuter* pView, std::initializer_list<const char*> fields)
{
    auto* pEdit = dynamic_cast<CEdit*>(dlg.GetDlgItem(nID));
    if (!pEdit || !pView || !pView->IsOpen())
        return;
    int nWidth = 0;
    for (const char* pszField : fields)
        nWidth += pView->GetFieldLength(pszField);
    pEdit->LimitText(nWidth);
}
} // namespace

CBorrowerAddressPage::CBorrowerAddressPage(CBorrowerDetailsDlg* pFrame, int nTab, CThumbButton* pButton)
    : CBorrowerDataPage(IDD_BORROWER_ADDRESS_PAGE, pFrame, nTab, pButton)
{
}

CBorrowerAddressPage::~CBorrowerAddressPage() = default;

void CBorrowerAddressPage::DoDataExchange(CDataExchange* pDX)
{
    CBorrowerDataPage::DoDataExchange(pDX);
    // Runs both ways: UpdateData(FALSE) puts m_values into the controls and UpdateData(TRUE) reads
    // them back. The fax and the parents' phones are exchanged whether or not they are shown.
    DDX_Text(pDX, IDC_TITLE, m_values.strTitle);
    DDX_Text(pDX, IDC_ADDRESS, m_values.strAddress);
    DDX_Text(pDX, IDC_POSTCODE, m_values.strPostcode);
    DDX_Text(pDX, IDC_CONTACT, m_values.strContact);
    DDX_Text(pDX, IDC_EMAIL, m_values.strEmail);
    DDX_Text(pDX, IDC_PHONE, m_values.strPhone);
    DDX_Text(pDX, IDC_FATHER_WORK, m_values.strFatherWork);
    DDX_Text(pDX, IDC_FAX, m_values.strFax);
    DDX_Text(pDX, IDC_MOTHER_WORK, m_values.strMotherWork);
}

int CBorrowerAddressPage::InitDialog()
{
    if (!CBorrowerDataPage::InitDialog())
        return 0;
    if (m_pFrame)
    {
        // The widths are taken from the separate address, family and borrower views, while Refresh
        // reads the values through the frame's GetView.
        CDBViewOuter* pNonStud = m_pFrame->GetNonStudView();
        CDBViewOuter* pFamily = m_pFrame->GetFamilyView();
        Limit(*this, IDC_TITLE, pNonStud, {"TITLE"});
        // One multi-line edit stands for five fields, so their widths are added.
        Limit(*this, IDC_ADDRESS, pNonStud, {"STNUM", "STNAME", "ADDR1", "ADDR2", "ADDR3"});
        Limit(*this, IDC_POSTCODE, pNonStud, {"POSTCODE"});
        Limit(*this, IDC_CONTACT, pNonStud, {"CONTACT"});
        Limit(*this, IDC_PHONE, pNonStud, {"PHONE"});
        Limit(*this, IDC_FAX, pNonStud, {"FAX"});
        Limit(*this, IDC_EMAIL, m_pFrame->GetBorrowView(), {"EMAIL"});
        Limit(*this, IDC_FATHER_WORK, pFamily, {"FWKPHONE"});
        Limit(*this, IDC_MOTHER_WORK, pFamily, {"MWKPHONE"});
    }
    // The flag starts at 1, so a layout asked for before this point is carried out in full. From
    // here on ShowFamilyFields may skip a layout that already fits, unless Refresh raises the flag
    // again.
    m_nForceLayout = 0;
    return 1;
}

// Swaps the fax pair for the parents' work phones or back, taking the visibility of the father's
// edit as the sign of the present layout.
void CBorrowerAddressPage::ShowFamilyFields(bool bFamily)
{
    CWnd* pFather = GetDlgItem(IDC_FATHER_WORK);
    // IsWindowVisible also answers FALSE for a control whose page is hidden, so the match says
    // little then. A caller that must have the layout applied sets m_nForceLayout first.
    if (pFather && (pFather->IsWindowVisible() != FALSE) == bFamily && !m_nForceLayout)
        return;
    auto show = [this](int nID, bool bShow) {
        if (CWnd* pWnd = GetDlgItem(nID))
        {
            // SW_SHOWNA shows the control without activating it, so a refresh does not move the
            // focus. Hidden controls are also disabled, which keeps keyboard input away from them.
            pWnd->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
            pWnd->EnableWindow(bShow);
        }
    };
    for (int nID : {IDC_FAX, IDC_FAX_LABEL})
        show(nID, !bFamily);
    for (int nID : {IDC_FATHER_WORK, IDC_FATHER_WORK_LABEL, IDC_MOTHER_WORK, IDC_MOTHER_WORK_LABEL})
        show(nID, bFamily);
    for (int nID : {IDC_EMAIL, IDC_EMAIL_LABEL})
        show(nID, true);
}

// Reloads m_values from the frame's view, writes them to the controls and then fits the layout to
// the borrower's type. Without a record or a view the controls are blanked and the layout stays as
// it was.
void CBorrowerAddressPage::Refresh()
{
    IncNoClose();
    // Starts from empty values, so the fields not read below stay blank: a borrower with parent
    // phones gets no fax, and nothing of the previous borrower is left.
    m_values = SValues();
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    const bool bFamily = m_pFrame && m_pFrame->HasParentPhones();
    if (m_nLoadedRecNo >= 1 && pView)
    {
        auto read = [pView](const char* pszField) { return CText(pView->GetString(pszField)).AllTrim(); };
        m_values.strTitle = read("TITLE");
        m_values.strAddress = read("ADDRESS");
        m_values.strPostcode = read("POSTCODE");
        m_values.strContact = read("CONTACT");
        m_values.strPhone = read("PHONE");
        m_values.strEmail = read("EMAIL");
        if (bFamily)
        {
            m_values.strFatherWork = read("FWKPHONE");
            m_values.strMotherWork = read("MWKPHONE");
        }
        else
            m_values.strFax = read("FAX");
        UpdateData(FALSE);
        // A type change makes the frame force the reload, and the layout
        // follows the new type for the same record.
        m_nForceLayout = 1;
        ShowFamilyFields(bFamily);
        m_nForceLayout = 0;
    }
    else
        UpdateData(FALSE);
    DecNoClose();
}

// Does nothing when the record is already shown, unless bForce asks for it to be read again.
void CBorrowerAddressPage::Load(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nLoadedRecNo)
        return;
    // Set before Refresh, which decides by this number whether there is a record to read.
    m_nLoadedRecNo = nRecNo;
    Refresh();
}

void CBorrowerAddressPage::SetEditable(bool bEditable)
{
    CBorrowerDataPage::SetEditable(bEditable);
    // Only the pair that fits the borrower's type is switched. The other keeps its read-only state
    // until a call made when HasParentPhones answers differently.
    const bool bFamily = m_pFrame && m_pFrame->HasParentPhones();
    std::vector<int> ids = {IDC_TITLE, IDC_ADDRESS, IDC_POSTCODE, IDC_CONTACT, IDC_PHONE, IDC_EMAIL};
    if (bFamily)
    {
        ids.push_back(IDC_FATHER_WORK);
        ids.push_back(IDC_MOTHER_WORK);
    }
    else
        ids.push_back(IDC_FAX);
    for (int nID : ids)
        if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
            pEdit->SetReadOnly(!bEditable);
}

// Reads the controls into m_values first, so the copy returned holds what the user has typed since
// the last Refresh. The pair that is not shown comes back as Refresh left it, blank.
CBorrowerAddressPage::SValues CBorrowerAddressPage::GetValues()
{
    UpdateData(TRUE);
    return m_values;
}
