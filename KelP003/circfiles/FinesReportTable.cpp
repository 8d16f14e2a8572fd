// The fines report's temporary table; see FinesReportTable.h.
#include "circfiles/FinesReportTable.h"

#include "QORDB32/DBField.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"

#include <vector>

namespace
{
// These widths set the field sizes, the index key length (1 + 3 = 4) and the padding in MakeKey.
// They must agree, or searches would miss existing rows.
constexpr int kBLCWidth = 1;
constexpr int kMemtypeWidth = 3;
} // namespace

CFinesReportTable::CFinesReportTable()
{
    SetName("LTMP893.D");
    SetLogFile(0);
}

CFinesReportTable::~CFinesReportTable() = default;

// The order is fixed: the table must exist before its index, and the index before it is selected
// and the table opened. A failed step or a CException gives false, on which the dialog closes.
bool CFinesReportTable::CreateView()
{
    const std::vector<CDBField> aFields = {
        CDBField("BLC", 'C', kBLCWidth),          CDBField("BLCDESC", 'C', 20),  CDBField("MEMTYPE", 'C', kMemtypeWidth),
        CDBField("MEMDESC", 'C', 30),             CDBField("NEWMEM", 'N', 6),    CDBField("RENEWMEM", 'N', 6),
        CDBField("PAYMENTS", 'N', 19, 2),
    };
    try
    {
        if (!CTempView::CreateTable(aFields))
            return false;
        if (!CreateIndex((GetPath() + "LTMP893.X1").c_str(), 'C', "BLC+MEMTYPE", kMemtypeWidth + kBLCWidth))
            return false;
        SetNumberOfIndices(1);
        SetOrderTo(1);
        if (!Use(1, 1))
            return false;
        ReIndex(-1, nullptr);
    }
    catch (const CException&)
    {
        return false;
    }
    return true;
}

CText CFinesReportTable::MakeKey(const char* pszFirst, const char* pszSecond)
{
    CText strKey(pszFirst ? pszFirst : "");
    // The category is brought to its full width so that the type starts at the right place in the
    // key: "A" and "12" give "A12", while an empty category gives a space before "12". A category
    // on its own is left unpadded.
    if (pszSecond)
        strKey = strKey.MakePad(kBLCWidth).Left(kBLCWidth) + pszSecond;
    return strKey;
}

CDBViewOuter* CFinesReportTable::NewView()
{
    // The new object only has its name and log setting from the constructor; CreateView is not
    // run, so no files are made again.
    return CopyViewSettings(*this, new CFinesReportTable);
}
