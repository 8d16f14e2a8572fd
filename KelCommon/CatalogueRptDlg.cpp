// The catalogues' restriction dialog; see the header.
#include "CatalogueRptDlg.h"

#include "HeadingTitleIndex.h"

#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "QORDB32/QorException.h"

#include <strings.h>

#include <initializer_list>
#include <utility>

namespace
{

CText Pad(const CText& str, int nLength)
{
    return str.Pad(nLength);
}

// A line of the criteria range blocks: indented by ten, 40 characters.
CText Line(const CText& str)
{
    // The 30 blanks appended before the cut guarantee 40 characters even for an empty text. With
    // the indent of ten, the text itself has room for 30 characters and the rest is cut off.
    return (CText(10, ' ') + str + CText(30, ' ')).Left(40);
}

CText EditText(const CEdit& edit)
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

// A block listing descriptions: full width in the criteria text, trimmed
// and joined in the concise one.
void AddListBlock(CText& strCriteria, CText& strConcise, const CText& strLabel, const std::vector<CText>& vecFull,
                  const std::vector<CText>& vecShort)
{
    // Without entries the label is left out too, so a list in which nothing was chosen does not
    // appear in either text.
    if (vecFull.empty())
        return;
    strCriteria += Pad(strLabel + ":", 30) + "\n";
    for (const CText& str : vecFull)
        strCriteria += str + "\n";
    strCriteria += "\n";
    strConcise += strLabel + " ";
    for (size_t i = 0; i < vecShort.size(); ++i)
        strConcise += (i ? ", " : "") + vecShort[i];
    strConcise += "\n";
}

} // namespace

// An id of 0 gives an empty text without a lookup, so a catalogue can leave out texts it has no
// use for. The include combo's entries are not loaded here; InitDialog takes them from
// vecIncludeTexts.
void SCatalogueSetup::LoadTexts(const SCatalogueTextIds& ids, const CStringTable* pTexts)
{
    const auto text = [pTexts](UINT nID) { return nID ? CText(nID, true, false, pTexts) : CText(); };
    strReport = text(ids.nReport);
    strNothing = text(ids.nNothing);
    strFileOpen = text(ids.nFileOpen);
    strTableFailed = text(ids.nTableFailed);
    strRestrictions = text(ids.nRestrictions);
    strRange = text(ids.nRange);
    strFrom = text(ids.nFrom);
    strTo = text(ids.nTo);
    strFirstHeading = text(ids.nFirstHeading);
    strDepartment = text(ids.nDepartment);
    strCallNumbers = text(ids.nCallNumbers);
    strLoanCategories = text(ids.nLoanCategories);
    strLocations = text(ids.nLocations);
    strBlank = text(ids.nBlank);
    strSites = text(ids.nSites);
    strLocalOnly = text(ids.nLocalOnly);
    strAllSites = text(ids.nAllSites);
    strCatalogued = text(ids.nCatalogued);
    strPublished = text(ids.nPublished);
    strAnd = text(ids.nAnd);
    strGMD = text(ids.nGMD);
    strInclude = text(ids.nInclude);
}

