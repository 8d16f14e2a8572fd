// The catalogue update notice dialog, its template and the interest
// profile matching.
#include "SDINoticeDlg.h"

#include "Kel178Ids.h"
#include "SDIMatchTemp.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/IndexesAfterFill.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LDeptsub.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LSDI.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubart.h"
#include "VUMAX32/LSubhead.h"

namespace
{

// Each group text is used twice in the template, as the box's own caption and as the pszGroup of
// the controls inside it, so both uses must stay the same string.
constexpr const char* kDateGroup = "Date catalogued";
constexpr const char* kEmailGroup = "E-mail address";
// Days before today that From shows when the dialog opens.
constexpr long kDefaultDays = 7;

// Print starts disabled and is left to Check to enable. The e-mail list has no CBS_SORT, unlike
// the format list: Match reads the choice by its position, so the entries must keep the order in
// which PostInitDialog adds them.
const DLGITEM s_aItems17800[] = {
    {.nID = IDC_178_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .pszTip = "Select a list format",
     .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_REPORT_OUTPUT, .nKind = DLG_COMBO, .pszText = "Output", .pszTip = "Where the report is printed",
     .dwStyle = CBS_DROPDOWNLIST},
    {.nID = IDC_178_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_GROUPBOX, .pszText = kDateGroup},
    {.nID = IDC_178_DATE_FROM, .nKind = DLG_DATEEDIT, .pszText = "From\nStart of date catalogued range",
     .pszGroup = kDateGroup},
    {.nID = IDC_178_DATE_TO, .nKind = DLG_DATEEDIT, .pszText = "To\nEnd of date catalogued range",
     .pszGroup = kDateGroup},
    {.nID = IDC_STATIC, .nKind = DLG_STATIC, .pszText = "Restrictions"},
    {.nKind = DLG_GROUPBOX, .pszText = kEmailGroup},
    {.nID = IDC_178_EMAIL, .nKind = DLG_COMBO, .pszTip = "Limit notices to borrower matching this e-mail criteria",
     .dwStyle = CBS_DROPDOWNLIST, .pszGroup = kEmailGroup},
    {.nID = IDC_178_PRINT, .nKind = DLG_BUTTON, .pszText = "Print", .pszTip = "Output list now",
     .dwStyle = BS_ICON | BS_DEFPUSHBUTTON | WS_DISABLED},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "&Cancel", .pszTip = "Cancel"},
    {.nID = IDC_178_HELP, .nKind = DLG_BUTTON, .pszText = "&Help", .pszTip = "Help"},
};
const CDlgTemplateReg s_reg17800(IDD_SDINOTICE, "Catalogue Update Notices: Reports: Kel", s_aItems17800);

} // namespace

// Three objects work on the one match table because the nested record sets each need a position
// and key prefix of their own: the borrower, that borrower's notifications, and the profile
// entries behind one notification. The writer doubles as the notification set, since its filling
// is over before that set is read.
CSDINoticeDlg::CSDINoticeDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_SDINOTICE, pParent, kSDINoticePrefix, "", 1, pPermission), m_pWriter(new CSDIMatchTemp),
      m_pBorrowers(new CSDIMatchTemp), m_pCriteria(new CSDIMatchTemp)
{
    MapCommand(IDC_178_PRINT, BN_CLICKED, &CReportDlg::OnReport);
    AddCommand(IDC_178_DATE_FROM, IDC_178_DATE_FROM, EN_UPDATE, [this](UINT) { m_cDateFrom.OnUpdate(); });
    AddCommand(IDC_178_DATE_TO, IDC_178_DATE_TO, EN_UPDATE, [this](UINT) { m_cDateTo.OnUpdate(); });

    // The names given here are the ones GetView is asked for later. Match needs ten of them and
    // finds nothing if one is unavailable; TitleFacts, LevelOrder and the copy walks use ResBRLK,
    // LevelCode and CopyBRLK.
    AddView("ResBRLK", new CResBRLK);
    AddView("SubCatCode", new CSubCatCode);
    AddView("AutCatCode", new CAutCatCode);
    AddView("SerCatCode", new CSerCatCode);
    AddView("TopCatCode", new CTopCatCode);
    AddView("BorrBarcode", new CBorrBarcode);
    AddView("SDIBorr", new CSDIBorr);
    AddView("DeptSubDep", new CDeptsubDep);
    AddView("PeriodCode", new CPeriodCode);
    AddView("CopyBRLK", new CCopyBRLK);
    AddView("LPUBLISH_PHYSICAL", new CLPublish);
    AddView("LOVERFLW_PHYSICAL", new CLOverFlw);
    AddView("LAUTHOR_PHYSICAL", new CLAuthor);
    AddView("LDEPT_PHYSICAL", new CLDept);
    AddView("LPERIOD_PHYSICAL", new CLPeriod);
    AddView("LSUBHEAD_PHYSICAL", new CLSubhead);
    AddView("LGMD_PHYSICAL", new CLGMD);
    AddView("LLUCODES_PHYSICAL", new CLLucodes);
    AddView("SubArtCode", new CSubArtCode);
    AddView("AutArtCode", new CAutArtCode);
    AddView("LevelCode", new CLevelCode);
    m_cPrint.SetType(CPermission::RightPrint);
    // The base class works the format list and the animation through these pointers; the controls
    // themselves are members of this dialog.
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
}

