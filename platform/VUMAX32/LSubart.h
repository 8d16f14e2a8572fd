// Subjects of articles.
// Data file "LSubart"; fields, indexes and links are declared in LSubart.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSubart : public CDBViewOuter
{
public:
    CLSubart();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // SUBNAME: the linked subject heading's name (link "SubjectCode").
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// Subjects of an article. Index 1: SOURCE+ARTKEY+SUBCODE.
class CSubArtSource : public CLSubart
{
public:
    CSubArtSource();
    CDBViewOuter* NewView() override;
};

// Articles of a subject. Index 2: SUBCODE+SOURCE+ARTKEY.
class CSubArtCode : public CLSubart
{
public:
    CSubArtCode();
    CDBViewOuter* NewView() override;
};
