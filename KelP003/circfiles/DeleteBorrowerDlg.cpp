// The delete global change; see DeleteBorrowerDlg.h.
#include "circfiles/DeleteBorrowerDlg.h"

#include "circfiles/GlobalChangeTexts.h"

#include "QORDB32/DlgTemplate.h"
#include "QORDB32/Icon.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/Permission.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBooking.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LReserve.h"

#include <initializer_list>
#include <strings.h>

namespace
{

using D = CDeleteBorrowerDlg;

// The single tab stop set on the list of kept borrowers, which has the LBS_USETABSTOPS style.
constexpr int s_anKeptTabs[] = {500};

const DLGITEM s_aItems16801[] = {
    {.nID = D::IDC_BY_YEAR, .nKind = DLG_RADIO, .pszText = "Scholastic year", .dwStyle = WS_GROUP,
     .pszGroup = "Delete by"},
    {.nID = D::IDC_YEAR_LABEL, .nKind = DLG_STATIC, .pszText = "Year to delete", .pszGroup = "Delete by"},
    {.nID = D::IDC_YEAR, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST, .pszGroup = "Delete by"},
    {.nID = D::IDC_BY_EXPIRY, .nKind = DLG_RADIO, .pszText = "Membership expiry date", .pszGroup = "Delete by"},
    {.nID = D::IDC_EXPIRY, .nKind = DLG_DATEEDIT, .pszText = "Expiry date", .pszGroup = "Delete by"},
    {.nID = D::IDC_STUDENTS, .nKind = DLG_CHECK, .pszText = "Students", .pszGroup = "Borrowers"},
    {.nID = D::IDC_STAFF, .nKind = DLG_CHECK, .pszText = "Staff", .pszGroup = "Borrowers"},
    {.nID = D::IDC_EXTERNAL, .nKind = DLG_CHECK, .pszText = "External", .pszGroup = "Borrowers"},
    {.nID = D::IDC_INSTITUTION, .nKind = DLG_CHECK, .pszText = "Institution", .pszGroup = "Borrowers"},
    {.nID = D::IDC_KEPT, .nKind = DLG_LISTBOX, .pszText = "Borrowers not deleted - outstanding loans.",
     .dwStyle = LBS_SORT | LBS_USETABSTOPS},
    {.nID = D::IDC_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "&Delete", .pszTip = "Delete the borrowers chosen",
     .dwStyle = BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = D::IDC_PRINT, .nKind = DLG_BUTTON, .pszText = "&Print", .pszTip = "Print the borrowers not deleted",
     .dwStyle = BS_ICON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .dwStyle = WS_DISABLED},
};
const CDlgTemplateReg s_reg16801(D::IDD, "Delete: Global Change: Circulation: Kel", s_aItems16801);

// The order matters: Retrieve pairs each box with its word by index, so a change here must be made
// in anWords too.
constexpr int s_anTypeBoxes[] = {D::IDC_STUDENTS, D::IDC_STAFF, D::IDC_EXTERNAL, D::IDC_INSTITUTION};

CText Text(unsigned nID)
{
    return CText(nID, true);
}

// Creates a view and opens it in the given mode. No status is returned, so InitDialog calls it
// inside Guarded, whose false result stops the dialog from opening.
template <typename TView>
std::unique_ptr<CDBViewOuter> Opened(int nMode)
{
    auto pView = std::make_unique<TView>();
    pView->MustUse(nMode, 1);
    return pView;
}

} // namespace

CDeleteBorrowerDlg::CDeleteBorrowerDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD, pParent, kLayoutFile, "", 1, pPermission), m_pBorrowers(std::make_unique<CDeleteBorrowerView>())
{
    MapCommand(IDC_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_BY_YEAR, BN_CLICKED, &CDeleteBorrowerDlg::OnByYear);
    MapCommand(IDC_BY_EXPIRY, BN_CLICKED, &CDeleteBorrowerDlg::OnByExpiry);
    MapCommand(IDC_EXPIRY, EN_UPDATE, &CDeleteBorrowerDlg::OnExpiryUpdate);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pAnimateCtrl = &m_cAnimate;
}

