// The borrower cards' view: selection and card fields.
#include "BorrowerCardView.h"

#include "Kel287Ids.h"

#include "QORDB32/QorControl.h"
#include "QORDB32/SortOrder.h"
#include "QORDB32/Tables.h"

#include <cstring>

namespace
{

bool IsDigits(const std::string& str)
{
    // An empty string passes as digits, so the callers deal with emptiness themselves: SetRange
    // tests it first, InRange just afterwards.
    for (char c : str)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string Trimmed(const std::string& str)
{
    const size_t nFirst = str.find_first_not_of(' ');
    // Text of spaces alone has no first character to cut from, so it comes back empty, which
    // InRange takes as no value.
    if (nFirst == std::string::npos)
        return {};
    return str.substr(nFirst, str.find_last_not_of(' ') - nFirst + 1);
}

// Right-aligned in 10 characters, as scholastic years of digits compare.
std::string RightAligned(const std::string& str)
{
    // A space sorts below the digits, so padding makes text order agree with number order:
    // unpadded, "10" sorts before "9", but padded to ten characters 9 comes first. Longer text is
    // left as it is.
    return str.size() >= 10 ? str : std::string(10 - str.size(), ' ') + str;
}

} // namespace

CBorrowerCardView::CBorrowerCardView() = default;

bool CBorrowerCardView::NothingRestricts() const
{
    const bool bAllTypes = m_bStudent && m_bStaff && m_bExternal && m_bInstitution;
    // One filled bound is enough to count as a range. Type 0 never does, and PassFilter ignores it
    // in the same way.
    const bool bNoRange = m_nRangeType <= 0 || (m_strFrom.IsEmpty() && m_strTo.IsEmpty());
    return bAllTypes && bNoRange && m_bMale && m_bFemale;
}

// The selection is judged at the moment of this call and not again by the setters, so set types,
// range and gender before switching the filter on.
void CBorrowerCardView::SetFilterActive(int bActive)
{
    m_bFilterActive = bActive && !NothingRestricts() ? bActive : 0;
}

void CBorrowerCardView::SetBorrowerTypes(int bStudent, int bStaff, int bExternal, int bInstitution)
{
    m_bStudent = bStudent;
    m_bStaff = bStaff;
    m_bExternal = bExternal;
    m_bInstitution = bInstitution;
}

void CBorrowerCardView::SetRange(int nType, const char* pszFrom, const char* pszTo)
{
    m_nRangeType = nType;
    if (nType <= 0)
    {
        m_strFrom.Empty();
        m_strTo.Empty();
        return;
    }
    std::string strFrom = pszFrom ? pszFrom : "";
    std::string strTo = pszTo ? pszTo : "";
    if (nType == 2)
    {
        strFrom = CSortOrder::ReOrder(strFrom.c_str()).str();
        strTo = CSortOrder::ReOrder(strTo.c_str()).str();
    }
    else if (nType == 3)
    {
        // A year typed as " 9 " is trimmed and then stored as nine spaces and a 9. InRange pads
        // the record's digits the same way, and the two forms must stay in step.
        const std::string strFromTrimmed = Trimmed(strFrom);
        strFrom = !strFromTrimmed.empty() && IsDigits(strFromTrimmed) ? RightAligned(strFromTrimmed)
                                                                      : CSortOrder::ReOrder(strFrom.c_str()).str();
        const std::string strToTrimmed = Trimmed(strTo);
        strTo = !strToTrimmed.empty() && IsDigits(strToTrimmed) ? RightAligned(strToTrimmed)
                                                                : Trimmed(CSortOrder::ReOrder(strTo.c_str()).str());
    }
    m_strFrom = strFrom;
    m_strTo = strTo;
}

void CBorrowerCardView::SetExpiryDate(const CDate& date) { m_expiry = date; }

void CBorrowerCardView::SetGender(bool bMale, bool bFemale)
{
    m_bMale = bMale ? 1 : 0;
    m_bFemale = bFemale ? 1 : 0;
}

bool CBorrowerCardView::InRange()
{
    const char* pszField = m_nRangeType == 1 ? "BARCODE" : m_nRangeType == 2 ? "ROLLCLASS" : "SCHYEAR";
    std::string strValue = GetString(pszField, 1).str();
    // This must precede the blank test: an empty year becomes ten spaces here and is then rejected
    // below.
    if (m_nRangeType == 3 && IsDigits(strValue))
        strValue = RightAligned(strValue);
    if (Trimmed(strValue).empty())
        return false;
    const std::string strFrom = m_strFrom.str();
    const std::string strTo = m_strTo.str();
    // Barcodes compare whole, character by character, so an upper bound of 100 leaves out 1005.
    if (m_nRangeType == 1)
        return strValue >= strFrom && strValue <= strTo;
    // The value's beginning, as long as each bound, in sort-order form.
    auto head = [&strValue](size_t nLength) {
        return CSortOrder::ReOrder(strValue.substr(0, nLength).c_str()).str();
    };
    // Cutting the value to the bound's length makes each bound act as a prefix. With an upper
    // bound of 7, only the 7 of roll class 7A is compared, so 7A is included.
    return head(strFrom.size()) >= strFrom && head(strTo.size()) <= strTo;
}

int CBorrowerCardView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (!m_bFilterActive)
        return 1;
    const CText strType = GetString("INTEXT", 1);
    // Leaving here on a blank type also guarantees that the switch has a first character to read.
    if (strType.IsEmpty())
        return 0;
    switch (strType.str()[0])
    {
    case 'D':
        if (!m_bStudent)
            return 0;
        break;
    case 'F':
        if (!m_bStaff)
            return 0;
        break;
    case 'E':
        if (!m_bExternal)
            return 0;
        break;
    case 'I':
        if (!m_bInstitution)
            return 0;
        break;
    default:
        return 0;
    }
    if (m_nRangeType > 0 && (!m_strFrom.IsEmpty() || !m_strTo.IsEmpty()) && !InRange())
        return 0;
    // With both genders wanted SEX is not read, so a borrower with none recorded still passes;
    // with just one wanted he is dropped.
    if (m_bMale && m_bFemale)
        return 1;
    const CText strSex = GetString("SEX", 1);
    return (strSex == "F" && m_bFemale) || (strSex == "M" && m_bMale) ? 1 : 0;
}

