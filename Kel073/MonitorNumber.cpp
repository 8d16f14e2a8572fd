// The fingerprint monitor's number; see MonitorNumber.h.
#include "MonitorNumber.h"

#include "QORDB32/L2Appl.h"
#include "QORDB32/QorException.h"

const char* FingerprintMonitorNumber()
{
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
