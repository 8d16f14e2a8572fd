// Images of titles and articles.
// Data file "LImage"; fields, indexes and links are declared in LImage.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLImage : public CDBViewOuter
{
public:
    CLImage();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Images by kind and owner key. Index 1: TYPE+BRLK.
class CImage : public CLImage
{
public:
    CImage();
    CDBViewOuter* NewView() override;
};
