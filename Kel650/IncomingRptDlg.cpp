// The incoming resource registration dialog and its template.
#include "IncomingRptDlg.h"

#include "FixedKeyTable.h"
#include "IncomingTempView.h"
#include "Kel650Ids.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/DBWalk.h"
#include "QORDB32/Date.h"
#include "QORDB32/Icon.h"
#include "QORDB32/Permission.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"

#include <cstring>
#include <optional>
#include <string>

namespace
{

// The group box shows this text and its radios, labels and edits name it as their group, so both
// uses must stay the same string.
constexpr const char* kBatchGroup = "Batch No.";

const DLGITEM s_aItems8401[] = {
    {.nID = IDC_650_FORMAT, .nKind = DLG_COMBO, .pszText = "Report format", .dwStyle = CBS_DROPDOWNLIST | CBS_SORT},
    {.nID = IDC_650_ANIMATE, .nKind = DLG_STATIC, .pszText = ""},
    {.nKind = DLG_GROUPBOX, .pszText = kBatchGroup},
    {.nID = IDC_650_ALL, .nKind = DLG_RADIO, .pszText = "All", .dwStyle = WS_GROUP, .pszGroup = kBatchGroup},
    {.nID = IDC_650_RANGE, .nKind = DLG_RADIO, .pszText = "Range", .pszGroup = kBatchGroup},
    {.nID = IDC_650_FROM_LABEL, .nKind = DLG_STATIC, .pszText = "From", .dwStyle = WS_DISABLED,
     .pszGroup = kBatchGroup},
    {.nID = IDC_650_FROM, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kBatchGroup},
    {.nID = IDC_650_TO_LABEL, .nKind = DLG_STATIC, .pszText = "To", .dwStyle = WS_DISABLED, .pszGroup = kBatchGroup},
    {.nID = IDC_650_TO, .nKind = DLG_EDIT, .dwStyle = WS_DISABLED, .pszGroup = kBatchGroup},
    {.nID = IDC_650_OK, .nKind = DLG_BUTTON, .pszText = "OK", .dwStyle = BS_DEFPUSHBUTTON | BS_ICON},
    {.nID = IDCANCEL, .nKind = DLG_BUTTON, .pszText = "Cancel"},
    {.nID = IDC_650_HELP, .nKind = DLG_BUTTON, .pszText = "Button1"},
};
const CDlgTemplateReg s_reg8401(IDD_INCOMING, "Incoming Resource Registration: Reports: Management: Kel",
                                s_aItems8401);

} // namespace

CIncomingRptDlg::CIncomingRptDlg(CWnd* pParent, CPermission* pPermission)
    : CReportDlg(IDD_INCOMING, pParent, kIncomingPrefix, "", 1, pPermission)
{
    MapCommand(IDC_650_OK, BN_CLICKED, &CReportDlg::OnReport);
    MapCommand(IDC_650_ALL, BN_CLICKED, &CIncomingRptDlg::OnGroupClicked);
    MapCommand(IDC_650_RANGE, BN_CLICKED, &CIncomingRptDlg::OnGroupClicked);

    AddView("COPYBARCODE", new CCopyBarcode);
    // The titles, walked once a pass for their classes.
    AddView("RESBRLK", new CResBRLK);
    m_cOK.SetType(CPermission::RightPrint);
    m_pReportCombo = &m_cReportCombo;
    m_pAnimateCtrl = &m_cAnimate;
    // These are the addresses of the dialog's own members, whose windows are attached only in
    // DoDataExchange.
    m_range = {&m_cAll, &m_cRange, nullptr, {&m_cFromLabel, &m_cFrom, &m_cToLabel, &m_cTo}, {}};
}

CIncomingRptDlg::~CIncomingRptDlg()
{
    // Null when InitDialog never ran or could not create the table; then there is nothing to
    // erase.
    if (m_pTable)
    {
        m_pTable->Close();
        (void)m_pTable->EraseTable(1);
    }
}