CText CBorrowerCardView::GetString(const char* pszName, int nTrim)
{
    // strcmp needs a real string, so a null name goes straight to the base class.
    if (!pszName)
        return CBorrName::GetString(pszName, nTrim);
    if (std::strcmp(pszName, "BORROWER_ROLLCLASS_DOB_EXPIRES") == 0)
    {
        CText str = CQorControl::m_sParams.GetRepHead() + "\n" + GetString("BORROWER_NAME_ROLLCLASS", 1) + "\n\n";
        const CDate dob = GetDate("DOB");
        if (!dob.IsEmpty())
            str += CText("D.O.B.  ") + dob.Export(-2) + "\n";
        // The expiry line has no line break of its own; the student number below brings one in
        // front, so the block does not end in an empty line when there is no number.
        if (!m_expiry.IsEmpty())
            str += CText("Expires ") + m_expiry.Export(-2);
        const CText strCode = GetString("CODE", 1);
        if (!strCode.IsEmpty())
            str += CText("\n") + CText(IDS_287_STUDENT_NO, true) + " " + strCode;
        return str;
    }
    if (std::strcmp(pszName, "BARCODE_FIRST_SIX") == 0)
        return GetString("BARCODE", 1).Left(6);
    if (std::strcmp(pszName, "GIVENNAME_SURNAME") == 0)
    {
        const CText strGiven = GetString("GIVENNAME", 1);
        return strGiven.IsEmpty() ? GetString("SURNAME", 1) : strGiven + " " + GetString("SURNAME", 1);
    }
    if (std::strcmp(pszName, "SEX_DESC") == 0)
        return CText(GetString("SEX", 1) == "M" ? IDS_287_MALE : IDS_287_FEMALE, true);
    return CBorrName::GetString(pszName, nTrim);
}

// The new view must be of this class, or its records would bypass this PassFilter and the computed
// card fields.
CDBViewOuter* CBorrowerCardView::NewView()
{
    return CopyViewSettings(*this, new CBorrowerCardView);
}
