// The Other page's Holidays sub-page; see BorrowerHolidaysPage.h.
#include "borrowers/BorrowerHolidaysPage.h"

#include "borrowers/AddHolidayDlg.h"
#include "borrowers/BorrowerDetailsDlg.h"
#include "borrowers/BorrowerOtherPage.h"

#include "KelDlg/FindDlg.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/PlaceOverArea.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LBorrhol.h"
#include "win/User.h"

#include <iterator>

namespace
{
using H = CBorrowerHolidaysPage;

constexpr unsigned IDS_END_BEFORE_START = 15152;
constexpr unsigned IDS_BORROWER = 15488;

// The custom item only marks the place for the list, which CreateFindDlg puts over it. The date
// boxes start read-only and are unlocked by SetEditable.
const DLGITEM s_items[] = {
    {.nID = H::IDC_LIST_AREA, .nKind = DLG_CUSTOM, .x = 4, .y = 4, .cx = 240, .cy = 100},
    {.nID = H::IDC_START, .nKind = DLG_DATEEDIT, .pszText = "Start", .pszTip = "First day the borrower is unavailable",
     .dwStyle = ES_READONLY, .x = 300, .y = 10, .cx = 60, .cy = 12, .nLabelCx = 40},
    {.nID = H::IDC_END, .nKind = DLG_DATEEDIT, .pszText = "End", .pszTip = "Last day the borrower is unavailable",
     .dwStyle = ES_READONLY, .x = 300, .y = 28, .cx = 60, .cy = 12, .nLabelCx = 40},
};
const CDlgTemplateReg s_reg(IDD_BORROWER_HOLIDAYS_PAGE, "Holidays", s_items, 400, 110);

const DLGITEM s_findItems[] = {
    {.nID = 2013, .nKind = DLG_LISTBOX, .pszTip = "Select the item to be displayed below",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS},
    // The list scrolls itself; the bar is kept for its id.
    {.nID = 2014, .nKind = DLG_SCROLLBAR, .dwStyle = CTS_HIDDEN},
};
const CDlgTemplateReg s_regFind(IDD_BORROWER_HOLIDAYS_FIND, "Holidays", s_findItems);

constexpr int kFindLines = 5;
constexpr int s_anTabStopsBorrowerHolidays[] = {50};
constexpr unsigned IDS_HOLIDAY_HEADINGS = 17961; // "Start\tEnd"
} // namespace

// The page follows the borrower shown in the frame: Load narrows m_pHolidays to his barcode, and
// the list and the two date boxes show that view's current record. Adding, saving and deleting
// work on the same view. The two commands pass each EN_UPDATE on to the date box it came from.
CBorrowerHolidaysPage::CBorrowerHolidaysPage(CBorrowerOtherPage* pParent, CBorrowerDetailsDlg* pFrame, int nTab,
                                             CThumbButton* pButton)
    : CFileMainDlg(IDD_BORROWER_HOLIDAYS_PAGE, pParent, 2, nTab, pButton, nullptr), m_pFrame(pFrame), m_pOther(pParent)
{
    AddCommand(IDC_START, IDC_START, EN_UPDATE, [this](UINT) { m_editStart.OnUpdate(); });
    AddCommand(IDC_END, IDC_END, EN_UPDATE, [this](UINT) { m_editEnd.OnUpdate(); });
}

CBorrowerHolidaysPage::~CBorrowerHolidaysPage() = default;

// DDX_Control ties the two members to their windows; until this has run they have no window to
// read or write.
void CBorrowerHolidaysPage::DoDataExchange(CDataExchange* pDX)
{
    CFileMainDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START, m_editStart);
    DDX_Control(pDX, IDC_END, m_editEnd);
}

// The view object is made once and kept, so a later call opens the same one again. A CException on
// the way is reported here and turned into 0, which keeps it from reaching the caller.
int CBorrowerHolidaysPage::OpenFiles()
{
    try
    {
        if (!m_pHolidays)
            m_pHolidays = std::make_unique<CLBorrhol>();
        m_pHolidays->MustUse(1, 1);
        // Nobody's periods until a borrower is loaded.
        m_pHolidays->SetKeyPrefix(0, "");
    }
    catch (const CException& e)
    {
        e.ReportError();
        return 0;
    }
    SetIndex(0, m_pHolidays.get());
    return 1;
}

