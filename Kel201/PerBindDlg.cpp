/*
 * Gathers issues of a periodical into a list and turns that list into one new binder copy.
 * InitDialog opens the table views and builds the resource list as a child window; a choice there
 * arrives in OnResourceChosen, which narrows m_bindable to the copies of that resource. Issues
 * reach the to-bind list by selection (OnAddIssues) or by barcode (OnScan), and either way the row
 * carries the copy's record number, which is what OnOK binds by. OnOK takes the copy table's
 * logical lock, works out the copy number, checks for a duplicate barcode and then writes the
 * binder and its group records in one transaction.
 */
#include "PerBindDlg.h"

#include "BinderResourceFindDlg.h"
#include "IssuesIds.h"
#include "Kel201Ids.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/Barcode.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorButton.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/SystemParameters.h"
#include "win/Wnd.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{

// Bit tested in m_nCurrentBuild: when it is set, OnOK also stores the periodical's location in the
// binder.
constexpr unsigned kBuildAlternative = 0x200;
// Another desk adding a copy holds the copies' lock for a moment only.
constexpr std::chrono::milliseconds kLockWait{1000};
constexpr const char* kResources = "Resources";

// Both issue boxes allow several rows to be selected, so their handlers walk the rows instead of
// asking for one current row. IDC_BIND_RESOURCES_AREA is a placeholder: InitDialog lays the
// resource list over it.
const DLGITEM s_aItemsPerBind[] = {
    {.nID = IDC_BIND_SCAN, .nKind = DLG_EDIT, .pszText = "Issue barcode",
     .pszTip = "Enter or scan the barcode of the item to add to the binder", .dwStyle = ES_AUTOHSCROLL, .x = 86,
     .y = 4, .cx = 100, .cy = 12, .nLabelCx = 80},
    {.nID = IDC_BIND_SCAN_ADD, .nKind = DLG_BUTTON, .pszText = "Add", .pszTip = "Add the item to the binder", .x = 192,
     .y = 3, .cx = 40, .cy = 14},
    {.nKind = DLG_STATIC, .pszText = kResources, .x = 4, .y = 22, .cx = 100, .cy = 10},
    {.nID = IDC_BIND_RESOURCES_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 34, .cx = 392, .cy = 58},
    {.nID = IDC_BIND_ISSUES, .nKind = DLG_LISTBOX, .pszText = "Issues",
     .dwStyle = LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL, .x = 4, .y = 110, .cx = 170,
     .cy = 70},
    {.nID = IDC_BIND_ADD_ISSUES, .nKind = DLG_BUTTON, .pszText = "+", .pszTip = "Add issue(s)", .x = 178, .y = 130,
     .cx = 20, .cy = 14},
    {.nID = IDC_BIND_TO_BIND, .nKind = DLG_LISTBOX, .pszText = "Issues to bind",
     .dwStyle = LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL, .x = 202, .y = 110,
     .cx = 170, .cy = 70},
    {.nID = IDC_BIND_REMOVE_ISSUES, .nKind = DLG_BUTTON, .pszText = "-", .pszTip = "Remove issue(s)", .x = 376,
     .y = 130, .cx = 20, .cy = 14},
    {.nID = IDC_BIND_RESOURCE, .nKind = DLG_EDIT, .pszText = "Binder Resource", .dwStyle = ES_AUTOHSCROLL, .x = 86,
     .y = 188, .cx = 60, .cy = 12, .nLabelCx = 80},
    {.nID = IDC_BIND_RESOURCE_SEARCH, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .x = 150, .y = 188,
     .cx = 16, .cy = 12},
    {.nID = IDC_BIND_RESOURCE_DESC, .nKind = DLG_STATIC, .pszText = "", .x = 170, .y = 190, .cx = 226, .cy = 10},
    {.nID = IDC_BIND_BARCODE, .nKind = DLG_EDIT, .pszText = "Binder Barcode", .dwStyle = ES_AUTOHSCROLL, .x = 86,
     .y = 204, .cx = 100, .cy = 12, .nLabelCx = 80},
    {.nID = IDC_BIND_DESC, .nKind = DLG_EDIT, .pszText = "Binder Description", .dwStyle = ES_AUTOHSCROLL, .x = 86,
     .y = 220, .cx = 200, .cy = 12, .nLabelCx = 80},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "Save", .pszTip = "Save", .x = 78, .y = 240, .cx = 52, .cy = 14},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel", .x = 138, .y = 240, .cx = 52, .cy = 14},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help", .x = 198, .y = 240, .cx = 52, .cy = 14},
};
const CDlgTemplateReg s_regPerBind(IDD_PER_BIND, "Bind issues: Periodical Details: Periodicals: Kel", s_aItemsPerBind,
                                   400, 260);

