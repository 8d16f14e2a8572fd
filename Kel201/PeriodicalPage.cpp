/*
 * Fills and controls the tab that shows one periodical's descriptive fields, and creates a linked
 * catalogue record on request. InitDialog opens the lookup views and limits entry lengths, then
 * PostInitDialog ties each lookup edit to its pair of views. From then on ShowRecord notes a
 * record number and Refresh copies the current row of the details dialog's view into the controls,
 * while SetControls opens or closes them for editing. What the user types stays in the controls
 * for the details dialog to collect. OnNewResource is the one method here that writes to the
 * tables, under locks and a transaction.
 */
#include "PeriodicalPage.h"

#include "Kel201Ids.h"
#include "PeriodicalDetailsDlg.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DlgTemplate.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"

namespace
{

// Entry limits for the publisher lookup and the location combo, fixed here because InitDialog
// takes no view field length for those two.
constexpr int kPublisherLength = 24;
constexpr int kLocationLength = 20;

// Expands to three table entries on one row: the edit, its "..." button and a text for the
// description. There is no comma at the end, so the user of the macro supplies it. The text sits 2
// units lower than the rest: with yy = 74 the edit and button are at 74 and the text at 76.
#define KEL201_LOOKUP(id, text, tip, button, desc, yy)                                                                \
    {.nID = id, .nKind = DLG_EDIT, .pszText = text, .pszTip = tip, .dwStyle = ES_AUTOHSCROLL, .x = 80, .y = yy,      \
     .cx = 50, .cy = 12, .nLabelCx = 74},                                                                             \
        {.nID = button, .nKind = DLG_BUTTON, .pszText = "...", .pszTip = "Search", .x = 132, .y = yy, .cx = 16,       \
         .cy = 12},                                                                                                   \
        {.nID = desc, .nKind = DLG_STATIC, .pszText = "", .x = 152, .y = (yy) + 2, .cx = 166, .cy = 10}

// The location label and combo start hidden, and PostInitDialog decides whether they or the
// circulation check box with its label are seen. An entry added here also needs its id in aEditIDs
// or aSearchIDs if SetControls is to switch it with the others.
const DLGITEM s_aItemsPeriodical[] = {
    {.nID = IDC_PER_CODE, .nKind = DLG_EDIT, .pszText = "Code", .pszTip = "The periodical code cannot be changed",
     .dwStyle = ES_READONLY, .x = 80, .y = 4, .cx = 44, .cy = 12, .nLabelCx = 74},
    {.nID = IDC_PER_ITEMCODE, .nKind = DLG_EDIT, .pszText = "Item code",
     .pszTip = "Item or stock code to be used in re-ordering periodical", .dwStyle = ES_AUTOHSCROLL, .x = 180, .y = 4,
     .cx = 60, .cy = 12, .nLabelCx = 50},
    {.nID = IDC_PER_TITLE, .nKind = DLG_EDIT, .pszText = "Title", .pszTip = "The current title of the periodical",
     .dwStyle = ES_AUTOHSCROLL, .x = 80, .y = 18, .cx = 322, .cy = 12, .nLabelCx = 74},
    {.nID = IDC_PER_PREVTITLE, .nKind = DLG_EDIT, .pszText = "Previous title",
     .pszTip = "The former title of the periodical", .dwStyle = ES_AUTOHSCROLL, .x = 80, .y = 32, .cx = 196, .cy = 12,
     .nLabelCx = 74},
    {.nID = IDC_PER_CHANGED, .nKind = DLG_DATEEDIT, .pszText = "Title change",
     .pszTip = "The date on which the title change was made", .x = 340, .y = 32, .cx = 62, .cy = 12, .nLabelCx = 58},
    KEL201_LOOKUP(IDC_PER_RESOURCE, "Resource title", "The catalogue record for this periodical",
                  IDC_PER_RESOURCE_SEARCH, IDC_PER_RESOURCE_DESC, 46),
    {.nID = IDC_PER_NEW_RESOURCE, .nKind = DLG_BUTTON, .pszText = "&New resource",
     .pszTip = "Create a catalogue record for this periodical", .x = 322, .y = 45, .cx = 80, .cy = 14},
    {.nID = IDC_PER_NEWISSUE, .nKind = DLG_CHECK, .pszText = "New resource for each issue",
     .pszTip = "Each issue will be catalogued in a new catalogue record", .x = 80, .y = 61, .cx = 200, .cy = 10},
    KEL201_LOOKUP(IDC_PER_SUPPLIER, "Supplier", "The name of the supplier", IDC_PER_SUPPLIER_SEARCH,
                  IDC_PER_SUPPLIER_DESC, 74),
    KEL201_LOOKUP(IDC_PER_PREVSUPPLIER, "Previous supplier", "The name of the previous supplier",
                  IDC_PER_PREVSUPPLIER_SEARCH, IDC_PER_PREVSUPPLIER_DESC, 88),
    KEL201_LOOKUP(IDC_PER_PUBLISHER, "Publisher", "The publisher of the periodical", IDC_PER_PUBLISHER_SEARCH,
                  IDC_PER_PUBLISHER_DESC, 102),
    {.nID = IDC_PER_NOTES, .nKind = DLG_EDIT, .pszText = "Notes", .pszTip = "General notes on the periodical",
     .dwStyle = ES_MULTILINE | WS_VSCROLL, .x = 80, .y = 116, .cx = 322, .cy = 40, .nLabelCx = 74},
    {.nID = IDC_PER_ORDERBY, .nKind = DLG_EDIT, .pszText = "Order by", .pszTip = "Order periodical by comment",
     .dwStyle = ES_AUTOHSCROLL, .x = 80, .y = 160, .cx = 200, .cy = 12, .nLabelCx = 74},
    {.nID = IDC_PER_TRACK, .nKind = DLG_CHECK, .pszText = "",
     .pszTip = "Use automatic circulation list for this periodical", .x = 80, .y = 177, .cx = 12, .cy = 10},
    {.nID = IDC_PER_TRACK_LABEL, .nKind = DLG_STATIC, .pszText = "Auto circulation", .x = 94, .y = 177, .cx = 100,
     .cy = 10},
    {.nID = IDC_PER_LOCATION_LABEL, .nKind = DLG_STATIC, .pszText = "Location", .dwStyle = CTS_HIDDEN, .x = 200,
     .y = 177, .cx = 48, .cy = 10},
    {.nID = IDC_PER_LOCATION, .nKind = DLG_COMBO, .dwStyle = CBS_DROPDOWNLIST | CTS_HIDDEN, .x = 252, .y = 175,
     .cx = 150, .cy = 12},
};
const CDlgTemplateReg s_regPage(IDD_PERIODICAL_PAGE, "Periodical", s_aItemsPeriodical, 410, 210);

const DLGITEM s_aLookupFindItems[] = {
    {.nID = IDC_FIND_LIST, .nKind = DLG_LISTBOX, .pszTip = "Select the supplier from the list",
     .dwStyle = LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL},
    {.nID = IDOK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_HELP_201, .nKind = DLG_BUTTON, .pszText = "&Help"},
};
// One find template serves the four lookups; PostInitDialog gives this id to each of them and
// varies only the headings.
const CDlgTemplateReg s_regLookupFind(IDD_LOOKUP_FIND, "Find: Periodicals: Kel", s_aLookupFindItems);

// The edits that SetControls makes writable in the edit state. IDC_PER_CODE is left out on purpose
// of the loop, as the code stays read-only in every state.
constexpr int aEditIDs[] = {IDC_PER_ITEMCODE, IDC_PER_TITLE,    IDC_PER_PREVTITLE,   IDC_PER_CHANGED,
                            IDC_PER_NOTES,    IDC_PER_ORDERBY,  IDC_PER_RESOURCE,    IDC_PER_SUPPLIER,
                            IDC_PER_PREVSUPPLIER, IDC_PER_PUBLISHER};
// The lookup buttons, which get their icon in InitDialog and are enabled by SetControls only in
// the edit state.
constexpr int aSearchIDs[] = {IDC_PER_RESOURCE_SEARCH, IDC_PER_SUPPLIER_SEARCH, IDC_PER_PREVSUPPLIER_SEARCH,
                              IDC_PER_PUBLISHER_SEARCH};

} // namespace