CWnd* CBorrowerHolidaysPage::CreateFindDlg()
{
    auto* pFind = new CFindDlg(IDD_BORROWER_HOLIDAYS_FIND, this, 0, nullptr);
    pFind->SetIndex(0, m_pHolidays.get());
    pFind->SetListField("START_END");
    pFind->SetNumLines(kFindLines);
    pFind->SetTabStops(static_cast<int>(std::size(s_anTabStopsBorrowerHolidays)), s_anTabStopsBorrowerHolidays);
    pFind->SetHeadings(CText(IDS_HOLIDAY_HEADINGS, true).c_str());
    pFind->Create(this);
    // Placed only after Create, since there is no window to move before that.
    PlaceOverArea(*this, IDC_LIST_AREA, *pFind, true);
    return pFind;
}

// Does nothing when the record is already loaded: after Load(12, false) a second Load(12, false)
// returns at once, while Load(12, true) reads the barcode again. That is needed when the record's
// contents changed under the same number.
void CBorrowerHolidaysPage::Load(long nRecNo, bool bForce)
{
    if (!bForce && nRecNo == m_nRecNo)
        return;
    m_nRecNo = nRecNo;
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    // The barcode comes from the frame's current record, not from a seek to nRecNo, so the frame
    // must already stand on nRecNo when it calls. A number below 1, or no view, gives an empty
    // barcode.
    const CText strBarcode = pView && nRecNo >= 1 ? pView->GetString("BARCODE", 0) : CText();
    // The key holds the barcode padded to its width: a longer barcode's
    // periods are not his.
    if (m_pHolidays && m_pHolidays->IsOpen())
        m_pHolidays->SetKeyPrefix(0, strBarcode.c_str());
    OnGoTop();
}

void CBorrowerHolidaysPage::Redraw()
{
    IncNoClose();
    // The null test stands before RecNo, so a page whose view was not made yet shows empty boxes.
    // The dates are written in format -2, the one ValidRecord and Save use to read them back; a
    // change has to be made in all three.
    const bool bEmpty = GetState() == StateEmpty || !m_pHolidays || m_pHolidays->RecNo() <= 0;
    m_editStart.SetWindowText(bEmpty ? "" : m_pHolidays->GetDate("START").Export(-2).AllTrim().c_str());
    m_editEnd.SetWindowText(bEmpty ? "" : m_pHolidays->GetDate("END").Export(-2).AllTrim().c_str());
    DecNoClose();
}

void CBorrowerHolidaysPage::SetEditable(bool bEditable)
{
    m_editStart.SetReadOnly(bEditable ? FALSE : TRUE);
    m_editEnd.SetReadOnly(bEditable ? FALSE : TRUE);
}

// Until the frame is initialised the call is dropped. After that the state also goes to the Other
// page's toolbar, and only StateEdit unlocks the dates.
void CBorrowerHolidaysPage::SetControls(int nState)
{
    if (!m_pFrame || !m_pFrame->IsInitialised())
        return;
    CFileMainDlg::SetControls(nState);
    if (m_pOther)
        m_pOther->SetListToolbar(nState);
    SetEditable(nState == StateEdit);
}

// Reads the current record without a check of its own; Save and PreDelete make sure of a view and
// a record before they call it.
CText CBorrowerHolidaysPage::LogTitle()
{
    return m_pHolidays->GetString("BORRCODE").AllTrim() + " " + m_pHolidays->GetDate("START").Export(-2).AllTrim() +
           " " + m_pHolidays->GetDate("END").Export(-2).AllTrim();
}

