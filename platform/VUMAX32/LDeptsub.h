// Subjects of interest to departments.
// Data file "LDeptsub"; fields, indexes and links are declared in LDeptsub.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLDeptsub : public CDBViewOuter
{
public:
    CLDeptsub();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Subjects of a department. Index 1: DEPCODE+SUBCODE.
class CDeptsubDep : public CLDeptsub
{
public:
    CDeptsubDep();
    CDBViewOuter* NewView() override;
};

// Departments of a subject. Index 2: SUBCODE+DEPCODE.
class CDeptsubSub : public CLDeptsub
{
public:
    CDeptsubSub();
    CDBViewOuter* NewView() override;
};