CPeriodicalPage::CPeriodicalPage(CPeriodicalDetailsDlg* pParent, int nTab, CThumbButton* pButton)
    : CTabPage(IDD_PERIODICAL_PAGE, pParent, nTab, pButton)
{
    MapCommand(IDC_PER_NEW_RESOURCE, BN_CLICKED, &CPeriodicalPage::OnNewResource);
    MapCommand(IDC_PER_RESOURCE, EN_CHANGE, &CPeriodicalPage::OnResourceChange);
    // Pairs a lookup's control ids with a pointer to the member that holds it, so one loop can
    // wire all four. The table holds no object address, which is why it can be static and shared
    // by all instances.
    struct SLookup
    {
        int nEdit;
        int nButton;
        CLookUpEdit CPeriodicalPage::*pEdit;
    };
    static const SLookup aLookups[] = {
        {IDC_PER_RESOURCE, IDC_PER_RESOURCE_SEARCH, &CPeriodicalPage::m_edResource},
        {IDC_PER_SUPPLIER, IDC_PER_SUPPLIER_SEARCH, &CPeriodicalPage::m_edSupplier},
        {IDC_PER_PREVSUPPLIER, IDC_PER_PREVSUPPLIER_SEARCH, &CPeriodicalPage::m_edPrevSupplier},
        {IDC_PER_PUBLISHER, IDC_PER_PUBLISHER_SEARCH, &CPeriodicalPage::m_edPublisher},
    };
    for (const SLookup& lookup : aLookups)
    {
        // A local copy lets the lambdas below capture the member pointer by value; they run long
        // after the loop variable is gone.
        CLookUpEdit CPeriodicalPage::*pEdit = lookup.pEdit;
        // The resource edit is skipped because its EN_CHANGE is already mapped to
        // OnResourceChange, which calls OnUpdate itself and then looks at the new-resource button.
        if (lookup.nEdit != IDC_PER_RESOURCE)
            AddCommand(lookup.nEdit, lookup.nEdit, EN_CHANGE, [this, pEdit](UINT) { (this->*pEdit).OnUpdate(this); });
        AddCommand(lookup.nButton, lookup.nButton, BN_CLICKED, [this, pEdit](UINT) { (this->*pEdit).OnButton(this); });
    }
}

