// Keywords of articles.
// Data file "LKeyart"; fields, indexes and links are declared in LKeyart.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLKeyart : public CDBViewOuter
{
public:
    CLKeyart();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Keywords of an article. Index 1: SOURCE+ARTKEY+KEYWORD.
class CKeyArtSource : public CLKeyart
{
public:
    CKeyArtSource();
    CDBViewOuter* NewView() override;
};
