/*
 * Creates and refills a one-field temporary table whose record count is its only message. The
 * constructor names the table, CreateView makes and opens it, and GetSkipLabelCDB then sets the
 * number of blank records.
 */
#include "VUMAX32/LSkipLabelTemp.h"

#include "QORDB32/Tables.h"

#include <atomic>
#include <string>

namespace
{

// "LSKIP1.D", "LSKIP2.D" ...: one name per table made in this process.
std::string NextName()
{
    static std::atomic<unsigned> s_nNext{0};
    return "LSKIP" + std::to_string(++s_nNext) + ".D";
}

} // namespace

CLSkipLabelTemp::CLSkipLabelTemp()
{
    SetName(NextName().c_str());
}

int CLSkipLabelTemp::CreateView()
{
    if (!CreateTable(std::vector<CDBField>{CDBField("SKIP", 'C', 1)}))
        return 0;
    return Use(1, 1);
}

CDBViewOuter* CLSkipLabelTemp::GetSkipLabelCDB(int nCount)
{
    // A table that was closed is opened again here, but not created, so CreateView must have
    // succeeded before.
    if (!IsOpen() && !Use(1, 1))
        return nullptr;
    // Emptying first keeps the counts of successive calls from adding up.
    Zap();
    for (int i = 0; i < nCount; ++i)
        if (AppendBlank())
            ReplaceRecord();
    GoTop();
    return this;
}

CDBViewOuter* CLSkipLabelTemp::NewView()
{
    return CopyViewSettings(*this, new CLSkipLabelTemp);
}
