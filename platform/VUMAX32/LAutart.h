// Authors of articles.
// Data file "LAutart"; fields, indexes and links are declared in LAutart.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAutart : public CDBViewOuter
{
public:
    CLAutart();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Authors of an article. Index 1: SOURCE+ARTKEY+AUTCODE.
class CAutArtSource : public CLAutart
{
public:
    CAutArtSource();
    CDBViewOuter* NewView() override;
};

// Articles of an author. Index 2: AUTCODE+SOURCE+ARTKEY.
class CAutArtCode : public CLAutart
{
public:
    CAutArtCode();
    CDBViewOuter* NewView() override;
};
