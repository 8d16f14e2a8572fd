// Titles: one catalogue record per work.
// Data file "LBibres"; fields, indexes and links are declared in LBibres.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLBibres : public CDBViewOuter
{
public:
    CLBibres();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // TITLE_GMD (title with its material designation), TITLE_GMD_SOR and
    // TITLE_GMD_SOR_OR_AUTHOR (followed by the authors), TITLE_DISPLAY,
    // AUTHORS (the authors' names joined by "; "), PUBYEAR_NUM (the number
    // GetLong answers, as text) and IS_MULTI_CALLNO ("T" or "F", as a
    // logical field reads).
    CText GetString(const char* pszName, int nTrim = 1) override;
    // PUBYEAR_NUM: the year of publication as a number (0 when not one).
    long GetLong(const char* pszName) override;
    // IS_MULTI_CALLNO: true when the title's copies stand under more than
    // one call number (LOCATION + DEWCLASS + DEWSUFFIX); read through a copy
    // view of its own, so no view a caller stands on moves.
    bool GetBool(const char* pszName) override;
    // Appends a title record with the next free BRLK (see NumberedAdd.h)
    // and stands on it; the BRLK, or empty when nothing was added.
    CText AddItem(const char* pszTitle) override;
};

// Titles by title key. Index 1: BRLK.
class CResBRLK : public CLBibres
{
public:
    CResBRLK();
    CDBViewOuter* NewView() override;
};

// Titles in title order. Index 2: QORORD(TITLE).
class CResTitle : public CLBibres
{
public:
    CResTitle();
    CDBViewOuter* NewView() override;
};
