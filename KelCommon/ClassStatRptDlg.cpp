// The class-bucket statistics' report dialog and its template.
#include "ClassStatRptDlg.h"

#include "QORDB32/DBWalk.h"
#include "VUMAX32/LBaritem.h"

#include <cstring>

// Provides the template and the common run of the reports that sort library copies into class
// buckets. The template object puts a report's own controls between the date group and the
// buttons, and stays registered as long as it lives. The dialog makes a temporary table when it
// opens; PreReport passes over the "COPYBRLK" view, collects the accepted copies in m_buckets and
// fills the table from them. Layouts then reach that table through GetDBFile under m_pszAlias.
// PostReport empties buckets and table, and the destructor erases the table.
CClassStatTemplateReg::CClassStatTemplateReg(UINT nID, const char* pszCaption, const char* pszDateGroup,
                                             const DLGITEM* pOwn, std::size_t nOwn)
    : m_nID(nID), m_strDateGroup(pszDateGroup)
{
    const char* pszDate = m_strDateGroup.c_str();
    m_vecItems = {
        {.nID = IDC_CLASSSTAT_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format",
         .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
        {.nID = IDC_CLASSSTAT_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
        {.nKind = DLG_GROUPBOX, .pszText = pszDate},
        {.nID = IDC_CLASSSTAT_DATE_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .pszGroup = pszDate},
        {.nID = IDC_CLASSSTAT_DATE_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = pszDate},
        {.nID = IDC_CLASSSTAT_DATE_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
         .pszGroup = pszDate},
        {.nID = IDC_CLASSSTAT_DATE_FROM, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = pszDate},
        {.nID = IDC_CLASSSTAT_DATE_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED,
         .pszGroup = pszDate},
        {.nID = IDC_CLASSSTAT_DATE_TO, .nKind = DLG_DATEEDIT, .dwStyle = WS_DISABLED, .pszGroup = pszDate},
    };
    // A null pOwn means the report adds no controls. The items are copied but the texts they point
    // to are not, so those must outlive the registration.
    if (pOwn)
        m_vecItems.insert(m_vecItems.end(), pOwn, pOwn + nOwn);
    m_vecItems.insert(m_vecItems.end(),
                      {
                          {.nID = IDC_CLASSSTAT_OK, .nKind = DLG_BUTTON, .pszText = "OK",
                           .dwStyle = BS_DEFPUSHBUTTON | BS_ICON},
                          {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
                          {.nID = IDC_CLASSSTAT_HELP, .nKind = DLG_BUTTON, .pszText = "Button1"},
                      });
    CDlgTemplate::Register(nID, pszCaption, m_vecItems.data(), m_vecItems.size());
}

CClassStatTemplateReg::~CClassStatTemplateReg()
{
    CDlgTemplate::Unregister(m_nID, m_vecItems.data());
}

CClassStatRptDlg::CClassStatRptDlg(UINT nIDTemplate, CWnd* pParent, const char* pszPrefix, CPermission* pPermission,
                                   const char* pszAlias, const STexts& texts, const CStringTable* pTexts)
    : CDateRangeRptDlg(nIDTemplate, pParent, pszPrefix, pPermission), m_pszAlias(pszAlias), m_texts(texts),
      m_pTexts(pTexts)
{
    AddView("COPYBRLK", new CCopyBRLK);
}

CClassStatRptDlg::~CClassStatRptDlg()
{
    // The pointer is null if the dialog never opened or its table could not be made. The table is
    // closed before it is erased.
    if (m_pTable)
    {
        m_pTable->Close();
        (void)m_pTable->EraseTable(1);
    }
}

CText CClassStatRptDlg::Text(UINT nID) const
{
    return CText(nID, true, false, m_pTexts);
}

int CClassStatRptDlg::InitDialog()
{
    m_pTable = NewTable();
    if (!m_pTable->CreateTempTable())
    {
        // Dropping the failed table keeps the destructor from closing and erasing it. The return
        // skips the base's set-up, as the dialog is already ending.
        m_pTable.reset();
        MessageBoxA(Text(m_texts.nNoTemp), Text(m_texts.nFileOpen), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    return CDateRangeRptDlg::InitDialog();
}

void CClassStatRptDlg::Check()
{
    CDate from, to;
    (void)m_cDateFrom.GetWindowText(from);
    (void)m_cDateTo.GetWindowText(to);
    // The needs gather in one object, first the format, then the dates, then the report's own
    // limits, and together they decide whether printing is enabled.
    CPrintNeeds needs = FormatNeeds();
    (void)m_date.NeedChoice(needs, !from.IsEmpty(), IsRangeValid(from, to), IDC_CLASSSTAT_DATE_FROM);
    NeedOwnLimits(needs);
    EnablePrint(m_cOK, needs);
}

bool CClassStatRptDlg::InDateRange(const CDate& date) const
{
    // Compares with the dates PreReport stored, not with the controls. Both ends count: 1 to 31
    // March takes in the 31st, and an empty end date leaves the range open upwards. Without a
    // range every date passes.
    return !m_date.IsRange() || (date >= m_dateFrom && (m_dateTo.IsEmpty() || date <= m_dateTo));
}

// Undoes a run that has begun and returns false, so that PreReport can return its result directly.
bool CClassStatRptDlg::RefuseRun()
{
    if (m_pTable)
        m_pTable->Empty();
    m_buckets.Clear();
    EndWaitCursor();
    return false;
}

bool CClassStatRptDlg::PreReport()
{
    BeginWaitCursor();
    CDBViewOuter* pCopies = GetView("COPYBRLK");
    if (pCopies && m_pTable)
    {
        // Clearing first keeps an earlier run's counts out of this one.
        m_pTable->Empty();
        m_buckets.Clear();
        (void)m_cDateFrom.GetWindowText(m_dateFrom);
        (void)m_cDateTo.GetWindowText(m_dateTo);
        // The dates and the report's limits have to be read before the pass, whose tests depend on
        // them.
        ReadOwnLimits();
        bool bPassed = false;
        {
            // One read of the library for the pass.
            CDBWalk walk;
            const auto passes = [this](CDBViewOuter& copy) { return Passes(copy); };
            // A report that names fields has PassesValues test their values, with Passes handed
            // over as well, so the two must agree on which copies count.
            const std::vector<const char*> aFields = FieldsPassesReads();
            if (aFields.empty())
                bPassed = RunClassBucketPass(*pCopies, passes, m_buckets, GetAbortPtr());
            else
                bPassed = RunClassBucketPassByValues(
                    *pCopies, aFields, [this](const std::string_view* aValues) { return PassesValues(aValues); },
                    passes, m_buckets, GetAbortPtr());
        }
        // Cancel pressed during the pass: nothing is printed, and nothing said.
        if (!bPassed)
            return RefuseRun();
        m_pTable->Fill(m_buckets);
        if (m_buckets.bFound && m_pTable->GoTop())
            return CReportDlg::PreReport() ? true : RefuseRun();
    }
    MessageBoxA(Text(m_texts.nNothing), Text(m_texts.nReport), MB_OK | MB_ICONEXCLAMATION);
    // The wait cursor ends here: PostReport does not follow a refused run.
    EndWaitCursor();
    return false;
}

void CClassStatRptDlg::PostReport()
{
    if (m_pTable)
        m_pTable->Empty();
    m_buckets.Clear();
    CDateRangeRptDlg::PostReport();
}

CDBViewOuter* CClassStatRptDlg::GetDBFile(const char* pszName)
{
    CDBViewOuter* pView = CReportDlg::GetDBFile(pszName);
    // A registered view of the same name wins over the table, and the alias must match in case.
    if (!pView && pszName && std::strcmp(pszName, m_pszAlias) == 0)
        return m_pTable.get();
    return pView;
}

CText CClassStatRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    CText strText;
    // With all dates chosen there is no date line; an open range gives an empty text for its end.
    if (m_date.IsRange())
    {
        CDate from, to;
        (void)m_cDateFrom.GetWindowText(from);
        (void)m_cDateTo.GetWindowText(to);
        AddCriteriaLine(strText, Text(m_texts.nDate), from.Export(-2), to.IsEmpty() ? CText() : to.Export(-2));
    }
    AddOwnCriteria(strText);
    return strText;
}