// Asks for the period first and takes the lock only afterwards, so nothing is held while the
// dialog is open. Returns 1 only when the record was appended.
int CBorrowerHolidaysPage::PreAdd()
{
    CAddHolidayDlg dlg(this);
    if (dlg.DoModal() != IDOK || !dlg.IsAccepted() || !m_pHolidays)
        return 0;
    CWaitScope wait(*this);
    CDBViewOuter* pView = m_pFrame ? m_pFrame->GetView() : nullptr;
    const CText strBarcode = pView ? pView->GetString("BARCODE", 0) : CText();
    const long nBefore = m_pHolidays->RecNo();
    const CDate start = dlg.GetStart();
    const CDate end = dlg.GetEnd();
    bool bAdded = false;
    Guarded([&] {
        // A return in here leaves only the lambda: bAdded stays false and the code below it
        // restores the page.
        CHeldLogicalLock lock(*m_pHolidays);
        if (!lock.IsHeld())
            return;
        // Built from the dialog's dates, as LogTitle would name the record the view stands on and
        // not the new one.
        const CText strTitle =
            CText(strBarcode).AllTrim() + " " + start.Export(-2).AllTrim() + " " + end.Export(-2).AllTrim();
        bAdded = AppendLogged(*m_pHolidays, strTitle.c_str(), [&] {
            m_pHolidays->Replace("BORRCODE", strBarcode);
            m_pHolidays->Replace("START", start);
            m_pHolidays->Replace("END", end);
        });
    });
    if (!bAdded)
    {
        // The failed attempt may have moved the view, so it goes back to the period shown before,
        // if there was one, and boxes and list are set to match.
        if (nBefore > 0)
            m_pHolidays->GoTo(nBefore);
        Redraw();
        PositionFindDlg(0);
    }
    return bAdded ? 1 : 0;
}

int CBorrowerHolidaysPage::ValidRecord()
{
    CDate start, end;
    (void)start.Import(CText(m_editStart.GetWindowTextString()).AllTrim().c_str(), -2);
    (void)end.Import(CText(m_editEnd.GetWindowTextString()).AllTrim().c_str(), -2);
    // One day is a valid period: 10 May to 10 May passes, 10 May to 9 May brings the message, puts
    // the focus in End and returns 0.
    if (!(start > end))
        return 1;
    MessageBoxA(CText(IDS_END_BEFORE_START, true).c_str(), CText(IDS_BORROWER, true).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    m_editEnd.SetFocus();
    return 0;
}

void CBorrowerHolidaysPage::Save()
{
    if (!m_pHolidays || m_pHolidays->RecNo() <= 0)
        return;
    CWaitScope wait(*this);
    Guarded([&] {
        // The title is made before the dates are replaced, so the log names the period by its old
        // dates. Without an open log nothing is written.
        CLogFileScope log(*m_pHolidays, LogTitle().c_str());
        if (!log.IsOpen())
            return;
        CDate start, end;
        (void)start.Import(CText(m_editStart.GetWindowTextString()).AllTrim().c_str(), -2);
        (void)end.Import(CText(m_editEnd.GetWindowTextString()).AllTrim().c_str(), -2);
        m_pHolidays->Replace("START", start);
        m_pHolidays->Replace("END", end);
        m_pHolidays->ReplaceRecord();
        log.Close();
    });
}

// AskDelete stands last in the test, so the user is asked only when there is a record to delete.
// Returns 1 only if Delete was reached and came back.
int CBorrowerHolidaysPage::PreDelete()
{
    if (!m_pHolidays || m_pHolidays->RecNo() <= 0 || !AskDelete())
        return 0;
    CWaitScope wait(*this);
    bool bDeleted = false;
    Guarded([&] {
        CRecordLock lock(*m_pHolidays, 0);
        if (!lock.IsLocked())
            return;
        // Declared after the lock and so destroyed before it: the record stays locked until the
        // log is done. The title has to be read while the record still exists.
        CLogFileScope log(*m_pHolidays, LogTitle().c_str());
        if (!log.IsOpen())
            return;
        m_pHolidays->Delete();
        bDeleted = true;
        log.Close();
    });
    return bDeleted ? 1 : 0;
}
