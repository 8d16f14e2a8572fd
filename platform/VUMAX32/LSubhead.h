// Subject headings, series and topics, told apart by SUBTYPE ("S", "R", "T").
// Data file "LSubhead"; fields, indexes and links are declared in LSubhead.cpp.
#pragma once

#include "QORDB32/DBView.h"

class CLSubhead : public CDBViewOuter
{
public:
    CLSubhead();

    // The table's declaration, shared by every view of it.
    static const STableDef& Definition();
    CDBViewOuter* NewView() override;

    // INQDISPLAY: the line the inquiry and the subject find lists show for
    // the entry, its name (the stored flag of that name is not read).
    CText GetString(const char* pszName, int nTrim = 1) override;
};

// The entries of one kind: subject headings (SUBTYPE "S"), series ("R") or
// topics ("T"). Each keeps the view to its kind with the first key part, so
// a key built from one part is a code (or a name) of that kind.
class CSubject : public CLSubhead
{
public:
    CSubject() : CSubject(1) {}
    CDBViewOuter* NewView() override;

    // pszText: the name, "|" and "Y" or "N" (whether see references are to
    // be generated for it). Appends a subject heading of that name (without
    // the flag) with the next free SUBCODE among the subjects (see
    // NumberedAdd.h), SOURCE "L" and today's DATE, and stands on it; the
    // code, or empty when nothing was added. No see references are made:
    // nothing says which ones the flag would ask for.
    CText AddItem(const char* pszText) override;

protected:
    explicit CSubject(int nOrder);
};

class CSeries : public CLSubhead
{
public:
    CSeries() : CSeries(1) {}
    CDBViewOuter* NewView() override;

protected:
    explicit CSeries(int nOrder);
};

class CTopic : public CLSubhead
{
public:
    CTopic() : CTopic(1) {}
    CDBViewOuter* NewView() override;

protected:
    explicit CTopic(int nOrder);
};

// Subject headings by code. Index 1: SUBTYPE+SUBCODE.
class CSubjectCode : public CSubject
{
public:
    CSubjectCode() : CSubject(1) {}
    CDBViewOuter* NewView() override;
};

// Subject headings by name. Index 2: SUBTYPE+QORORD(SUBNAME).
class CSubjectName : public CSubject
{
public:
    CSubjectName() : CSubject(2) {}
    CDBViewOuter* NewView() override;
};

// Series by code. Index 1: SUBTYPE+SUBCODE.
class CSeriesCode : public CSeries
{
public:
    CSeriesCode() : CSeries(1) {}
    CDBViewOuter* NewView() override;

    // A series code no series holds, made as CLFamily::GenerateCode makes
    // family codes: pszPrefix (up to three characters, trimmed) followed by
    // the next number after the highest one that series codes with this
    // prefix carry, zero-padded to SUBCODE's width. The view must be open;
    // callers hold the table's logical lock up to the append of the record
    // that uses the code. The view moves.
    CText GenerateCode(const char* pszPrefix);
};

// Series by name. Index 2: SUBTYPE+QORORD(SUBNAME).
class CSeriesName : public CSeries
{
public:
    CSeriesName() : CSeries(2) {}
    CDBViewOuter* NewView() override;
};

// Topics by code. Index 1: SUBTYPE+SUBCODE.
class CTopicCode : public CTopic
{
public:
    CTopicCode() : CTopic(1) {}
    CDBViewOuter* NewView() override;
};

// Topics by name. Index 2: SUBTYPE+QORORD(SUBNAME).
class CTopicName : public CTopic
{
public:
    CTopicName() : CTopic(2) {}
    CDBViewOuter* NewView() override;
};
