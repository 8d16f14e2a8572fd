/*
 * Answers a borrower's stored columns, names computed from them, and address fields that are kept
 * in the family or non-student table. GetString looks a name up in one list of computed names; an
 * address name then leads to a table letter, a key taken from the current record, and a fresh seek
 * in an address view that is opened on first use and kept. CBorrFull::Replace follows the same
 * path to write, adding the address record when there is none. The small view classes choose their
 * index in the constructor.
 */
#include "VUMAX32/LBorrow.h"

#include "QORDB32/Date.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/QorException.h"
#include "QORDB32/RecordLock.h"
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

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <strings.h>

const STableDef& CLBorrow::Definition()
{
    // Built on the first call and shared by reference afterwards. The constructors name an index
    // by its position in the list, counted from 1, so inserting one ahead of others would shift
    // the order those views read in. The last list gives columns a second name, which StoredName
    // resolves.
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
            {"EMAIL", 'C', 80},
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

// Each view class overrides this with its own type, so a copy made through a base pointer keeps
// the class and with it the overrides.
CDBViewOuter* CLBorrow::NewView() { return CopyViewSettings(*this, new CLBorrow); }

CBorrBarcode::CBorrBarcode() { SetOrderTo(1); }

CDBViewOuter* CBorrBarcode::NewView() { return CopyViewSettings(*this, new CBorrBarcode); }

CBorrName::CBorrName() { SetOrderTo(2); }

CDBViewOuter* CBorrName::NewView() { return CopyViewSettings(*this, new CBorrName); }

CBorrFull::CBorrFull() = default;

// Writes an address field to the borrower's address record and any other field to the borrower
// record. For an address field the view must stand on a borrower. Refusals found here are thrown,
// so the caller has no result to test.
void CBorrFull::Replace(const char* pszName, const char* pszValue)
{
    // Null gives 0 as well, so the address path below can rely on a real name.
    const char cTable = pszName ? AddressTable(pszName) : 0;
    if (!cTable)
    {
        CLBorrow::Replace(pszName, pszValue);
        return;
    }
    if (RecNo() <= 0)
        throw CQorException(4, (CText("Borrower: no current record for ") + pszName).c_str());
    const CText strBarcode = CDBViewOuter::GetString("BARCODE", 0);
    CText strKey = AddressKey(cTable);
    if (strKey.AllTrim().IsEmpty())
    {
        // The non-student key is the barcode itself, so nothing can stand in for it. The family
        // key is FAMCODE, which can still be given here.
        if (cTable == 'N')
            throw CQorException(4, "Borrower: a borrower without a barcode has no address record");
        // A student's first address starts his family, named after him.
        strKey = CText(strBarcode).AllTrim();
        // FAMCODE has to be set before the seek below, because SeekAddress reads the key from the
        // borrower record and not from strKey.
        CLBorrow::Replace("FAMCODE", strKey.c_str());
        strKey = AddressKey(cTable);
    }
    const bool bFound = SeekAddress(cTable);
    CDBViewOuter& view = AddressView(cTable);
    // Titled with the borrower's barcode even when the family's record is changed, so the log
    // tells through whom the change came. It is opened before the append, so that a new record
    // falls under it too.
    CLogFileScope log(view, CText(strBarcode).AllTrim().c_str());
    if (!log.IsOpen())
        throw CQorException(4, ("The address of borrower " + CText(strBarcode).AllTrim() +
                                " could not be written: its change log could not be opened")
                                   .c_str());
    if (!bFound)
    {
        if (!view.AppendBlank())
            throw CQorException(4, ("The address of borrower " + CText(strBarcode).AllTrim() +
                                    " could not be added")
                                       .c_str());
        // A new record gets its key first; without it the next SeekAddress would not find the
        // address.
        view.Replace(cTable == 'F' ? "FAMCODE" : "BARCODE", strKey);
    }
    // Taken after the append, so it covers the record the view stands on now, whether found or
    // new.
    const CRecordLock lock(view);
    if (!lock.IsLocked())
        throw CQorException(4, ("The address of borrower " + CText(strBarcode).AllTrim() +
                                " is being changed at another workstation")
                                   .c_str());
    // ADDRESS spreads over five columns, any other address name over one; ReplaceRecord follows
    // once, after the last of them.
    for (const auto& [pszField, strValue] : AddressFields(pszName, pszValue))
        view.Replace(pszField, strValue);
    view.ReplaceRecord();
}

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

// Neither name may be null, so callers test theirs first.
bool IsName(const char* pszName, const char* pszWanted)
{
    return strcasecmp(pszName, pszWanted) == 0;
}

// "Surname, Given" with whichever half is present.
CText JoinName(const CText& strSurname, const CText& strGiven)
{
    // With both halves empty this returns the empty given name, so no lone comma appears.
    if (strSurname.IsEmpty())
        return strGiven;
    if (strGiven.IsEmpty())
        return strSurname;
    return strSurname + ", " + strGiven;
}

// A letter not listed gives an empty text, not null, so the result can be used as it is.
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

// Resolves a second name to its column in any case: "nonfiction" gives LIMITCAT5. A name that is
// no alias comes back as the same pointer, null included, without a check that such a column
// exists.
const char* CLBorrow::StoredName(const char* pszName)
{
    if (!pszName)
        return pszName;
    for (const SFieldAlias& alias : Definition().aAliases)
        if (IsName(pszName, alias.pszAlias))
            return alias.pszField;
    return pszName;
}

// ---- the address ------------------------------------------------------------------

namespace
{
// The names a borrower view answers itself, each with what it is: the
// address record's fields as the borrower views name them ('A' the
// borrower's address record, family for a student and non-student
// otherwise, 'F' the family only, 'N' the non-student only) and the computed
// names. A report asks for a name on every record it prints, and nearly
// every name asked is a stored column: the length and first letter turn
// those away before any comparison.
enum class EBorrowerName : char
{
    Address,
    BorrowerName,
    BorrowerNameNotice,
    BorrowerNameRollClass,
    BarcodeName,
    BarcodeNameRollClass,
    SchYearRollClass,
    IntextDesc,
    AddressLine,
    DisplayImage,
    ExpiryCalc,
    FinesOutstanding,
};

struct SBorrowerName
{
    const char* pszName;
    EBorrowerName eKind;
    char cWhere;  // an address field's table; an address line's number
    // Worked out from pszName, so the entries below give only three values. char_traits is used
    // because its length can run in a constant expression.
    size_t nLength = std::char_traits<char>::length(pszName);
};

// A name listed here hides a stored column of the same name in GetString. Address names other than
// ADDRESS are passed on to the address view as column names, so an entry marked 'A' needs its
// column in both address tables.
constexpr SBorrowerName s_aBorrowerNames[] = {
    {"TITLE", EBorrowerName::Address, 'A'},
    {"ADDRESS", EBorrowerName::Address, 'A'},
    {"POSTCODE", EBorrowerName::Address, 'A'},
    {"CONTACT", EBorrowerName::Address, 'A'},
    {"PHONE", EBorrowerName::Address, 'A'},
    {"FWKPHONE", EBorrowerName::Address, 'F'},
    {"MWKPHONE", EBorrowerName::Address, 'F'},
    {"FAX", EBorrowerName::Address, 'N'},
    {"BORROWER_NAME", EBorrowerName::BorrowerName, 0},
    {"BORROWER_NAME_NOTICE", EBorrowerName::BorrowerNameNotice, 0},
    {"BORROWER_NAME_ROLLCLASS", EBorrowerName::BorrowerNameRollClass, 0},
    {"BARCODE_NAME", EBorrowerName::BarcodeName, 0},
    {"BARCODE_NAME_ROLLCLASS", EBorrowerName::BarcodeNameRollClass, 0},
    {"SCHYEAR_ROLLCLASS", EBorrowerName::SchYearRollClass, 0},
    {"INTEXT_DESC", EBorrowerName::IntextDesc, 0},
    {"BORR_ADDRLINE1", EBorrowerName::AddressLine, '1'},
    {"BORR_ADDRLINE2", EBorrowerName::AddressLine, '2'},
    {"BORR_ADDRLINE3", EBorrowerName::AddressLine, '3'},
    {"BORR_ADDRLINE4", EBorrowerName::AddressLine, '4'},
    {"DISPLAY_IMAGE", EBorrowerName::DisplayImage, 0},
    {"EXPIRY_CALC", EBorrowerName::ExpiryCalc, 0},
    {"FINES_OUTSTANDING", EBorrowerName::FinesOutstanding, 0},
};

// The entry of pszName (any case), or null for every other name.
const SBorrowerName* FindBorrowerName(const char* pszName)
{
    // The name must not be null. An empty one has length 0 and matches no entry.
    const size_t nLength = std::strlen(pszName);
    // The listed names are in capitals, so only the asked letter is raised. The cast is needed
    // because toupper is undefined for negative values, which an accented letter can have as a
    // plain char.
    const char cFirst = static_cast<char>(std::toupper(static_cast<unsigned char>(pszName[0])));
    for (const SBorrowerName& name : s_aBorrowerNames)
        if (name.nLength == nLength && name.pszName[0] == cFirst && strcasecmp(pszName, name.pszName) == 0)
            return &name;
    return nullptr;
}

// Computed names such as BORROWER_NAME are turned away here, because their cWhere is not a table
// letter.
const SBorrowerName* FindAddressName(const char* pszName)
{
    const SBorrowerName* pName = FindBorrowerName(pszName);
    return pName && pName->eKind == EBorrowerName::Address ? pName : nullptr;
}

// The address lines of ADDRESS: street number and name on the first, then
// ADDR1 to ADDR3. A first line that starts with a word holding a digit, up
// to the width of STNUM, keeps that word as the street number.
constexpr size_t kStNum = 8, kStName = 30, kAddrLine = 30;

// Splits at CR, LF or the pair. "1 High St", an empty line, "Leeds" and a final line break give
// three lines: the empty one in the middle keeps its place, the one after the last break is
// dropped. Text of blanks alone gives no lines.
std::vector<std::string> SplitLines(const std::string& str)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < str.size(); ++i)
    {
        // The CR of a pair is skipped and the LF ends the line; otherwise each pair would leave an
        // extra empty line.
        if (str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n')
            continue;
        if (str[i] == '\n' || str[i] == '\r')
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += str[i];
    }
    lines.push_back(line);
    while (!lines.empty() && CText(lines.back()).AllTrim().IsEmpty())
        lines.pop_back();
    return lines;
}
} // namespace

