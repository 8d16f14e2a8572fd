// The disposal list dialog and its template.
#include "DisposalListRptDlg.h"

#include "DisposalListTempView.h"
#include "Kel651Ids.h"

namespace
{

// Registered while the module's static objects are set up, before a dialog can ask for the
// template. The constructor below must name the same id.
const CClassStatTemplateReg s_reg8501(IDD_DISPLIST, "Disposal List (by classification): Reports: Management: Kel",
                                      "Disposal Date");

} // namespace

CDisposalListRptDlg::CDisposalListRptDlg(CWnd* pParent, CPermission* pPermission)
    : CClassStatRptDlg(IDD_DISPLIST, pParent, kDispListPrefix, pPermission, kDispListAlias,
                       {IDS_651_NO_TEMP, IDS_651_FILE_OPEN, IDS_651_NOTHING, IDS_651_REPORT, IDS_651_DATE},
                       KEL_THIS_MODULE_STRINGS)
{
}

CDisposalListRptDlg::~CDisposalListRptDlg() = default;

CDisposalListTempView* CDisposalListRptDlg::GetTable()
{
    // The cast is unchecked: it relies on the base holding the table that NewTable makes, so the
    // two types must change together.
    return static_cast<CDisposalListTempView*>(Table());
}

std::unique_ptr<CClassStatTempView> CDisposalListRptDlg::NewTable()
{
    return std::make_unique<CDisposalListTempView>();
}

bool CDisposalListRptDlg::Passes(CDBViewOuter& copy)
{
    // Both tests must hold, and the status test is case-sensitive: "d" does not count. With a
    // range from 01/01/2024, a "D" copy disposed on 1/2/2024 passes and one disposed on 1/6/2023
    // does not.
    return copy.GetString("STATUS", 1) == "D" && InDateRange(copy.GetDate("DISPMISS"));
}

std::vector<const char*> CDisposalListRptDlg::FieldsPassesReads() const
{
    // The order here fixes the indexes in PassesValues: 0 is the status, 1 the disposal date.
    return {"STATUS", "DISPMISS"};
}

// Must decide as Passes does for the same copy, since both stand for one rule; a change to either
// belongs in both.
bool CDisposalListRptDlg::PassesValues(const std::string_view* aValues)
{
    // The status, a field of one character, without its blank.
    std::string_view svStatus = aValues[0];
    // Only the view is shortened, not the stored text. A blank status shrinks to nothing and so
    // fails the comparison with "D".
    while (!svStatus.empty() && svStatus.front() == ' ')
        svStatus.remove_prefix(1);
    return svStatus == "D" && InDateRange(CDate::FromStored(aValues[1]));
}