CDeleteBorrowerDlg::~CDeleteBorrowerDlg() = default;

void CDeleteBorrowerDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_YEAR, m_cYear);
    DDX_Control(pDX, IDC_EXPIRY, m_cExpiry);
    DDX_Control(pDX, IDC_KEPT, m_cKept);
    DDX_Control(pDX, IDC_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_ANIMATE, m_cAnimate);
}

int CDeleteBorrowerDlg::InitDialog()
{
    if (!CReportDlg::InitDialog())
        return 0;
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // All tables are opened up front, so that a table which cannot be opened stops the dialog
    // before any borrower has been deleted.
    if (!Guarded([this] {
            m_pBorrowers->MustUse(1, 1);
            m_pBorrowers->SetAbortPtr(GetAbortPtr());
            // Loans and fines have members of their own because they are used by name later: the
            // loans to decide who is kept, and both for the report. The others are only held in
            // the vector.
            m_pLoans = Opened<CLoanBorrower>(0);
            m_vecTables.push_back(Opened<CRsvBorrower>(1));
            m_vecTables.push_back(Opened<CBookBorrower>(1));
            m_vecTables.push_back(Opened<CLFamily>(1));
            m_vecTables.push_back(Opened<CCopyBarcode>(0));
            m_vecTables.push_back(Opened<CResBRLK>(0));
            m_vecTables.push_back(Opened<CLNonStud>(1));
            m_vecTables.push_back(Opened<CLUdborr>(1));
            m_pFines = Opened<CLFineled>(1);
            m_vecTables.push_back(Opened<CLOverFlw>(1));
        }))
        return 0;
    // Nothing can be entered or deleted until one of the two radio buttons is clicked, as OnByYear
    // and OnByExpiry are what enable the criteria.
    GetDlgItem(IDOK)->CWnd::EnableWindow(FALSE);
    m_cKept.CWnd::EnableWindow(FALSE);
    m_cKept.SetTabStops(1, s_anKeptTabs);
    m_cYear.Fill();
    m_bRan = false;
    for (int nID : s_anTypeBoxes)
        GetDlgItem(nID)->CWnd::EnableWindow(FALSE);
    m_cExpiry.CWnd::EnableWindow(FALSE);
    m_cYear.CWnd::EnableWindow(FALSE);
    return 1;
}

// Deleting by year applies to students only, so theirs is the one type box enabled.
void CDeleteBorrowerDlg::OnByYear()
{
    m_cYear.CWnd::EnableWindow(TRUE);
    GetDlgItem(IDC_STUDENTS)->CWnd::EnableWindow(TRUE);
    m_cExpiry.CWnd::EnableWindow(FALSE);
    for (int nID : {IDC_STAFF, IDC_EXTERNAL, IDC_INSTITUTION})
        GetDlgItem(nID)->CWnd::EnableWindow(FALSE);
    // Clears the boxes that were just disabled too. A tick left over from the expiry choice would
    // otherwise still be passed on by OnOK, and switching would not ask for a new choice of type.
    for (int nID : s_anTypeBoxes)
        CheckDlgButton(nID, BST_UNCHECKED);
}

// Deleting by expiry date is open to all four borrower types. The year combo is disabled but keeps
// its selection, which is harmless to Check, since it looks only at the criterion whose radio
// button is on.
void CDeleteBorrowerDlg::OnByExpiry()
{
    m_cExpiry.CWnd::EnableWindow(TRUE);
    for (int nID : s_anTypeBoxes)
        GetDlgItem(nID)->CWnd::EnableWindow(TRUE);
    m_cYear.CWnd::EnableWindow(FALSE);
    for (int nID : s_anTypeBoxes)
        CheckDlgButton(nID, BST_UNCHECKED);
}

CDate CDeleteBorrowerDlg::ExpiryDate() const
{
    CDate date;
    // An unreadable text gives an empty date, which Check and OnOK both treat as no choice made.
    if (!m_cExpiry.GetWindowText(date))
        return CDate();
    return date;
}

int CDeleteBorrowerDlg::KeptCount()
{
    return m_cKept.GetCount();
}

