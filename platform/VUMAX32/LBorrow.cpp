#include "VUMAX32/LBorrow.h"

#include "QORDB32/Date.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LFamily.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LNonStud.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSchyr.h"
#include "win/Path.h"

#include <cstring>
#include <strings.h>

const STableDef& CLBorrow::Definition()
{
    static const STableDef def{
        "LBorrow",
        {
            {"BARCODE", 'C', 14},
            {"INTEXT", 'C', 1},
            {"SURNAME", 'C', 20},
            {"GIVENNAME", 'C', 20},
            {"INSTITUTION", 'C', 100},
            {"SEX", 'C', 1},
            {"GROUPCODE", 'C', 3},
            {"CODE", 'C', 12},
            {"DOB", 'D', 8},
            {"SCHYEAR_CODE", 'C', 2},
            {"COMMENT", 'C', 80},
            {"MESSAGE", 'C', 80},
            {"MASTER", 'C', 14},
            {"BORRCAT", 'C', 1},
            {"MEMTYPE", 'C', 3},
            {"MEMBSTART", 'D', 8},
            {"MEMSINCE", 'D', 8},
            {"EXPIRY", 'D', 8},
            {"LIMITCAT1", 'N', 4},
            {"LIMITCAT2", 'N', 4},
            {"LIMITCAT3", 'N', 4},
            {"LIMITCAT4", 'N', 4},
            {"LIMITCAT5", 'N', 4},
            {"HBOUND", 'L', 1},
            {"PIN", 'C', 4},
            {"DATEADDED", 'D', 8},
            {"OPERATOR", 'C', 4},
            {"BHMEMBER", 'L', 1},
            {"TITLE", 'C', 10},
            {"ADDRESS", 'C', 120},
            {"POSTCODE", 'C', 10},
            {"CONTACT", 'C', 40},
            {"PHONE", 'C', 20},
            {"EMAIL", 'C', 80},
            {"FAX", 'C', 20},
            {"FWKPHONE", 'C', 20},
            {"MWKPHONE", 'C', 20},
            {"LXDISK", 'L', 1},
            {"LXFORMAT", 'C', 1},
            {"LXLOCALE", 'N', 6},
            {"RCATEGORY", 'C', 1},
            {"RCATLIMIT", 'N', 4},
            {"RLOANS", 'N', 3},
            {"DISCOUNT", 'N', 6, 2},
            {"RESRENEW", 'L', 1},
            {"RENLIMIT", 'N', 2},
            {"IMAGEFILE", 'C', 80},
            {"CYCLE", 'C', 1},
            {"ROUTE", 'C', 1},
            {"DROPSEQ", 'C', 6},
            {"MODE1", 'C', 1},
            {"MODE2", 'C', 1},
            {"MODE3", 'C', 1},
            {"MOD1DELIV", 'N', 3},
            {"MOD2DELIV", 'N', 3},
            {"MOD3DELIV", 'N', 3},
            {"MOD1RETURN", 'N', 3},
            {"MOD2RETURN", 'N', 3},
            {"MOD3RETURN", 'N', 3},
            {"FAMCODE", 'C', 10},
            {"V2FCUPDATE", 'C', 1},
            {"OFAMPREFIX", 'C', 3},
        },
        {
            {"BARCODE"},  // 1: CBorrBarcode, CBorrFBarcode
            {"QORORD(SURNAME+GIVENNAME)"},  // 2: CBorrName, CBorrFName
            {"INTEXT+CODE"},  // 3: CBorrInCode
            {"MASTER"},  // 4: CBorrMaster
        },
        {
            {"LBorrCat", "BORRCAT", &NewLinkView<CLBorrCat>},
            {"LMemtype", "MEMTYPE", &NewLinkView<CLMemtype>},
            {"LRoll", "GROUPCODE", &NewLinkView<CLRoll>},
            {"LSchyr", "SCHYEAR_CODE", &NewLinkView<CLSchyr>},
            {"LUdborr", "BARCODE", &NewLinkView<CLUdborr>},
            {"LFamily", "FAMCODE", &NewLinkView<CLFamily>},
            {"LNonStud", "BARCODE", &NewLinkView<CLNonStud>},
            {"BorrFBarcode", "BARCODE", &NewLinkView<CBorrFBarcode>},
            {"MasterBarcode", "MASTER", &NewLinkView<CBorrBarcode>},
        },
        {
            {"FICTION", "LIMITCAT1"},
            {"NONFICTION", "LIMITCAT5"},
            {"SCHYEAR", "SCHYEAR_CODE"},
            {"ROLLCLASS", "GROUPCODE"},
        },
    };
    return def;
}

