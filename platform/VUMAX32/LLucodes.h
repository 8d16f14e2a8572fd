// Lookup codes of many kinds, told apart by a type letter.
// Data file "LLucodes", key TYPE+CODE; fields, indexes and links are declared in LLucodes.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLLucodes : public CDBViewOuter
{
public:
    CLLucodes();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // CODE_DESC: the code and its description.
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// The lookup codes of one type letter (A contract fee rate codes, B countries,
// C areas, D delivery modes, ... P sites, Q payment methods); a key built from
// one part is a code of that type.
class CALUCodes : public CLLucodes
{
public:
    explicit CALUCodes(char cType);
    explicit CALUCodes(const char* pszType);
    CDBViewOuter* NewView() override;

private:
    char m_cType;  // the type letter the view keeps to
};
