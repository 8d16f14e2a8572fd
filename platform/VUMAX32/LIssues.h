// Issues of periodicals.
// Data file "LIssues", key PERCODE+DTOS(ISSUE); fields, indexes and links are declared in LIssues.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLIssues : public CDBViewOuter
{
public:
    CLIssues();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // ISSUE_DESC_SUB: the find list's line, the issue date, the
    // subscription number, the copies still expected, the description and
    // "Missed" for a missed issue, separated by tabs.
    CText GetString(const char* pszName, int nTrim = 1) override;
};