void CDeleteBorrowerDlg::Check()
{
    if (m_bRan)
    {
        GetDlgItem(IDOK)->CWnd::EnableWindow(TRUE);
        return;
    }
    bool bType = false;
    // At least one type must be ticked, whichever criterion is chosen. With the expiry button on,
    // Staff ticked and "abc" as the date, bType is true but bChosen stays false, so Delete stays
    // disabled.
    for (int nID : s_anTypeBoxes)
        bType = bType || IsDlgButtonChecked(nID);
    bool bChosen = false;
    if (IsDlgButtonChecked(IDC_BY_YEAR))
        bChosen = m_cYear.GetSelectedRecNo() > 0;
    else if (IsDlgButtonChecked(IDC_BY_EXPIRY))
        bChosen = !ExpiryDate().IsEmpty(); // a text that is not a date is no date
    GetDlgItem(IDOK)->CWnd::EnableWindow(bType && bChosen);
}

void CDeleteBorrowerDlg::EnableWindow(int bEnable)
{
    CReportDlg::EnableWindow(bEnable);
    // The report lists the borrowers who were kept, so printing needs a finished run that kept at
    // least one.
    m_cPrint.EnableWindow(bEnable && !m_bBusy && m_bRan && KeptCount() > 0);
}

// Deletes the chosen borrowers one at a time and lists those who are kept. The criteria are copied
// to the view first, then each borrower is checked for loans and fines, locked and deleted.
void CDeleteBorrowerDlg::OnOK()
{
    // A call that arrives while Delete is disabled, or during a run, does nothing, so the
    // conditions in Check hold for this path as well.
    if (!GetDlgItem(IDOK)->IsWindowEnabled() || m_bBusy)
        return;
    CWaitScope wait(*this);
    m_cKept.CWnd::EnableWindow(TRUE);
    m_cKept.ResetContent();
    // The casts give the list one element type, which a braced list in a range-based for needs.
    // This method enables only Cancel again, so the criteria stay as they were for this run, and
    // Retrieve can read them from the controls for the report heading.
    for (int nID : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), static_cast<int>(IDC_YEAR),
                    static_cast<int>(IDC_EXPIRY), static_cast<int>(IDC_STUDENTS), static_cast<int>(IDC_STAFF),
                    static_cast<int>(IDC_EXTERNAL), static_cast<int>(IDC_INSTITUTION),
                    static_cast<int>(IDC_BY_YEAR), static_cast<int>(IDC_BY_EXPIRY)})
        GetDlgItem(nID)->CWnd::EnableWindow(FALSE);

    const bool bByExpiry = IsDlgButtonChecked(IDC_BY_EXPIRY) != 0;
    // Both criteria are passed on, whichever was chosen; SetByExpiry tells the view which one
    // applies.
    m_pBorrowers->SetYear(m_cYear.GetCode().c_str());
    m_pBorrowers->SetTypes(IsDlgButtonChecked(IDC_STUDENTS) != 0, IsDlgButtonChecked(IDC_STAFF) != 0,
                           IsDlgButtonChecked(IDC_EXTERNAL) != 0, IsDlgButtonChecked(IDC_INSTITUTION) != 0);
    m_pBorrowers->SetExpiry(m_cExpiry.GetWindowTextString().c_str());
    m_pBorrowers->SetByExpiry(bByExpiry);
    // The selection is left active after the run. The report goes through this same view, so it
    // finds the chosen borrowers who are still on file.
    m_pBorrowers->SetActive(true);

    // An expiry date that does not read as a date deletes nobody.
    const bool bChosen = !bByExpiry || !ExpiryDate().IsEmpty();
    // This first GoTop only tests whether anyone matches, so that no log is opened for an empty
    // selection. The loop below goes to the top again.
    if (bChosen && m_pBorrowers->GoTop())
    {
        CLogFileScope log(*m_pBorrowers, "");
        // Without an open log nobody is deleted.
        if (log.IsOpen())
        {
            for (int bOn = m_pBorrowers->GoTop(); bOn; bOn = m_pBorrowers->Skip(1))
            {
                const CText strBarcode = m_pBorrowers->GetString("BARCODE");
                // One loan under his barcode, or any fine above zero, keeps a borrower: 0.50
                // outstanding keeps him, 0 does not. This comes before the lock, so records that
                // will be kept anyway are not locked.
                if (m_pLoans->Seek(m_pLoans->Key(strBarcode.c_str()).c_str()) ||
                    m_pBorrowers->GetDouble("FINES_OUTSTANDING") > 0)
                {
                    m_cKept.AddString(m_pBorrowers->GetString("BORROWER_NAME").c_str());
                    continue;
                }
                // Held elsewhere: kept, and listed as kept, since the report
                // of those kept lists him too. Each borrower goes whole with
                // what is his, or not at all.
                CRecordLock lock(*m_pBorrowers);
                if (!lock.IsLocked())
                {
                    m_cKept.AddString(m_pBorrowers->GetString("BORROWER_NAME").c_str());
                    continue;
                }
                // Another station may have deleted him between reading and locking, so this is
                // tested once the lock is held. He is gone, and is therefore not listed as kept.
                if (m_pBorrowers->IsDeleted())
                    continue;
                (void)m_pBorrowers->Delete();
            }
            log.Close();
        }
    }

    if (KeptCount() > 0)
    {
        m_cKept.CWnd::EnableWindow(TRUE);
        m_cPrint.EnableWindow(TRUE);
    }
    GetDlgItem(IDCANCEL)->CWnd::EnableWindow(TRUE);
    // From here on the button closes the dialog instead of cancelling, as deletions already made
    // are not undone by it.
    SetDlgItemText(IDCANCEL, Text(IDS_DEL_CLOSE).c_str());
    m_bRan = true;
}

