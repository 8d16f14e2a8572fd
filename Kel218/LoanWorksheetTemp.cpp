#include "LoanWorksheetTemp.h"

#include "Kel218Ids.h"

#include "QORDB32/QorException.h"

#include <string>

CLoanWorksheetTemp::CLoanWorksheetTemp()
{
    SetNumberOfIndices(0);
    SetName(kLoanWorksheetFile);
    SetViewIndex(1);
    SetLogFile(0);
}

CDBViewOuter* CLoanWorksheetTemp::NewView()
{
    return new CLoanWorksheetTemp;
}

int CLoanWorksheetTemp::CreateWorksheet()
{
    std::vector<CDBField> aFields{CDBField("CLASSIF", 'C', 10)};
    for (int n = 1; n <= 12; ++n)
        aFields.emplace_back(("CAT" + std::to_string(n)).c_str(), 'N', 5, 0);
    // CreateTable answers 0 where it fails, the engine's other calls throw:
    // the dialog wants one plain answer either way.
    try
    {
        // The dialog counts into the table as soon as it is made: open it.
        return CreateTable(aFields) && Use(1, 1) ? 1 : 0;
    }
    catch (const CException&)
    {
        return 0;
    }
    catch (CException* pEx)
    {
        pEx->Delete();
        return 0;
    }
}
