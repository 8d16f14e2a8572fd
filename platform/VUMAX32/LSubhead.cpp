#include "VUMAX32/LSubhead.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/NumberedAdd.h"

#include <strings.h>
#include "VUMAX32/LSeesub.h"

const STableDef& CLSubhead::Definition()
{
    static const STableDef def{
        "LSubhead",
        {
            {"SUBCODE", 'C', 6},
            {"SUBNAME", 'C', 80},
            {"SUBTYPE", 'C', 1},
            {"SOURCE", 'C', 1},
            {"DATE", 'D', 8},
            {"INQDISPLAY", 'L', 1},
        },
        {
            {"SUBTYPE+SUBCODE"},  // 1: CSubjectCode, CSeriesCode, CTopicCode
            {"SUBTYPE+QORORD(SUBNAME)"},  // 2: CSubjectName, CSeriesName, CTopicName
        },
        {
            {"SeeSub", "SUBCODE", &NewLinkView<CSee>},
        },
    };
    return def;
}

CLSubhead::CLSubhead() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLSubhead::NewView() { return CopyViewSettings(*this, new CLSubhead); }

CSubject::CSubject(int nOrder)
{
    SetOrderTo(nOrder);
    SetKeyPrefix(0, "S");
}

CSeries::CSeries(int nOrder)
{
    SetOrderTo(nOrder);
    SetKeyPrefix(0, "R");
}

CTopic::CTopic(int nOrder)
{
    SetOrderTo(nOrder);
    SetKeyPrefix(0, "T");
}

CDBViewOuter* CSubject::NewView() { return CopyViewSettings(*this, new CSubject); }

CDBViewOuter* CSeries::NewView() { return CopyViewSettings(*this, new CSeries); }

CDBViewOuter* CTopic::NewView() { return CopyViewSettings(*this, new CTopic); }

CDBViewOuter* CSubjectCode::NewView() { return CopyViewSettings(*this, new CSubjectCode); }

CDBViewOuter* CSubjectName::NewView() { return CopyViewSettings(*this, new CSubjectName); }

CDBViewOuter* CSeriesCode::NewView() { return CopyViewSettings(*this, new CSeriesCode); }

CDBViewOuter* CSeriesName::NewView() { return CopyViewSettings(*this, new CSeriesName); }

CDBViewOuter* CTopicCode::NewView() { return CopyViewSettings(*this, new CTopicCode); }

CDBViewOuter* CTopicName::NewView() { return CopyViewSettings(*this, new CTopicName); }

CText CLSubhead::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "INQDISPLAY") == 0)
        return CDBViewOuter::GetString("SUBNAME", nTrim);
    return CDBViewOuter::GetString(pszName, nTrim);
}

CText CSubject::AddItem(const char* pszText)
{
    CText strName = pszText ? pszText : "";
    const int nBar = strName.ReverseFind('|');
    if (nBar >= 0)
        strName = strName.Left(nBar);
    CSubjectCode codes;
    return vumax::AppendNumbered(*this, codes, "SUBCODE", "SUBNAME", strName.c_str(), [](CDBViewOuter& table) {
        table.Replace("SUBTYPE", "S");
        table.Replace("SOURCE", "L");
        table.Replace("DATE", CDate::GetSysDate());
    });
}