CDBViewOuter* CDeleteBorrowerDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    if (!pszName)
        return nullptr;
    // Both report names share the borrower view, and with it its position.
    if (strcasecmp(pszName, "OUTSTANDINGLOANS") == 0 || strcasecmp(pszName, "OUTSTANDINGFINES") == 0)
        return m_pBorrowers.get();
    const bool bLoans = strcasecmp(pszName, "BORROWERLOANS") == 0;
    if (bLoans || strcasecmp(pszName, "BORROWERFINES") == 0)
    {
        CDBViewOuter* pView = bLoans ? m_pLoans.get() : m_pFines.get();
        // Limits the loans or fines to the borrower at whom m_pBorrowers stands, so the layout has
        // to be on a borrower before it asks for either.
        pView->SetKeyPrefix(0, m_pBorrowers->GetString("BARCODE").c_str());
        return pView;
    }
    return nullptr;
}

CText CDeleteBorrowerDlg::Retrieve(const char* pszName)
{
    if (!pszName || strcasecmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    // This branch also covers the case where neither button is on. With no year selected, the text
    // ends after the caption.
    if (!IsDlgButtonChecked(IDC_BY_EXPIRY))
    {
        CText strYear;
        if (m_cYear.GetCurSel() >= 0)
            m_cYear.GetLBText(m_cYear.GetCurSel(), strYear);
        return Text(IDS_DEL_BY_YEAR) + " " + strYear;
    }
    // With Staff and External ticked this gives the opening words and a colon, the two type words,
    // the word for borrowers, and on a second line the expiry caption with the date as it was
    // typed.
    CText strCriteria = Text(IDS_DEL_INCLUDES) + ": ";
    const unsigned anWords[] = {IDS_DEL_STUDENT, IDS_DEL_STAFF, IDS_DEL_EXTERNAL, IDS_DEL_INSTITUTION};
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(s_anTypeBoxes[i]))
            strCriteria = strCriteria + Text(anWords[i]) + " ";
    return strCriteria + Text(IDS_DEL_BORROWERS) + "\n" + Text(IDS_DEL_WITH_EXPIRY) + " " +
           CText(m_cExpiry.GetWindowTextString().c_str());
}

void CDeleteBorrowerDlg::PostReport()
{
    // GetDBFile leaves both views limited to the last borrower printed. OnOK searches m_pLoans as
    // well, so that limit must not outlive the report.
    m_pLoans->ClearKeyPrefixes();
    m_pFines->ClearKeyPrefixes();
    CReportDlg::PostReport();
}