// Answers 0 for a name that is no address field. FWKPHONE gives 'F' and FAX gives 'N' whatever the
// borrower's type, while PHONE follows INTEXT of the current record: "D" gives 'F', any other type
// 'N'.
char CLBorrow::AddressTable(const char* pszName)
{
    const SBorrowerName* pName = FindAddressName(pszName);
    if (!pName)
        return 0;
    if (pName->cWhere != 'A')
        return pName->cWhere;
    return CDBViewOuter::GetString("INTEXT") == "D" ? 'F' : 'N';
}

// Any letter but 'F' gives the non-student view. The borrower view owns both, and reads and writes
// share their position, so a caller seeks before it uses the record.
CDBViewOuter& CLBorrow::AddressView(char cTable)
{
    std::unique_ptr<CDBViewOuter>& pView = cTable == 'F' ? m_pFamilyAddress : m_pNonStudAddress;
    if (!pView)
    {
        if (cTable == 'F')
            pView = std::make_unique<CLFamily>();
        else
            pView = std::make_unique<CLNonStud>();
        pView->MustUse(1, 1);
    }
    return *pView;
}

CText CLBorrow::AddressKey(char cTable)
{
    return CDBViewOuter::GetString(cTable == 'F' ? "FAMCODE" : "BARCODE", 0);
}

