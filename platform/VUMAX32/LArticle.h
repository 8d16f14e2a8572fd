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
