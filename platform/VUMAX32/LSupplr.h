// Suppliers.
// Data file "LSupplr"; fields, indexes and links are declared in LSupplr.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSupplr : public CDBViewOuter
{
public:
    CLSupplr();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;
};

// Suppliers by code. Index 1: SUPCODE.
class CSuppCode : public CLSupplr
{
public:
    CSuppCode();
    CDBViewOuter* NewView() override;
    // Appends a supplier named pszName with the next free all-digit
    // SUPCODE (see NumberedAdd.h) and stands on it; the code, or empty when
    // nothing was added.
    CText AddItem(const char* pszName) override;
};

// Suppliers by name. Index 2: QORORD(SUPNAME).
class CSuppName : public CLSupplr
{
public:
    CSuppName();
    CDBViewOuter* NewView() override;
};
