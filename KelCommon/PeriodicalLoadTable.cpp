/*
 * Supplies the column layout of the periodical load table and works out its file names and search
 * masks. Name and mask go through the same extension helper, so both follow one rule for where an
 * extension starts. The code keeps no state and touches no file: callers create, rename and find
 * the tables with the strings they get here.
 */
#include "PeriodicalLoadTable.h"

#include <algorithm>

namespace {

// The text with everything after its last "." (in its last component)
// replaced by pszExtension.
CText WithExtension(const CText& str, const char* pszExtension)
{
    // A dot counts only behind the last separator. "x.001" keeps "x." and becomes "x.PLD"; in
    // "a.b/c" the dot is at 1 and the slash at 3, so the name has no extension and becomes
    // "a.b/c.PLD".
    const int nDot = str.ReverseFind('.');
    const int nSlash = std::max(str.ReverseFind('/'), str.ReverseFind('\\'));
    return (nDot > nSlash ? str.Left(nDot + 1) : str + ".") + pszExtension;
}

}  // namespace

std::vector<CDBField> CPeriodicalLoadTable::Fields()
{
    // The order here is the field numbering of the header, so a field put in the middle shifts the
    // number of each one after it.
    return {
        {"ITEMCODE", 'C', 10},   {"TITLE", 'C', 198},    {"SUBNO", 'N', 4, 0},     {"SUBSCOST", 'N', 19, 2},
        {"COSTISSUE", 'N', 19, 2}, {"FORMULA", 'C', 60}, {"BRLK", 'C', 7},         {"PERCODE", 'C', 6},
        {"PREVTITLE", 'C', 198}, {"CHANGED", 'D', 8},    {"RENEWAL", 'D', 8},      {"FREQUENCY", 'C', 1},
        {"FIRSTISSUE", 'D', 8},  {"NEXTISSUE", 'D', 8},  {"LEADTIME", 'N', 3, 0},  {"SUBCOPIES", 'N', 4, 0},
        {"COMMENT", 'C', 40},    {"NEWISSUE", 'C', 1},   {"ISSN", 'C', 9},         {"TIMEUNIT", 'C', 1},
        {"UNITS", 'N', 2, 0},    {"INCVOLUME", 'D', 8},  {"ORDER", 'C', 1},        {"TRACK", 'C', 1},
        {"PUBCODE", 'C', 6},     {"ORDERBY", 'C', 30},   {"NEXTVOL", 'N', 9, 0},   {"NEXTFOLIO", 'N', 9, 0},
        {"FOVOLCHG", 'D', 8},    {"NXTISSNUM", 'N', 9, 0}, {"UNIT1", 'C', 2},      {"UNIT2", 'C', 2},
        {"UNIT3", 'C', 2},       {"UNIT4", 'C', 2},      {"UNIT5", 'C', 2},        {"ISSUES", 'C', 1},
        {"SUPNAME", 'C', 30},    {"ADDR1", 'C', 30},     {"ADDR2", 'C', 30},       {"ADDR3", 'C', 30},
        {"ADDR4", 'C', 30},      {"POSTCODE", 'C', 10},  {"PHONE", 'C', 14},       {"CONTACT", 'C', 30},
        {"LEAD", 'N', 3, 0},     {"FAX", 'C', 14},       {"COMPANYNUM", 'C', 12},  {"ACCOUNT", 'C', 12},
        {"PHONE2", 'C', 12},     {"EMAIL", 'C', 80},
    };
}

CText CPeriodicalLoadTable::NameFor(const CText& strReservedPath, const char* pszExtension)
{
    // Without a separator nSlash is -1 and Mid(0) takes the whole text.
    const int nSlash = std::max(strReservedPath.ReverseFind('/'), strReservedPath.ReverseFind('\\'));
    return WithExtension(strReservedPath.Mid(nSlash + 1), pszExtension);
}

CText CPeriodicalLoadTable::MaskFor(const CMarcLoadHeader& header, const char* pszExtension)
{
    return WithExtension(header.GetDataFileMask(), pszExtension);
}
