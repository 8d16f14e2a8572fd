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

    // FILE: the full location of the image file, kept in LOC1 and LOC2 (a
    // location longer than LOC1 goes on in LOC2); GetFieldLength does not
    // know it, the widths of LOC1 and LOC2 together bound it.
    CText GetString(const char* pszName, int nTrim = 1) override;
    void Replace(const char* pszName, const char* pszValue) override;
    using CDBViewOuter::Replace;
};

// Article images by owner key. Index 1: TYPE+BRLK. The first key part is
// kept at "I", so that only article images pass and a key built from one
// part is an owner key.
class CImage : public CLImage
{
public:
    CImage();
    CDBViewOuter* NewView() override;
};