CPeriodicalPage::~CPeriodicalPage() = default;

void CPeriodicalPage::DoDataExchange(CDataExchange* pDX)
{
    CTabPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PER_CODE, m_edCode);
    DDX_Control(pDX, IDC_PER_ITEMCODE, m_edItemCode);
    DDX_Control(pDX, IDC_PER_TITLE, m_edTitle);
    DDX_Control(pDX, IDC_PER_PREVTITLE, m_edPrevTitle);
    DDX_Control(pDX, IDC_PER_CHANGED, m_edChanged);
    DDX_Control(pDX, IDC_PER_RESOURCE, m_edResource);
    DDX_Control(pDX, IDC_PER_SUPPLIER, m_edSupplier);
    DDX_Control(pDX, IDC_PER_PREVSUPPLIER, m_edPrevSupplier);
    DDX_Control(pDX, IDC_PER_PUBLISHER, m_edPublisher);
    DDX_Control(pDX, IDC_PER_NOTES, m_edNotes);
    DDX_Control(pDX, IDC_PER_ORDERBY, m_edOrderBy);
    DDX_Control(pDX, IDC_PER_NEW_RESOURCE, m_btnNewResource);
    DDX_Control(pDX, IDC_PER_LOCATION, m_cbLocation);
    // Only these six texts and the two check boxes travel through UpdateData. The title-change
    // date, the lookups and the location are set directly in Refresh and read through the getters,
    // so a new field must follow one route or the other.
    DDX_Text(pDX, IDC_PER_CODE, m_strCode);
    DDX_Text(pDX, IDC_PER_TITLE, m_strTitle);
    DDX_Text(pDX, IDC_PER_PREVTITLE, m_strPrevTitle);
    DDX_Text(pDX, IDC_PER_NOTES, m_strNote);
    DDX_Text(pDX, IDC_PER_ORDERBY, m_strOrderBy);
    DDX_Text(pDX, IDC_PER_ITEMCODE, m_strItemCode);
    DDX_Check(pDX, IDC_PER_NEWISSUE, m_nNewIssue);
    DDX_Check(pDX, IDC_PER_TRACK, m_nTrack);
}

