// The report format chooser; see the header.
#include "KelDlg/ReportCombo.h"

#include "KelRept/LayoutText.h"
#include "win/Path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

bool EqualNoCase(const std::string& a, const std::string& b)
{
    // The size test comes first because this form of std::equal takes no end for b and would read
    // past a shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The unsigned char parameters matter: std::toupper is undefined for negative
               // values, which a plain char above 0x7F can give.
               return std::toupper(x) == std::toupper(y);
           });
}

// The layout's first line, decoded as the layout processor decodes the
// rest; control characters are dropped.
CText ReadTitle(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string strLine;
    // A file that cannot be opened or is empty gives an empty title; its layout is still listed,
    // by number alone.
    if (!in || !std::getline(in, strLine))
        return {};
    const CText strDecoded = LayoutText(strLine);
    std::string strOut;
    // The file is read in binary mode, so a CR LF line end leaves its CR on the line; it is
    // dropped here with the other control characters.
    for (char c : strDecoded.str())
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            strOut += c;
    CText strTitle(strOut);
    strTitle.MakeAllTrim();
    return strTitle;
}

bool IsTwoDigits(const std::string& str)
{
    return str.size() == 2 && std::isdigit(static_cast<unsigned char>(str[0])) &&
           std::isdigit(static_cast<unsigned char>(str[1]));
}

} // namespace

std::vector<CReportCombo::SLayout> CReportCombo::FindLayouts(const char* pszPrefix, const char* pszOnly)
{
    std::vector<SLayout> vecLayouts;
    const std::string strPrefix = pszPrefix ? pszPrefix : "";
    const std::string strOnly = pszOnly ? pszOnly : "";
    // Without a prefix the tests below would accept a name of two digits and the extension alone.
    if (strPrefix.empty())
        return vecLayouts;
    std::error_code ec;
    const std::filesystem::path folder(CPath::GetLayoutDirectory());
    // With the error_code forms a missing folder gives an empty list instead of an exception, and
    // a failing step ends the walk with what was found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string strName = it->path().filename().string();
        // Six is two digits plus the four characters of ".ZMT": for the prefix FSTATR,
        // FSTATR01.ZMT has 6 + 6 = 12. The length is tested first, since substr throws when its
        // start lies past the end of a short name.
        if (strName.size() != strPrefix.size() + 6 || !EqualNoCase(strName.substr(0, strPrefix.size()), strPrefix) ||
            !EqualNoCase(strName.substr(strPrefix.size() + 2), ".ZMT"))
            continue;
        const std::string strNumber = strName.substr(strPrefix.size(), 2);
        if (!IsTwoDigits(strNumber) || (!strOnly.empty() && !EqualNoCase(strName, strOnly)))
            continue;
        if (!it->is_regular_file(ec))
            continue;
        vecLayouts.push_back({strNumber, strName, ReadTitle(it->path())});
    }
    // Two spellings of one number (case only) keep the first in byte order,
    // as the path mapper would open it.
    std::sort(vecLayouts.begin(), vecLayouts.end(), [](const SLayout& a, const SLayout& b) {
        return a.strNumber != b.strNumber ? a.strNumber < b.strNumber : a.strFile < b.strFile;
    });
    // std::unique drops only neighbours, so it relies on the sort above having put equal numbers
    // side by side.
    vecLayouts.erase(std::unique(vecLayouts.begin(), vecLayouts.end(),
                                 [](const SLayout& a, const SLayout& b) { return a.strNumber == b.strNumber; }),
                     vecLayouts.end());
    return vecLayouts;
}

CText CReportCombo::LayoutPath(const char* pszPrefix, const char* pszNumber)
{
    const std::string strNumber = pszNumber ? pszNumber : "";
    if (!pszPrefix || !*pszPrefix || !IsTwoDigits(strNumber))
        return {};
    return CText(".\\RZEMAR\\") + pszPrefix + strNumber + ".ZMT";
}

int CReportCombo::FillLayouts(const char* pszPrefix, const char* pszOnly)
{
    ResetContent();
    int nCount = 0;
    for (const SLayout& layout : FindLayouts(pszPrefix, pszOnly))
    {
        // The number has to lead the entry: GetLayoutNumber gets it back from the first two
        // characters of the text.
        CText strEntry = layout.strNumber;
        if (!layout.strTitle.IsEmpty())
            strEntry += CText(" ") + layout.strTitle;
        if (AddString(strEntry) >= 0)
            ++nCount;
    }
    SetCurSel(-1);
    return nCount;
}

CText CReportCombo::GetLayoutNumber(int nIndex) const
{
    CText strEntry;
    GetLBText(nIndex, strEntry);
    const std::string strNumber = strEntry.str().substr(0, 2);
    return IsTwoDigits(strNumber) ? CText(strNumber) : CText();
}

CText CReportCombo::GetSelectedNumber() const
{
    const int nSel = GetCurSel();
    return nSel < 0 ? CText() : GetLayoutNumber(nSel);
}

bool CReportCombo::ChooseLayout(const char* pszNumber)
{
    const CText strNumber = pszNumber ? pszNumber : "";
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetLayoutNumber(i) == strNumber)
        {
            SetCurSel(i);
            // Sent after the selection is set, so a parent that reads GetSelectedNumber in its
            // handler gets the new layout.
            NotifyParent(CBN_SELCHANGE);
            return true;
        }
    return false;
}