void CIncomingRptDlg::DoDataExchange(CDataExchange* pDX)
{
    CReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_650_FORMAT, m_cReportCombo);
    DDX_Control(pDX, IDC_650_OK, m_cOK);
    DDX_Control(pDX, IDC_650_ANIMATE, m_cAnimate);
    DDX_Control(pDX, IDC_650_ALL, m_cAll);
    DDX_Control(pDX, IDC_650_RANGE, m_cRange);
    DDX_Control(pDX, IDC_650_FROM_LABEL, m_cFromLabel);
    DDX_Control(pDX, IDC_650_TO_LABEL, m_cToLabel);
    DDX_Control(pDX, IDC_650_FROM, m_cFrom);
    DDX_Control(pDX, IDC_650_TO, m_cTo);
}

int CIncomingRptDlg::InitDialog()
{
    // Made before the base class initialises: a failure ends the dialog with result 3 and skips
    // the base setup, and the reset pointer leaves the destructor nothing to do.
    m_pTable = std::make_unique<CIncomingTempView>();
    if (!m_pTable->CreateTempTable())
    {
        m_pTable.reset();
        MessageBoxA(CText(IDS_650_NO_TEMP, true), CText(IDS_650_FILE_OPEN, true), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(3);
        return 0;
    }
    const int nResult = CReportDlg::InitDialog();
    m_cOK.SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIcon(nullptr, "IDI_BAR_PRINT")));
    return nResult;
}

CText CIncomingRptDlg::EditText(const CEdit& edit) const
{
    CText str;
    edit.GetWindowText(str);
    return str;
}

void CIncomingRptDlg::EnableWindow(int bEnable)
{
    const bool b = bEnable != 0;
    // The qualified name calls CWnd's own version and bypasses any override in the combo class.
    m_cReportCombo.CWnd::EnableWindow(b);
    m_range.Enable(b);
    // A button that Check has disabled is left alone, so enabling the dialog does not offer a run
    // whose range still lacks its From.
    if (m_cOK.IsWindowEnabled())
        m_cOK.Enable(!m_bBusy);
}

// Only From is required, and only for a range; an empty To passes because PreReport reads it as no
// upper limit.
void CIncomingRptDlg::Check()
{
    // No radio need be chosen: then every batch is reported.
    CPrintNeeds needs = FormatNeeds();
    (void)needs.Need(!m_range.IsRange() || !EditText(m_cFrom).IsEmpty(), {IDC_650_FROM});
    EnablePrint(m_cOK, needs);
}

// The map holds the row's index, not its address, because a growing vector moves its rows. Look
// the batch up first, as PreReport does: adding a number twice points the map at the new row, and
// the counts in the old one are no longer listed. A null number is kept under the empty string.
int CIncomingRptDlg::AddBatch(const char* pszBatch)
{
    m_vecRows.emplace_back();
    const int nRow = static_cast<int>(m_vecRows.size()) - 1;
    m_mapRows[pszBatch ? pszBatch : ""] = nRow;
    return nRow;
}

// Only the first character decides, after upper-casing: "b3" counts under B. An empty class is
// caught before that character is read.
int CIncomingRptDlg::ClassBucket(const char* pszClass)
{
    const CText strClass = CText(pszClass).Upper();
    return strClass.IsEmpty() ? -1 : ClassIndex(strClass.str()[0]);
}

void CIncomingRptDlg::CountClass(int nRow, const char* pszClass)
{
    const int nIndex = ClassBucket(pszClass);
    if (nIndex >= 0 && nRow >= 0 && nRow < static_cast<int>(m_vecRows.size()))
        ++m_vecRows[static_cast<size_t>(nRow)].aClasses[static_cast<size_t>(nIndex)];
}

// The map's values are indexes into the vector, so the two are cleared together.
void CIncomingRptDlg::EmptyRows()
{
    if (m_pTable)
        m_pTable->Zap();
    m_mapRows.clear();
    m_vecRows.clear();
}

// Returns false in every case so that PreReport can end with it directly; its EndWaitCursor
// answers the BeginWaitCursor there.
bool CIncomingRptDlg::RefuseRun()
{
    EmptyRows();
    EndWaitCursor();
    return false;
}

