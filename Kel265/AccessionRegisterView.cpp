// The accession register's copies; see the header.
#include "AccessionRegisterView.h"

#include "QORDB32/Tables.h"
#include "VUMAX32/LBibres.h"

#include <cstring>
#include <memory>
#include <strings.h>

namespace
{
constexpr const char* kTitleLink = "ResBRLK->";
constexpr size_t kTitleLinkLength = 9;
} // namespace

// Whether the dates are usable is read once, at this call, so SetDates must come first; dates
// stored later do not switch the range on or off.
void CAccessionRegisterView::SetDateRange(bool bOn) { m_bDateRange = bOn && m_bDatesUsable; }

bool CAccessionRegisterView::SetDates(const CDate& from, const CDate& to)
{
    m_dateFrom = from;
    m_dateTo = to;
    m_bDatesUsable = !from.IsEmpty();
    return m_bDatesUsable;
}

// Tests the bounds stored at this moment, so SetBarcodes must be called before it. One empty bound
// is enough to leave the range off.
bool CAccessionRegisterView::SetBarcodeRange(bool bOn)
{
    m_bBarcodeRange = bOn && !m_strBarcodeFrom.IsEmpty() && !m_strBarcodeTo.IsEmpty();
    return m_bBarcodeRange;
}

void CAccessionRegisterView::SetBarcodes(const CText& strFrom, const CText& strTo)
{
    m_strBarcodeFrom = strFrom;
    m_strBarcodeTo = strTo;
}

void CAccessionRegisterView::RememberTitles(bool bOn)
{
    m_bRememberTitles = bOn;
    m_aTitleFields.clear();
    // Switching off also drops the title view and the note that it was tried, so the next run
    // opens it afresh. Switching on only empties the answers.
    if (!bOn)
    {
        m_pTitles.reset();
        m_bTitlesTried = false;
    }
}

CDBViewOuter* CAccessionRegisterView::Titles()
{
    if (!m_bTitlesTried)
    {
        // Set before the attempt, so a failed open is not repeated for every copy printed;
        // RememberTitles(false) clears it.
        m_bTitlesTried = true;
        // As the link opens its view: its class, read only.
        auto pTitles = std::make_unique<CResBRLK>();
        if (pTitles->UseIfOpen(0, 1))
            m_pTitles = std::move(pTitles);
    }
    return m_pTitles.get();
}

CAccessionRegisterView::STitleField& CAccessionRegisterView::TitleField(const char* pszField, int nTrim)
{
    for (const auto& pField : m_aTitleFields)
        if (pField->nTrim == nTrim && strcasecmp(pField->strName.c_str(), pszField) == 0)
            return *pField;
    // Each entry is allocated on its own, so a reference returned earlier stays valid when the
    // vector grows.
    auto pField = std::make_unique<STitleField>();
    pField->strName = pszField;
    pField->nTrim = nTrim;
    m_aTitleFields.push_back(std::move(pField));
    return *m_aTitleFields.back();
}

CText CAccessionRegisterView::GetString(const char* pszName, int nTrim)
{
    // Only a plain field of the title, on a copy: anything else is the
    // link's (or the copy's) own answer.
    if (!m_bRememberTitles || !pszName || strncasecmp(pszName, kTitleLink, kTitleLinkLength) != 0 ||
        std::strstr(pszName + kTitleLinkLength, "->") || RecNo() < 0)
        return CCopyAccession::GetString(pszName, nTrim);
    CDBViewOuter* pTitles = Titles();
    // The key the link seeks with: the copy's title link as stored. One
    // longer than the title key (which the link would cut) is left to it.
    const CText strKey = CCopyAccession::GetString("BRLK", 0);
    if (!pTitles || strKey.GetLength() > pTitles->GetKeyLength())
        return CCopyAccession::GetString(pszName, nTrim);
    const char* pszField = pszName + kTitleLinkLength;
    STitleField& field = TitleField(pszField, nTrim ? 1 : 0);
    // One lookup either finds the earlier answer or adds an empty one to fill in. If the first
    // title read is "Emma", it gets start 0 and length 4; "Persuasion" next gets start 4 and
    // length 10. A repeat of the first key then returns the first four characters without a seek.
    const auto [pAnswer, bNew] = field.answers.TryEmplace(strKey.str());
    if (!bNew)
        return CText(field.strAnswers.substr(pAnswer->nStart, pAnswer->nLength));
    (void)pTitles->Seek(strKey.c_str());
    CText strValue = pTitles->GetString(pszField, nTrim);
    pAnswer->nStart = field.strAnswers.size();
    pAnswer->nLength = strValue.str().size();
    field.strAnswers += strValue.str();
    return strValue;
}

// Nonzero keeps the copy. Both ends of a range are included: 1 to 31 March keeps copies received
// on either day. A copy with no date or no barcode fails the range that tests it.
int CAccessionRegisterView::PassFilter()
{
    if (IsAborting())
        return 0;
    if (m_bDateRange)
    {
        const CDate received = GetDate("RECEIVED");
        if (received.IsEmpty() || received < m_dateFrom || m_dateTo < received)
            return 0;
    }
    if (m_bBarcodeRange)
    {
        const CText strBarcode = GetString("BARCODE", 1);
        if (strBarcode.IsEmpty() || strBarcode < m_strBarcodeFrom || m_strBarcodeTo < strBarcode)
            return 0;
    }
    return 1;
}

CDBViewOuter* CAccessionRegisterView::NewView() { return CopyViewSettings(*this, new CAccessionRegisterView); }
