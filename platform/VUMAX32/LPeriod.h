// Periodicals and how their issues arrive.
// Data file "LPeriod"; fields, indexes and links are declared in LPeriod.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLPeriod : public CDBViewOuter
{
public:
    CLPeriod();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // NOTES is a second name of NOTE (in the declaration).
    // PERCODE_ITEMCODE_TITLE: code, item code and title, for the find list.
    CText GetString(const char* pszName, int nTrim = 1) override;

    // The periodical table's own delete: marks the current periodical
    // deleted together with its issues (LIssues), subscriptions (LPersub)
    // and circulation-list entries (LPercirc), each under its own view's
    // change log titled with the code, in one transaction. The catalogue
    // record, the copies and the articles stay: they belong to the
    // catalogue. The caller holds the record lock and has this view's log
    // open. False, with nothing deleted, when a related table's log cannot
    // be opened or the view stands on no record.
    bool Delete();
    // Appends a periodical titled pszTitle with the next free PERCODE (see
    // NumberedAdd.h) and stands on it; the code, or empty when nothing was
    // added.
    CText AddItem(const char* pszTitle) override;
};

// Periodicals by code. Index 1: PERCODE.
class CPeriodCode : public CLPeriod
{
public:
    CPeriodCode();
    CDBViewOuter* NewView() override;
};

// Periodicals by title. Index 2: QORORD(TITLE).
class CPeriodTitle : public CLPeriod
{
public:
    CPeriodTitle();
    CDBViewOuter* NewView() override;
};

// Periodicals by item code. Index 3: ITEMCODE.
class CPeriodItemCode : public CLPeriod
{
public:
    CPeriodItemCode();
    CDBViewOuter* NewView() override;
};

// Periodicals by catalogue title. Index 4: BRLK.
class CPeriodBRLK : public CLPeriod
{
public:
    CPeriodBRLK();
    CDBViewOuter* NewView() override;
};
