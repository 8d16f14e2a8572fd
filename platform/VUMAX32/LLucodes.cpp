/*
 * Describes the LLucodes table and gives two views on its one index: the plain view runs over the
 * whole table, and CALUCodes narrows it with a key prefix of one type letter.
 */
#include "VUMAX32/LLucodes.h"

#include "QORDB32/Tables.h"

#include <strings.h>

const STableDef& CLLucodes::Definition()
{
    static const STableDef def{
        "LLucodes",
        {
            {"TYPE", 'C', 1},
            {"CODE", 'C', 6},
            {"DESC", 'C', 40},
        },
        {
            {"TYPE+CODE"},  // 1: CLLucodes, CALUCodes
        },
        {},
    };
    return def;
}

CLLucodes::CLLucodes() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLLucodes::NewView() { return CopyViewSettings(*this, new CLLucodes); }

CText CLLucodes::GetString(const char* pszName, int nTrim)
{
    // The name matches in either case; nTrim has no effect on the joined text.
    if (pszName && strcasecmp(pszName, "CODE_DESC") == 0)
        return CDBViewOuter::GetString("CODE") + " " + CDBViewOuter::GetString("DESC");
    return CDBViewOuter::GetString(pszName, nTrim);
}

CALUCodes::CALUCodes(char cType) : m_cType(cType)
{
    const char szType[2] = {cType, '\0'};
    SetKeyPrefix(0, szType);
}

// A null or empty type becomes a blank, so the prefix is still one character.
CALUCodes::CALUCodes(const char* pszType) : CALUCodes(pszType && *pszType ? *pszType : ' ') {}

CDBViewOuter* CALUCodes::NewView() { return CopyViewSettings(*this, new CALUCodes(m_cType)); }