// Takes over the titles table, which must not be null: InitDialog and the destructor use it
// without a test. The table itself is only created in InitDialog.
CCatalogueRptDlg::CCatalogueRptDlg(int nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                                   SCatalogueSetup setup, std::unique_ptr<CCatalogueTitlesTable> pTitles)
    : CCallRangeDlg(nIDTemplate, pParent, pszPrefix, "", 1, pPermission), m_setup(std::move(setup)),
      m_pTitles(std::move(pTitles))
{
    MapCommand(IDC_CAT_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_CAT_DATE_FROM, EN_UPDATE, &CCatalogueRptDlg::OnUpdateDateFrom);
    MapCommand(IDC_CAT_DATE_TO, EN_UPDATE, &CCatalogueRptDlg::OnUpdateDateTo);
    MapCommand(IDC_CALL_LOC_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateLocFrom);
    MapCommand(IDC_CALL_CLAS_FROM, EN_UPDATE, &CCallRangeDlg::OnUpdateClasFrom);
    MapCommand(IDC_CALL_LOC_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateLocTo);
    MapCommand(IDC_CALL_CLAS_TO, EN_UPDATE, &CCallRangeDlg::OnUpdateClasTo);
    MapCommand(IDC_CAT_DEPT, CBN_SETFOCUS, &CCatalogueRptDlg::OnNothing);
    MapCommand(IDC_CAT_DEPT, CBN_KILLFOCUS, &CCatalogueRptDlg::OnNothing);
    m_cPrint.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CCatalogueRptDlg::~CCatalogueRptDlg()
{
    // An exception leaving a destructor would end the program, so an engine error stops here. If
    // Close throws, EraseTable is not reached.
    try
    {
        m_pTitles->Close();
        (void)m_pTitles->EraseTable(1);
    }
    catch (const CQorException&)
    {
        // The temporary folder goes with the session in any case.
    }
}

bool CCatalogueRptDlg::IsName(const char* pszName, const char* pszAlias)
{
    // A null name matches nothing, and case is ignored: "TitleSubjects" matches "TITLESUBJECTS".
    return pszName && strcasecmp(pszName, pszAlias) == 0;
}

void CCatalogueRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CCallRangeDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAT_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_CAT_PRINT, m_cPrint);
    DDX_Control(pDX, m_setup.nAnimate, m_cAnimate);
    DDX_Control(pDX, m_setup.nHeadingFrom, m_cHeadingFrom);
    DDX_Control(pDX, m_setup.nHeadingTo, m_cHeadingTo);
    DDX_Control(pDX, IDC_CAT_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_CAT_DATE_TO, m_cDateTo);
    DDX_Control(pDX, m_setup.nYearFrom, m_cYearFrom);
    DDX_Control(pDX, m_setup.nYearTo, m_cYearTo);
    DDX_Control(pDX, IDC_CAT_GMD, m_cGMDList);
    DDX_Control(pDX, IDC_CAT_LOANCATS, m_cLoanList);
    // The location list and the include combo are optional, and an id of 0 means the catalogue has
    // none. Later uses test the same id, because the control object then has no window attached.
    if (m_setup.nLocations)
        DDX_Control(pDX, m_setup.nLocations, m_cLocationList);
    DDX_Control(pDX, IDC_CAT_DEPT, m_cDept);
    if (m_setup.nInclude)
        DDX_Control(pDX, m_setup.nInclude, m_cInclude);
    DDX_Control(pDX, IDC_CAT_UNION, m_cUnion);
    DDX_Control(pDX, IDC_CAT_LOCAL, m_cLocal);
    DDX_Control(pDX, IDC_CAT_ALLSITES, m_cAllSites);
    // m_nSite receives the position of the chosen button in the group that starts at
    // IDC_CAT_LOCAL: 0 is local only, and -1 means that none is chosen.
    DDX_Radio(pDX, IDC_CAT_LOCAL, m_nSite);
}

// Also serves to recognise the entry: PrepareChain compares descriptions with this text to find
// the one it has to pad, so the list and the comparison must both take it from here.
CText CCatalogueRptDlg::BlankEntryText() const
{
    return "<" + m_setup.strBlank + ">";
}

// Entries are appended in the order of the view, and ReadList later turns a list position back
// into a record position. The list box must therefore not sort, and the view must keep the same
// order. If the view is not open, only the blank entry, if asked for, is listed.
void CCatalogueRptDlg::FillList(CListBox& list, const char* pszTable, bool bBlankEntry)
{
    list.ResetContent();
    if (bBlankEntry)
        list.AddString(BlankEntryText());
    CDBViewOuter* pView = GetView(pszTable);
    if (!pView || !pView->IsOpen())
        return;
    for (int bOn = pView->GoTop(); bOn; bOn = pView->Skip(1))
        list.AddString(pView->GetString("DESC", 1));
}