CSDINoticeDlg::~CSDINoticeDlg()
{
    // The two readers go before the writer closes and erases the table, because all three have the
    // same file open.
    delete m_pBorrowers;
    delete m_pCriteria;
    m_pWriter->Close();
    (void)m_pWriter->EraseTable(1);
    delete m_pWriter;
}

void CSDINoticeDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_178_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_178_DATE_TO, m_cDateTo);
    DDX_Control(pDX, IDC_178_PRINT, m_cPrint);
    DDX_Control(pDX, IDC_178_DATE_FROM, m_cDateFrom);
    DDX_Control(pDX, IDC_178_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_178_EMAIL, m_cEmail);
}

int CSDINoticeDlg::InitDialog()
{
    const int nResult = CReportDlg::InitDialog();
    m_cPrint.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    // With kDefaultDays at 7, a dialog opened on the 15th shows the 8th. To stays empty, which
    // leaves the range open above.
    m_cDateFrom.SetWindowText(CDate::GetSysDate() - kDefaultDays);
    m_cDateTo.SetWindowText("");
    return nResult;
}

void CSDINoticeDlg::PostInitDialog()
{
    // The table must exist before the two readers can open it below. On failure the dialog ends
    // with result 3 and the readers stay unopened.
    if (!m_pWriter->CreateMatchTable())
    {
        MessageBoxA(CText(IDS_178_TABLE_FAILED, true), CText(IDS_178_CAPTION, true), MB_OK | MB_ICONSTOP);
        EndDialog(3);
    }
    else
    {
        // Positions matter to Match: 0 (blank) takes every borrower, 1 those with an address, 2
        // those without. The starting selection of -1 counts as blank.
        m_cEmail.ResetContent();
        m_cEmail.AddString("");
        m_cEmail.AddString(CText(IDS_178_WITH_EMAIL, true));
        m_cEmail.AddString(CText(IDS_178_WITHOUT_EMAIL, true));
        m_cEmail.SetCurSel(-1);
        for (CSDIMatchTemp* pCursor : {m_pBorrowers, m_pCriteria})
        {
            // The readers use index 1, the one that starts with BORRCODE, as both the unique
            // borrower list and the criteria prefix depend on its order.
            pCursor->SetNumberOfIndices(1);
            pCursor->SetViewIndex(1);
            (void)pCursor->MustUseIfOpen(1, 1);
        }
    }
    CReportDlg::PostInitDialog();
}

void CSDINoticeDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The call is qualified with CWnd so that the plain window function runs, not an override in
    // the control's own class.
    for (CCtrlWnd* pControl : std::initializer_list<CCtrlWnd*>{&m_cReportCombo, &m_cDateFrom, &m_cDateTo, &m_cEmail})
        pControl->CWnd::EnableWindow(b);
    // This can turn an enabled Print button off while the dialog is busy, but does not turn on a
    // disabled one; whether the inputs allow printing is decided in Check.
    if (m_cPrint.IsWindowEnabled())
        m_cPrint.Enable(!m_bBusy);
}

