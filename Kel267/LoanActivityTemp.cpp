// The topic table of the loan activity report.
#include "LoanActivityTemp.h"

#include "QORDB32/QorException.h"
#include "QORDB32/SortOrder.h"
#include "QORDB32/Tables.h"

#include <strings.h>

namespace
{

constexpr int kCallNumLength = 48;
constexpr int kBrlkLength = 7;

} // namespace

CLoanActivityTemp::CLoanActivityTemp()
{
    SetNumberOfIndices(0);
    SetName("LTEMPLAC.D");
    SetViewIndex(0);
    SetLogFile(0);
}

int CLoanActivityTemp::CreateAndIndex()
{
    try
    {
        if (!CreateTable({CDBField("BRLK", 'C', kBrlkLength, 0), CDBField("CALLNUM", 'C', kCallNumLength, 0)}))
            return 0;
        Close();
        if (!Use(3, 1))
            return 0;
        // The index expression joins CALLNUM and BRLK at full width, 48 + 7 = 55 characters, and
        // Key has to build its two-part keys the same way or seeks would miss.
        const int nResult = CreateIndex(GetPath() + "LTEMPLAC.X1", 'C', "QORORD(CALLNUM+BRLK)",
                                        kCallNumLength + kBrlkLength);
        ReIndex(-1, nullptr);
        SetOrderTo(1);
        // Record numbers can repeat in the newly made table, so a lookup kept from the old one
        // could answer for a different record.
        m_nLookupRecNo = -1;
        return nResult;
    }
    catch (const CQorException&)
    {
        return 0;
    }
}

void CLoanActivityTemp::SetLinkedView(CDBViewOuter* pView)
{
    m_pLinked = pView;
    m_nLookupRecNo = -1;
}

// Getters and PassFilter on one record share a single seek. A remembered hit doesn't reposition
// the linked view, so code that moves that view or changes its restriction while this table stays
// on its record must call ForgetLookup first.
bool CLoanActivityTemp::LookUp()
{
    const long nRecNo = RecNo();
    // This test comes before the comparison below, so the -1 that marks a forgotten lookup can't
    // match a record number.
    if (nRecNo < 0 || !m_pLinked)
        return false;
    if (nRecNo == m_nLookupRecNo)
        return m_bLookupFound;
    // Padding keeps the cuts below in place when trailing parts are blank: location at 0-2, class
    // at 3-42, suffix at 43-47.
    const CText strCall = CTempView::GetString("CALLNUM", 0).Pad(kCallNumLength);
    const CText strKey = m_pLinked->Key(strCall.Left(3), strCall.Mid(3, 40), strCall.Mid(43, 5)) +
                         CTempView::GetString("BRLK", 0).Pad(kBrlkLength);
    m_bLookupFound = m_pLinked->Seek(strKey) != 0;
    m_nLookupRecNo = nRecNo;
    return m_bLookupFound;
}

int CLoanActivityTemp::PassFilter()
{
    if (!IsOpen() || IsAborting())
        return 0;
    return LookUp() ? 1 : 0;
}

CDBViewOuter* CLoanActivityTemp::NewView()
{
    return CopyViewSettings(*this, new CLoanActivityTemp);
}

bool CLoanActivityTemp::IsOwnField(const char* pszName)
{
    // Names match in any letter case; a null name counts as foreign and goes to the linked view.
    return pszName && (strcasecmp(pszName, "CALLNUM") == 0 || strcasecmp(pszName, "BRLK") == 0);
}

CText CLoanActivityTemp::GetString(const char* pszName, int nTrim)
{
    if (IsOwnField(pszName))
        return CTempView::GetString(pszName, nTrim);
    return LookUp() ? m_pLinked->GetString(pszName, nTrim) : CText();
}

long CLoanActivityTemp::GetLong(const char* pszName)
{
    if (IsOwnField(pszName))
        return CTempView::GetLong(pszName);
    return LookUp() ? m_pLinked->GetLong(pszName) : 0;
}

double CLoanActivityTemp::GetDouble(const char* pszName)
{
    if (IsOwnField(pszName))
        return CTempView::GetDouble(pszName);
    return LookUp() ? m_pLinked->GetDouble(pszName) : 0.0;
}

bool CLoanActivityTemp::GetBool(const char* pszName)
{
    if (IsOwnField(pszName))
        return CTempView::GetBool(pszName);
    return LookUp() && m_pLinked->GetBool(pszName);
}

CText CLoanActivityTemp::Key(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4)
{
    // Both parts are padded before reordering, so the title key starts at offset 48 even after a
    // short call number. A fourth part is ignored here.
    if (pszPart1 && pszPart2 && !pszPart3 && GetNumKeyPrefix() == 0)
        return CSortOrder::ReOrder(CText(pszPart1).Pad(kCallNumLength) + CText(pszPart2).Pad(kBrlkLength), false,
                                   false);
    return CTempView::Key(pszPart1, pszPart2, pszPart3, pszPart4);
}
