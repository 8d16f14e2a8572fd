// Authors, with see-references to the preferred form.
// Data file "LAuthor"; fields, indexes and links are declared in LAuthor.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLAuthor : public CDBViewOuter
{
public:
    CLAuthor();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // AUTNAME_PREFERRED and AUTCODE_PREFERRED: the name and code of the
    // author that SEE leads to, or the author's own when SEE is blank or
    // leads nowhere.
    CText GetString(const char* pszName, int nTrim = 1) override;
    // Appends an author named pszName with the next free AUTCODE (see
    // NumberedAdd.h) and stands on it; the code, or empty when nothing was
    // added.
    CText AddItem(const char* pszName) override;
};

// Authors by code. Index 1: AUTCODE.
class CAuthorCode : public CLAuthor
{
public:
    CAuthorCode();
    CDBViewOuter* NewView() override;
};

// Authors by name. Index 2: QORORD(AUTNAME).
class CAuthorName : public CLAuthor
{
public:
    CAuthorName();
    CDBViewOuter* NewView() override;
};
