// The lookup combos and name classes; see LookUpCombos.h.
#include "KelDlg/LookUpCombos.h"

#include "KelDlg/KelDlgTexts.h"
#include "QORDB32/QorControl.h"
#include "QORDB32/SystemParameters.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LBorrCat.h"
#include "VUMAX32/LDept.h"
#include "VUMAX32/LFineSch.h"
#include "VUMAX32/LFreq.h"
#include "VUMAX32/LLevel.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSchyr.h"
#include "VUMAX32/LSubdis.h"

#include <cstring>

namespace
{

// Pairs a stored code with the id of its display text. Each table below serves as a name lookup,
// as the contents of a fixed list, or both, and the lists show the entries in table order, so
// moving a row moves it on screen.
struct SName
{
    const char* pszCode;
    UINT nTextID;
};

constexpr SName s_aBorrowerTypes[] = {{"D", 9120}, {"F", 9121}, {"E", 9122}, {"I", 9123}};
constexpr SName s_aAuthorityFiles[] = {{"A", 9130}, {"D", 9131}, {"P", 9132}, {"R", 9133}, {"S", 9134}, {"T", 9135}};
constexpr SName s_aArticleSources[] = {{"L", 9136}};
constexpr SName s_aDayTypes[] = {{"S", 9140}, {"W", 9141}, {"H", 9142}};
constexpr SName s_aTimeUnits[] = {{"D", 9146}, {"W", 9147}, {"M", 9148}, {"Y", 9149}};
// Text of the department combo's blank entry.
constexpr UINT IDS_NONE = 9145;

struct SLocale
{
    long nValue; // locale identifier; -1 UTF-16 text
    UINT nTextID;
    const char* pszAbbreviation; // code format 3
};
// The UTF-8 entry's text (CLocaleCombo::OfferUtf8).
constexpr UINT kUtf8TextID = 9157;
// The table order is the list order. CLocaleCombo::FillFixed puts the optional UTF-8 entry
// straight after the row with value -1, so that row has to stay for UTF-8 to be offered.
constexpr SLocale s_aLocales[] = {
    {-1, 9150, "UNICODE"}, {0x409, 9151, "ENU"},  {0x809, 9152, "ENG"}, {0xC09, 9153, "ENA"},
    {0x1409, 9154, "ENZ"}, {0x804, 9155, "CHS"}, {0x404, 9156, "CHT"},
};

// Compares the trimmed code with each row in turn, so "S " finds "S". An unknown code gives an
// empty text, and so does a blank one, since no table holds an empty code.
template <std::size_t N>
CText NameOf(const SName (&aNames)[N], const char* pszCode)
{
    const CText strCode = CText(pszCode).AllTrim();
    for (const SName& name : aNames)
        if (strCode == name.pszCode)
            return KelDlgText(name.nTextID);
    return {};
}

} // namespace

// ---- Name classes -------------------------------------------------------------------------

CText CBorrowerType::GetName(char cType)
{
    // NameOf takes a terminated string, so the letter is wrapped in one. A zero letter becomes the
    // empty string and finds no name.
    const char sz[2] = {cType, 0};
    return NameOf(s_aBorrowerTypes, sz);
}

CText CSDIAuthorityFile::GetName(char cFile)
{
    const char sz[2] = {cFile, 0};
    return NameOf(s_aAuthorityFiles, sz);
}

CText CArticleSource::GetName(char cSource)
{
    const char sz[2] = {cSource, 0};
    const CText strName = NameOf(s_aArticleSources, sz);
    // An unknown source stays visible: 'X' has no row, so the answer is "X" rather than an empty
    // text.
    return strName.IsEmpty() ? CText(sz) : strName;
}

CText CLibraryCalendarDay::GetName(const char* pszCode)
{
    return NameOf(s_aDayTypes, pszCode);
}

// ---- Table combos -----------------------------------------------------------------------------

CRLCatCombo::CRLCatCombo()
{
    SetView(new CLType, true);
    SetCodeField("LOANTYPE");
    SetDescField("DESC");
}