void CSDINoticeDlg::Check()
{
    // A From or To that is no date would read as no bound at all.
    const bool bFrom = !CText(m_cDateFrom.GetWindowTextString()).AllTrim().IsEmpty() && m_cDateFrom.IsValid();
    // To may be blank, but text that is no date blocks printing. From must be both filled in and
    // valid, because Match finds nothing without a lower end.
    const bool bTo = CText(m_cDateTo.GetWindowTextString()).AllTrim().IsEmpty() || m_cDateTo.IsValid();
    // The two date conditions are added to whatever the base class already requires for the
    // format.
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(bFrom, {IDC_178_DATE_FROM});
    (void)needs.Need(bTo, {IDC_178_DATE_TO});
    EnablePrint(m_cPrint, needs);
}

bool CSDINoticeDlg::PreReport()
{
    if (!CReportDlg::PreReport())
        return false;
    // The inputs are read here, before the run starts, so that GetDBFile can skip the controls
    // when InRun() holds.
    TakeInputs();
    FixRunAnswers();
    return true;
}

void CSDINoticeDlg::PostReport()
{
    // Back to the dates it opens with, so that the next notices may be
    // printed at once.
    m_cDateFrom.SetWindowText(CDate::GetSysDate() - kDefaultDays);
    m_cDateTo.SetWindowText("");
    // Selection -1 leaves no layout chosen, so the next notices start from a fresh choice. The
    // e-mail choice is not touched here.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Lifts the restriction to the last borrower printed, which the notification record set left
    // on the writer.
    m_pWriter->SetKeyPrefix(0, nullptr);
    CReportDlg::PostReport();
}

// ---- record sets and values -------------------------------------------------------------

CDBViewOuter* CSDINoticeDlg::GetDBFile(const char* pszName)
{
    // Names the base class knows win. The three names below must be asked for from the outside in,
    // since each set is restricted by the current record of the one enclosing it.
    if (CDBViewOuter* pView = CReportDlg::GetDBFile(pszName))
        return pView;
    const CText strName = pszName ? pszName : "";
    if (strName == kBorrowerNotice)
    {
        {
            // One read of the library for the matching, and the matches
            // written in one transaction, not one commit a match, with the
            // index made once they are all there.
            CDBWalk walk;
            CDBTransaction transaction(*m_pWriter, "match the interest profiles");
            // Outside a run nobody has called PreReport, so the inputs are read from the controls
            // now; within a run the ones it took are used.
            if (!InRun())
                TakeInputs();
            CIndexesAfterFill indexes(*m_pWriter);
            Match();
            // The index is built before the commit and before the readers are used, as the
            // borrower set returned below is read in index order.
            indexes.Build();
            transaction.Commit();
        }
        // The key starts with the 14 characters of BORRCODE, so uniqueness over that length gives
        // one record per borrower: five matches for one borrower still make one notice.
        m_pBorrowers->SetUnique(m_pBorrowers->GetFieldLength("BORRCODE"));
        return m_pBorrowers;
    }
    if (strName == kNotification)
    {
        // The code is taken with trim 0, so that it fills its whole width in the key.
        m_pWriter->SetKeyPrefix(0, m_pBorrowers->GetString("BORRCODE", 0).c_str());
        // Unique over all 29 characters (14+7+1+7), a title or article appears once in a notice
        // even when several profile entries found it.
        m_pWriter->SetUnique(m_pWriter->GetKeyLength());
        return m_pWriter;
    }
    if (strName == kMatchingCriteria)
    {
        // The four parts make up the whole key of the current notification, and no uniqueness is
        // set, so every entry that found it is listed. A title found by an author entry and a
        // subject entry is one notification with two criteria.
        int nPart = 0;
        for (const char* pszField : {"BORRCODE", "BRLK", "ARTSOURCE", "ARTKEY"})
            m_pCriteria->SetKeyPrefix(nPart++, m_pWriter->GetString(pszField, 0).c_str());
        return m_pCriteria;
    }
    return nullptr;
}

