/*
 * Builds a temporary table with an index on CODE and leaves it open in that order for its owner to
 * fill. Create must succeed before rows are written.
 */
#include "ClassStatView.h"

#include "QORDB32/Tables.h"

namespace
{

constexpr const char* kTableFile = "LCS_1193.D";
constexpr const char* kIndexFile = "LCS_1193.X1";
// Equals the width of CODE, so the whole code takes part in the order.
constexpr int kKeyLength = 2;

} // namespace

CClassStatView::CClassStatView()
{
    SetName(kTableFile);
    SetLogFile(0);
}

CText CClassStatView::KeyOf(const char* pszValue) { return CText(pszValue ? pszValue : ""); }

CText CClassStatView::Key(const char* pszPart1, const char*, const char*, const char*)
{
    return pszPart1 ? KeyOf(pszPart1) : CText();
}

int CClassStatView::Create()
{
    if (!CreateTable({CDBField("CODE", 'C', 2), CDBField("RESOURCE", 'N', 10), CDBField("COPIES", 'N', 10),
                      CDBField("RESPCNT", 'N', 10, 6), CDBField("COPYPCNT", 'N', 10, 6), CDBField("COST", 'N', 10, 2),
                      CDBField("COSTPCNT", 'N', 10, 6)}))
        return 0;
    Close();
    if (!Use(3, 1))
        return 0;
    const int nIndex = CreateIndex((GetPath() + kIndexFile).c_str(), 'C', "CODE", kKeyLength);
    ReIndex(-1, nullptr);
    SetOrderTo(1);
    Close();
    // The index result is tested only after closing, so a failed index leaves the table closed and
    // is not followed by Use.
    return nIndex && Use(1, 1);
}

CDBViewOuter* CClassStatView::NewView() { return CopyViewSettings(*this, new CClassStatView); }
