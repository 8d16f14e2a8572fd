// See-references between subject headings.
// Data file "LSeesub"; fields, indexes and links are declared in LSeesub.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSeesub : public CDBViewOuter
{
public:
    CLSeesub();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// See-references of a subject heading. Index 1: SUBCODE+RSUBCODE.
class CSee : public CLSeesub
{
public:
    CSee();
    CDBViewOuter* NewView() override;
};