CALUCodesCombo::CALUCodesCombo(char cType) : m_cType(cType)
{
    SetView(new CALUCodes(cType), true);
    SetCodeField("CODE");
    SetDescField("DESC");
}

// Only the first character counts: "AB" gives type 'A'. Null or empty text gives a blank type.
CALUCodesCombo::CALUCodesCombo(const char* pszType) : CALUCodesCombo(pszType && *pszType ? pszType[0] : ' ') {}

CMemtypeCombo::CMemtypeCombo()
{
    SetView(new CLMemtype, true);
    SetCodeField("CODE");
    SetDescField("DESC");
}

CBorrLoanCatCombo::CBorrLoanCatCombo()
{
    SetView(new CLBorrCat, true);
    SetCodeField("BORRCAT");
    SetDescField("DESC");
}

CRollClassCombo::CRollClassCombo()
{
    SetView(new CLRoll, true);
    SetCodeField("CODE");
    SetDescField("DESC");
}

int CRollClassCombo::Fill()
{
    // The option flag is read at each fill: it may be set after construction.
    const bool bDepartments = GetOption() != 0;
    // The class of the present view tells which table the combo last used, so no separate flag has
    // to be kept in step with it.
    const bool bHasDepartments = dynamic_cast<CLDept*>(GetView()) != nullptr;
    // The view is replaced only when it disagrees with the option flag. The description field
    // needs no change, because both tables are read through "DESC", set in the constructor.
    if (bDepartments != bHasDepartments)
    {
        if (bDepartments)
        {
            SetView(new CLDept, true);
            SetCodeField("DEPCODE");
        }
        else
        {
            SetView(new CLRoll, true);
            SetCodeField("CODE");
        }
    }
    return CLookUpCombo::Fill();
}

void CRollClassCombo::SetCurrent(long nRecNo)
{
    // Stored before the tests, so GetCurrent answers the number given even when it is zero or
    // negative and the list is left alone.
    m_nCurrent = nRecNo;
    if (nRecNo <= 0)
        return;
    // Looks for the record number among the entries already loaded; the refill below is reached
    // only when none has it.
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_vecEntries[i].nRecNo == nRecNo)
            return;
    Refill();
}

CSchYrCombo::CSchYrCombo()
{
    SetView(new CLSchyr, true);
    SetCodeField("CODE");
    SetDescField("DESC");
}

void CSchYrCombo::SetCurrent(long nRecNo)
{
    // Works as CRollClassCombo::SetCurrent does: the number is kept first, and only a positive one
    // that no entry carries leads to a refill.
    m_nCurrent = nRecNo;
    if (nRecNo <= 0)
        return;
    for (int i = 0; i < GetEntryCount(); ++i)
        if (m_vecEntries[i].nRecNo == nRecNo)
            return;
    Refill();
}

CLocnCombo::CLocnCombo()
{
    SetView(new CLLocatn, true);
    SetCodeField("LOCATION");
    SetDescField("DESC");
}

void CPeriodicalFrequencyCombo::FillFixed()
{
    // The frequencies whose timing a periodical's issues per year can give.
    for (const char* pszCode : {"1  ", "2  ", "3  ", "4  ", "6  ", "12 ", "24 ", "26 ", "36 ", "48 ", "52 ", "60 ",
                                "104", "156", "208", "260", "365"})
        AddFixedEntry(pszCode, "");
}

void CLengthCombo::FillFixed()
{
    // The same text ids as the W and M rows of s_aTimeUnits, so weeks and months read alike in
    // both combos.
    AddFixedEntry("W", KelDlgText(9147));
    AddFixedEntry("M", KelDlgText(9148));
}

void CArticleSourceCombo::FillFixed()
{
    // The filter was trimmed by SetFilterOut. An empty filter equals none of the codes, so nothing
    // is left out.
    for (const SName& name : s_aArticleSources)
        if (m_strFilterOut != name.pszCode)
            AddFixedEntry(name.pszCode, KelDlgText(name.nTextID));
}

