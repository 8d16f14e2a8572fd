// Overflow texts: long texts stored by a key (messages such as "HSDIMSG"; the part of a title in a
// series under BRLK + SUBCODE).
// Data file "LOverFlw", key OFKEY; fields, indexes and links are declared in LOverFlw.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLOverFlw : public CDBViewOuter
{
public:
    CLOverFlw();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // The text stored under pszKey ("HSDIMSG" ...); empty when there is
    // none. Opens the table for reading when the view is closed. The view
    // moves to the record.
    CText GetOFlow(const char* pszKey, int nFlag = 0);
    // The part of a title within a series: the text stored under the
    // title's BRLK followed by the series code (SUBCODE).
    CText GetSeriesPart(const char* pszBrlkSubcode);
    // Stores strText under pszKey, adding the record when there is none.
    // The view must be open for writing.
    void SetOFlow(const char* pszKey, const char* pszText);
};
