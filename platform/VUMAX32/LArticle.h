// Articles of periodical issues.
// Data file "LArticle"; fields, indexes and links are declared in LArticle.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLArticle : public CDBViewOuter
{
public:
    CLArticle();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // Computed lines of the article lists:
    // ISSUE_ARTNAME_DISPLAY  the issue date (blank when unheld), a tab, the
    //                        title and " / " with the statement of responsibility;
    // ARTKEY_ARTNAME_DISPLAY the article number, a tab, the title as above;
    // ARTNAME_DISPLAY        the title as above.
    CText GetString(const char* pszName, int nTrim = 1) override;

    // Appends an article titled pszTitle from the library's own index
    // (SOURCE "L") with the next free ARTKEY (see NumberedAdd.h) and stands
    // on it; the ARTKEY, or empty when nothing was added.
    CText AddItem(const char* pszTitle) override;

    // The article table's own delete: marks the current article deleted
    // together with its author, subject and keyword links, its images and
    // its notes overflow, each under its own view's change log titled with
    // SOURCE + ARTKEY (trimmed), in one transaction. The keyword master
    // stays. The caller holds the record lock and has this view's log open.
    // False, with nothing deleted, when a related table's log cannot be
    // opened or the view stands on no record.
    bool Delete();

    // The owner key of an article's images: ARTKEY at full width followed
    // by SOURCE trimmed.
    static CText ImageKey(const CText& strSource, const CText& strArtKey);
};

// Articles by source and key. Index 1: SOURCE+ARTKEY.
class CArticleKey : public CLArticle
{
public:
    CArticleKey();
    CDBViewOuter* NewView() override;
};

// Articles of a title by issue date, undated first. Index 2: BRLK+DTOS(FULLPDATE).
class CArticleBRLK : public CLArticle
{
public:
    CArticleBRLK();
    CDBViewOuter* NewView() override;
};
