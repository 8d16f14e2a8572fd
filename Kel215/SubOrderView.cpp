// The order table of the subscription ordering report.
#include "SubOrderView.h"

#include "KELCPNT/QorComponent.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LSubdis.h"

#include <strings.h>

namespace
{

// Width of the index key, the sum of its parts: SUPCODE 6, ITEMCODE or PERCODE 10, and 8 for each
// DTOS date, 6 + 10 + 8 + 8 = 32. Changing one of those field widths means changing this too.
constexpr int kKeyLength = 32;

const STableDef& Links()
{
    // Static because the constructor hands its address to the base, so it has to outlive the views
    // built on it.
    static const STableDef def{
        "LSUBORD",
        {},
        {},
        {
            {"PeriodCode", "PERCODE", &NewLinkView<CPeriodCode>},
            {"BorrBarcode", "BORRCODE", &NewLinkView<CBorrBarcode>},
            {"LPersub", "SUBSTR(PERCODE,1,6)+SUBNUMBER", &NewLinkView<CLPersub>},
            {"LSubdis", "DISSCODE", &NewLinkView<CLSubdis>},
        },
    };
    return def;
}

} // namespace

CSubOrderView::CSubOrderView() : CTempView(&Links())
{
    SetNumberOfIndices(1);
    SetName("LSUBORD.D");
    SetViewIndex(1);
    SetLogFile(0);
}

bool CSubOrderView::CreateOrderTable()
{
    try
    {
        if (!CreateTable({CDBField("PERCODE", 'C', 10, 0), CDBField("START", 'D', 8, 0), CDBField("FINISH", 'D', 8, 0),
                          CDBField("COPIES", 'N', 4, 0), CDBField("UNITP", 'N', 19, 2), CDBField("MQP", 'N', 10, 2),
                          CDBField("TOTALCOST", 'N', 10, 3), CDBField("TITLE", 'C', 126, 0),
                          CDBField("ITEMCODE", 'C', 10, 0), CDBField("SUPCODE", 'C', 6, 0),
                          CDBField("BORRCODE", 'C', 14, 0), CDBField("DISSCODE", 'C', 6, 0),
                          CDBField("SUBNUMBER", 'C', 2, 0)}))
            return false;
        Close();
        if (!Use(3, 1))
            return false;
        // The second part is the code the ordering build orders by.
        const char* pszExpression = (CQorComponent::m_nCurrentBuild & 0x200)
                                        ? "SUPCODE+ITEMCODE+DTOS(START)+DTOS(FINISH)"
                                        : "SUPCODE+PERCODE+DTOS(START)+DTOS(FINISH)";
        // The result is only tested after the Close below, so the table is closed whether or not
        // the index was made.
        const int nResult = CreateIndex(GetPath() + "LSUBORD.X1", 'C', pszExpression, kKeyLength);
        ReIndex(-1, nullptr);
        // Shared from now on: the supplier views and the sums read it too.
        Close();
        if (!nResult || !Use(1, 1))
            return false;
        SetOrderTo(1);
        return true;
    }
    catch (const CQorException&)
    {
        return false;
    }
}

CText CSubOrderView::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // Null parts are not counted but empty strings are: two prefixes and three parts make five,
    // which gives the empty key.
    int nParts = GetNumKeyPrefix();
    for (const char* psz : {pszPart1, pszPart2, pszPart3, pszPart4})
        if (psz)
            ++nParts;
    if (nParts > 4)
        return CText();
    return CTempView::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

CText CSubOrderView::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "PERCODE") == 0)
    {
        // The column is 10 wide, but callers get the first six characters, the same cut the
        // LPersub link makes before adding SUBNUMBER. The index expression names the field itself,
        // so its keys hold all ten. Reading untrimmed first makes the cut by column position;
        // nTrim then applies to the result.
        const CText strCode = CTempView::GetString("PERCODE", 0).Left(6);
        return nTrim ? strCode.AllTrim() : strCode;
    }
    return CTempView::GetString(pszName, nTrim);
}

CDBViewOuter* CSubOrderView::NewView()
{
    return CopyViewSettings(*this, new CSubOrderView);
}