// Runs in three steps: the titles' classes are gathered (only when every batch is asked for), the
// copies are added up in m_vecRows, and the rows are written to the table in the order of
// m_mapRows. True needs at least one row in the table and the base class's consent.
bool CIncomingRptDlg::PreReport()
{
    BeginWaitCursor();
    // The sums below only add, so whatever an earlier pass left must go first.
    EmptyRows();
    if (CDBViewOuter* pCopies = GetView("COPYBARCODE"))
    {
        // One read of the library for the pass.
        CDBWalk walk;
        const bool bRange = m_range.IsRange();
        // Both limits are read once, before the walk, so each copy is held against the same range.
        const CText strFrom = EditText(m_cFrom);
        const CText strTo = EditText(m_cTo);
        CAbortPoll poll(GetAbortPtr());
        // With every batch asked for, nearly every title is met: their
        // classes are read in one walk of the titles, not a seek a copy, and
        // each turned into its letter's bucket once.
        // The keys at full width, one length: no allocation a title.
        CFixedKeyTable<int> titleBuckets;
        // For a range this is null and titleBuckets stays empty, which sends each copy through its
        // link to the title.
        if (CDBViewOuter* pTitles = bRange ? nullptr : GetView("RESBRLK"))
            for (int bOn = pTitles->GoTop(); bOn; bOn = pTitles->Skip(1))
            {
                if (poll.Aborted())
                    return RefuseRun();
                // A title without a class is stored too, as -1, so its copies are settled by the
                // table and need no seek. The key must be read in the same way here and in
                // titleBucket, or the two would not match.
                if (const auto [pBucket, bNew] = titleBuckets.TryEmplace(pTitles->GetString("BRLK", 0).str()); bNew)
                    *pBucket = ClassBucket(pTitles->GetString("CLASSN", 1));
            }
        auto titleBucket = [&]() {
            const CText strTitle = pCopies->GetString("BRLK", 0);
            // A key of blanks names no title: the link says what it finds.
            if (strTitle.str().find_first_not_of(' ') != std::string::npos)
                if (const int* pBucket = titleBuckets.Find(strTitle.str()))
                    return *pBucket;
            // Reached for each copy of a range, and otherwise only for a blank key or a title the
            // walk did not meet.
            return ClassBucket(pCopies->GetString("ResBRLK->CLASSN", 1));
        };
        // Copies in barcode order come batch by batch as they were
        // registered: the row of the copy before is tried first.
        CText strLastBatch;
        // No row yet: the first copy that has a batch must go through the map.
        int nLastRow = -1;
        for (int bOn = pCopies->GoTop(); bOn; bOn = pCopies->Skip(1))
        {
            // Cancel pressed during the pass: nothing is printed, and nothing said.
            if (poll.Aborted())
                return RefuseRun();
            const CText strBatch = pCopies->GetString("BATCHNO", 1);
            // A copy without a batch number belongs to no line and is left out of the sums.
            if (strBatch.IsEmpty())
                continue;
            // Both limits are inclusive and compared as text, not as numbers. From "15" with an
            // empty To takes batch "20" and skips batch "10".
            if (bRange && (!(strBatch >= strFrom) || (!strTo.IsEmpty() && !(strBatch <= strTo))))
                continue;
            // The map is asked only when the batch changes. With copies in batches 20, 10, 20, the
            // third finds the row made for the first, so no batch gets two rows.
            if (nLastRow < 0 || strBatch != strLastBatch)
            {
                const auto it = m_mapRows.find(strBatch.str());
                nLastRow = it != m_mapRows.end() ? it->second : AddBatch(strBatch.c_str());
                strLastBatch = strBatch;
            }
            const int nRow = nLastRow;
            // Taken after AddBatch, which may move the rows; the reference holds only until the
            // next row is added.
            SBatchRow& row = m_vecRows[static_cast<size_t>(nRow)];
            const CText strRef = pCopies->GetString("REFNO", 1);
            // Date and invoice are taken together, so both describe the same copy.
            auto takeDate = [&]() {
                const CDate received = pCopies->GetDate("RECEIVED");
                row.strDate = received.IsEmpty() ? CText() : received.Export(-2);
                row.strInvoice = pCopies->GetString("BATCHINVNO", 1);
            };
            // With references 120, 118 and none, the first reference falls from 120 to 118 while
            // the last stays 120, so the date and invoice remain those of 120. A copy without a
            // reference supplies them only while the row has no date.
            if (!strRef.IsEmpty())
            {
                if (row.strFirstRef.IsEmpty() || row.strFirstRef > strRef)
                    row.strFirstRef = strRef;
                // An empty last reference sorts below any other, so the first reference met always
                // counts as the highest. Of two equal ones the earlier copy keeps its date.
                if (row.strLastRef < strRef)
                {
                    row.strLastRef = strRef;
                    takeDate();
                }
            }
            else if (row.strDate.IsEmpty())
                takeDate();
            // Count and cost include copies that fall in no class, so the class counts of a row
            // may add up to less than its count.
            ++row.nCount;
            row.fCost += pCopies->GetDouble("COST");
            if (const int nBucket = titleBucket(); nBucket >= 0)
                ++row.aClasses[static_cast<size_t>(nBucket)];
        }
        // The batch table written in one transaction, not one commit a batch.
        std::optional<CDBTransaction> transaction;
        // Optional because it can only be opened on an existing table.
        if (m_pTable)
            transaction.emplace(*m_pTable, "list the batches");
        for (const auto& [strBatch, nRow] : m_mapRows)
        {
            const SBatchRow& row = m_vecRows[static_cast<size_t>(nRow)];
            if (!m_pTable || !m_pTable->AppendBlank())
                continue;
            m_pTable->Replace("BATCHNO", strBatch.c_str());
            CDate date;
            // The row keeps its date as text written by Export(-2); Import must use the same form
            // to read it back. A row without a date stores an empty one.
            if (!row.strDate.IsEmpty())
                (void)date.Import(row.strDate.c_str(), -2);
            m_pTable->Replace("ACCDATE", date);
            m_pTable->Replace("BATCHINVNO", row.strInvoice.c_str());
            m_pTable->Replace("COUNT", row.nCount);
            m_pTable->Replace("STARTNO", row.strFirstRef.c_str());
            m_pTable->Replace("LASTNO", row.strLastRef.c_str());
            m_pTable->Replace("PRICE", row.fCost);
            // The bucket number is used as a position in kClassLetters, the string that also names
            // these fields in CreateTempTable.
            for (int i = 0; i < kClassCount; ++i)
                m_pTable->Replace((std::string("CLASS") + kClassLetters[i]).c_str(),
                                  row.aClasses[static_cast<size_t>(i)]);
            m_pTable->ReplaceRecord();
        }
        if (transaction)
            transaction->Commit();
    }
    // An empty table leads to the message below; a refusal by the base class goes through
    // RefuseRun and adds no message here.
    if (m_pTable && m_pTable->GoTop())
        return CReportDlg::PreReport() ? true : RefuseRun();
    MessageBoxA(CText(IDS_650_NOTHING, true), CText(IDS_650_REPORT, true), MB_OK | MB_ICONEXCLAMATION);
    // The wait cursor ends here: PostReport does not follow a refused run.
    EndWaitCursor();
    return false;
}