int CPeriodicalPage::InitDialog()
{
    // The lookup views are opened before the base class sets up the page, and the first one that
    // fails ends the setup with 0. PostInitDialog later hands eight of them to the lookup edits by
    // address, so they must stay members that live as long as the page.
    for (CDBViewOuter* pView : std::initializer_list<CDBViewOuter*>{
             &m_suppCode, &m_suppName, &m_prevSuppCode, &m_prevSuppName, &m_resBrlk, &m_resTitle, &m_note,
             &m_publishName, &m_publishCode})
        if (!pView->Use(0, 1))
            return 0;
    // Opened apart from the others, with a different first argument; this is the view
    // OnNewResource appends to.
    if (!m_bibres.Use(1, 1))
        return 0;
    if (!CTabPage::InitDialog())
        return 0;
    for (int nID : aSearchIDs)
        if (auto* pButton = GetDlgItemAs<CQorButton>(this, nID))
            pButton->SetIconName("IDI_SEARCH");
    // Without a details dialog or a view there are no field lengths to ask for, so these five
    // edits keep the limits they had. The publisher limit below is set either way.
    if (CDBViewOuter* pView = GetDetails() ? GetDetails()->GetView() : nullptr)
    {
        m_edCode.LimitText(pView->GetFieldLength("PERCODE"));
        m_edTitle.LimitText(pView->GetFieldLength("TITLE"));
        m_edPrevTitle.LimitText(pView->GetFieldLength("PREVTITLE"));
        m_edOrderBy.LimitText(pView->GetFieldLength("ORDERBY"));
        m_edItemCode.LimitText(pView->GetFieldLength("ITEMCODE"));
    }
    m_edPublisher.LimitText(kPublisherLength);
    return 1;
}

