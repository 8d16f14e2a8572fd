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

void CAccessionRegisterView::SetDateRange(bool bOn) { m_bDateRange = bOn && m_bDatesUsable; }

bool CAccessionRegisterView::SetDates(const CDate& from, const CDate& to)
{
    m_dateFrom = from;
    m_dateTo = to;
    m_bDatesUsable = !from.IsEmpty();
    return m_bDatesUsable;
}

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
    m_mapTitleFields.clear();
}

CText CAccessionRegisterView::GetString(const char* pszName, int nTrim)
{
    // Only a plain field of the title, on a copy: anything else is the
    // link's (or the copy's) own answer.
    if (!m_bRememberTitles || !pszName || strncasecmp(pszName, kTitleLink, kTitleLinkLength) != 0 ||
        std::strstr(pszName + kTitleLinkLength, "->") || RecNo() < 0)
        return CCopyAccession::GetString(pszName, nTrim);
    const CText strField = CText(pszName + kTitleLinkLength).Upper();
    STitleField& field = m_mapTitleFields[strField.str() + (nTrim ? "/1" : "/0")];
    if (!field.bWalked && field.mapByKey.size() >= kTitlesSoughtBeforeWalk)
        ReadTitleField(strField, nTrim, field);
    // The key the link seeks with: the copy's title link at its width.
    std::string strKey = CCopyAccession::GetString("BRLK", 0).str();
    if (auto it = field.mapByKey.find(strKey); it != field.mapByKey.end())
        return it->second;
    // Not read yet, or (after the walk) a title not on file: the link
    // answers, once per key.
    CText strValue = CCopyAccession::GetString(pszName, nTrim);
    field.mapByKey.emplace(std::move(strKey), strValue);
    return strValue;
}

void CAccessionRegisterView::ReadTitleField(const CText& strField, int nTrim, STitleField& field)
{
    // The titles as the link reads them: its class, read only, in the
    // order of its key, the first title of a key as a seek finds it.
    // Tried once a run: a walk cut short (or a table that cannot be opened)
    // leaves the rest to the link, title by title.
    field.bWalked = true;
    auto pTitles = std::make_unique<CResBRLK>();
    if (!pTitles->UseIfOpen(0, 1))
        return;
    for (int bOn = pTitles->GoTop(); bOn; bOn = pTitles->Skip(1))
    {
        if (IsAborting())
            return;
        field.mapByKey.emplace(pTitles->GetKey().str(), pTitles->GetString(strField.c_str(), nTrim));
    }
}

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
