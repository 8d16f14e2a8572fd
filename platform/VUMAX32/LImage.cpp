/*
 * Stores image locations, splitting a long one over two fields. The name FILE hides the split:
 * Replace cuts the text at the width of LOC1 and GetString joins the halves again.
 */
#include "VUMAX32/LImage.h"

#include "QORDB32/Tables.h"

#include <strings.h>

namespace
{
constexpr int kLoc1Width = 127;
}

const STableDef& CLImage::Definition()
{
    static const STableDef def{
        "LImage",
        {
            {"TYPE", 'C', 1},
            {"BRLK", 'C', 8},
            {"DESC", 'C', 60},
            {"LOC1", 'C', kLoc1Width},
            {"LOC2", 'C', 127},
            // The format's name as typed or chosen ("JPEG").
            {"FORMAT", 'C', 20},
        },
        {
            {"TYPE+BRLK"},  // 1: CImage
        },
        {},
    };
    return def;
}

CLImage::CLImage() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLImage::NewView() { return CopyViewSettings(*this, new CLImage); }

CText CLImage::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "FILE") == 0)
    {
        // Both halves are read untrimmed, since trimming LOC1 first would lose a space that falls
        // just at the cut.
        const CText strFile = CDBViewOuter::GetString("LOC1", 0) + CDBViewOuter::GetString("LOC2", 0);
        return nTrim ? CText(strFile).AllTrim() : strFile;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}

void CLImage::Replace(const char* pszName, const char* pszValue)
{
    if (pszName && strcasecmp(pszName, "FILE") == 0)
    {
        const std::string strFile = pszValue ? pszValue : "";
        CDBViewOuter::Replace("LOC1", strFile.substr(0, kLoc1Width).c_str());
        // A location of 130 characters puts 127 in LOC1 and 3 in LOC2. A shorter one blanks LOC2,
        // or the tail of an earlier long location would be joined to it.
        CDBViewOuter::Replace("LOC2", strFile.size() > kLoc1Width ? strFile.substr(kLoc1Width).c_str() : "");
        return;
    }
    CDBViewOuter::Replace(pszName, pszValue);
}

CImage::CImage()
{
    SetOrderTo(1);
    SetKeyPrefix(0, "I");
}

CDBViewOuter* CImage::NewView() { return CopyViewSettings(*this, new CImage); }
