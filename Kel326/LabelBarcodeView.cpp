// The label walk and the computed label fields.
#include "LabelBarcodeView.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LPrnbar.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{

bool StartsWith(const char* pszName, const char* pszPrefix)
{
    return std::strncmp(pszName, pszPrefix, std::strlen(pszPrefix)) == 0;
}

// The rest of a name after its prefix as a number: an optional sign and
// digits only; any other text (none, "x", "2a") counts as 0.
int NumberAfter(const char* pszName, size_t nPrefix)
{
    const std::string str(pszName + nPrefix);
    size_t n = 0;
    if (n < str.size() && (str[n] == '-' || str[n] == '+'))
        ++n;
    if (n == str.size() || str.size() - n > 6)
        return 0;
    for (size_t i = n; i < str.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(str[i])))
            return 0;
    return std::stoi(str);
}

std::string Trimmed(const std::string& str)
{
    const size_t nFirst = str.find_first_not_of(' ');
    if (nFirst == std::string::npos)
        return {};
    return str.substr(nFirst, str.find_last_not_of(' ') - nFirst + 1);
}

// Before the first blank, trimmed; the whole text when it has none.
CText PreSpace(const std::string& str)
{
    const size_t n = str.find(' ');
    return CText(n == std::string::npos ? str : Trimmed(str.substr(0, n)));
}

// After the first blank, trimmed; empty when it has none.
CText PostSpace(const std::string& str)
{
    const size_t n = str.find(' ');
    return CText(n == std::string::npos ? std::string() : Trimmed(str.substr(n + 1)));
}

// Pieces of nWidth characters from the start, at most nWidth - 1 of them,
// one a line; nothing for a width of 1 or less.
CText PerLine(const std::string& str, int nWidth)
{
    if (nWidth <= 1)
        return CText();
    std::string strOut;
    const size_t nStep = static_cast<size_t>(nWidth);
    for (size_t nStart = 0, nPieces = 0; nStart < str.size() && nPieces < nStep - 1; nStart += nStep, ++nPieces)
    {
        if (!strOut.empty())
            strOut += '\n';
        strOut += str.substr(nStart, nStep);
    }
    return CText(strOut);
}

std::string Upper(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return str;
}

} // namespace

CLabelBarcodeView::CLabelBarcodeView() = default;

void CLabelBarcodeView::SetRange(const char* pszFrom, const char* pszTo)
{
    m_strFrom = pszFrom ? pszFrom : "";
    m_strTo = pszTo ? pszTo : "";
}

void CLabelBarcodeView::ClearRange()
{
    m_strFrom.Empty();
    m_strTo.Empty();
}

bool CLabelBarcodeView::SeekPrintBarcode()
{
    const CText strBarcode = CQorControl::m_sParams.Rearrange(m_pPrintBarcodes->GetString("BARCODE", 1).c_str());
    return Seek(Key(strBarcode.c_str()).c_str()) != 0;
}

bool CLabelBarcodeView::NextPrintBarcode()
{
    while (m_pPrintBarcodes->Skip(1))
        if (SeekPrintBarcode())
            return true;
    return false;
}

void CLabelBarcodeView::StartRange()
{
    if (m_strFrom.IsEmpty() && m_strTo.IsEmpty())
        return;
    SetRestrictTo(Key(m_strFrom.c_str()).c_str(), Key(m_strTo.c_str()).c_str());
    if (CCopyBarcode::GoTop())
        m_nState = 2;
    else
    {
        SetRestrictTo(Key("").c_str(), Key("").c_str());
        m_bRangeDone = true;
    }
}

int CLabelBarcodeView::GoTop()
{
    m_nState = 0;
    m_bRangeDone = false;
    // A range left set by an earlier walk would hide the clipboard's copies.
    SetRestrictTo(Key("").c_str(), nullptr);
    if (m_bUseClipboard && m_pPrintBarcodes && m_pPrintBarcodes->IsOpen() && m_pPrintBarcodes->GoTop())
    {
        if (SeekPrintBarcode() || NextPrintBarcode())
        {
            m_nState = 1;
            return 1;
        }
    }
    StartRange();
    return m_nState != 0 ? 1 : 0;
}

