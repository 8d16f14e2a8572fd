// C412Component: the report output "412", "Printer (fixed pitch)": the
// output 406 with a fixed-pitch page font. Listed after 406 among the
// outputs.
#pragma once

#include "406Component.h"

class C412Component : public C406Component
{
public:
    C412Component();

    CText GetAliasPart(const char* pszAlias, unsigned nIndex, unsigned nPart) override;
    unsigned GetAliasPosition(const char* pszAlias, unsigned nIndex) override;
    // The profile string "font"/"fixed", the system parameter FixedFace, or
    // "Courier New".
    CText GetFontFace() override;
};
