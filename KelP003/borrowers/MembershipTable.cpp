// The membership report's temporary table; see MembershipTable.h.
#include "borrowers/MembershipTable.h"

#include "QORDB32/DBField.h"
#include "QORDB32/QorException.h"
#include "QORDB32/Tables.h"

#include <vector>

// Sets up a scratch table of five fields with two indexes for counting members, where a step that
// fails or throws a CException makes the creation return false.
CMembershipTable::CMembershipTable()
{
    SetName("LTMP1007.D");
    SetLogFile(0);
}

CMembershipTable::~CMembershipTable() = default;

bool CMembershipTable::CreateView()
{
    const std::vector<CDBField> aFields = {
        CDBField("MEMTYPE", 'C', 3), CDBField("DESC", 'C', 30), CDBField("SPECIAL", 'C', 50),
        CDBField("NEW", 'N', 6),     CDBField("RENEW", 'N', 6),
    };
    try
    {
        if (!CTempView::CreateTable(aFields))
            return false;
        // The last argument is the sum of the field widths in the key: 3 + 50 = 53 here and 30 + 3
        // + 50 = 83 for index 2. Changing a width means changing these and kTypeKeyLength too.
        if (!CreateIndex((GetPath() + "LTMP1007.X1").c_str(), 'C', "MEMTYPE+QORORD(SPECIAL)", 53))
            return false;
        if (!CreateIndex((GetPath() + "LTMP1007.X2").c_str(), 'C', "QORORD(DESC)+MEMTYPE+QORORD(SPECIAL)", 83))
            return false;
        SetNumberOfIndices(2);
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

CDBViewOuter* CMembershipTable::NewView() { return CopyViewSettings(*this, new CMembershipTable); }