void CPeriodicalPage::PostInitDialog()
{
    CTabPage::PostInitDialog();
    // Holds references to this page's own edits and views, so unlike the constructor's table it is
    // built anew for the instance and cannot be static.
    struct SConfig
    {
        CLookUpEdit& edit;
        const char* pszDesc;
        const char* pszCode;
        UINT nHeadings;
        CDBViewOuter& nameView;
        CDBViewOuter& codeView;
        int nButton;
        int nDesc;
    };
    // Supplier and previous supplier use the same field names but separate pairs of views, so the
    // two lookups do not share a position in a view.
    const SConfig aConfig[] = {
        {m_edResource, "TITLE_GMD", "BRLK", IDS_201_HEAD_RESOURCE_LOOKUP, m_resTitle, m_resBrlk,
         IDC_PER_RESOURCE_SEARCH, IDC_PER_RESOURCE_DESC},
        {m_edSupplier, "SUPNAME", "SUPCODE", IDS_201_HEAD_SUPPLIER_LOOKUP, m_suppName, m_suppCode,
         IDC_PER_SUPPLIER_SEARCH, IDC_PER_SUPPLIER_DESC},
        {m_edPrevSupplier, "SUPNAME", "SUPCODE", IDS_201_HEAD_SUPPLIER_LOOKUP, m_prevSuppName, m_prevSuppCode,
         IDC_PER_PREVSUPPLIER_SEARCH, IDC_PER_PREVSUPPLIER_DESC},
        {m_edPublisher, "PUBNAME_PLACE", "PUBCODE", IDS_201_HEAD_PUBLISHER_LOOKUP, m_publishName, m_publishCode,
         IDC_PER_PUBLISHER_SEARCH, IDC_PER_PUBLISHER_DESC},
    };
    for (const SConfig& config : aConfig)
    {
        config.edit.SetDescField(config.pszDesc);
        config.edit.SetCodeField(config.pszCode);
        config.edit.SetCodeView(&config.codeView);
        config.edit.SetCodeView2(&config.nameView);
        config.edit.SetButton(config.nButton);
        config.edit.SetDescID(config.nDesc);
        config.edit.SetFindTemplate(IDD_LOOKUP_FIND);
        config.edit.SetFindHeadings(CText(config.nHeadings, true).c_str());
        config.edit.SetOption1(1);
        config.edit.SetOption2(1);
    }
    // Must stay after the loop, which has just set this option to 1 for all four lookups.
    m_edPrevSupplier.SetOption2(1000);
    const bool bAlternative = CPeriodicalDetailsDlg::IsAlternativeBuild();
    // The two builds use the same row of the page for different things: the alternative one shows
    // the location and hides automatic circulation, the other does the reverse. The unused
    // controls are disabled as well as hidden, and the combo is filled only where it is shown.
    if (bAlternative)
    {
        m_cbLocation.Fill();
        m_cbLocation.LimitText(kLocationLength);
        m_cbLocation.ShowWindow(SW_SHOW);
        GetDlgItem(IDC_PER_LOCATION_LABEL)->ShowWindow(SW_SHOW);
        for (int nID : {IDC_PER_TRACK, IDC_PER_TRACK_LABEL})
        {
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
            GetDlgItem(nID)->EnableWindow(FALSE);
        }
    }
    else
    {
        m_cbLocation.EnableWindow(FALSE);
        m_cbLocation.ShowWindow(SW_HIDE);
        GetDlgItem(IDC_PER_LOCATION_LABEL)->ShowWindow(SW_HIDE);
    }
    m_btnNewResource.SetIconName("IDI_BAR_ADD");
}

// A page without a details dialog counts as empty, so the tests for the browse state fail and the
// new-resource button stays off.
int CPeriodicalPage::State() const
{
    return GetDetails() ? GetDetails()->GetState() : CFileMainDlg::StateEmpty;
}

// Reloads only for a different record or when forced. After ShowRecord(5, false) a second
// identical call stops at the comparison, so a caller whose record has changed in place must pass
// bForce.
void CPeriodicalPage::ShowRecord(long nRecNo, bool bForce)
{
    CTabPage::ShowRecord(nRecNo, bForce);
    if (!bForce && nRecNo == m_nShownRecNo)
        return;
    // Stored before Refresh, which reads it. It is kept even if Refresh returns early because the
    // page is not open, so a later ShowRecord for the same number needs bForce to fill the page.
    m_nShownRecNo = nRecNo;
    Refresh();
}