CLBorrow::CLBorrow() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBorrow::NewView() { return CopyViewSettings(*this, new CLBorrow); }

CBorrBarcode::CBorrBarcode() { SetOrderTo(1); }

CDBViewOuter* CBorrBarcode::NewView() { return CopyViewSettings(*this, new CBorrBarcode); }

CBorrName::CBorrName() { SetOrderTo(2); }

CDBViewOuter* CBorrName::NewView() { return CopyViewSettings(*this, new CBorrName); }

CBorrFull::CBorrFull() = default;

CDBViewOuter* CBorrFull::NewView() { return CopyViewSettings(*this, new CBorrFull); }

CBorrFBarcode::CBorrFBarcode() { SetOrderTo(1); }

CDBViewOuter* CBorrFBarcode::NewView() { return CopyViewSettings(*this, new CBorrFBarcode); }

CBorrFName::CBorrFName() { SetOrderTo(2); }

CDBViewOuter* CBorrFName::NewView() { return CopyViewSettings(*this, new CBorrFName); }

CBorrInCode::CBorrInCode() { SetOrderTo(3); }

CDBViewOuter* CBorrInCode::NewView() { return CopyViewSettings(*this, new CBorrInCode); }

CBorrMaster::CBorrMaster() { SetOrderTo(4); }

CDBViewOuter* CBorrMaster::NewView() { return CopyViewSettings(*this, new CBorrMaster); }

namespace {

bool IsName(const char* pszName, const char* pszWanted)
{
    return strcasecmp(pszName, pszWanted) == 0;
}

// "Surname, Given" with whichever half is present.
CText JoinName(const CText& strSurname, const CText& strGiven)
{
    if (strSurname.IsEmpty())
        return strGiven;
    if (strGiven.IsEmpty())
        return strSurname;
    return strSurname + ", " + strGiven;
}

const char* TypeDescription(char cType)
{
    switch (cType)
    {
    case 'D': return "Student";
    case 'F': return "Staff";
    case 'E': return "External";
    case 'I': return "Institution";
    default: return "";
    }
}

}  // namespace

const char* CLBorrow::StoredName(const char* pszName)
{
    if (!pszName)
        return pszName;
    for (const SFieldAlias& alias : Definition().aAliases)
        if (IsName(pszName, alias.pszAlias))
            return alias.pszField;
    return pszName;
}