const DLGITEM s_aResourceItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the resource",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_HSCROLL},
};
const CDlgTemplateReg s_regResources(IDD_BIND_RESOURCES, "Resources", s_aResourceItems);

CText Text(UINT nID)
{
    return CText(nID, true);
}

// Appends one record under its change log and its own lock, which fnFill
// fills; 0 when written, else the text that says why not (the caller's
// transaction then takes back whatever was begun). A table locked at
// another workstation refuses the lock of the new record: nInUse.
template <class TFill>
UINT AppendLocked(CDBView& view, const CText& strLog, UINT nInUse, TFill fnFill)
{
    // The log is opened before the append, so a log that will not open leaves the table untouched.
    CLogFileScope log(view, strLog.c_str());
    if (!log.IsOpen())
        return IDS_201_BINDER_NO_LOG;
    if (!view.AppendBlank())
        return IDS_201_BINDER_NOT_ADDED;
    // The lock can be taken only now, as the record did not exist before the append. Being
    // declared after the log, it is also destroyed before it.
    CRecordLock lock(view, 1);
    if (!lock.IsLocked())
        return nInUse;
    // fnFill runs once log and lock are both held. Its Replace calls must go to this same view,
    // because that is the one written by ReplaceRecord.
    fnFill();
    view.ReplaceRecord();
    return 0;
}

} // namespace

// Null strings are taken as empty, so the members can be used without a test. The views are not
// open yet: that is left to InitDialog, which can report a failure.
CPerBindDlg::CPerBindDlg(CWnd* pParent, CPermission* pPermission, const char* pszBrlk, const char* pszLocation)
    : CQorDlg(IDD_PER_BIND, pParent, 1, pPermission), m_sPeriodicalBrlk(pszBrlk ? pszBrlk : ""),
      m_sLocation(pszLocation ? pszLocation : "")
{
    MapCommand(IDC_BIND_SCAN_ADD, BN_CLICKED, &CPerBindDlg::OnScan);
    MapCommand(IDC_BIND_ADD_ISSUES, BN_CLICKED, &CPerBindDlg::OnAddIssues);
    MapCommand(IDC_BIND_REMOVE_ISSUES, BN_CLICKED, &CPerBindDlg::OnRemoveIssues);
    MapCommand(IDC_BIND_ISSUES, LBN_SELCHANGE, &CPerBindDlg::UpdateButtons);
    MapCommand(IDC_BIND_TO_BIND, LBN_SELCHANGE, &CPerBindDlg::UpdateButtons);
    MapCommand(IDC_BIND_BARCODE, EN_CHANGE, &CPerBindDlg::UpdateButtons);
    MapCommand(IDC_BIND_DESC, EN_CHANGE, &CPerBindDlg::UpdateButtons);
    // Typing in the scan box makes Add the default button, so that Enter, which many scanners send
    // after the code, runs OnScan and not Save.
    AddCommand(IDC_BIND_SCAN, IDC_BIND_SCAN, EN_CHANGE, [this](UINT) { SetDefID(IDC_BIND_SCAN_ADD); });
    // The edit handles the change first, because UpdateButtons then reads the code from it.
    AddCommand(IDC_BIND_RESOURCE, IDC_BIND_RESOURCE, EN_CHANGE, [this](UINT) {
        m_edResource.OnUpdate(this);
        UpdateButtons();
    });
    // The finder works directly on m_binderTitle and leaves it on the chosen record, from which
    // the BRLK is read. The RecNo test covers an OK with no record chosen.
    AddCommand(IDC_BIND_RESOURCE_SEARCH, IDC_BIND_RESOURCE_SEARCH, BN_CLICKED, [this](UINT) {
        CBinderResourceFindDlg find(this);
        find.SetIndex(0, &m_binderTitle);
        find.SetField("TITLE_GMD");
        find.SetNumLines(5);
        find.SetSetting2(1000);
        if (find.DoModal() == IDOK && m_binderTitle.RecNo() > 0)
            m_edResource.SetCode(m_binderTitle.GetString("BRLK").c_str());
        UpdateButtons();
    });
    MapMessage(WM_FINDDLG_CHOSEN, &CPerBindDlg::OnResourceChosen);
}