// Does not move the view: the record number only decides between blank and filled controls, and
// the values come from whichever row the view is on. The caller must have positioned the view
// first.
void CPeriodicalPage::Refresh()
{
    if (!IsOpen() || !GetDetails())
        return;
    ++m_nRefreshes;
    // Paired with DecNoClose at the end. A return added between the two would leave the count
    // raised.
    GetDetails()->IncNoClose();
    CDBViewOuter* pView = GetDetails()->GetView();
    const bool bAlternative = CPeriodicalDetailsDlg::IsAlternativeBuild();
    if (m_nShownRecNo < 1 || !pView)
    {
        m_strCode = m_strTitle = m_strPrevTitle = m_strNote = m_strOrderBy = m_strItemCode = CText();
        m_nNewIssue = m_nTrack = 0;
        // Pushes the members just cleared into the controls, so it has to follow the assignments.
        // The date, lookups and location are not part of the exchange and are cleared one by one.
        UpdateData(FALSE);
        m_edChanged.SetWindowText(CDate());
        for (CLookUpEdit* pEdit : {&m_edResource, &m_edSupplier, &m_edPrevSupplier, &m_edPublisher})
            pEdit->SetCode("");
        if (bAlternative)
            m_cbLocation.SelectCode("");
    }
    else
    {
        m_strCode = pView->GetString("PERCODE");
        m_strTitle = pView->GetString("TITLE");
        m_strPrevTitle = pView->GetString("PREVTITLE");
        m_strNote = pView->GetString("NOTE");
        m_strOrderBy = pView->GetString("ORDERBY");
        m_strItemCode = pView->GetString("ITEMCODE");
        m_nNewIssue = pView->GetBool("NEWISSUE") ? 1 : 0;
        m_nTrack = pView->GetBool("TRACK") ? 1 : 0;
        UpdateData(FALSE);
        m_edChanged.SetWindowText(pView->GetDate("CHANGED"));
        // "0000000" is the stored form of "no resource yet": it is shown,
        // and saved back, as none.
        const CText strBrlk = pView->GetString("BRLK");
        // The number is used only for the test; a code such as "0000123" gives 123 and is passed
        // on as text with its leading zeros.
        m_edResource.SetCode(strBrlk.AsLong() == 0 ? "" : strBrlk.c_str());
        m_edSupplier.SetCode(pView->GetString("SUPCODE").c_str());
        m_edPrevSupplier.SetCode(pView->GetString("PSUPCODE").c_str());
        m_edPublisher.SetCode(pView->GetString("PUBCODE").c_str());
        if (bAlternative)
            m_cbLocation.SelectCode(pView->GetString("LOCATION").c_str());
    }
    // Comes after both branches because it tests the resource code they have just set. The button
    // is on only for a browsed periodical without a catalogue record.
    m_btnNewResource.EnableWindow(m_edResource.GetCode().IsEmpty() && State() == CFileMainDlg::StateBrowse);
    GetDetails()->DecNoClose();
}

// Edits are made read-only, which still lets the user select and copy their text, while buttons,
// check boxes and the combo have no such mode and are disabled. Nothing is touched while the
// details dialog is initialising. The new-resource button follows the same rule as in Refresh, but
// with the state passed in.
void CPeriodicalPage::SetControls(int nState)
{
    CTabPage::SetControls(nState);
    if (!IsOpen() || (GetDetails() && GetDetails()->IsInitialising()))
        return;
    const bool bEdit = nState == CFileMainDlg::StateEdit;
    m_edCode.SetReadOnly(TRUE);
    for (int nID : aEditIDs)
        if (auto* pEdit = GetDlgItemAs<CEdit>(this, nID))
            pEdit->SetReadOnly(!bEdit);
    for (int nID : aSearchIDs)
        GetDlgItem(nID)->EnableWindow(bEdit);
    GetDlgItem(IDC_PER_NEWISSUE)->EnableWindow(bEdit);
    const bool bAlternative = CPeriodicalDetailsDlg::IsAlternativeBuild();
    // Circulation stays disabled in the alternative build even while editing, since PostInitDialog
    // has hidden it there.
    GetDlgItem(IDC_PER_TRACK)->EnableWindow(bEdit && !bAlternative);
    if (bAlternative)
        m_cbLocation.EnableWindow(bEdit);
    // Not on the empty file either: there is no periodical to link.
    m_btnNewResource.EnableWindow(m_edResource.GetCode().IsEmpty() && nState == CFileMainDlg::StateBrowse);
}

void CPeriodicalPage::OnResourceChange()
{
    // Runs first, so that the test below sees the code that belongs to the new text.
    m_edResource.OnUpdate(this);
    if (m_edResource.GetCode().IsEmpty() && State() == CFileMainDlg::StateBrowse)
        m_btnNewResource.EnableWindow(TRUE);
}

