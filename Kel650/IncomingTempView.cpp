/*
 * Defines the temporary table that takes one row per batch, where the constructor only sets its
 * name and options and CreateTempTable must succeed before rows are added.
 */
#include "IncomingTempView.h"

#include "ClassStatistics.h"

#include "QORDB32/DBField.h"
#include "QORDB32/Tables.h"

#include <string>
#include <vector>

CIncomingTempView::CIncomingTempView()
{
    SetNumberOfIndices(0);
    SetName("LTMP_650.D");
    SetViewIndex(0);
    SetLogFile(0);
}

bool CIncomingTempView::CreateTempTable()
{
    std::vector<CDBField> aFields{CDBField("BATCHNO", 'C', 5),    CDBField("ACCDATE", 'D', 8),
                                  CDBField("BATCHINVNO", 'C', 20), CDBField("COUNT", 'N', 10),
                                  CDBField("STARTNO", 'C', 6),     CDBField("LASTNO", 'C', 6),
                                  CDBField("PRICE", 'N', 19, 2)};
    // One count field for each letter, under the names PreReport writes to.
    for (const char* p = kClassLetters; *p; ++p)
        aFields.emplace_back((std::string("CLASS") + *p).c_str(), 'N', 10);
    if (!CreateTable(aFields))
        return false;
    // The index is what puts the rows in batch order, whatever order they were appended in.
    if (!CreateIndex((GetPath().str() + "LTMP_650.X1").c_str(), 'C', "BATCHNO", 5))
        return false;
    if (!Use(1, 1))
        return false;
    ReIndex(-1, nullptr);
    SetOrderTo(1);
    return true;
}

CDBViewOuter* CIncomingTempView::NewView()
{
    return CopyViewSettings(*this, new CIncomingTempView);
}