// The child window goes before its object, and both go before the views the list reads, since
// members are destroyed after this body. If InitDialog stopped early the pointer is still null,
// and deleting null does nothing.
CPerBindDlg::~CPerBindDlg()
{
    if (m_pResources && m_pResources->IsOpen())
        m_pResources->DestroyWindow();
    delete m_pResources;
}

void CPerBindDlg::DoDataExchange(CDataExchange* pDX)
{
    CQorDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BIND_ISSUES, m_lbIssues);
    DDX_Control(pDX, IDC_BIND_TO_BIND, m_lbToBind);
    DDX_Control(pDX, IDC_BIND_RESOURCE, m_edResource);
}

// Returns 0 at the first view that will not open or on a CException, so the steps after the loop
// can count on every view being open.
int CPerBindDlg::InitDialog()
{
    if (!CQorDlg::InitDialog())
        return 0;
    try
    {
        CDBView* aViews[] = {&m_resTitle, &m_resBRLK, &m_binderTitle, &m_binderBRLK, &m_overflow,
                             &m_owned,    &m_owning, &m_bindable,    &m_copyBRLK,   &m_copyBarcode};
        // The first argument is 1 for just m_copyBRLK and m_owning, the two views OnOK appends to.
        for (CDBView* pView : aViews)
            if (!pView->Use(pView == &m_copyBRLK || pView == &m_owning ? 1 : 0, 1))
                return 0;
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    const struct
    {
        int nID;
        const char* pszIcon;
    } aIcons[] = {{IDC_BIND_SCAN_ADD, "IDI_BAR_ADD"},
                  {IDC_BIND_RESOURCE_SEARCH, "IDI_BAR_FIND"},
                  {IDC_BIND_ADD_ISSUES, "IDI_BAR_PLUS"},
                  {IDC_BIND_REMOVE_ISSUES, "IDI_BAR_MINUS"}};
    for (const auto& icon : aIcons)
        if (auto* pButton = GetDlgItemAs<CQorButton>(this, icon.nID))
            pButton->SetIconName(icon.pszIcon);
    // Record numbers serve both m_resBRLK and m_resTitle, so the record found by BRLK can position
    // a list that is ordered by title. When the periodical's resource is not found, the list
    // starts at record 1.
    const long nRecNo = m_resBRLK.Seek(m_resBRLK.Key(m_sPeriodicalBrlk.c_str())) ? m_resBRLK.RecNo() : 1;
    m_pResources = new CFindDlg(IDD_BIND_RESOURCES, this, 0, nullptr);
    m_pResources->SetIndex(0, &m_resTitle);
    m_pResources->SetField("TITLE_GMD_SOR");
    m_pResources->SetNumLines(7);
    m_pResources->SetHorizontalExtent(1000);
    m_pResources->Create(this);
    PlaceOverArea(*this, IDC_BIND_RESOURCES_AREA, *m_pResources, true);
    // The list and m_resBRLK must end up on the same record: PostInitDialog takes the first key
    // prefix from the current record of m_resBRLK.
    m_pResources->SendMessage(WM_FINDDLG_GOTO, 0, nRecNo);
    (void)m_resBRLK.GoTo(nRecNo);
    return 1;
}

void CPerBindDlg::PostInitDialog()
{
    CQorDlg::PostInitDialog();
    m_lbIssues.SetView(&m_bindable);
    m_lbIssues.SetField("BARCODE_COMMENT");
    const int aStops[] = {50};
    m_lbIssues.SetTabStops(1, aStops);
    m_lbIssues.SetHorizontalExtent(1000);
    m_lbToBind.SetTabStops(1, aStops);
    m_lbToBind.SetHorizontalExtent(1000);
    // Set before the first fill, so that the box is filled with this resource's copies and not
    // from the whole view.
    m_bindable.SetKeyPrefix(0, m_resBRLK.GetString("BRLK", 0).c_str());
    RefreshIssues();
    m_edResource.SetDescField("TITLE_GMD");
    m_edResource.SetCodeField("BRLK");
    m_edResource.SetFindHeadings(CText(IDS_201_HEAD_RESOURCE_LOOKUP, true).c_str());
    m_edResource.SetCodeView(&m_binderBRLK);
    m_edResource.SetCodeView2(&m_binderTitle);
    m_edResource.SetButton(IDC_BIND_RESOURCE_SEARCH);
    m_edResource.SetDescID(IDC_BIND_RESOURCE_DESC);
    // The binder starts on the periodical's own resource and with a default description. If the
    // periodical has a resource, just the issues and a binder barcode are then needed to enable
    // Save.
    m_edResource.SetCode(m_sPeriodicalBrlk.c_str());
    SetDlgItemText(IDC_BIND_DESC, Text(IDS_201_BINDER).c_str());
    GotoDlgCtrl(&m_edResource);
    UpdateButtons();
}

LRESULT CPerBindDlg::OnResourceChosen(WPARAM wParam, LPARAM lParam)
{
    if (m_resBRLK.GoTo(static_cast<long>(lParam)))
    {
        // The to-bind list is left alone when the resource changes, so one binder can take issues
        // picked under several resources.
        m_bindable.SetKeyPrefix(0, m_resBRLK.GetString("BRLK", 0).c_str());
        RefreshIssues();
    }
    // Posted and not sent, so the list deals with the reply after this handler has returned.
    if (wParam && m_pResources)
        m_pResources->PostMessage(WM_FINDDLG_REPLY, 1, lParam);
    UpdateButtons();
    return 0;
}

void CPerBindDlg::RefreshIssues()
{
    m_lbIssues.Refill();
}

// Compares record numbers and not the row text, so issues that read alike are still told apart.
bool CPerBindDlg::IsListed(long nRecNo) const
{
    for (int i = 0; i < m_lbToBind.GetCount(); ++i)
        if (static_cast<long>(m_lbToBind.GetItemData(i)) == nRecNo)
            return true;
    return false;
}

// Returns until the window is open, since the controls it enables must exist. Boxes holding
// nothing but blanks count as empty, so they keep Save disabled.
void CPerBindDlg::UpdateButtons()
{
    if (!IsOpen())
        return;
    GetDlgItem(IDC_BIND_ADD_ISSUES)->EnableWindow(m_lbIssues.GetSelCount() > 0);
    GetDlgItem(IDC_BIND_REMOVE_ISSUES)->EnableWindow(m_lbToBind.GetSelCount() > 0);
    GetDlgItem(IDOK)->EnableWindow(m_lbToBind.GetCount() > 0 && !m_edResource.GetCode().AllTrim().IsEmpty() &&
                                   !GetDlgItemText(IDC_BIND_BARCODE).AllTrim().IsEmpty() &&
                                   !GetDlgItemText(IDC_BIND_DESC).AllTrim().IsEmpty());
}

void CPerBindDlg::OnAddIssues()
{
    for (int i = 0; i < m_lbIssues.GetCount(); ++i)
    {
        // GetSel gives 0 for an unselected row and a negative value on error; both are passed
        // over.
        if (m_lbIssues.GetSel(i) <= 0)
            continue;
        const long nRecNo = m_lbIssues.GetRecNo(i);
        // An issue already listed is skipped, so pressing + twice on the same row adds it once.
        if (IsListed(nRecNo))
            continue;
        CText strText;
        m_lbIssues.GetText(i, strText);
        const int nIndex = m_lbToBind.AddString(strText.c_str());
        m_lbToBind.SetItemData(nIndex, static_cast<DWORD_PTR>(nRecNo));
    }
    RefreshIssues();
    GotoDlgCtrl(&m_edResource);
    m_edResource.SetSel(0, -1);
    UpdateButtons();
}

void CPerBindDlg::OnRemoveIssues()
{
    // Goes from the last row up, because DeleteString moves the later rows up by one. With rows 1
    // and 2 selected, deleting 2 first leaves row 1 where it was.
    for (int i = m_lbToBind.GetCount() - 1; i >= 0; --i)
        if (m_lbToBind.GetSel(i) > 0)
            m_lbToBind.DeleteString(i);
    UpdateButtons();
}

void CPerBindDlg::Refuse(UINT nText)
{
    MessageBoxA(Text(nText).c_str(), Text(IDS_201_ADD).c_str(), MB_OK | MB_ICONINFORMATION);
}

// Takes one scanned barcode into the to-bind list. A refused code stays in the box to be
// corrected; an accepted one, even if it was listed already, clears the box for the next scan.
void CPerBindDlg::OnScan()
{
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strTyped = GetDlgItemText(IDC_BIND_SCAN);
    // The stored form of the typed barcode, sought whole (Key pads it).
    const CText strStored = params.Rearrange(strTyped.c_str());
    if (strTyped.AllTrim().IsEmpty())
        Refuse(IDS_201_SCAN_BLANK);
    else if (!m_copyBarcode.Seek(m_copyBarcode.Key(strStored.c_str())))
        Refuse(IDS_201_SCAN_INVALID);
    else
    {
        // The group records hold the barcode as the copy record stores it, so that form is sought
        // and not the typed one.
        const CText strCopy = m_copyBarcode.GetString("BARCODE", 0);
        // Three rules are kept here: an issue belongs to one binder at most, a binder cannot go
        // into a binder, and the barcode entered for the new binder cannot be one of its own
        // issues.
        if (m_owned.Seek(m_owned.Key(strCopy.c_str())))
            Refuse(IDS_201_SCAN_IN_BINDER);
        else if (m_owning.Seek(m_owning.Key(strCopy.c_str())) ||
                 strStored == params.Rearrange(GetDlgItemText(IDC_BIND_BARCODE).c_str()))
            Refuse(IDS_201_SCAN_BINDER);
        else
        {
            const long nRecNo = m_copyBarcode.RecNo();
            if (!IsListed(nRecNo))
            {
                const int nIndex = m_lbToBind.AddString(m_copyBarcode.GetString("BARCODE_COMMENT").c_str());
                m_lbToBind.SetItemData(nIndex, static_cast<DWORD_PTR>(nRecNo));
            }
            SetDlgItemText(IDC_BIND_SCAN, "");
        }
    }
    // Focus returns to the box with its text selected, so the next scan overwrites what is left
    // there.
    auto* pScan = GetDlgItemAs<CEdit>(this, IDC_BIND_SCAN);
    GotoDlgCtrl(pScan);
    pScan->SetSel(0, -1);
    UpdateButtons();
}

void CPerBindDlg::OnOK()
{
    CSystemParameters& params = CQorControl::m_sParams;
    const CText strBrlk = m_edResource.GetCode().AllTrim();
    // The seek also puts m_resBRLK on the binder's resource, from which the class number, suffix
    // and BRLK are copied below.
    if (strBrlk.IsEmpty() || !m_resBRLK.Seek(m_resBRLK.Key(strBrlk.c_str())))
    {
        MessageBoxA(Text(IDS_201_NO_BINDER_RESOURCE).c_str(), Text(IDS_201_BINDING_ERROR).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Taken before the copy numbers and the barcode are checked and held until the binder is
    // written, so another desk that respects this lock cannot take the same copy number in
    // between.
    CHeldLogicalLock lock(m_copyBRLK, kLockWait);
    if (!lock.IsHeld())
    {
        MessageBoxA(Text(IDS_201_COPIES_IN_USE).c_str(), Text(IDS_201_BINDING_ERROR).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Finds the highest copy number of the resource. Copies 1, 2 and 5 give the binder number 6,
    // so gaps are not filled; a resource without copies gives 1.
    long nCopyNum = 0;
    m_copyBRLK.SetKeyPrefix(0, strBrlk.c_str());
    for (int bOn = m_copyBRLK.GoTop(); bOn; bOn = m_copyBRLK.Skip(1))
        nCopyNum = std::max(nCopyNum, m_copyBRLK.GetLong("COPYNUM"));
    // The prefix serves the count alone and is lifted before m_copyBRLK is used to append.
    m_copyBRLK.ClearKeyPrefixes();
    const CText strTyped = GetDlgItemText(IDC_BIND_BARCODE);
    // The duplicate check seeks the form the binder is stored in.
    const CText strStored = params.Rearrange(strTyped.c_str());
    if (m_copyBarcode.Seek(m_copyBarcode.Key(strStored.c_str())))
    {
        MessageBoxA(Text(IDS_201_DUPLICATE_BINDER).c_str(), Text(IDS_201_BINDING_ERROR).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::vector<long> aIssues;
    for (int i = 0; i < m_lbToBind.GetCount(); ++i)
        aIssues.push_back(static_cast<long>(m_lbToBind.GetItemData(i)));
    // The binder, its group records and its accession number are one change.
    UINT nFailure = 0;
    // Declared outside the block because it is still needed after the transaction has ended.
    bool bNumberTaken = false;
    {
        // Leaving this block without Commit takes back the binder together with its group records.
        // The messages come after the block, so no transaction is open while the operator reads
        // them.
        CDBTransaction transaction("create a binder");
        // An accession number is taken only when REFNO uses it, so none is
        // ever given back over another desk's.
        bNumberTaken = !params.GetMatchBar();
        // With barcode matching on, REFNO is the first six characters of the typed barcode:
        // "1234567" gives "123456". Otherwise the next accession number is drawn.
        const CText strRefNo = bNumberTaken ? params.GrabNextAccession() : strTyped.Left(6);
        const CText strResourceBrlk = m_resBRLK.GetString("BRLK", 0);
        nFailure = AppendLocked(m_copyBRLK, strResourceBrlk, IDS_201_BINDER_COPIES_LOCKED, [&] {
            m_copyBRLK.Replace("BARCODE", strStored);
            m_copyBRLK.Replace("BRLK", strResourceBrlk);
            m_copyBRLK.Replace("DEWCLASS", m_resBRLK.GetString("CLASSN"));
            m_copyBRLK.Replace("DEWSUFFIX", m_resBRLK.GetString("DEWSUFFIX"));
            m_copyBRLK.Replace("SCHOOL", params.GetSchoolNum());
            m_copyBRLK.Replace("BINDER", true);
            m_copyBRLK.Replace("RECEIVED", CDate::GetSysDate());
            m_copyBRLK.Replace("STATUS", "A");
            m_copyBRLK.Replace("COMMENT", GetDlgItemText(IDC_BIND_DESC));
            m_copyBRLK.Replace("TOBIND", false);
            if ((CQorComponent::m_nCurrentBuild & kBuildAlternative) != 0)
                m_copyBRLK.Replace("LOCATION", m_sLocation);
            m_copyBRLK.Replace("REFNO", strRefNo);
            m_copyBRLK.Replace("COPYNUM", nCopyNum + 1);
        });
        // A separate view visits the issues by record number, so m_copyBarcode is not moved. If it
        // will not open, the binder just appended is taken back too.
        CCopyBarcode issue;
        if (nFailure == 0 && !issue.Use(0, 1))
            nFailure = IDS_201_BINDER_NOT_ADDED;
        // Stops at the first failure, which then leaves the transaction uncommitted.
        for (size_t i = 0; nFailure == 0 && i < aIssues.size(); ++i)
        {
            if (!issue.GoTo(aIssues[i]))
                continue;
            const CText strIssue = issue.GetString("BARCODE", 0);
            // An issue may have been bound since it was listed, and OnAddIssues makes no such test
            // itself. It is passed over here, so no second group record is added for it.
            if (m_owned.Seek(m_owned.Key(strIssue.c_str())))
                continue;
            nFailure = AppendLocked(m_owning, strResourceBrlk, IDS_201_BINDER_GROUPS_LOCKED, [&] {
                m_owning.Replace("OWNING", strStored);
                m_owning.Replace("OWNED", strIssue);
            });
        }
        if (nFailure == 0)
            transaction.Commit();
    }
    if (nFailure != 0)
    {
        // The number went back with the rest: read it again as stored.
        if (bNumberTaken)
            (void)params.LoadL9Appl();
        MessageBoxA(Text(nFailure).c_str(), Text(IDS_201_BINDING_ERROR).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_sLastBinder = strTyped;
    // Prepares for the next binder: the barcode is counted up by one step, and the emptied list
    // makes UpdateButtons disable Save until another issue is added.
    SetDlgItemText(IDC_BIND_BARCODE, CBarcode(m_sLastBinder.AllTrim()).Inc().c_str());
    m_lbToBind.ResetContent();
    RefreshIssues();
    MessageBoxA(Text(IDS_201_BINDER_CREATED).c_str(), Text(IDS_201_CREATE_BINDER).c_str(), MB_OK | MB_ICONINFORMATION);
    lock.Release();
    UpdateButtons();
}