// True when the address view stands on this borrower's record. The key found is compared in full
// as well, so a record whose longer key merely starts the same is not accepted.
bool CLBorrow::SeekAddress(char cTable)
{
    const CText strKey = AddressKey(cTable);
    // Without this test an empty key could match an address record whose own key is empty.
    if (RecNo() <= 0 || strKey.AllTrim().IsEmpty())
        return false;
    CDBViewOuter& view = AddressView(cTable);
    // Sought each time, never through a remembered link position: the full
    // views write the record through a view of their own.
    return view.Seek(view.Key(strKey.c_str())) &&
           view.GetString(cTable == 'F' ? "FAMCODE" : "BARCODE").AllTrim() == CText(strKey).AllTrim();
}

// Puts together what AddressFields takes apart. The view must already stand on the address record.
CText CLBorrow::ComposeAddress(CDBViewOuter& view)
{
    const CText strNum = view.GetString("STNUM"), strName = view.GetString("STNAME");
    std::vector<CText> lines = {strNum.IsEmpty() ? strName : strName.IsEmpty() ? strNum : strNum + " " + strName,
                                view.GetString("ADDR1"), view.GetString("ADDR2"), view.GetString("ADDR3")};
    // Only empty lines at the end go. An empty ADDR1 before a filled ADDR2 stays, so the text
    // splits back into the same columns.
    while (!lines.empty() && lines.back().IsEmpty())
        lines.pop_back();
    CText strAddress;
    for (size_t i = 0; i < lines.size(); ++i)
        strAddress += (i ? "\r\n" : "") + lines[i];
    return strAddress;
}

