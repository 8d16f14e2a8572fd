// The application lock: opened exclusively while the whole library is replaced.
// Data file "ALock"; fields, indexes and links are declared in ALock.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CALock : public CDBViewOuter
{
public:
    CALock();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The program's own shared hold on the table, which every running
    // program takes at start and keeps until it ends: while any program
    // holds it, no program can open the table exclusively. Hold opens it
    // (once; true when held), Release gives it up. Any thread.
    static bool Hold();
    static void Release();
    [[nodiscard]] static bool IsHeld();
};
