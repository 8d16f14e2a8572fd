// The fingerprint monitor's number; see MonitorNumber.h.
#include "MonitorNumber.h"

#include "QORDB32/L2Appl.h"
#include "QORDB32/QorException.h"

const char* FingerprintMonitorNumber()
{
    // A home without the parameter table (no library yet, as when the menu
    // is only listed) has nothing that chooses the second scheme, and
    // opening the table would make the library there.
    if (!CDBViewOuter::TableExists("L2Appl"))
        return "1020";
    try
    {
        CL2Appl appl;
        appl.MustUse(0, 1);
        // A new library has no parameter record yet: the first scheme.
        if (appl.GoTop() && appl.GetBool("FP2"))
            return "1025";
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (const CException&)
    {
    }
    return "1020";
}