CText CSDINoticeDlg::Retrieve(const char* pszName)
{
    const CText strName = pszName ? pszName : "";
    if (strName == "ADDRESS_BLOCK")
    {
        CSDIMatchTemp& borrower = *m_pBorrowers;
        const CText strType = borrower.GetString("BorrBarcode->INTEXT", 0);
        const auto field = [&](const char* pszField) { return borrower.GetString(pszField, 1); };
        // An empty type is treated as a blank, which falls to the default and gives an empty
        // address block.
        switch (strType.IsEmpty() ? ' ' : strType.str()[0])
        {
        case 'D':
            return CText(IDS_178_ROLLCLASS, true) + " : " + field("BorrBarcode->ROLLCLASS") + "\n" +
                   CText(IDS_178_STUDENT, true) + " : " + field("BorrBarcode->BORROWER_NAME_NOTICE") + "\n\n";
        // The same ROLLCLASS field as for type D, printed here under the department label.
        case 'F':
            return CText(IDS_178_DEPARTMENT, true) + " : " + field("BorrBarcode->ROLLCLASS") + "\n" +
                   CText(IDS_178_STAFF, true) + " : " + field("BorrBarcode->BORROWER_NAME_NOTICE") + "\n\n";
        // Both types get a postal address. The three lines are joined as they are, so an empty one
        // leaves an empty line in the block.
        case 'E':
        case 'I':
            return field("BorrBarcode->BORROWER_NAME_NOTICE") + "\n" +
                   field("BorrBarcode->BorrFBarcode->BORR_ADDRLINE1") + "\n" +
                   field("BorrBarcode->BorrFBarcode->BORR_ADDRLINE2") + "\n" +
                   field("BorrBarcode->BorrFBarcode->BORR_ADDRLINE3") + "\n\n";
        default:
            return {};
        }
    }
    if (strName == "SDI_NOTICE_MESSAGE")
    {
        // The cast relies on the constructor having registered a CLOverFlw under this name; change
        // the two together.
        auto* pOverflow = static_cast<CLOverFlw*>(GetView("LOVERFLW_PHYSICAL"));
        if (!pOverflow)
            return {};
        CText strMessage = pOverflow->GetOFlow("HSDIMSG", 0);
        return strMessage.MakeDBTrim();
    }
    return CReportDlg::Retrieve(pszName);
}

// ---- the matching -------------------------------------------------------------------------

bool CSDINoticeDlg::InRange(const CDate& date) const
{
    // Both ends count as inside. From 1 March to 31 March takes 31 March and refuses 1 April; with
    // To empty, 1 April is taken too. A record without a date is never in range.
    return !date.IsEmpty() && m_from <= date && (m_to.IsEmpty() || date <= m_to);
}

// Fields not named in the list keep the blanks of the appended record, which is how title and
// periodical matches get an empty ARTSOURCE and ARTKEY. If no record can be appended, the match is
// dropped without a message.
void CSDINoticeDlg::AppendMatch(std::initializer_list<std::pair<const char*, const char*>> aFields)
{
    CSDIMatchTemp& table = *m_pWriter;
    if (!table.AppendBlank())
        return;
    for (const auto& [pszField, pszValue] : aFields)
        table.Replace(pszField, pszValue);
    table.ReplaceRecord();
    table.Unlock(-1);
}

// Reading levels are compared by their ORDER number, not by their code. A code that is not found,
// or a missing level view, gives 0, and that answer is remembered as well.
long CSDINoticeDlg::LevelOrder(const char* pszCode)
{
    const std::string strCode = pszCode ? pszCode : "";
    if (auto it = m_mapLevelOrders.find(strCode); it != m_mapLevelOrders.end())
        return it->second;
    CDBViewOuter* pLevels = GetView("LevelCode");
    const long nOrder = pLevels && pLevels->Seek(pLevels->Key(pszCode)) ? pLevels->GetLong("ORDER") : 0;
    m_mapLevelOrders.emplace(strCode, nOrder);
    return nOrder;
}

