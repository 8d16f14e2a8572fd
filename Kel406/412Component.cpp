// C412Component: 406 with a fixed-pitch font (see 412Component.h).
#include "412Component.h"

#include "Kel406Texts.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "win/PrintService.h"

#include <cstring>

// Gives the inherited printing a fixed-pitch face: CreateFontTemplate takes it from GetFontFace,
// and GetFont fits each size and style from that template.
C412Component::C412Component() : C406Component("412") {}

CText C412Component::GetAliasPart(const char*, unsigned nIndex, unsigned nPart)
{
    if (nIndex == 0 && nPart == 0)
        return CText(IDS_412_NAME, true);
    return CText();
}

unsigned C412Component::GetAliasPosition(const char* pszAlias, unsigned nIndex)
{
    if (pszAlias && std::strcmp(pszAlias, "IReportOutput") == 0 && nIndex == 0)
        return 15;
    return 0xFFFFFFFF;
}

CText C412Component::GetFontFace()
{
    CText strFace = GetPrinterService().GetProfileString("font", "fixed");
    if (strFace.GetLength() == 0)
        strFace = CQorControl::m_sParams.GetFixedFace();
    // The name must not stay empty: on an empty one CreateFontTemplate would keep the face,
    // character set and pitch of the system font.
    if (strFace.GetLength() == 0)
        strFace = "Courier New";
    return strFace;
}