// Replaces the base fill, because the entries come from two tables. The views are local and serve
// this fill only. A table that cannot be opened adds nothing, and the other is still listed.
// Entries get record number -1, as a number alone would not tell which of the two tables it
// belongs to.
int CRollDepartmentCombo::Fill()
{
    ResetContent();
    m_vecEntries.clear();
    m_nSelected = -1;
    CLRoll rolls;
    if (rolls.Use(0, 1))
        for (int bOn = rolls.GoTop(); bOn; bOn = rolls.Skip(1))
            AddEntry({rolls.GetString("CODE"), rolls.GetString("DESC"), -1});
    CLDept depts;
    if (depts.Use(0, 1))
        for (int bOn = depts.GoTop(); bOn; bOn = depts.Skip(1))
            AddEntry({depts.GetString("DEPCODE"), depts.GetString("DESC"), -1});
    // Leaves the refilled list without a selected row, in line with m_nSelected above.
    SetCurSel(-1);
    return static_cast<int>(m_vecEntries.size());
}

// Drops a hyphen only at index 3, and tests for it before trimming, because removing leading
// blanks would shift the position. "AB -CD" becomes "AB CD": the inner blank stays, so WithHyphen
// can put the hyphen back in its place.
CText CSubdisCombo::WithoutHyphen(const CText& strStored)
{
    std::string str = strStored.str();
    if (str.size() > 3 && str[3] == '-')
        str.erase(3, 1);
    return CText(str.c_str()).AllTrim();
}

CText CSubdisCombo::WithHyphen(const CText& strCode)
{
    const std::string str = strCode.AllTrim().str();
    if (str.empty())
        return {};
    // Short codes are filled to three characters so that the hyphen lands at index 3: "AB" becomes
    // "AB -". Without this, substr(3) would throw for a code of fewer than three characters.
    std::string strPadded = str;
    if (strPadded.size() < 3)
        strPadded.append(3 - strPadded.size(), ' ');
    return CText((strPadded.substr(0, 3) + "-" + strPadded.substr(3)).c_str());
}

// Fills by hand rather than through the base, because each stored code has to lose its hyphen on
// the way into the list. Code that needs the stored form again must go through WithHyphen.
int CSubdisCombo::Fill()
{
    ResetContent();
    m_vecEntries.clear();
    m_nSelected = -1;
    CLSubdis dissections;
    if (dissections.Use(0, 1))
        for (int bOn = dissections.GoTop(); bOn; bOn = dissections.Skip(1))
            AddEntry({WithoutHyphen(dissections.GetString("DISSCODE", 0)), dissections.GetString("DESC"), -1});
    SetCurSel(-1);
    return static_cast<int>(m_vecEntries.size());
}

CDeptCombo::CDeptCombo()
{
    SetView(new CLDept, true);
    SetCodeField("DEPCODE");
    SetDescField("DESC");
    SetBlankEntry(true, KelDlgText(IDS_NONE));
}

CLevelCombo::CLevelCombo()
{
    SetView(new CLevelCode, true);
    SetCodeField("CODE");
    SetDescField("DESC");
    SetBlankEntry(true);
}

CFineSchCombo::CFineSchCombo(char cFineType) : m_cFineType(cFineType)
{
    // The typed pointer is kept so that the key prefix can still be set after the view has been
    // handed to the combo.
    auto* pView = new CLFineSch;
    SetView(pView, true);
    SetCodeField("FINECODE");
    SetDescField("FORMULA");
    // Type 0 sets no prefix, so the view is not restricted to one fine type.
    if (cFineType)
    {
        const char sz[2] = {cFineType, 0};
        pView->SetKeyPrefix(0, sz);
    }
}

void CFineSchCombo::SetFineType(char cFineType)
{
    m_cFineType = cFineType;
    const char sz[2] = {cFineType, 0};
    // Type 0 passes null here, not an empty string. The refill must come after this line, or the
    // list would still show the schedules of the former type.
    GetView()->SetKeyPrefix(0, cFineType ? sz : nullptr);
    Fill();
}

CFreqCombo::CFreqCombo()
{
    SetView(new CLFreq, true);
    SetCodeField("UNIT");
    SetDescField("DESC");
}