int CLabelBarcodeView::Skip(long nCount)
{
    (void)nCount;  // one label forward, whatever is asked
    if (m_nState == 1)
    {
        if (NextPrintBarcode())
            return 1;
        m_nState = 0;
        StartRange();
        return m_nState != 0 ? 1 : 0;
    }
    if (m_nState == 0)
    {
        // Nothing current: begin the range, but never walk it twice.
        if (!m_bRangeDone)
            StartRange();
        return m_nState != 0 ? 1 : 0;
    }
    if (!CCopyBarcode::Skip(1))
    {
        m_nState = 0;
        m_bRangeDone = true;
        SetRestrictTo(Key("").c_str(), Key("").c_str());
        return 0;
    }
    return 1;
}

CText CLabelBarcodeView::GetString(const char* pszName, int nTrim)
{
    if (!pszName)
        return CCopyBarcode::GetString(pszName, nTrim);
    auto field = [this](const char* pszField) { return GetString(pszField, 1).str(); };
    if (std::strcmp(pszName, "DEWCLASS_PREDECIMAL") == 0)
    {
        const std::string str = field("DEWCLASS");
        return CText(str.substr(0, str.find('.')));
    }
    if (std::strcmp(pszName, "DEWCLASS_DECIMAL_ETC") == 0)
    {
        const std::string str = field("DEWCLASS");
        const size_t n = str.find('.');
        return CText(n == std::string::npos ? std::string() : str.substr(n));
    }
    if (std::strcmp(pszName, "DEWCLASS_SPLIT_DECIMAL") == 0)
    {
        const std::string strPre = field("DEWCLASS_PREDECIMAL");
        const std::string strPost = field("DEWCLASS_DECIMAL_ETC");
        return CText(strPre + (!strPre.empty() && !strPost.empty() ? "\n" : "") + strPost);
    }
    if (std::strcmp(pszName, "TITLE_FIRST_3_UPPER") == 0)
        return CText(Upper(field("ResBRLK->TITLE_DISPLAY").substr(0, 3)));
    if (std::strcmp(pszName, "TITLE_UPPER") == 0)
        return CText(Upper(field("ResBRLK->TITLE_DISPLAY")));
    if (std::strcmp(pszName, "DEWSUFFIX_IF_NO_LOCATION") == 0)
        return field("LOCATION").empty() ? CText(field("DEWSUFFIX")) : CText();
    if (StartsWith(pszName, "DEWCLASS_HALVOR_"))
    {
        // Numbers below 1 (and a suffix that is no number) have no piece.
        const int n = NumberAfter(pszName, 16);
        const std::string str = field("DEWCLASS");
        const size_t nDot = str.find('.');
        if (n < 1)
            return CText();
        if (n == 1)
            return CText(nDot == std::string::npos ? str : str.substr(0, nDot + 1));
        const std::string strAfter = nDot == std::string::npos ? std::string() : str.substr(nDot + 1);
        const size_t nStart = static_cast<size_t>(3 * n - 6);
        return nStart < strAfter.size() ? CText(strAfter.substr(nStart, 3)) : CText();
    }
    if (std::strcmp(pszName, "DEWCLASS_4_PER_LINE") == 0)
        return PerLine(field("DEWCLASS"), 4);
    if (StartsWith(pszName, "DEWCLASS_PER_LINE_"))
        return PerLine(field("DEWCLASS"), NumberAfter(pszName, 18));
    if (StartsWith(pszName, "DEWCLASS_FIRST_"))
    {
        const int n = NumberAfter(pszName, 15);
        return n <= 0 ? CText() : CText(field("DEWCLASS").substr(0, static_cast<size_t>(n)));
    }
    if (std::strcmp(pszName, "DEWCLASS_PRE_SPACE") == 0)
        return PreSpace(field("DEWCLASS"));
    if (std::strcmp(pszName, "DEWCLASS_POST_SPACE") == 0)
        return PostSpace(field("DEWCLASS"));
    if (std::strcmp(pszName, "COMMENT_PRE_SPACE") == 0)
        return PreSpace(field("COMMENT"));
    if (std::strcmp(pszName, "COMMENT_POST_SPACE") == 0)
        return PostSpace(field("COMMENT"));
    return CCopyBarcode::GetString(pszName, nTrim);
}

CDBViewOuter* CLabelBarcodeView::NewView()
{
    return CopyViewSettings(*this, new CLabelBarcodeView);
}