CText CLBorrow::GetString(const char* pszName, int nTrim)
{
    if (!pszName)
        return CDBViewOuter::GetString(pszName, nTrim);
    if (IsName(pszName, "BORROWER_NAME") || IsName(pszName, "BORROWER_NAME_NOTICE"))
    {
        if (CDBViewOuter::GetString("INTEXT") == "I")
            return CDBViewOuter::GetString("INSTITUTION");
        if (IsName(pszName, "BORROWER_NAME_NOTICE"))
        {
            // Notices address the borrower the way a letter does: given name first.
            CText strGiven = CDBViewOuter::GetString("GIVENNAME");
            CText strSurname = CDBViewOuter::GetString("SURNAME");
            return strGiven.IsEmpty() ? strSurname : strSurname.IsEmpty() ? strGiven : strGiven + " " + strSurname;
        }
        return JoinName(CDBViewOuter::GetString("SURNAME"), CDBViewOuter::GetString("GIVENNAME"));
    }
    if (IsName(pszName, "BORROWER_NAME_ROLLCLASS"))
    {
        CText strName = GetString("BORROWER_NAME");
        CText strRoll = CDBViewOuter::GetString("GROUPCODE");
        return strRoll.IsEmpty() ? strName : strName + " (" + strRoll + ")";
    }
    if (IsName(pszName, "BARCODE_NAME"))
        return CDBViewOuter::GetString("BARCODE") + "  " + GetString("BORROWER_NAME");
    if (IsName(pszName, "BARCODE_NAME_ROLLCLASS"))
        return CDBViewOuter::GetString("BARCODE") + "  " + GetString("BORROWER_NAME_ROLLCLASS");
    if (IsName(pszName, "SCHYEAR_ROLLCLASS"))
    {
        CText strYear = CDBViewOuter::GetString("SCHYEAR_CODE");
        CText strRoll = CDBViewOuter::GetString("GROUPCODE");
        if (strYear.IsEmpty() || strRoll.IsEmpty())
            return strYear + strRoll;
        return strYear + " / " + strRoll;
    }
    if (IsName(pszName, "INTEXT_DESC"))
    {
        CText strType = CDBViewOuter::GetString("INTEXT");
        return TypeDescription(strType.GetAt(0));
    }
    if (strncasecmp(pszName, "BORR_ADDRLINE", 13) == 0 && pszName[13] >= '1' && pszName[13] <= '4' && !pszName[14])
    {
        // Students live at their family's address, everyone else at their own.
        const bool bFamily = CDBViewOuter::GetString("INTEXT") == "D";
        const char* pszLink = bFamily ? "LFamily->" : "LNonStud->";
        if (bFamily && CDBViewOuter::GetString("FAMCODE").IsEmpty())
            return "";
        auto field = [&](const char* pszField) { return CDBViewOuter::GetString((CText(pszLink) + pszField).c_str()); };
        auto join = [](const CText& a, const CText& b) { return a.IsEmpty() ? b : b.IsEmpty() ? a : a + " " + b; };
        switch (pszName[13])
        {
        case '1': return join(field("STNUM"), field("STNAME"));
        case '2': return field("ADDR1");
        case '3': return field("ADDR2");
        default: return join(field("ADDR3"), field("POSTCODE"));
        }
    }
    if (IsName(pszName, "DISPLAY_IMAGE"))
    {
        // The picture lies in the image directory: a name that would leave
        // it (a path, "..") shows no picture.
        CText strFile = CDBViewOuter::GetString("IMAGEFILE");
        std::string strPath;
        if (strFile.IsEmpty() ||
            !CPath::JoinInside(CQorControl::m_sParams.GetBIPath().c_str(), strFile.c_str(), strPath))
            return "";
        return CText(strPath);
    }
    if (IsName(pszName, "EXPIRY_CALC"))
        return GetDate("EXPIRY_CALC").Export(-2);
    if (IsName(pszName, "FINES_OUTSTANDING"))
    {
        CText strOwed;
        strOwed.FromDouble(GetDouble("FINES_OUTSTANDING"), 2);
        return strOwed;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}

double CLBorrow::GetDouble(const char* pszName)
{
    if (pszName && IsName(pszName, "FINES_OUTSTANDING"))
    {
        // What the account still owes: every charge less what was paid on it.
        const CText strBarcode = CDBViewOuter::GetString("BARCODE", 0);
        if (RecNo() < 0 || strBarcode.AllTrim().IsEmpty())
            return 0;
        CLFineled ledger;
        if (!ledger.Use(0, 1))
            return 0;
        ledger.SetOrderTo(1);
        ledger.SetKeyPrefix(0, strBarcode);
        double dOwed = 0;
        for (int bOn = ledger.GoTop(); bOn; bOn = ledger.Skip())
            dOwed += ledger.GetDouble("DEBIT") - ledger.GetDouble("CREDIT");
        return dOwed;
    }
    return CDBViewOuter::GetDouble(pszName);
}

CDate CLBorrow::GetDate(const char* pszName)
{
    if (pszName && IsName(pszName, "EXPIRY_CALC"))
    {
        // The expiry a new period of the borrower's membership type gives,
        // counted from the start of the current period (today when unset),
        // by the one rule the membership calculation follows too.
        CDate start = CDBViewOuter::GetDate("MEMSINCE");
        if (start.IsEmpty())
            start = CDate::GetSysDate();
        return CLMemtype::PeriodEnd(start, CDBViewOuter::GetDate("LMemtype->EXPIRY"),
                                    CDBViewOuter::GetLong("LMemtype->PERIOD"),
                                    CDBViewOuter::GetString("LMemtype->UNIT").c_str());
    }
    return CDBViewOuter::GetDate(pszName);
}
