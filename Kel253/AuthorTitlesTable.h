// LTEMPAUT.D: the titles of the author being printed (TITLE 40, BRLK 7,
// AUTCODE 6), in title order, refilled each time a layout asks for them
// (AuthorRptDlg.h). Besides the title's fields through "ResBRLK->"
// (CCatalogueTitlesTable), "AUTNAME" and "AuthorCode->" names read the
// author of the record's AUTCODE from an author view the table owns,
// opened on first need; they read empty when it cannot be opened. During a
// run the title fields the run's title index keeps are read from it
// (CHeadingTitleIndex::Answer) rather than by a seek of the title.
#pragma once

#include "CatalogueChain.h"

class CHeadingTitleIndex;

#include <memory>

class CAuthorTitlesTable : public CCatalogueTitlesTable
{
public:
    CAuthorTitlesTable();
    ~CAuthorTitlesTable() override;

    // The author view, opened on first need; false when it cannot be.
    virtual int HookAuthorCode();
    int Create() override;

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;
    // Not owned; null: every title field is sought.
    void SetTitleIndex(CHeadingTitleIndex* pIndex) { m_pIndex = pIndex; }

private:
    // The author of the record's AUTCODE (read with nTrim); false when there
    // is none.
    bool SeekAuthor(int nTrim);

    std::unique_ptr<CDBViewOuter> m_pAuthors;
    CHeadingTitleIndex* m_pIndex = nullptr;
};
