/*
 * Keeps subjects, series and topics in one table, told apart by SUBTYPE, and gives each kind views
 * by code and by name. The kind constructors select the index and fix the kind as first key part,
 * so their callers work with the code or name alone. Series can propose the next free numbered
 * code, and subjects can append a new heading from typed text.
 */
#include "VUMAX32/LSubhead.h"

#include "QORDB32/Date.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LSeesub.h"
#include "VUMAX32/NumberedAdd.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <string>

// SUBTYPE leads both indexes, so the same code may stand under two kinds without mixing them. The
// SeeSub link gives only SUBCODE, the first half of the SUBCODE+RSUBCODE key that CSee uses.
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

// Returns the prefix followed by one more than the highest number found after it. With AB0007 and
// AB0012 on file, " AB " gives AB0013; with no such code it gives AB0001. Gaps are not filled.
// Nothing is written, so the code is not reserved, and the search moves this view's current
// record.
CText CSeriesCode::GenerateCode(const char* pszPrefix)
{
    const std::string strPrefix = CText(pszPrefix ? pszPrefix : "").AllTrim().Left(3).str();
    const size_t nWidth = static_cast<size_t>(GetFieldLength("SUBCODE"));
    // SUBCODE is six wide, so the prefix AB leaves four digits and an empty prefix six.
    const size_t nDigits = nWidth > strPrefix.size() ? nWidth - strPrefix.size() : 1;
    unsigned long long nHighest = 0;
    // The result tells the caller whether the code begins with the prefix, not whether it held a
    // number.
    auto consider = [&](const std::string& strCode) {
        if (strCode.compare(0, strPrefix.size(), strPrefix) != 0)
            return false;
        const std::string strRest = strCode.substr(strPrefix.size());
        // A remainder such as "12X" is passed over without ending the walk. Up to 18 digits fit in
        // 64 bits, so stoull cannot overflow.
        if (!strRest.empty() && strRest.size() <= 18 &&
            std::all_of(strRest.begin(), strRest.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
            nHighest = std::max(nHighest, std::stoull(strRest));
        return true;
    };
    // The kind ("R") is the key's first part: the codes of the prefix are
    // the keys beginning with it and the prefix.
    if (strPrefix.empty())
    {
        // Without a prefix, numeric codes may lie between others, so the walk goes through to the
        // end.
        for (int bOn = GoTop(); bOn; bOn = Skip(1))
            consider(GetString("SUBCODE").str());
    }
    else if (Seek((Key() + strPrefix.c_str()).c_str()))
    {
        // In code order the matching codes are neighbours, so the first one without the prefix
        // ends the walk.
        for (int bOn = 1; bOn && consider(GetString("SUBCODE").str()); bOn = Skip(1))
        {
        }
    }
    std::string strNumber = std::to_string(nHighest + 1);
    if (strNumber.size() < nDigits)
        strNumber.insert(0, nDigits - strNumber.size(), '0');
    return CText(strPrefix + strNumber);
}

CText CLSubhead::GetString(const char* pszName, int nTrim)
{
    // INQDISPLAY is declared as a logical field, yet read as text it yields the heading's name.
    if (pszName && strcasecmp(pszName, "INQDISPLAY") == 0)
        return CDBViewOuter::GetString("SUBNAME", nTrim);
    return CDBViewOuter::GetString(pszName, nTrim);
}

CText CSubject::AddItem(const char* pszText)
{
    CText strName = pszText ? pszText : "";
    // Text from the last bar on is dropped: "A|B|C" becomes "A|B". Null becomes an empty name.
    const int nBar = strName.ReverseFind('|');
    if (nBar >= 0)
        strName = strName.Left(nBar);
    // A second view, in code order, is handed over for the numbering alongside this one.
    CSubjectCode codes;
    return vumax::AppendNumbered(*this, codes, "SUBCODE", "SUBNAME", strName.c_str(), [](CDBViewOuter& table) {
        // SUBTYPE is part of both index keys; without "S" the new row would not appear among the
        // subjects.
        table.Replace("SUBTYPE", "S");
        table.Replace("SOURCE", "L");
        table.Replace("DATE", CDate::GetSysDate());
    });
}