int CFreqCombo::Fill()
{
    // The table comes first; the built-in units are added only when the base fill reports no
    // entries.
    const int nCount = CLookUpCombo::Fill();
    if (nCount > 0)
        return nCount;
    for (const SName& unit : s_aTimeUnits)
        AddFixedEntry(unit.pszCode, KelDlgText(unit.nTextID));
    SetCurSel(-1);
    // Counts again, because nCount was taken before the standard units were added.
    return GetEntryCount();
}

// ---- Fixed combos --------------------------------------------------------------------------------

void CBorrowerTypeCombo::FillFixed()
{
    for (const SName& name : s_aBorrowerTypes)
        AddFixedEntry(name.pszCode, KelDlgText(name.nTextID));
}

void CSDIAuthorityFileCombo::FillFixed()
{
    for (const SName& name : s_aAuthorityFiles)
        AddFixedEntry(name.pszCode, KelDlgText(name.nTextID));
}

void CLibraryCalendarDayCombo::FillFixed()
{
    for (const SName& name : s_aDayTypes)
        AddFixedEntry(name.pszCode, KelDlgText(name.nTextID));
}

void CLocaleCombo::FillFixed()
{
    for (const SLocale& locale : s_aLocales)
    {
        // The code is the value in decimal: 0x409 is listed under "1033". SelectValue and
        // GetCodeText depend on this form.
        AddFixedEntry(CText().FromLong(locale.nValue), KelDlgText(locale.nTextID));
        if (locale.nValue == -1 && m_bUtf8)
            AddFixedEntry(CText().FromLong(kUtf8), KelDlgText(kUtf8TextID));
    }
}

bool CLocaleCombo::SelectValue(long nValue)
{
    // Uses the same FromLong conversion as FillFixed, so the two texts match exactly.
    return SelectCode(CText().FromLong(nValue));
}

long CLocaleCombo::GetValue() const
{
    const CText strCode = GetCode();
    // 0 is also the value of the UTF-8 entry. Where UTF-8 is offered, an empty GetCode is what
    // shows that nothing is selected.
    return strCode.IsEmpty() ? 0 : strCode.AsLong();
}

CText CLocaleCombo::GetCodeText(int nFormat) const
{
    const CText strCode = GetCode();
    if (strCode.IsEmpty() || nFormat != 3)
        return strCode;
    // UTF-8 has no row in s_aLocales, so it needs its own test ahead of the search.
    if (m_bUtf8 && strCode.AsLong() == kUtf8)
        return "UTF8";
    for (const SLocale& locale : s_aLocales)
        if (locale.nValue == strCode.AsLong())
            return locale.pszAbbreviation;
    // A value without a row is answered as its decimal text, even in format 3.
    return strCode;
}

CText CLocaleCombo::GetEntryText(long nValue)
{
    // Searches the fixed table only. The method is static and cannot see m_bUtf8, so value 0 gives
    // an empty text whether or not a combo offers UTF-8.
    for (const SLocale& locale : s_aLocales)
        if (locale.nValue == nValue)
            return KelDlgText(locale.nTextID);
    return {};
}

namespace
{
// User-defined borrower fields the library has.
constexpr int kUDBorrFields = 20;
} // namespace

void CUDPromptCombo::FillFixed()
{
    for (int i = 0; i < kUDBorrFields; ++i)
    {
        // Prompts are counted from 0 and field numbers from 1. Blank prompts are skipped, so
        // positions and field numbers drift apart: with prompts for fields 1 and 3 only, rows 0
        // and 1 stand for fields 1 and 3.
        const CText strPrompt = CQorControl::m_sParams.GetUDBorrPrompt(i).AllTrim();
        if (strPrompt.IsEmpty())
            continue;
        AddFixedEntry(CText().FromInt(i + 1), strPrompt);
        // Relies on the entry just added being the last one. The item data repeats the number that
        // the entry's code holds as text.
        SetItemData(GetEntryCount() - 1, static_cast<DWORD_PTR>(i + 1));
    }
}

int CUDPromptCombo::GetFieldNumber() const
{
    // Reads the number from the code, not from the item data or the row position.
    return GetCode().AsInt();
}

bool CUDPromptCombo::SelectFieldNumber(int nField)
{
    return SelectCode(CText().FromInt(nField));
}
