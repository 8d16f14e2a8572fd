#include "VUMAX32/TempView.h"

#include "QORDB32/internal/Paths.h"

namespace {

// Links without fields, for subclasses that declare none.
const STableDef& NoDefinition()
{
    static const STableDef def{"", {}, {}, {}};
    return def;
}

}  // namespace

CTempView::CTempView(const STableDef* pLinks) : CDBViewOuter(pLinks ? *pLinks : NoDefinition())
{
    SetNumberOfIndices(0);
    SetLogFile(0);
    SetPath(qordb::SessionTempDirectory().c_str());
}
