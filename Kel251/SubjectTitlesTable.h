// LTEMPSUB.D: the titles of the subject being printed, refilled each time a
// layout asks for them (SubjectRptDlg.h). CSubjectTitlesTable makes the
// table and reads it in title order (index 1) or shelf order (index 2);
// CSubjectGMDTitlesTable reads the same table by GMD code and title (index
// 3). Linked title fields and keys follow CCatalogueTitlesTable.
//
// Fields (all text): TITLE 40, BRLK 7, LOCATION 3, DEWCLASS 40, DEWSUFFIX 5,
// AUTHOR 40, GMDCODE 2.
//
// During a run the title fields the run's title index keeps (the authors
// among them) are read from it (CHeadingTitleIndex::Answer) rather than by
// a seek of the title for every line.
#pragma once

#include "CatalogueChain.h"

class CHeadingTitleIndex;

class CSubjectTitlesTable : public CCatalogueTitlesTable
{
public:
    CSubjectTitlesTable();
    ~CSubjectTitlesTable() override;

    // The table, its three indexes, index 1 selected.
    int Create() override;
    CDBViewOuter* NewView() override;
    CText GetString(const char* pszName, int nTrim = 1) override;
    // Not owned; null: every title field is sought.
    void SetTitleIndex(CHeadingTitleIndex* pIndex) { m_pIndex = pIndex; }

protected:
    explicit CSubjectTitlesTable(EKeyForm eKeys);

private:
    CHeadingTitleIndex* m_pIndex = nullptr;
};

class CSubjectGMDTitlesTable : public CSubjectTitlesTable
{
public:
    CSubjectGMDTitlesTable();

    // Opens the table the main view made, in index 3; nonzero on success.
    int Open();
    CDBViewOuter* NewView() override;
};
