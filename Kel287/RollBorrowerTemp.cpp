// The roll-class list table: keys, normalised descriptions, the borrower
// relation.
#include "RollBorrowerTemp.h"

#include "QORDB32/Date.h"
#include "QORDB32/SortOrder.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LBorrow.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{

// The column, the padding in Replace and the first part of the index key share this width. The key
// length 84 in CreateView is written out as a number and has to follow any change here.
constexpr int kDescWidth = 30;
constexpr const char* kRelation = "BorrCode";

} // namespace

CRollBorrowerTemp::CRollBorrowerTemp()
{
    SetNumberOfIndices(1);
    SetName("LROLBOR.D");
    SetViewIndex(1);
    SetLogFile(0);
}

CRollBorrowerTemp::~CRollBorrowerTemp() = default;

int CRollBorrowerTemp::CreateView()
{
    const std::vector<CDBField> aFields{CDBField("ROLLDESC", 'C', kDescWidth), CDBField("SURNAME", 'C', 20),
                                        CDBField("GIVENNAME", 'C', 20), CDBField("BORRCODE", 'C', 14)};
    if (!CreateTable(aFields))
        return 0;
    // The four column widths add up to the key length: 30 + 20 + 20 + 14 = 84, so the parts begin
    // at columns 0, 30, 50 and 70. A failure here does not stop the method: the table is still
    // opened and put in order, and only the result tells the caller.
    const int bIndex =
        CreateIndex((GetPath() + "LROLBOR.X1").c_str(), 'C', "ROLLDESC+SURNAME+GIVENNAME+BORRCODE", 84);
    if (!Use(1, 1))
        return 0;
    ReIndex(-1, nullptr);
    SetOrderTo(1);
    return bIndex;
}

CText CRollBorrowerTemp::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // Prefixes fill the leading parts of the key, so they count first: one prefix and three parts
    // make 4 and give a key, one prefix and four parts make 5 and give an empty text.
    int nParts = GetNumKeyPrefix();
    for (const char* psz : {pszPart1, pszPart2, pszPart3, pszPart4})
    {
        // The first null ends the count, so parts have to be given without gaps.
        if (!psz)
            break;
        ++nParts;
    }
    if (nParts == 0 || nParts > 4)
        return CText();
    return CTempView::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}

void CRollBorrowerTemp::Replace(const char* pszName, const char* pszValue)
{
    if (pszName && strcasecmp(pszName, "ROLLDESC") == 0)
    {
        const std::string str = pszValue ? pszValue : "";
        // Stays true for an empty or null value, which is therefore stored as 30 blanks and sorts
        // before every class that has a name.
        bool bDigits = true;
        for (char c : str)
            bDigits = bDigits && c >= '0' && c <= '9';
        // "9" gets 29 blanks and "10" gets 28, so at the column where the 1 stands class 9 still
        // has a blank and sorts first. The min keeps the unsigned subtraction from wrapping round
        // when the text is longer than 30 characters.
        const std::string strStored = bDigits ? std::string(kDescWidth - std::min<size_t>(str.size(), kDescWidth), ' ') + str
                                              : CSortOrder::ReOrder(str.c_str()).str();
        CTempView::Replace(pszName, strStored.c_str());
        return;
    }
    CTempView::Replace(pszName, pszValue);
}

bool CRollBorrowerTemp::OpenBorrBarcode()
{
    if (m_pBorrBarcode)
        return true;
    m_anHook[0] = m_anHook[1] = -1;
    auto pView = std::make_unique<CBorrBarcode>();
    // On failure the local view is dropped and the member stays null, so the next call tries
    // again.
    if (!pView->UseIfOpen(0, 1))
        return false;
    m_pBorrBarcode = std::move(pView);
    return true;
}

const char* CRollBorrowerTemp::Relation(const char* pszName, const char* pszRelation, bool& bFound)
{
    bFound = false;
    // The name is split at its first arrow only: "BorrCode->LRoll->DESC" hands "LRoll->DESC" on to
    // the borrower view.
    const char* pszArrow = pszName ? std::strstr(pszName, "->") : nullptr;
    if (!pszArrow)
        return nullptr;
    const size_t nLength = static_cast<size_t>(pszArrow - pszName);
    // Without the length test a shorter name such as "Borr->" would match as well. Opening comes
    // last, so a foreign relation does not open the borrower view.
    if (nLength == std::strlen(pszRelation) && strncasecmp(pszName, pszRelation, nLength) == 0 && OpenBorrBarcode())
    {
        const CText strKey = m_pBorrBarcode->Key(CTempView::GetString("BORRCODE", 0).c_str());
        // HookView remembers the record number only; a refill (Zap) numbers
        // other borrowers' records alike, so a new key seeks again.
        if (strKey != m_strHookKey)
        {
            m_anHook[0] = m_anHook[1] = -1;
            m_strHookKey = strKey;
        }
        bFound = HookView(m_pBorrBarcode.get(), strKey.c_str(), m_anHook) != 0;
    }
    // A foreign relation also answers its field name, with bFound false. The getters then return
    // an empty value instead of looking for the name in this table.
    return pszArrow + 2;
}

CText CRollBorrowerTemp::GetString(const char* pszName, int nTrim)
{
    bool bFound = false;
    const char* pszField = Relation(pszName, kRelation, bFound);
    if (!pszField)
        return CTempView::GetString(pszName, nTrim);
    return bFound ? m_pBorrBarcode->GetString(pszField, nTrim) : CText();
}

long CRollBorrowerTemp::GetLong(const char* pszName)
{
    bool bFound = false;
    const char* pszField = Relation(pszName, kRelation, bFound);
    if (!pszField)
        return CTempView::GetLong(pszName);
    return bFound ? m_pBorrBarcode->GetLong(pszField) : 0;
}

double CRollBorrowerTemp::GetDouble(const char* pszName)
{
    bool bFound = false;
    const char* pszField = Relation(pszName, kRelation, bFound);
    if (!pszField)
        return CTempView::GetDouble(pszName);
    return bFound ? m_pBorrBarcode->GetDouble(pszField) : 0.0;
}

bool CRollBorrowerTemp::GetBool(const char* pszName)
{
    // The logical fields answer under the borrower view's own name.
    bool bFound = false;
    const char* pszField = Relation(pszName, "BorrName", bFound);
    if (!pszField)
        return CTempView::GetBool(pszName);
    return bFound && m_pBorrBarcode->GetBool(pszField);
}

CDate CRollBorrowerTemp::GetDate(const char* pszName)
{
    bool bFound = false;
    const char* pszField = Relation(pszName, kRelation, bFound);
    if (!pszField)
        return CTempView::GetDate(pszName);
    return bFound ? m_pBorrBarcode->GetDate(pszField) : CDate();
}

CDBViewOuter* CRollBorrowerTemp::NewView()
{
    return CopyViewSettings(*this, new CRollBorrowerTemp);
}
