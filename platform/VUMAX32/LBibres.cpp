#include "VUMAX32/LBibres.h"
#include "VUMAX32/NumberedAdd.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPublish.h"

#include <cstdlib>
#include <strings.h>

const STableDef& CLBibres::Definition()
{
    static const STableDef def{
        "LBibres",
        {
            {"BRLK", 'C', 7},
            {"TITLE", 'C', 127},
            {"GMDCODE", 'C', 2},
            {"ADDTITLE", 'C', 80},
            {"EDITION", 'C', 20},
            {"ADDEDITION", 'C', 40},
            {"PUBYEAR", 'C', 4},
            {"ISBN", 'C', 20},
            {"ASCISNO", 'C', 12},
            {"COLLATION", 'C', 60},
            {"PUBCODE", 'C', 6},
            {"COUNTRY", 'C', 3},
            {"HIREFAC", 'N', 6, 2},
            {"LEVEL", 'C', 2},
            {"LEVELTO", 'C', 2},
            {"NOTE", 'C', 80},
            {"CLASSN", 'C', 10},
            {"DEWSUFFIX", 'C', 5},
            {"DATEADDED", 'D', 8},
            {"OWNER_BRLK", 'C', 7},
            {"COPY_COUNT", 'N', 6},
            {"LANGUAGE", 'C', 3},
        },
        {
            {"BRLK"},  // 1: CResBRLK
            {"QORORD(TITLE)"},  // 2: CResTitle
        },
        {
            {"LGMD", "GMDCODE", &NewLinkView<CLGMD>},
            {"MulOwner", "BRLK", &NewLinkView<CMulOwner>},
            {"PeriodBRLK", "BRLK", &NewLinkView<CPeriodBRLK>},
            {"CopyBRLK", "BRLK", &NewLinkView<CCopyBRLK>},
            {"AutCatBRLK", "BRLK", &NewLinkView<CAutCatBRLK>},
            {"LPublish", "PUBCODE", &NewLinkView<CPublishCode>},
        },
    };
    return def;
}

CLBibres::CLBibres() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBibres::NewView() { return CopyViewSettings(*this, new CLBibres); }

CResBRLK::CResBRLK() { SetOrderTo(1); }

CDBViewOuter* CResBRLK::NewView() { return CopyViewSettings(*this, new CResBRLK); }

CResTitle::CResTitle() { SetOrderTo(2); }

CDBViewOuter* CResTitle::NewView() { return CopyViewSettings(*this, new CResTitle); }

CText CLBibres::GetString(const char* pszName, int nTrim)
{
    if (!pszName)
        return CDBViewOuter::GetString(pszName, nTrim);
    if (strcasecmp(pszName, "TITLE_DISPLAY") == 0)
        return CDBViewOuter::GetString("TITLE");
    if (strcasecmp(pszName, "TITLE_GMD") == 0)
    {
        CText strTitle = CDBViewOuter::GetString("TITLE");
        CText strGmd = CDBViewOuter::GetString("GMDCODE").IsEmpty() ? CText() : CDBViewOuter::GetString("LGMD->DESC");
        return strGmd.IsEmpty() ? strTitle : strTitle + " [" + strGmd + "]";
    }
    if (strcasecmp(pszName, "TITLE_GMD_SOR") == 0 || strcasecmp(pszName, "TITLE_GMD_SOR_OR_AUTHOR") == 0)
    {
        CText strTitle = GetString("TITLE_GMD");
        CText strAuthors = GetString("AUTHORS");
        return strAuthors.IsEmpty() ? strTitle : strTitle + " / " + strAuthors;
    }
    if (strcasecmp(pszName, "PUBYEAR_NUM") == 0)
        return CText().FromLong(GetLong(pszName));
    if (strcasecmp(pszName, "IS_MULTI_CALLNO") == 0)
        return GetBool(pszName) ? "T" : "F";
    if (strcasecmp(pszName, "AUTHORS") == 0)
    {
        CText strBrlk = CDBViewOuter::GetString("BRLK", 0);
        if (RecNo() < 0 || CText(strBrlk).AllTrim().IsEmpty())
            return CText();
        // A view of its own, so that reading the authors moves no view a
        // caller may be standing on.
        CAutCatBRLK authors;
        if (!authors.Use(0, 1))
            return CText();
        CText strAuthors;
        for (int bFound = authors.Seek(authors.Key(strBrlk)); bFound && authors.GetString("BRLK", 0) == strBrlk;
             bFound = authors.Skip())
        {
            CText strName = authors.GetString("AuthorCode->AUTNAME");
            if (strName.IsEmpty())
                continue;
            if (!strAuthors.IsEmpty())
                strAuthors += "; ";
            strAuthors += strName;
        }
        return strAuthors;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}

long CLBibres::GetLong(const char* pszName)
{
    if (pszName && strcasecmp(pszName, "PUBYEAR_NUM") == 0)
        return std::atol(CDBViewOuter::GetString("PUBYEAR").c_str());
    return CDBViewOuter::GetLong(pszName);
}

bool CLBibres::GetBool(const char* pszName)
{
    if (!pszName || strcasecmp(pszName, "IS_MULTI_CALLNO") != 0)
        return CDBViewOuter::GetBool(pszName);
    const CText strBrlk = CDBViewOuter::GetString("BRLK", 0);
    if (RecNo() < 0 || CText(strBrlk).AllTrim().IsEmpty())
        return false;
    CCopyBRLK copies;
    if (!copies.Use(0, 1))
        return false;
    CText strFirst;
    bool bFirst = true;
    for (int bFound = copies.Seek(copies.Key(strBrlk)); bFound && copies.GetString("BRLK", 0) == strBrlk;
         bFound = copies.Skip())
    {
        const CText strCall =
            copies.GetString("LOCATION", 0) + copies.GetString("DEWCLASS", 0) + copies.GetString("DEWSUFFIX", 0);
        if (bFirst)
        {
            strFirst = strCall;
            bFirst = false;
        }
        else if (strCall != strFirst)
            return true;
    }
    return false;
}

CText CLBibres::AddItem(const char* pszTitle)
{
    CResBRLK codes;
    return vumax::AppendNumbered(*this, codes, "BRLK", "TITLE", pszTitle);
}
