// The membership report dialog; see MembershipReportDlg.h.
#include "borrowers/MembershipReportDlg.h"

#include "QORDB32/LUdborr.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/SystemParameters.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LMemtype.h"

#include <string>

namespace
{
using D = CMembershipReportDlg;

constexpr unsigned IDS_MEMBERSHIP_DATES = 17945;
constexpr unsigned IDS_NO_TEMP_FILE = 17946;
constexpr unsigned IDS_FILE_CREATE = 17947;
constexpr const char* kDateGroup = "Range of dates in which to report new/renewed borrowers";

const DLGITEM s_itemsMembershipReport[] = {
    {.nKind = DLG_GROUPBOX, .pszText = kDateGroup},
    {.nID = D::IDC_FROM, .nKind = DLG_DATEEDIT, .pszText = "From", .pszTip = "Start of membership date range",
     .pszGroup = kDateGroup},
    {.nID = D::IDC_TO, .nKind = DLG_DATEEDIT, .pszText = "To", .pszTip = "End of membership date range",
     .pszGroup = kDateGroup},
    {.nID = D::IDC_SPECIAL, .nKind = DLG_COMBO, .pszText = "Special field",
     .pszTip = "Borrower special field to use for grouping data", .dwStyle = CBS_DROPDOWNLIST},
};
const CDateRangeReportTemplateReg s_regMembershipReport(IDD_MEMBERSHIP_REPORT, "Membership: Reports: Circulation: Kel",
                                                        s_itemsMembershipReport);

// Both ends count as inside, and an empty date is never in range. With 1 March to 31 March, 31
// March passes because the end is not before it, and 1 April fails.
bool InRange(const CDate& date, const CDate& from, const CDate& to)
{
    return !date.IsEmpty() && !(date < from) && !(to < date);
}
} // namespace

CMembershipReportDlg::CMembershipReportDlg(CWnd* pParent, CPermission* pPermission)
    : CDateRangeReportDlg(IDD_MEMBERSHIP_REPORT, pParent, "MEMBER", pPermission, IDS_MEMBERSHIP_DATES)
{
    AddView("LBORROW", new CLBorrow);
    AddView("LMEMTYPE", new CLMemtype);
    AddView("LUDBORR", new CLUdborr);
}

CMembershipReportDlg::~CMembershipReportDlg() { EraseTables(); }

// Runs from PostEndDialog and again from the destructor. The reset pointers make the second call
// do nothing.
void CMembershipReportDlg::EraseTables()
{
    // The rows view was copied from the table, so it goes before the table's files are closed and
    // erased.
    m_pRows.reset();
    if (m_pTable)
    {
        // A failed close or erase is swallowed, because the destructor also comes through here and
        // an exception leaving it would end the program. The table object is released either way.
        try
        {
            m_pTable->Close();
            m_pTable->EraseTable(1);
        }
        catch (const CException&)
        {
        }
        m_pTable.reset();
    }
}

void CMembershipReportDlg::DoDataExchange(CDataExchange* pDX)
{
    CDateRangeReportDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPECIAL, m_cSpecial);
}

void CMembershipReportDlg::PostInitDialog()
{
    // The table must exist before the rest of the dialog is set up. If it cannot be made, the
    // dialog ends with result 3 and neither the base set-up nor the filling of the combo takes
    // place.
    m_pTable = std::make_unique<CMembershipTable>();
    if (!m_pTable->CreateView())
    {
        MessageBoxA(CText(IDS_NO_TEMP_FILE, true).c_str(), CText(IDS_FILE_CREATE, true).c_str(), MB_OK | MB_ICONERROR);
        EndDialog(3);
        return;
    }
    // A second view of the same table lets "SPECIAL" keep its own order and key prefix while
    // m_pTable steps from type to type.
    m_pRows.reset(m_pTable->Copy());
    CDateRangeReportDlg::PostInitDialog();
    m_cSpecial.Fill();
}

void CMembershipReportDlg::PostEndDialog()
{
    EraseTables();
    CDateRangeReportDlg::PostEndDialog();
}

void CMembershipReportDlg::EnableOwn(bool bEnable)
{
    m_cSpecial.CWnd::EnableWindow(bEnable);
}

void CMembershipReportDlg::NeedsOwn(CPrintNeeds& needs)
{
    (void)needs.Need(m_cSpecial.GetFieldNumber() > 0, {IDC_SPECIAL});
}