// A title that is not found is remembered too, with bFound false, so it is not sought again. The
// reference stays good while further titles are added, as an unordered_map does not move its
// elements, but ends when Match clears the map.
const CSDINoticeDlg::STitleFacts& CSDINoticeDlg::TitleFacts(const char* pszBrlk)
{
    const std::string strBrlk = pszBrlk ? pszBrlk : "";
    if (auto it = m_mapTitleFacts.find(strBrlk); it != m_mapTitleFacts.end())
        return it->second;
    STitleFacts facts;
    CDBViewOuter* pTitles = GetView("ResBRLK");
    if (pTitles && pTitles->Seek(pTitles->Key(pszBrlk)))
    {
        facts.bFound = true;
        facts.added = pTitles->GetDate("DATEADDED");
        facts.strLevel = pTitles->GetString("LEVEL", 1);
        facts.strLevelTo = pTitles->GetString("LEVELTO", 1);
    }
    return m_mapTitleFacts.emplace(strBrlk, std::move(facts)).first->second;
}

void CSDINoticeDlg::AddTitleMatch(const char* pszBrlk, const char* pszBorrower, const char* pszFile,
                                  const char* pszCode, const char* pszSubCode, const char* pszLevelFrom,
                                  const char* pszLevelTo)
{
    const STitleFacts& title = TitleFacts(pszBrlk);
    if (!title.bFound)
        return;
    if (!InRange(title.added))
        return;
    // An entry with a blank LEVELFROM takes titles of any level, including those with none.
    if (!CText(pszLevelFrom).AllTrim().IsEmpty())
    {
        CText strLevel = title.strLevel;
        CText strLevelTo = title.strLevelTo;
        // A title with no level at all cannot satisfy an entry that asks for one.
        if (strLevel.IsEmpty() && strLevelTo.IsEmpty())
            return;
        // A title with one end given is treated as that single level: LEVEL blank and LEVELTO "5"
        // becomes 5 to 5.
        if (strLevel.IsEmpty())
            strLevel = strLevelTo;
        if (strLevelTo.IsEmpty())
            strLevelTo = strLevel;
        const long nFrom = LevelOrder(pszLevelFrom);
        const long nTo = LevelOrder(pszLevelTo);
        const long nTitleFrom = LevelOrder(strLevel.c_str());
        const long nTitleTo = LevelOrder(strLevelTo.c_str());
        // The two ranges need only overlap. For an entry of orders 3 to 5, a title of 5 to 7
        // matches (5 <= 5 and 7 >= 3), while one of 6 to 8 does not (6 > 5).
        if (!(nTitleFrom <= nTo && nTitleTo >= nFrom))
            return;
    }
    AppendMatch({{"BORRCODE", pszBorrower},
                 {"BRLK", pszBrlk},
                 {"FILE", pszFile},
                 {"CODE", pszCode},
                 {"SUBCODE", pszSubCode},
                 {"LEVELFROM", pszLevelFrom},
                 {"LEVELTO", pszLevelTo}});
}

// A periodical counts by the RECEIVED date of its copies, not by the date its title was added. The
// entry's reading levels are not passed in and play no part.
void CSDINoticeDlg::AddPeriodicalMatch(const char* pszBrlk, const char* pszBorrower, const char* pszFile,
                                       const char* pszCode)
{
    CDBViewOuter* pCopies = GetView("CopyBRLK");
    if (!pCopies)
        return;
    pCopies->SetKeyPrefix(0, pszBrlk);
    for (int bOn = pCopies->GoTop(); bOn; bOn = pCopies->Skip(1))
        if (InRange(pCopies->GetDate("RECEIVED")))
        {
            AppendMatch({{"BORRCODE", pszBorrower}, {"BRLK", pszBrlk}, {"FILE", pszFile}, {"CODE", pszCode}});
            // One copy in range is enough; going on would append a record for each further copy.
            break;
        }
}