CDate CPeriodicalPage::GetChanged() const
{
    CDate date;
    // Clearing on failure makes the result independent of whatever the failed read left in the
    // date.
    if (!m_edChanged.GetWindowText(date))
        date.Clear();
    return date;
}

// These getters ask the controls at the moment of the call, whereas the public text members are
// only as fresh as the last UpdateData(TRUE).
CText CPeriodicalPage::GetResourceCode() const { return m_edResource.GetCode(); }
CText CPeriodicalPage::GetSupplierCode() const { return m_edSupplier.GetCode(); }
CText CPeriodicalPage::GetPrevSupplierCode() const { return m_edPrevSupplier.GetCode(); }
CText CPeriodicalPage::GetPublisherCode() const { return m_edPublisher.GetCode(); }
CText CPeriodicalPage::GetLocationCode() const { return m_cbLocation.GetCode(); }

void CPeriodicalPage::FocusTitle()
{
    GotoDlgCtrl(&m_edTitle);
}

// Locks the periodical, appends and fills a catalogue record, writes its key into the periodical,
// and commits only when both records are written. strBrlk carries the outcome: it holds the new
// key on success and is emptied on failure, in which case the page is left as it was.
void CPeriodicalPage::OnNewResource()
{
    CPeriodicalDetailsDlg* pDetails = GetDetails();
    CDBViewOuter* pPeriod = pDetails ? pDetails->GetView() : nullptr;
    if (!pPeriod || pPeriod->RecNo() < 1)
        return;
    // The periodical is taken first, so that a periodical being edited at
    // another desk leaves no unlinked catalogue record behind.
    if (!pPeriod->Lock(0, -1))
        return;
    // Declared outside the try block because the steps after the catch depend on it.
    CText strBrlk;
    try
    {
        CDBTransaction transaction("create a catalogue record");
        strBrlk = m_bibres.AddItem(pPeriod->GetString("TITLE").c_str());
        // An empty key means nothing was appended, so the lock is not attempted. If either test
        // fails the code falls through to the IsCommitted check with nothing committed.
        if (!strBrlk.IsEmpty() && m_bibres.Lock(0, -1))
        {
            // Takes the result out of the inner block, whose braces end the log scope before the
            // catalogue record is unlocked.
            bool bWritten = false;
            {
                CLogFileScope log(m_bibres, strBrlk.c_str());
                if (log.IsOpen())
                {
                    m_bibres.Replace("GMDCODE", "TE");
                    // The periodical's ISSN goes into the catalogue record's ISBN field.
                    m_bibres.Replace("ISBN", pPeriod->GetString("ISSN"));
                    m_bibres.Replace("NOTE", pPeriod->GetString("NOTE"));
                    m_bibres.ReplaceRecord();
                    bWritten = true;
                }
                log.Close();
            }
            m_bibres.Unlock(-1);
            // The link is written only once the catalogue record has its fields, so the periodical
            // is not pointed at a half-filled record.
            if (bWritten)
            {
                CLogFileScope log(*pPeriod, strBrlk.c_str());
                if (log.IsOpen())
                {
                    pPeriod->Replace("BRLK", strBrlk);
                    pPeriod->ReplaceRecord();
                    // The log is closed before the commit, and Commit is reached only if the log
                    // opened and both replacements went through without an exception.
                    log.Close();
                    transaction.Commit();
                }
            }
        }
        // AddItem may have returned a key although a later step failed. Keeping it would make the
        // page show a link that was not committed.
        if (!transaction.IsCommitted())
            strBrlk.Empty();
    }
    catch (const CQorException&)
    {
        strBrlk.Empty();
    }
    // Reached after success, failure and a caught CQorException alike, which pairs it with the
    // lock taken at the top.
    pPeriod->Unlock(-1);
    if (strBrlk.IsEmpty())
        return;
    // The lookup and button are updated directly instead of through Refresh, as the link is the
    // only thing on the page that changed.
    m_edResource.SetCode(strBrlk.c_str());
    m_btnNewResource.EnableWindow(FALSE);
    pDetails->PositionCataloguing(strBrlk.c_str());
}