bool CMembershipReportDlg::PreReport()
{
    if (!m_pTable || !m_pRows)
        return false;
    // An earlier report leaves the table unique and in order 2, so both are put back before the
    // rows are emptied.
    m_pTable->SetUnique(0);
    m_pTable->SetOrderTo(1);
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    m_pRows->Pack();
    m_pTable->GoTop();
    m_pRows->GoTop();
    m_pTable->SetAbortPtr(GetAbortPtr());
    return CDateRangeReportDlg::PreReport();
}

CDBViewOuter* CMembershipReportDlg::GetDBFile(const char* pszName)
{
    if (CDBViewOuter* pView = CDateRangeReportDlg::GetDBFile(pszName))
        return pView;
    if (!m_pTable || !m_pRows)
        return nullptr;
    if (IsName(pszName, "MEMBERTYPE"))
    {
        // The counts are made anew at each request for "MEMBERTYPE", so asking twice does not add
        // them up twice.
        BuildMembershipTable();
        // One row per membership type (its description and code), in
        // description order.
        m_pTable->SetOrderTo(2);
        // Set only after the build, which needs every row visible to find a type and value by its
        // full key.
        m_pTable->SetUnique(CMembershipTable::kTypeKeyLength);
        return m_pTable.get();
    }
    if (IsName(pszName, "SPECIAL"))
    {
        m_pRows->SetOrderTo(1);
        // The prefix is the type on which m_pTable stands at this moment, so the layout has to ask
        // for "SPECIAL" from within its loop over "MEMBERTYPE". It works because index 1 begins
        // with MEMTYPE.
        m_pRows->SetKeyPrefix(0, m_pTable->GetString("MEMTYPE", 0).c_str());
        return m_pRows.get();
    }
    return nullptr;
}

CText CMembershipReportDlg::Retrieve(const char* pszName)
{
    // Field numbers start at 1 and prompts at 0, so field 3 reads prompt 2.
    if (IsName(pszName, "SPECIALPROMPT"))
        return CQorControl::m_sParams.GetUDBorrPrompt(m_cSpecial.GetFieldNumber() - 1).AllTrim();
    return CDateRangeReportDlg::Retrieve(pszName);
}

void CMembershipReportDlg::BuildMembershipTable()
{
    CDBViewOuter* pBorrowers = GetView("LBORROW");
    if (!pBorrowers || !m_pTable || !m_pTable->IsOpen())
        return;
    CDate from, to;
    (void)m_cFrom.GetWindowText(from);
    (void)m_cTo.GetWindowText(to);
    // Field 3 is read as "LUdborr->PROMPT3" through the borrower view.
    const std::string strField = "LUdborr->PROMPT" + std::to_string(m_cSpecial.GetFieldNumber());
    m_pTable->SetUnique(0);
    m_pTable->SetOrderTo(1);
    m_pTable->Zap();
    m_pTable->ReIndex(-1, nullptr);
    m_pRows->Pack();
    for (int bOn = pBorrowers->GoTop(); bOn; bOn = pBorrowers->Skip(1))
    {
        const CText strMemtype = pBorrowers->GetString("MEMTYPE", 0);
        const CText strSpecial = pBorrowers->GetString(strField.c_str()).AllTrim();
        if (strMemtype.AllTrim().IsEmpty() || strSpecial.IsEmpty())
            continue;
        // The row is found or made before the dates are tested, so a type and value held only by
        // borrowers outside the range still has a row, with nothing counted in it. After this
        // block the table stands on the borrower's row in both cases.
        if (!m_pTable->Seek(m_pTable->Key(strMemtype.c_str(), strSpecial.c_str())))
        {
            if (!m_pTable->AppendBlank())
                continue;
            m_pTable->Replace("MEMTYPE", strMemtype);
            m_pTable->Replace("DESC", pBorrowers->GetString("LMemtype->DESC").AllTrim());
            m_pTable->Replace("SPECIAL", strSpecial);
            m_pTable->ReplaceRecord();
        }
        const CDate start = pBorrowers->GetDate("MEMBSTART");
        const CDate since = pBorrowers->GetDate("MEMSINCE");
        if (!InRange(start, from, to) && !InRange(since, from, to))
            continue;
        // Each borrower is counted once at most. For a range of March: MEMBSTART last year and
        // MEMSINCE 5 March is a renewal; both on 5 March is new; MEMBSTART 5 March with MEMSINCE
        // empty is new; MEMBSTART 5 March and MEMSINCE 20 March is a renewal only.
        const char* pszCount = InRange(since, from, to) && !(since == start) ? "RENEW" : "NEW";
        m_pTable->Replace(pszCount, m_pTable->GetLong(pszCount) + 1);
        m_pTable->ReplaceRecord();
    }
}