// The article is reported if at least one copy under the title that holds it has a FULLPDATE in
// range; the walk stops at the first, so one call adds one record at most.
void CSDINoticeDlg::AddArticleMatch(const char* pszBrlk, const char* pszBorrower, const char* pszFile,
                                    const char* pszCode, const char* pszSource, const char* pszArtKey)
{
    CDBViewOuter* pCopies = GetView("CopyBRLK");
    if (!pCopies)
        return;
    pCopies->SetKeyPrefix(0, pszBrlk);
    for (int bOn = pCopies->GoTop(); bOn; bOn = pCopies->Skip(1))
        if (InRange(pCopies->GetDate("FULLPDATE")))
        {
            AppendMatch({{"BORRCODE", pszBorrower},
                         {"BRLK", pszBrlk},
                         {"FILE", pszFile},
                         {"CODE", pszCode},
                         {"ARTSOURCE", pszSource},
                         {"ARTKEY", pszArtKey}});
            break;
        }
}

void CSDINoticeDlg::AddArticleLinks(CDBViewOuter& links, const CText& strBorrower, const CText& strFile,
                                    const CText& strCode)
{
    links.SetKeyPrefix(0, strCode.c_str());
    for (int bOn = links.GoTop(); bOn; bOn = links.Skip(1))
    {
        // The article is reached through the link record. Without a holding title there is no BRLK
        // to report it under, so it is skipped.
        const CText strBrlk = links.GetString("ArticleKey->BRLK", 0);
        if (CText(strBrlk).AllTrim().IsEmpty())
            continue;
        // The article's own date is tested first, which spares the walk over the copies when it
        // fails. An article must pass both this test and the one on a copy in AddArticleMatch.
        if (!InRange(links.GetDate("ArticleKey->FULLPDATE")))
            continue;
        AddArticleMatch(strBrlk.c_str(), strBorrower.c_str(), strFile.c_str(), strCode.c_str(),
                        links.GetString("SOURCE", 0).c_str(), links.GetString("ARTKEY", 0).c_str());
    }
}

// Unlike GetDBFile, this adds no transaction and no deferred index build around the matching.
void CSDINoticeDlg::MatchInterestProfiles()
{
    TakeInputs();
    Match();
}

void CSDINoticeDlg::TakeInputs()
{
    // Cleared first, so that a control that yields no date cannot leave the previous matching's
    // bound in place.
    m_from.Clear();
    m_to.Clear();
    (void)m_cDateFrom.GetWindowText(m_from);
    (void)m_cDateTo.GetWindowText(m_to);
    m_nEmail = m_cEmail.GetCurSel();
}

