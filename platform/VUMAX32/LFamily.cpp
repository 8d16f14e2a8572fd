#include "VUMAX32/LFamily.h"

#include "QORDB32/Tables.h"

#include <algorithm>
#include <cctype>
#include <string>

const STableDef& CLFamily::Definition()
{
    static const STableDef def{
        "LFamily",
        {
            {"FAMCODE", 'C', 10},
            {"TITLE", 'C', 10},
            {"STNUM", 'C', 8},
            {"STNAME", 'C', 30},
            {"ADDR1", 'C', 30},
            {"ADDR2", 'C', 30},
            {"ADDR3", 'C', 30},
            {"POSTCODE", 'C', 10},
            {"PHONE", 'C', 20},
            {"CONTACT", 'C', 40},
            {"FWKPHONE", 'C', 20},
            {"MWKPHONE", 'C', 20},
            {"FGIVENNAME", 'C', 20},
            {"MGIVENNAME", 'C', 20},
            {"V2FCUPDATE", 'C', 1},
            {"OFAMPREFIX", 'C', 3},
        },
        {
            {"FAMCODE"},  // 1: CLFamily
        },
        {},
    };
    return def;
}

CLFamily::CLFamily() : CDBViewOuter(Definition())
{
    SetOrderTo(1);
}

CDBViewOuter* CLFamily::NewView() { return CopyViewSettings(*this, new CLFamily); }

CText CLFamily::GenerateCode(const char* pszPrefix)
{
    const std::string strPrefix = CText(pszPrefix ? pszPrefix : "").AllTrim().Left(3).str();
    const size_t nWidth = static_cast<size_t>(GetFieldLength("FAMCODE"));
    const size_t nDigits = nWidth > strPrefix.size() ? nWidth - strPrefix.size() : 1;
    unsigned long long nHighest = 0;
    // Whether strCode begins with the prefix; bFull: the rest is digits of
    // the full width.
    auto consider = [&](const std::string& strCode, bool& bFull) {
        bFull = false;
        if (strCode.compare(0, strPrefix.size(), strPrefix) != 0)
            return false;
        const std::string strRest = strCode.substr(strPrefix.size());
        if (!strRest.empty() && strRest.size() <= 18 &&
            std::all_of(strRest.begin(), strRest.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        {
            nHighest = std::max(nHighest, std::stoull(strRest));
            bFull = strRest.size() == nDigits;
        }
        return true;
    };
    bool bFull = false;
    if (strPrefix.empty())
    {
        for (int bOn = GoTop(); bOn; bOn = Skip(1))
            consider(GetString("FAMCODE").str(), bFull);
    }
    else if (SeekLast(strPrefix.c_str()))
    {
        // Backward from the last code of the prefix, up to the first whose
        // rest is digits of the full width (the codes this makes): every
        // code before it in key order is below it in number too, since a
        // rest is never wider, and a rest as wide is smaller digit by digit,
        // while a narrower one, or one with more leading zeros, has fewer
        // significant digits. A family is added for every borrower a load
        // file brings: the codes of a prefix are not walked for each.
        for (int bOn = 1; bOn && consider(GetString("FAMCODE").str(), bFull) && !bFull; bOn = Skip(-1))
        {
        }
    }
    std::string strNumber = std::to_string(nHighest + 1);
    if (strNumber.size() < nDigits)
        strNumber.insert(0, nDigits - strNumber.size(), '0');
    return CText(strPrefix + strNumber);
}
