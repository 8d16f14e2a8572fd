// LTEMPSER.D: the titles of the series being printed (TITLE 40, BRLK 7,
// SUBCODE 6), in title order, refilled each time a layout asks for them
// (SeriesRptDlg.h). Besides the title's fields through "ResBRLK->"
// (CCatalogueTitlesTable) it answers "SERIESNAME" (the name of the
// record's series), "SERIESPART" (the title's part in the series as
// stored in the overflow texts, else the title's LANGUAGE) and
// "SERIESPART_TITLE" (the part, ". " and the title; the title alone
// without a part). The overflow and series views are the table's own,
// opened on first need; a name they cannot answer reads empty. During a
// run the title fields the run's title index keeps are read from it
// (CHeadingTitleIndex::Answer) rather than by a seek of the title, and the
// series' name is sought once for all the titles of the series.
#pragma once

#include "CatalogueChain.h"

#include <memory>

class CHeadingTitleIndex;
class CLOverFlw;

class CSeriesTitlesTable : public CCatalogueTitlesTable
{
public:
    CSeriesTitlesTable();
    ~CSeriesTitlesTable() override;

    virtual int HookLOverFlw();
    virtual int HookSeriesCode();
    int Create() override;

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDBViewOuter* NewView() override;
    // Not owned; null: every title field and series name is sought.
    void SetTitleIndex(CHeadingTitleIndex* pIndex);

private:
    CText SeriesPart();
    CText SeriesName();

    std::unique_ptr<CLOverFlw> m_pOverflow;
    std::unique_ptr<CDBViewOuter> m_pSeries;
    CHeadingTitleIndex* m_pIndex = nullptr;
    // During a run: the series name read last, and the code it is of.
    bool m_bNameRead = false;
    CText m_strNameCode;
    CText m_strName;
};
