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
};

// Subject headings by code. Index 1: SUBTYPE+SUBCODE.
class CSubjectCode : public CLSubhead
{
public:
    CSubjectCode();
};

// Subject headings by name. Index 2: SUBTYPE+QORORD(SUBNAME).
class CSubjectName : public CLSubhead
{
public:
    CSubjectName();
};

// Series by code. Index 1: SUBTYPE+SUBCODE.
class CSeriesCode : public CLSubhead
{
public:
    CSeriesCode();
};

// Series by name. Index 2: SUBTYPE+QORORD(SUBNAME).
class CSeriesName : public CLSubhead
{
public:
    CSeriesName();
};

// Topics by code. Index 1: SUBTYPE+SUBCODE.
class CTopicCode : public CLSubhead
{
public:
    CTopicCode();
};

// Topics by name. Index 2: SUBTYPE+QORORD(SUBNAME).
class CTopicName : public CLSubhead
{
public:
    CTopicName();
};
