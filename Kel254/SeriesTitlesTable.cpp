// The series catalogue's temporary title table; see the header.
#include "SeriesTitlesTable.h"

#include "HeadingTitleIndex.h"

#include "QORDB32/LOverFlw.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LSubhead.h"

#include <strings.h>

CSeriesTitlesTable::CSeriesTitlesTable()
{
    SetName("LTEMPSER.D");
    SetLogFile(0);
}

CSeriesTitlesTable::~CSeriesTitlesTable() = default;

int CSeriesTitlesTable::Create()
{
    // The widths matter beyond this table: SeriesPart joins BRLK (7) and SUBCODE (6) into a
    // 13-character overflow key.
    return CreateWithIndexes({CDBField("TITLE", 'C', 40), CDBField("BRLK", 'C', 7), CDBField("SUBCODE", 'C', 6)},
                             {{"COMPACT(TITLE)", 35}});
}

int CSeriesTitlesTable::HookLOverFlw()
{
    if (!m_pOverflow)
    {
        // The view is kept only once it is open, so after a failed open the next call tries again
        // instead of using a closed view.
        auto pOverflow = std::make_unique<CLOverFlw>();
        if (!pOverflow->UseIfOpen(0, 1))
            return 0;
        m_pOverflow = std::move(pOverflow);
    }
    return 1;
}

int CSeriesTitlesTable::HookSeriesCode()
{
    if (!m_pSeries)
    {
        auto pSeries = std::make_unique<CSeriesCode>();
        if (!pSeries->UseIfOpen(0, 1))
            return 0;
        m_pSeries = std::move(pSeries);
    }
    return 1;
}

CText CSeriesTitlesTable::SeriesPart()
{
    CText strPart;
    // Both fields are read untrimmed to keep their padding: T1 in series R2 gives "T1", five
    // spaces, "R2", four spaces.
    if (HookLOverFlw())
        strPart = m_pOverflow->GetSeriesPart(Field("BRLK", 0) + Field("SUBCODE", 0));
    if (strPart.AllTrim().IsEmpty())
        strPart = GetString("ResBRLK->LANGUAGE", 1);
    return strPart;
}

void CSeriesTitlesTable::SetTitleIndex(CHeadingTitleIndex* pIndex)
{
    m_pIndex = pIndex;
    // Forgets the name kept for the previous index, so a new run reads it afresh.
    m_bNameRead = false;
}

CText CSeriesTitlesTable::SeriesName()
{
    // A series is a heading of its own kind: its name is the heading's.
    const CText strCode = Field("SUBCODE", 0);
    // The flag is needed besides the code: before the first read the kept code is empty and would
    // match a record with an empty code.
    if (m_pIndex && m_bNameRead && strCode == m_strNameCode)
        return m_strName;
    CText strName;
    if (HookSeriesCode() && m_pSeries->Seek(m_pSeries->Key(strCode)))
        strName = m_pSeries->GetString("SUBNAME", 1);
    // A series that is not found is kept too, as an empty name, so it is not sought again for its
    // next title.
    if (m_pIndex)
    {
        m_bNameRead = true;
        m_strNameCode = strCode;
        m_strName = strName;
    }
    return strName;
}

CText CSeriesTitlesTable::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "SERIESNAME") == 0)
        return SeriesName();
    if (pszName && strcasecmp(pszName, "SERIESPART") == 0)
        return SeriesPart();
    if (pszName && strcasecmp(pszName, "SERIESPART_TITLE") == 0)
    {
        // Stricter than SERIESPART: if one of the three views cannot be opened the whole answer is
        // empty, with no fallback to the language.
        if (!HookSeriesCode() || !HookLOverFlw() || !HookResBRLK())
            return {};
        const CText strPart = SeriesPart();
        // "Vol. 1" and "Painting" give "Vol. 1. Painting"; an empty part leaves "Painting" without
        // the separator.
        return strPart + (strPart.IsEmpty() ? "" : ". ") + GetString("ResBRLK->TITLE", 1);
    }
    CText strValue;
    // The names worked out here come first, then the fields held by the index, and only the rest
    // reach the base class.
    if (m_pIndex && m_pIndex->Answer(pszName, *this, strValue))
        return strValue;
    return CCatalogueTitlesTable::GetString(pszName, nTrim);
}

CDBViewOuter* CSeriesTitlesTable::NewView()
{
    auto* pView = new CSeriesTitlesTable;
    CopyViewSettings(*this, pView);
    return pView;
}
