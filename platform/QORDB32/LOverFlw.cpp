/*
 * Keeps long texts under a key. Reading and writing both seek through index 1, which the
 * constructor selects.
 */
#include "QORDB32/LOverFlw.h"

#include "QORDB32/Tables.h"

const STableDef& CLOverFlw::Definition()
{
    static const STableDef def{
        "LOverFlw",
        {
            {"OFKEY", 'C', 20},
            {"OFTEXT", 'M', 10},
        },
        {
            {"OFKEY"},  // 1: CLOverFlw
        },
        {},
    };
    return def;
}

CLOverFlw::CLOverFlw() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLOverFlw::NewView() { return CopyViewSettings(*this, new CLOverFlw); }

CText CLOverFlw::GetOFlow(const char* pszKey, int nFlag)
{
    (void)nFlag;
    // Only a closed view is opened here, so one already open for writing stays as it is.
    if (!IsOpen() && !Use(0, 1))
        return CText();
    if (!Seek(Key(pszKey)))
        return CText();
    return GetString("OFTEXT");
}

CText CLOverFlw::GetSeriesPart(const char* pszBrlkSubcode)
{
    return GetOFlow(pszBrlkSubcode, 0);
}

void CLOverFlw::SetOFlow(const char* pszKey, const char* pszText)
{
    if (!Seek(Key(pszKey)))
    {
        if (!AppendBlank())
            return;
        // The key is written into a new record only; a record that was found already has it.
        Replace("OFKEY", pszKey);
    }
    Replace("OFTEXT", pszText);
    ReplaceRecord();
}