bool CLBorrow::IsAddressField(const char* pszName) { return pszName && FindAddressName(pszName); }

// The name must be an address name, as the lookup result is used untested; Replace makes sure of
// it through AddressTable. The names returned are constants that outlive the call, and a null
// value counts as empty.
std::vector<std::pair<const char*, CText>> CLBorrow::AddressFields(const char* pszName, const char* pszValue)
{
    const CText strValue(pszValue ? pszValue : "");
    if (strcasecmp(pszName, "ADDRESS") != 0)
        return {{FindAddressName(pszName)->pszName, strValue}};
    std::vector<std::string> lines = SplitLines(strValue.str());
    // At least four entries, so that lines[1] to lines[3] exist even for an empty address.
    lines.resize(std::max<size_t>(lines.size(), 4));
    // Lines past the fourth go on the fourth, so nothing typed is dropped.
    for (size_t i = 4; i < lines.size(); ++i)
        lines[3] += (lines[3].empty() ? "" : " ") + lines[i];
    std::string strFirst = CText(lines[0]).AllTrim().str();
    std::string strNum;
    const size_t nBlank = strFirst.find(' ');
    const std::string strWord = strFirst.substr(0, nBlank);
    // "12A High Street" gives STNUM "12A" and STNAME "High Street". "High Street 12" stays whole
    // because its first word has no digit, and so does a lone "12", which has no blank after it.
    if (nBlank != std::string::npos && strWord.size() <= kStNum &&
        strWord.find_first_of("0123456789") != std::string::npos)
    {
        strNum = strWord;
        strFirst = CText(strFirst.substr(nBlank + 1)).AllTrim().str();
    }
    (void)kStName;
    (void)kAddrLine;
    // Empty parts are returned too, so a shorter address clears the lines the previous one filled.
    return {{"STNUM", CText(strNum)},
            {"STNAME", CText(strFirst)},
            {"ADDR1", CText(lines[1]).AllTrim()},
            {"ADDR2", CText(lines[2]).AllTrim()},
            {"ADDR3", CText(lines[3]).AllTrim()}};
}

