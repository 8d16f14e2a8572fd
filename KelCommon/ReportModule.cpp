// The report module frame; see the header.
#include "ReportModule.h"

#include "KELCPNT/DlgComponent.h"
#include "QORDB32/Permission.h"

void InitReportComponent(CDlgComponent& component, const SReportComponent& def)
{
    component.m_Permission.Add(CPermission::RightPrint);
    component.m_nDialog = 1;
    // Without the flag the component keeps the mask its own constructor set.
    if (def.bBuildMask)
        component.m_nBuildMask = def.nBuildMask;
}

CText GetReportAliasPart(const SReportComponent& def, unsigned nIndex, unsigned nPart, const CStringTable* pTexts)
{
    // The test against 2 guards the array even if nAliases were set higher; a part above 2 has no
    // string id. Both give an empty text.
    if (nIndex >= def.nAliases || nIndex >= 2 || nPart > 2)
        return {};
    const SReportAlias& alias = def.aAliases[nIndex];
    const unsigned nID = nPart == 0 ? alias.nMenu : nPart == 1 ? alias.nSubmenu : alias.nItem;
    CText str;
    (void)str.LoadString(nID, pTexts);
    return str;
}

unsigned GetReportAliasPosition(const SReportComponent& def, unsigned nIndex)
{
    // The value returned here is also the default nPosition of SReportAlias, so a caller cannot
    // tell a wrong index from an alias whose position was never set.
    if (nIndex >= def.nAliases || nIndex >= 2)
        return 0xFFFFFFFF;
    return def.aAliases[nIndex].nPosition;
}