int CCatalogueRptDlg::InitDialog()
{
    const CWaitScope wait(*this);
    // The table comes first, so that a failure is reported and 0 returned before the base dialog
    // is initialised or any list is filled.
    if (!m_pTitles->Create())
    {
        MessageBoxA(m_setup.strTableFailed, m_setup.strFileOpen, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const int nResult = CCallRangeDlg::InitDialog();
    if (!nResult)
        return nResult;
    // The include combo's positions are the values of the main/part selection.
    if (m_setup.nInclude)
        for (const CText& str : m_setup.vecIncludeTexts)
            m_cInclude.AddString(str);
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // The registered views are the base's to open; the lists need them now.
    (void)OpenViews();
    FillList(m_cGMDList, m_setup.pszGMDTable, false);
    FillList(m_cLoanList, m_setup.pszLoanTable, false);
    if (m_setup.nLocations)
        FillList(m_cLocationList, m_setup.pszLocationTable, true);
    InitCatalogue();
    m_cDept.SetOption(1);
    m_cDept.Fill();
    return nResult;
}

void CCatalogueRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The qualified CWnd:: calls here and below bypass any EnableWindow that the control classes
    // override, so only the window state changes.
    m_cReportCombo.CWnd::EnableWindow(b);
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cDateFrom, &m_cDateTo, &m_cYearFrom, &m_cYearTo,
                                                               &m_cHeadingFrom, &m_cHeadingTo, &m_cGMDList,
                                                               &m_cLoanList, &m_cDept, &m_cUnion, &m_cLocal,
                                                               &m_cAllSites})
        pControl->CWnd::EnableWindow(b);
    EnableCallNumber(bEnable);
    if (m_setup.nLocations)
        m_cLocationList.CWnd::EnableWindow(b);
    if (m_setup.nInclude)
        m_cInclude.CWnd::EnableWindow(b);
    // Only a button that is enabled now is touched. This can switch it off while m_bBusy is set,
    // but does not switch on one that was disabled for another reason.
    if (m_cPrint.GetNative() && m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CCatalogueRptDlg::Check()
{
    EnablePrint(m_cPrint, FormatNeeds());
}

// The chain exists twice. The filter instance decides which headings qualify, and the source
// instance (bSource) is the one the titles table reads from, so seeks made for one do not move the
// views of the other. The result is null when the view is missing or of another class.
CCopyFilterView* CCatalogueRptDlg::GetCopyView(bool bSource)
{
    return dynamic_cast<CCopyFilterView*>(GetView(bSource ? m_setup.pszCopySource : m_setup.pszCopyFilter));
}

CTitleFilterView* CCatalogueRptDlg::GetTitleView(bool bSource)
{
    return dynamic_cast<CTitleFilterView*>(GetView(bSource ? m_setup.pszTitleSource : m_setup.pszTitleFilter));
}

CDBViewOuter* CCatalogueRptDlg::GetLinkView(bool bSource)
{
    CDBViewOuter* pView = GetView(bSource ? m_setup.pszLinkSource : m_setup.pszLinkFilter);
    // A view that is not a link filter is treated as missing, so a caller holding a non-null
    // result can cast it to ILinkFilter without testing again.
    return dynamic_cast<ILinkFilter*>(pView) ? pView : nullptr;
}

void CCatalogueRptDlg::RestrictHeadings(const char* pszFrom, const char* pszTo)
{
    if (auto* pHeading = GetHeadingView())
        pHeading->SetRestrictTo(pszFrom, pszTo);
}

void CCatalogueRptDlg::PrepareTitleTables(CDBViewOuter* pTitleSource)
{
    m_pTitles->SetTitleView(pTitleSource);
}

// Collects the codes untrimmed, at their stored width, in heading order. The list is empty when
// the view cannot be opened and incomplete when the user aborts. The range stays set on the view
// afterwards.
std::vector<CText> CCatalogueRptDlg::CodesInRange(CDBViewOuter& headings, const char* pszCodeField, const char* pszFrom,
                                                  const char* pszTo) const
{
    std::vector<CText> vecCodes;
    if (!headings.UseIfOpen(0, 1))
        return vecCodes;
    headings.SetRestrictTo(pszFrom, pszTo);
    for (int bOn = headings.GoTop(); bOn && !m_bAbort; bOn = headings.Skip(1))
        vecCodes.push_back(headings.GetString(pszCodeField, 0));
    return vecCodes;
}

void CCatalogueRptDlg::ZapTitles()
{
    if (m_pTitles->HasRunLines())
    {
        // Ending the walk also empties the table, so no Zap follows.
        m_pTitles->EndRunLines();
        return;
    }
    // Asked for every heading, and many headings list no title: a table
    // that holds nothing is not emptied again. Emptying the table empties
    // its indexes too: there is nothing to rebuild.
    if (m_pTitles->RecCount() == 0)
        return;
    m_pTitles->Zap();
}

CDBViewOuter* CCatalogueRptDlg::GetDBFile(const char* pszName)
{
    // The title's subjects are narrowed to the BRLK of the title the table stands on now. This is
    // done at every request because the current title changes as the report advances.
    if (IsName(pszName, "TITLESUBJECTS") && GetView(pszName))
        if (CCatalogueTitlesTable* pTitles = CurrentTitles())
            GetView(pszName)->SetKeyPrefix(1, pTitles->GetString("BRLK", 0));
    return CCallRangeDlg::GetDBFile(pszName);
}

// Used after a report and when no heading qualifies. Unlike PrepareChain it accepts an incomplete
// chain and switches off whichever views exist. The filters keep their list and view pointers, but
// do not use them while they are off.
void CCatalogueRptDlg::ResetChain()
{
    if (HasHeadingViews())
        HeadingsOff();
    for (bool bSource : {false, true})
    {
        if (auto* pLink = dynamic_cast<ILinkFilter*>(GetLinkView(bSource)))
            pLink->SetActive(0);
        if (CTitleFilterView* pTitle = GetTitleView(bSource))
            pTitle->SetActive(0);
        if (CCopyFilterView* pCopy = GetCopyView(bSource))
            pCopy->SetActive(0);
    }
    // The same open range that PrepareChain sets when no heading is entered: from the empty key,
    // with no upper end.
    if (CDBViewOuter* pHeading = HasHeadingViews() ? GetHeadingView() : nullptr)
        RestrictHeadings(pHeading->Key("").Trim(), nullptr);
}

// Fills two parallel vectors: vecCodes[i] is the code for the filter and vecDescs[i] its
// description for the criteria text. Both are cleared first, so nothing remains from an earlier
// report.
void CCatalogueRptDlg::ReadList(CListBox& list, const char* pszTable, const char* pszCodeField, bool bBlankEntry,
                                CCodeList& vecCodes, std::vector<CText>& vecDescs)
{
    vecCodes.clear();
    vecDescs.clear();
    CDBViewOuter* pView = GetView(pszTable);
    const int nCount = list.GetCount();
    // Selections beyond kCatalogueMaxSelected are ignored, in the filter and in the description
    // alike.
    for (int i = 0; i < nCount && static_cast<int>(vecCodes.size()) < kCatalogueMaxSelected; ++i)
    {
        if (list.GetSel(i) <= 0)
            continue;
        if (bBlankEntry && i == 0)
        {
            // The blank entry stands for a code of blanks as wide as the field: a width of 5 gives
            // five blanks. This is the form in which the other codes are read below, untrimmed.
            const int nWidth = pView ? pView->GetFieldLength(pszCodeField) : 0;
            vecCodes.emplace_back(nWidth, ' ');
            vecDescs.push_back(BlankEntryText());
            continue;
        }
        if (!pView)
            continue;
        // The list holds the records in the table's order.
        const int nRecord = bBlankEntry ? i - 1 : i;
        // Each row is counted from the top again, so the result does not depend on where the view
        // stood. With a blank entry, row 3 is record 2, reached by GoTop and Skip(2); record 0
        // needs no Skip. A row whose record can no longer be reached is left out.
        if (!pView->GoTop() || (nRecord > 0 && !pView->Skip(nRecord)))
            continue;
        vecCodes.push_back(pView->GetString(pszCodeField, 0));
        vecDescs.push_back(pView->GetString("DESC", 0));
    }
}

bool CCatalogueRptDlg::PreReport()
{
    // The pointer is withdrawn before the index is destroyed, so that nobody is left holding a
    // deleted index if PrepareChain then fails.
    SetTitleIndex(nullptr);
    m_pTitleIndex.reset();
    if (!PrepareChain())
        return false;
    // Made only once the chain is configured, since the restrictions decide which titles count.
    m_pTitleIndex = MakeTitleIndex();
    SetTitleIndex(m_pTitleIndex.get());
    // During a run Retrieve no longer reads the criteria members, so their answers are fixed here,
    // after PrepareChain has composed them. The concise text is offered only by catalogues that
    // have one.
    if (m_setup.bConcise)
        FixRunAnswers({"CRITERIA", "CRITERIA_CONCISE"});
    else
        FixRunAnswers({"CRITERIA"});
    return true;
}

// Turns the controls into filters and criteria texts, then checks that at least one heading
// qualifies. False means no report: silently when part of the chain is missing, in which case
// nothing has been changed yet, or after a message when no heading qualifies.
bool CCatalogueRptDlg::PrepareChain()
{
    // 1. The chain.
    CDBViewOuter* apLinks[2] = {GetLinkView(false), GetLinkView(true)};
    CTitleFilterView* apTitles[2] = {GetTitleView(false), GetTitleView(true)};
    CCopyFilterView* apCopies[2] = {GetCopyView(false), GetCopyView(true)};
    if (!HasHeadingViews() || !apLinks[0] || !apLinks[1] || !apTitles[0] || !apTitles[1] || !apCopies[0] ||
        !apCopies[1])
        return false;
    CDBViewOuter* pHeading = GetHeadingView();

    // 2. Nothing described, nothing filtered.
    m_strCriteria.Empty();
    m_strConcise.Empty();
    HeadingsOff();
    for (int i = 0; i < 2; ++i)
    {
        dynamic_cast<ILinkFilter*>(apLinks[i])->SetActive(0);
        apTitles[i]->SetActive(0);
        apCopies[i]->SetActive(0);
    }

    // 3. The controls, with a missing upper end taken from the lower one.
    UpdateData(TRUE);
    CDate dateFrom;
    CDate dateTo;
    (void)m_cDateFrom.GetWindowText(dateFrom);
    (void)m_cDateTo.GetWindowText(dateTo);
    // A lower date alone means that single day: 5 March without an end becomes 5 March to 5 March,
    // and the control shows it. An upper date alone leaves the lower end open. Headings and years
    // below follow the same rule.
    if (!dateFrom.IsEmpty() && dateTo.IsEmpty())
    {
        dateTo = dateFrom;
        m_cDateTo.SetWindowText(dateTo);
    }
    CText strFrom = EditText(m_cHeadingFrom);
    CText strTo = EditText(m_cHeadingTo);
    if (!strFrom.IsEmpty() && strTo.IsEmpty())
    {
        strTo = strFrom;
        m_cHeadingTo.SetWindowText(strTo);
    }
    // Years are compared as texts, so surrounding blanks would upset the comparison. A field
    // holding only blanks counts as empty.
    const CText strYearFrom = EditText(m_cYearFrom).AllTrim();
    CText strYearTo = EditText(m_cYearTo).AllTrim();
    if (!strYearFrom.IsEmpty() && strYearTo.IsEmpty())
    {
        strYearTo = strYearFrom;
        m_cYearTo.SetWindowText(strYearTo);
    }
    // Must run before the six fields are read, so that any change it makes to them reaches both
    // the filter and the criteria text.
    PreReportCallNumber();
    const CText aCall[6] = {EditText(m_cLocFrom), EditText(m_cClasFrom), EditText(m_cSuffixFrom),
                            EditText(m_cLocTo),   EditText(m_cClasTo),   EditText(m_cSuffixTo)};

    // 4. The lists.
    std::vector<CText> vecGMDDescs, vecLoanDescs, vecLocationDescs;
    // The codes go into members because the filters keep pointers to these vectors for the whole
    // report. The descriptions are needed only in this method and stay local.
    ReadList(m_cGMDList, m_setup.pszGMDTable, "GMDCODE", false, m_vecGMDCodes, vecGMDDescs);
    ReadList(m_cLoanList, m_setup.pszLoanTable, "LOANTYPE", false, m_vecLoanCodes, vecLoanDescs);
    if (m_setup.nLocations)
        ReadList(m_cLocationList, m_setup.pszLocationTable, "LOCATION", true, m_vecLocationCodes,
                 vecLocationDescs);
    else
        m_vecLocationCodes.clear();

    // 5. The description.
    const bool bDepartment = m_cDept.GetCurSel() >= 1;
    bool bAnyCall = false;
    for (const CText& str : aCall)
        bAnyCall = bAnyCall || !str.IsEmpty();
    CText& c = m_strCriteria;
    CText& k = m_strConcise;
    if (bDepartment || !m_vecLoanCodes.empty() || !m_vecGMDCodes.empty() || !m_vecLocationCodes.empty() ||
        bAnyCall || !dateFrom.IsEmpty() || !dateTo.IsEmpty() || m_nSite >= 0 || !strFrom.IsEmpty() ||
        !strTo.IsEmpty())
        c += Pad(m_setup.strRestrictions + ":", 40) + "\n\n";
    if (!strFrom.IsEmpty() || !strTo.IsEmpty())
    {
        // When only an upper end was entered, the first-heading text describes the open lower end.
        // The local strFrom is the heading typed, while m_setup.strFrom is the label.
        const CText f = strFrom.IsEmpty() ? m_setup.strFirstHeading : strFrom;
        c += Pad(m_setup.strRange + ":", 30) + "\n" + Line(m_setup.strFrom + ": " + f) + "\n" +
             Line(Pad(m_setup.strTo + ":", 5) + " " + strTo) + "\n\n";
        k += m_setup.strFrom + " " + f + " " + m_setup.strTo + " " + strTo + "\n";
    }
    CText strDepCode;
    if (bDepartment)
    {
        const CText d = m_cDept.GetField("DESC").AllTrim();
        // Kept as GetField returns it, since the department test expects the code as stored. It
        // stays empty without a department, which means no test.
        strDepCode = m_cDept.GetField("DEPCODE");
        // The full text keeps 30 characters of label and name together, so a long name is cut here
        // but appears whole in the concise text.
        c += (m_setup.strDepartment + ": " + d + CText(30, ' ')).Left(30) + "\n\n";
        k += m_setup.strDepartment + ": " + d + "\n";
    }
    if (bAnyCall)
    {
        // Trimming after each join keeps a missing part from leaving a stray blank: "REF", "813",
        // "ABC" gives "REF 813 ABC", "REF" with only the suffix "ABC" gives "REF ABC", and "813"
        // alone stays "813".
        const CText a = ((aCall[0] + " " + aCall[1]).AllTrim() + " " + aCall[2]).AllTrim();
        const CText b = ((aCall[3] + " " + aCall[4]).AllTrim() + " " + aCall[5]).AllTrim();
        c += Pad(m_setup.strCallNumbers + ":", 30) + "\n" + Line(m_setup.strFrom + ": " + a) + "\n" +
             Line(Pad(m_setup.strTo + ":", 5) + " " + b) + "\n\n";
        k += m_setup.strCallNumbers + " " + m_setup.strFrom + " " + a + "  " + m_setup.strTo + " " + b + "\n";
    }
    auto trimmed = [](const std::vector<CText>& vec) {
        std::vector<CText> vecOut;
        for (const CText& str : vec)
            vecOut.push_back(str.AllTrim());
        return vecOut;
    };
    AddListBlock(c, k, m_setup.strLoanCategories, vecLoanDescs, trimmed(vecLoanDescs));
    if (!vecLocationDescs.empty())
    {
        // The blank-location entry is padded like a description in the full text.
        const int nWidth = GetView(m_setup.pszLocationTable)
                               ? GetView(m_setup.pszLocationTable)->GetFieldLength("DESC")
                               : 0;
        std::vector<CText> vecFull;
        for (const CText& str : vecLocationDescs)
            vecFull.push_back(str == BlankEntryText() ? str.Pad(nWidth) : str);
        AddListBlock(c, k, m_setup.strLocations, vecFull, trimmed(vecLocationDescs));
    }
    if (m_nSite >= 0)
    {
        // Choosing all sites is described but restricts nothing: step 6 passes 0 to SetLocalOnly
        // for it, as it does when no button is chosen.
        const CText& v = m_nSite == 0 ? m_setup.strLocalOnly : m_setup.strAllSites;
        c += Pad(m_setup.strSites + ":" + v, 30) + "\n\n";
        k += m_setup.strSites + ": " + v + "\n";
    }
    if (!dateFrom.IsEmpty() || !dateTo.IsEmpty())
    {
        const CText m = m_setup.strCatalogued + " " + (dateFrom.IsEmpty() ? CText() : dateFrom.Export(-2)) + " " +
                        m_setup.strAnd + " " + (dateTo.IsEmpty() ? CText() : dateTo.Export(-2));
        c += m + "\n\n";
        k += m + "\n";
    }
    if (!strYearFrom.IsEmpty() || !strYearTo.IsEmpty())
    {
        const CText u = m_setup.strPublished + " " + strYearFrom + " " + m_setup.strAnd + " " + strYearTo;
        c += u + "\n\n";
        k += u + "\n";
    }
    AddListBlock(c, k, m_setup.strGMD, vecGMDDescs, trimmed(vecGMDDescs));
    // The combo position is used directly as the title view's m_nInclude, so the entries must keep
    // the order of EInclude. A catalogue without the combo passes -1, which admits every title.
    // Position 0 is not described because it restricts nothing.
    const int nInclude = m_setup.nInclude ? m_cInclude.GetCurSel() : -1;
    if (nInclude > 0)
    {
        CText strInclude;
        m_cInclude.GetLBText(nInclude, strInclude);
        if (!strInclude.IsEmpty())
        {
            c += m_setup.strInclude + " " + strInclude;
            k += m_setup.strInclude + " " + strInclude;
        }
    }

    // 6. The chain, both instances alike; each filter switched on last.
    for (int i = 0; i < 2; ++i)
    {
        apCopies[i]->SetCallNumberRange(aCall[0], aCall[1], aCall[2], aCall[3], aCall[4], aCall[5]);
        apCopies[i]->SetLoanCategories(&m_vecLoanCodes);
        apCopies[i]->SetLocations(&m_vecLocationCodes);
        apCopies[i]->SetLocalOnly(m_nSite == 0 ? 1 : 0);
        // The copy filter stays on only if something restricts it, and it decides this during the
        // call. Switched on before the setters, it would judge by the previous report's
        // restrictions.
        apCopies[i]->SetActive(1);
        apTitles[i]->SetDateRange(!dateFrom.IsEmpty() || !dateTo.IsEmpty(), dateFrom, dateTo);
        apTitles[i]->SetYearRange(!strYearFrom.IsEmpty() || !strYearTo.IsEmpty(), strYearFrom, strYearTo);
        apTitles[i]->SetGMDCodes(&m_vecGMDCodes);
        // Each title view gets the copy view of its own instance. Sharing one would let the search
        // for headings move the copy that the report is reading.
        apTitles[i]->SetCopyView(apCopies[i]);
        apTitles[i]->m_nInclude = nInclude;
        // Only catalogues that test the department through their titles pass the code here.
        // ConfigureHeadings below receives it in either case.
        apTitles[i]->SetDepartment(m_setup.bDepartmentOnTitles ? strDepCode : CText());
        apTitles[i]->SetActive(1);
        auto* pLink = dynamic_cast<ILinkFilter*>(apLinks[i]);
        pLink->SetLinkView(apTitles[i]);
        pLink->SetActive(1);
    }
    // The headings are tied to the filter instance only, so testing a heading leaves the source
    // instance, from which titles are read, where it stands.
    ConfigureHeadings(strDepCode, apLinks[0]);

    // 7. The heading range, in order whichever way it was entered.
    if (strFrom.IsEmpty() && strTo.IsEmpty())
        RestrictHeadings(pHeading->Key("").Trim(), nullptr);
    else
    {
        // The ends are compared as index keys, not as typed, because the view is ordered by key.
        // Entering "M" to "B" thus gives the range B to M.
        CText strKeyFrom = pHeading->Key(strFrom);
        CText strKeyTo = pHeading->Key(strTo);
        if (strKeyFrom > strKeyTo)
            std::swap(strKeyFrom, strKeyTo);
        RestrictHeadings(strKeyFrom.Trim(), strKeyTo.Trim());
    }

    // 8. The title tables read the titles through the SOURCE chain.
    PrepareTitleTables(apTitles[1]);

    // 9. A heading must qualify. The wait ends on either path.
    {
        const CWaitScope wait(*this);
        // With the filters on, GoTop may have to pass over many headings before one qualifies. The
        // abort pointer lets the user break off that search.
        pHeading->SetAbortPtr(GetAbortPtr());
        if (pHeading->GoTop())
            return CCallRangeDlg::PreReport();
    }
    MessageBoxA(m_setup.strNothing, m_setup.strReport, MB_OK | MB_ICONEXCLAMATION);
    // The filters are switched off again because the base's PreReport was not reached and the
    // dialog stays open for another choice.
    ResetChain();
    return false;
}

void CCatalogueRptDlg::PostReport()
{
    SetTitleIndex(nullptr);
    // Lines held in memory are dropped now. Records written to the table itself remain until
    // ZapTitles is next called or the destructor erases the table.
    if (m_pTitles->HasRunLines())
        ZapTitles();
    m_pTitleIndex.reset();
    ResetChain();
    EnableWindow(1);
    for (CEdit* pEdit : {&m_cHeadingFrom, &m_cHeadingTo, static_cast<CEdit*>(&m_cDateFrom),
                         static_cast<CEdit*>(&m_cDateTo), &m_cYearFrom, &m_cYearTo, &m_cLocFrom, &m_cClasFrom,
                         &m_cSuffixFrom, &m_cLocTo, &m_cClasTo, &m_cSuffixTo})
        if (pEdit->GetNative())
            pEdit->SetWindowText("");
    // For a multiple-selection list box, index -1 with FALSE deselects every entry.
    m_cGMDList.SetSel(-1, FALSE);
    m_cLoanList.SetSel(-1, FALSE);
    if (m_setup.nLocations)
        m_cLocationList.SetSel(-1, FALSE);
    m_cDept.ClearSelection();
    if (m_setup.nInclude)
        m_cInclude.SetCurSel(0);
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    // The controls are read first so that writing the members back changes only the site buttons:
    // m_nSite is set to -1 in between, which leaves none of them chosen.
    UpdateData(TRUE);
    m_nSite = -1;
    UpdateData(FALSE);
    CCallRangeDlg::PostReport();
}

CText CCatalogueRptDlg::Retrieve(const char* pszName)
{
    // In a run the question goes straight to CReportDlg, which holds the answers fixed in
    // PreReport, and the members below are not read.
    if (InRun())
        return CReportDlg::Retrieve(pszName);
    if (pszName && CText(pszName) == "CRITERIA")
        return m_strCriteria;
    // Without a concise text the name is not known here and falls through to the base like any
    // other.
    if (m_setup.bConcise && pszName && CText(pszName) == "CRITERIA_CONCISE")
        return m_strConcise;
    return CCallRangeDlg::Retrieve(pszName);
}