void CSDINoticeDlg::Match()
{
    const int nEmail = m_nEmail;
    // A prefix left from the last notice would still restrict the writer, so it is lifted before
    // the table is emptied and refilled.
    m_pWriter->SetKeyPrefix(0, nullptr);
    m_pWriter->Zap();
    for (CSDIMatchTemp* pTable : {m_pWriter, m_pBorrowers, m_pCriteria})
        pTable->ForgetLinks();
    // Both maps hold what the catalogue said during the previous matching, so they start empty
    // each time.
    m_mapTitleFacts.clear();
    m_mapLevelOrders.clear();
    // The range has a lower end: a From that is no date finds nothing.
    if (m_from.IsEmpty())
        return;
    CDBViewOuter* pBorrowers = GetView("BorrBarcode");
    CDBViewOuter* pProfiles = GetView("SDIBorr");
    CDBViewOuter* pAuthors = GetView("AutCatCode");
    CDBViewOuter* pSubjects = GetView("SubCatCode");
    CDBViewOuter* pSeries = GetView("SerCatCode");
    CDBViewOuter* pTopics = GetView("TopCatCode");
    CDBViewOuter* pDepartments = GetView("DeptSubDep");
    CDBViewOuter* pPeriodicals = GetView("PeriodCode");
    CDBViewOuter* pAuthorArticles = GetView("AutArtCode");
    CDBViewOuter* pSubjectArticles = GetView("SubArtCode");
    // Without all ten views the table stays empty, rather than giving notices that silently lack
    // one kind of match.
    if (!pBorrowers || !pProfiles || !pAuthors || !pSubjects || !pSeries || !pTopics || !pDepartments ||
        !pPeriodicals || !pAuthorArticles || !pSubjectArticles)
        return;
    // The borrower and profile views hold the position of these two loops, so nothing called
    // inside may move them. The Add functions move ResBRLK, LevelCode, CopyBRLK and the article
    // link views instead.
    for (int bOn = pBorrowers->GoTop(); bOn; bOn = pBorrowers->Skip(1))
    {
        const bool bEmail = !pBorrowers->GetString("EMAIL", 1).AllTrim().IsEmpty();
        // Below 1 covers both the blank entry (0) and no selection (-1), which take every
        // borrower.
        if (!(nEmail < 1 || (nEmail == 1 && bEmail) || (nEmail == 2 && !bEmail)))
            continue;
        const CText strBorrower = pBorrowers->GetString("BARCODE", 0);
        pProfiles->SetKeyPrefix(0, strBorrower.c_str());
        for (int bEntry = pProfiles->GoTop(); bEntry; bEntry = pProfiles->Skip(1))
        {
            const CText strFile = pProfiles->GetString("FILE", 0);
            const CText strCode = pProfiles->GetString("CODE", 0);
            const CText strFrom = pProfiles->GetString("LEVELFROM", 0);
            const CText strTo = pProfiles->GetString("LEVELTO", 0);
            // Walks the titles filed under the entry's code. nPart is the place of the code in
            // that view's key: first for authors, second for subjects, series and topics.
            const auto titles = [&](CDBViewOuter& view, int nPart) {
                view.SetKeyPrefix(nPart, strCode.c_str());
                for (int bTitle = view.GoTop(); bTitle; bTitle = view.Skip(1))
                    AddTitleMatch(view.GetString("BRLK", 0).c_str(), strBorrower.c_str(), strFile.c_str(),
                                  strCode.c_str(), "", strFrom.c_str(), strTo.c_str());
            };
            // The first letter of FILE picks the views to search. Authors and subjects lead to
            // titles and articles, series, topics and departments to titles alone, and a
            // periodical to its copies.
            switch (strFile.IsEmpty() ? ' ' : strFile.str()[0])
            {
            case 'A':
                titles(*pAuthors, 0);
                AddArticleLinks(*pAuthorArticles, strBorrower, strFile, strCode);
                break;
            case 'S':
                titles(*pSubjects, 1);
                AddArticleLinks(*pSubjectArticles, strBorrower, strFile, strCode);
                break;
            case 'R':
                titles(*pSeries, 1);
                break;
            case 'T':
                titles(*pTopics, 1);
                break;
            case 'D':
            {
                // The first three characters of the code select the department's subject headings,
                // and each heading is then searched like a subject entry, though for titles alone.
                pDepartments->SetKeyPrefix(0, strCode.Left(3).c_str());
                for (int bDep = pDepartments->GoTop(); bDep; bDep = pDepartments->Skip(1))
                {
                    const CText strSubCode = pDepartments->GetString("SUBCODE", 0);
                    pSubjects->SetKeyPrefix(1, strSubCode.c_str());
                    // A title under two of the department's headings gives two records that differ
                    // in SUBCODE. They share one key, so the notice names the title once and lists
                    // both as criteria.
                    for (int bTitle = pSubjects->GoTop(); bTitle; bTitle = pSubjects->Skip(1))
                        AddTitleMatch(pSubjects->GetString("BRLK", 0).c_str(), strBorrower.c_str(), strFile.c_str(),
                                      strCode.c_str(), strSubCode.c_str(), strFrom.c_str(), strTo.c_str());
                }
                break;
            }
            case 'P':
                // The code names a single periodical, so one seek replaces a walk. An entry whose
                // periodical is gone or has no BRLK adds nothing.
                if (pPeriodicals->Seek(pPeriodicals->Key(strCode.c_str())))
                {
                    const CText strBrlk = pPeriodicals->GetString("BRLK", 0);
                    if (!CText(strBrlk).AllTrim().IsEmpty())
                        AddPeriodicalMatch(strBrlk.c_str(), strBorrower.c_str(), strFile.c_str(), strCode.c_str());
                }
                break;
            default:
                break;
            }
        }
    }
}