CText CLBorrow::GetString(const char* pszName, int nTrim)
{
    // Stored columns are read below through the base class, which skips this lookup. Names built
    // on another computed name call this method again.
    const SBorrowerName* pName = pszName ? FindBorrowerName(pszName) : nullptr;
    if (!pName)
        return CDBViewOuter::GetString(pszName, nTrim);
    switch (pName->eKind)
    {
    case EBorrowerName::BorrowerName:
        if (CDBViewOuter::GetString("INTEXT") == "I")
            return CDBViewOuter::GetString("INSTITUTION");
        return JoinName(CDBViewOuter::GetString("SURNAME"), CDBViewOuter::GetString("GIVENNAME"));
    case EBorrowerName::BorrowerNameNotice:
    {
        if (CDBViewOuter::GetString("INTEXT") == "I")
            return CDBViewOuter::GetString("INSTITUTION");
        // Notices address the borrower the way a letter does: given name first.
        CText strGiven = CDBViewOuter::GetString("GIVENNAME");
        CText strSurname = CDBViewOuter::GetString("SURNAME");
        // With one half missing the other stands alone, without a stray blank.
        return strGiven.IsEmpty() ? strSurname : strSurname.IsEmpty() ? strGiven : strGiven + " " + strSurname;
    }
    case EBorrowerName::BorrowerNameRollClass:
    {
        // Asked through this method, so an institution gets its own name here too. Smith, Ann in
        // group 7B gives "Smith, Ann (7B)".
        CText strName = GetString("BORROWER_NAME");
        CText strRoll = CDBViewOuter::GetString("GROUPCODE");
        return strRoll.IsEmpty() ? strName : strName + " (" + strRoll + ")";
    }
    case EBorrowerName::BarcodeName:
        return CDBViewOuter::GetString("BARCODE") + "  " + GetString("BORROWER_NAME");
    case EBorrowerName::BarcodeNameRollClass:
        return CDBViewOuter::GetString("BARCODE") + "  " + GetString("BORROWER_NAME_ROLLCLASS");
    case EBorrowerName::SchYearRollClass:
    {
        CText strYear = CDBViewOuter::GetString("SCHYEAR_CODE");
        CText strRoll = CDBViewOuter::GetString("GROUPCODE");
        // With either part empty, joining them yields just the other, without the slash.
        if (strYear.IsEmpty() || strRoll.IsEmpty())
            return strYear + strRoll;
        return strYear + " / " + strRoll;
    }
    case EBorrowerName::IntextDesc:
    {
        CText strType = CDBViewOuter::GetString("INTEXT");
        return TypeDescription(strType.GetAt(0));
    }
    case EBorrowerName::Address:
    {
        const char cTable = AddressTable(pszName);
        // No address record reads as empty text, the same as an empty field.
        if (!SeekAddress(cTable))
            return {};
        CDBViewOuter& view = AddressView(cTable);
        return IsName(pszName, "ADDRESS") ? ComposeAddress(view) : view.GetString(pszName, nTrim);
    }
    case EBorrowerName::AddressLine:
    {
        // Students live at their family's address, everyone else at their own.
        const char cTable = CDBViewOuter::GetString("INTEXT") == "D" ? 'F' : 'N';
        if (!SeekAddress(cTable))
            return "";
        CDBViewOuter& view = AddressView(cTable);
        auto field = [&](const char* pszField) { return view.GetString(pszField); };
        auto join = [](const CText& a, const CText& b) { return a.IsEmpty() ? b : b.IsEmpty() ? a : a + " " + b; };
        switch (pName->cWhere)
        {
        case '1': return join(field("STNUM"), field("STNAME"));
        case '2': return field("ADDR1");
        case '3': return field("ADDR2");
        default: return join(field("ADDR3"), field("POSTCODE"));
        }
    }
    case EBorrowerName::DisplayImage:
    {
        // The picture lies in the image directory: a name that would leave
        // it (a path, "..") shows no picture.
        CText strFile = CDBViewOuter::GetString("IMAGEFILE");
        std::string strPath;
        // The empty name is tested first, so the bare directory is not joined and returned as a
        // picture.
        if (strFile.IsEmpty() ||
            !CPath::JoinInside(CQorControl::m_sParams.GetBIPath().c_str(), strFile.c_str(), strPath))
            return "";
        return CText(strPath);
    }
    case EBorrowerName::ExpiryCalc:
        // Formats the date GetDate works out below, so text and date follow one calculation.
        return GetDate("EXPIRY_CALC").Export(-2);
    case EBorrowerName::FinesOutstanding:
    {
        CText strOwed;
        strOwed.FromDouble(GetDouble("FINES_OUTSTANDING"), 2);
        return strOwed;
    }
    }
    // Each kind above returns, so this is not reached now; a kind added without a case would be
    // read as a stored column.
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
        // A ledger view of its own, opened for each call, so no position a caller holds is moved.
        // When it cannot be opened the answer is 0.
        CLFineled ledger;
        if (!ledger.Use(0, 1))
            return 0;
        ledger.SetOrderTo(1);
        // Keeps the loop to this barcode's entries; the index is chosen first because the prefix
        // applies to its key.
        ledger.SetKeyPrefix(0, strBarcode);
        double dOwed = 0;
        // Charges of 5.00 and 2.50 with 4.00 paid give 3.50. Payments beyond the charges make the
        // sum negative.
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
        // The type's values come through the LMemtype link, found by MEMTYPE. The result is only
        // returned; the stored EXPIRY stays as it is.
        return CLMemtype::PeriodEnd(start, CDBViewOuter::GetDate("LMemtype->EXPIRY"),
                                    CDBViewOuter::GetLong("LMemtype->PERIOD"),
                                    CDBViewOuter::GetString("LMemtype->UNIT").c_str());
    }
    return CDBViewOuter::GetDate(pszName);
}