void CIncomingRptDlg::PostReport()
{
    // An index of -1 clears the combo's selection, so the next run starts with no format chosen.
    m_cReportCombo.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    m_range.Clear();
    m_cFrom.SetWindowText("");
    m_cTo.SetWindowText("");
    EmptyRows();
    CReportDlg::PostReport();
    EndWaitCursor();
}

// The base class is asked first, and the batch table answers only for a name it does not know. The
// result is null for that name until InitDialog has made the table.
CDBViewOuter* CIncomingRptDlg::GetDBFile(const char* pszName)
{
    CDBViewOuter* pView = CReportDlg::GetDBFile(pszName);
    if (!pView && pszName && std::strcmp(pszName, kIncomingAlias) == 0)
        return m_pTable.get();
    return pView;
}

// The criteria text stays empty unless a range is chosen; From 15 with no To gives "Batch Number:
// 15".
CText CIncomingRptDlg::Retrieve(const char* pszName)
{
    if (!pszName || std::strcmp(pszName, "CRITERIA") != 0)
        return CReportDlg::Retrieve(pszName);
    CText strText;
    if (m_range.IsRange())
        AddCriteriaLine(strText, CText(IDS_650_BATCH, true), EditText(m_cFrom), EditText(m_cTo));
    return strText;
}
