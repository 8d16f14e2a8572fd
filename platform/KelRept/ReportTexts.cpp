// The report pipeline's own string table.
#include "KelRept/ReportTexts.h"

#include "QORDB32/StringTable.h"

namespace {

const CStringTable& ReportTextsTable()
{
    // Made on the first call and kept from then on; the language guards against two threads making
    // it at once. The leading numbers are the EReportText values and must change with them.
    static const CStringTable table("KelRept", R"KELSTR(
1 The layout processor (component 402) is not available.
2 The layout processor did not start: the report has no layout file, report database or queue.
3 A report output does not read report units.
4 The report output failed.
5 The report could not be started.
)KELSTR");
    return table;
}

} // namespace

CText ReportText(EReportText nID)
{
    CText str;
    (void)str.LoadString(nID, &ReportTextsTable());
    return str;
}
