/*
 * Builds an empty, indexed work table from a field list and keeps the group table's lookups in
 * step with its index. The index orders KEY by QORORD, so MakeKey pads and reorders a value in the
 * same way before it is sought. The periodicals table uses the same creation routine with its own
 * fields and expression.
 */
#include "LBorrLst.h"

#include "QORDB32/QorException.h"
#include "QORDB32/SortOrder.h"
#include "QORDB32/Tables.h"

#include <vector>

namespace
{

// The index file of a table: its name upper-cased, ".D" becoming ".X1".
CText IndexFile(const CText& strName)
{
    // For example, LBorrWL1.d gives LBORRWL1.X1; a name without the ending just gets .X1 added.
    CText str(strName);
    str.MakeUpper();
    if (str.GetLength() >= 2 && str.Right(2) == ".D")
        str = str.Left(str.GetLength() - 2);
    return str + ".X1";
}

} // namespace

// The engine throws where it cannot make a table or an index; the dialog
// wants a plain answer.
int CreateAndIndexTable(CTempView& table, const std::vector<CDBField>& aFields, const char* pszExpression,
                        int nKeyLength)
{
    try
    {
        if (!table.CreateTable(aFields))
            return 0;
        table.Close();
        if (!table.Use(3, 1))
            return 0;
        const CText strIndex = table.GetPath() + IndexFile(table.GetName());
        const int nResult = table.CreateIndex(strIndex, 'C', pszExpression, nKeyLength);
        table.ReIndex(-1, nullptr);
        table.SetOrderTo(1);
        return nResult;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

CLBorrLst::CLBorrLst()
{
    SetNumberOfIndices(0);
    SetName("LBORRLST.D");
    SetViewIndex(0);
    SetLogFile(0);
}

CText CLBorrLst::MakeKey(const char* pszValue)
{
    return CSortOrder::ReOrder(CText(pszValue).Pad(30), false, false);
}

int CLBorrLst::CreateAndIndex()
{
    return CreateAndIndexTable(*this, {CDBField("KEY", 'C', 30), CDBField("DESC", 'C', 20)}, "QORORD(KEY)", 30);
}

CText CLBorrLst::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // Only a single part with no key prefix set is a whole group value; other combinations are
    // left to the base class.
    if (pszPart1 && !pszPart2 && GetNumKeyPrefix() == 0)
        return MakeKey(pszPart1);
    return CTempView::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

CDBViewOuter* CLBorrLst::NewView()
{
    return CopyViewSettings(*this, new CLBorrLst);
}
