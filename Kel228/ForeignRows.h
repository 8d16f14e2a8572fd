// The column maps of the foreign system's queries: each binds its query's
// columns by ordinal with the types and widths of the foreign tables (a
// text of width n holds n - 1 characters). Ordinals are named after the
// columns; a column a query selects and no map binds is not read.
#pragma once

#include "sqldb/Command.h"

// The resource reader's book queries: each of the five book tables in turn,
// its own columns and bk_code, the other tables' NULL (C1228Component::BookQuery).
class CBookRow : public CColumnMap
{
public:
    enum : int
    {
        // Ordinals count from 1, as OLE DB keeps column 0 for the bookmark. A name without a value
        // takes the one before it plus 1: BK_200A is 2, BK_453 is 11, BK_COST is 31 and
        // BK_WHEREPLCAE is 47. A name must stand at its column's place in the select list; adding
        // or moving one shifts those after it, so the query has to change with it.
        BK_CODE = 1, BK_200A, BK_200E, BK_101A, BK_101B, BK_101C, BK_200D, BK_200Z, BK_200F, BK_200G,
        BK_453, BK_454, BK_451, BK_410, BK_205A, BK_205B, BK_205F, BK_102A, BK_210A, BK_210C,
        BK_210D, BK_001, BK_905E, BK_690, BK_215A, BK_215C, BK_215D, BK_200N, BK_200I, BK_215E,
        BK_COST, BK_010A, BK_010Z, BK_091A, BK_091Z, BK_010B, BK_010D, BK_300, BK_330, BK_606,
        BK_STATUS, BK_WHERE, BK_NUM, BK_GETTIME, BK_INPUTTIME, BK_PLACE, BK_WHEREPLCAE
    };
    // The 47 ordinals are all bound. BK_CODE takes 14 characters and BK_300 takes 255. BK_COST
    // gives 0 for the width, then precision 7 and scale 2, which reaches 99999.99. Code that reads
    // a row must allow for NULL in the columns the current table lacks.
    CBookRow()
        : CColumnMap({{BK_CODE, DBTYPE_STR, 15},      {BK_200A, DBTYPE_STR, 101},    {BK_200E, DBTYPE_STR, 101},
                      {BK_101A, DBTYPE_STR, 9},       {BK_101B, DBTYPE_STR, 9},      {BK_101C, DBTYPE_STR, 9},
                      {BK_200D, DBTYPE_STR, 101},     {BK_200Z, DBTYPE_STR, 9},      {BK_200F, DBTYPE_STR, 51},
                      {BK_200G, DBTYPE_STR, 51},      {BK_453, DBTYPE_STR, 51},      {BK_454, DBTYPE_STR, 51},
                      {BK_451, DBTYPE_STR, 101},      {BK_410, DBTYPE_STR, 101},     {BK_205A, DBTYPE_I4},
                      {BK_205B, DBTYPE_STR, 101},     {BK_205F, DBTYPE_STR, 51},     {BK_102A, DBTYPE_STR, 5},
                      {BK_210A, DBTYPE_STR, 51},      {BK_210C, DBTYPE_STR, 51},     {BK_210D, DBTYPE_STR, 21},
                      {BK_001, DBTYPE_STR, 5},        {BK_905E, DBTYPE_STR, 23},     {BK_690, DBTYPE_STR, 21},
                      {BK_215A, DBTYPE_STR, 31},      {BK_215C, DBTYPE_STR, 11},     {BK_215D, DBTYPE_STR, 21},
                      {BK_200N, DBTYPE_STR, 5},       {BK_200I, DBTYPE_STR, 101},    {BK_215E, DBTYPE_STR, 101},
                      {BK_COST, DBTYPE_NUMERIC, 0, 7, 2},                            {BK_010A, DBTYPE_STR, 21},
                      {BK_010Z, DBTYPE_STR, 21},      {BK_091A, DBTYPE_STR, 25},     {BK_091Z, DBTYPE_STR, 25},
                      {BK_010B, DBTYPE_STR, 11},      {BK_010D, DBTYPE_STR, 11},     {BK_300, DBTYPE_STR, 256},
                      {BK_330, DBTYPE_STR, 256},      {BK_606, DBTYPE_STR, 256},     {BK_STATUS, DBTYPE_STR, 2},
                      {BK_WHERE, DBTYPE_STR, 2},      {BK_NUM, DBTYPE_I4},           {BK_GETTIME, DBTYPE_DBTIMESTAMP},
                      {BK_INPUTTIME, DBTYPE_DBTIMESTAMP},                            {BK_PLACE, DBTYPE_STR, 8},
                      {BK_WHEREPLCAE, DBTYPE_STR, 51}})
    {
    }
};

// The resource reader's second query: t_book9.
class CBook9Row : public CColumnMap
{
public:
    enum : int
    {
        // The ordinals hold for this query alone: BK_410 is 4 here and 14 in CBookRow, BK_STATUS
        // is 20 here and 41 there. Qualify a name with the class whose row is being read, or
        // another column is fetched.
        BK_905B = 1, BK_200A, BK_200F, BK_410, BK_010A, BK_210C, BK_210A, BK_010D, BK_135A, BK_330,
        BK_300, BK_606A, BK_DIC, BK_905D, BK_905A, BK_905C, BK_905F, BK_INPUTTIME, BK_GETTIME, BK_STATUS,
        BK_USE
    };
    // The same name can have another type than in CBookRow: BK_010D is a number up to 999999.99
    // here and a text of up to 10 characters there. BK_200F takes 100 characters here, 50 there.
    CBook9Row()
        : CColumnMap({{BK_905B, DBTYPE_STR, 15},  {BK_200A, DBTYPE_STR, 101}, {BK_200F, DBTYPE_STR, 101},
                      {BK_410, DBTYPE_STR, 101},  {BK_010A, DBTYPE_STR, 21},  {BK_210C, DBTYPE_STR, 51},
                      {BK_210A, DBTYPE_STR, 51},  {BK_010D, DBTYPE_NUMERIC, 0, 8, 2},
                      {BK_135A, DBTYPE_STR, 21},  {BK_330, DBTYPE_STR, 256},  {BK_300, DBTYPE_STR, 256},
                      {BK_606A, DBTYPE_STR, 256}, {BK_DIC, DBTYPE_STR, 256},  {BK_905D, DBTYPE_STR, 26},
                      {BK_905A, DBTYPE_STR, 51},  {BK_905C, DBTYPE_STR, 11},  {BK_905F, DBTYPE_I4},
                      {BK_INPUTTIME, DBTYPE_DBTIMESTAMP},                     {BK_GETTIME, DBTYPE_DBTIMESTAMP},
                      {BK_STATUS, DBTYPE_STR, 2}, {BK_USE, DBTYPE_STR, 2}})
    {
    }
};

// The country query of the resource reader.
class CCountryRow : public CColumnMap
{
public:
    enum : int
    {
        ID = 1, NAME
    };
    // The ID is text of up to 4 characters, so it is matched as a string and not as a number.
    CCountryRow() : CColumnMap({{ID, DBTYPE_STR, 5}, {NAME, DBTYPE_STR, 21}}) {}
};

// The periodical reader's query: t_qkyd_papers joined with t_qk_type.
class CPaperRow : public CColumnMap
{
public:
    enum : int
    {
        // The query joins two tables, but the ordinals run through its one select list from 1 to
        // 17; the table a column comes from plays no part in the binding.
        QK_091A = 1, QK_200A, QK_KIND, QK_110A2, QK_COSTYEAR, QK_HALFYEAR, QK_QUARTYEAR, QK_COSTMONTH,
        QK_COST, QK_102B, QK_DATEOFPUBLISH, QK_ENDOFPUBLISH, QK_AREATOSENT, QK_BACKUPOFPAPER, QK_011A,
        QK_091, QK_TYPE
    };
    // QK_COSTYEAR to QK_COST, ordinals 5 to 9, share precision 7 and scale 2. QK_DATEOFPUBLISH and
    // QK_ENDOFPUBLISH arrive as texts of up to 12 characters, not as timestamps.
    CPaperRow()
        : CColumnMap({{QK_091A, DBTYPE_STR, 11},           {QK_200A, DBTYPE_STR, 101},
                      {QK_KIND, DBTYPE_STR, 2},            {QK_110A2, DBTYPE_STR, 4},
                      {QK_COSTYEAR, DBTYPE_NUMERIC, 0, 7, 2}, {QK_HALFYEAR, DBTYPE_NUMERIC, 0, 7, 2},
                      {QK_QUARTYEAR, DBTYPE_NUMERIC, 0, 7, 2}, {QK_COSTMONTH, DBTYPE_NUMERIC, 0, 7, 2},
                      {QK_COST, DBTYPE_NUMERIC, 0, 7, 2},  {QK_102B, DBTYPE_STR, 51},
                      {QK_DATEOFPUBLISH, DBTYPE_STR, 13},  {QK_ENDOFPUBLISH, DBTYPE_STR, 13},
                      {QK_AREATOSENT, DBTYPE_STR, 11},     {QK_BACKUPOFPAPER, DBTYPE_STR, 21},
                      {QK_011A, DBTYPE_STR, 21},           {QK_091, DBTYPE_STR, 21},
                      {QK_TYPE, DBTYPE_STR, 17}})
    {
    }
};

// The borrower reader's query: dbo.t_person (p_photo is selected, not bound).
class CPersonRow : public CColumnMap
{
public:
    enum : int
    {
        // The names take places 1 to 10, so p_photo can only be selected after P_ICCODE; put
        // before it, it would shift the columns that follow.
        P_CODE = 1, P_NAME, P_SEX, P_WORK, P_DATE, P_FLAG, P_STATUS, P_BEGTIME, P_ENDTIME, P_ICCODE
    };
    CPersonRow()
        : CColumnMap({{P_CODE, DBTYPE_STR, 10}, {P_NAME, DBTYPE_STR, 9}, {P_SEX, DBTYPE_STR, 2},
                      {P_WORK, DBTYPE_STR, 31}, {P_DATE, DBTYPE_DBTIMESTAMP}, {P_FLAG, DBTYPE_STR, 2},
                      {P_STATUS, DBTYPE_STR, 11}, {P_BEGTIME, DBTYPE_DBTIMESTAMP},
                      {P_ENDTIME, DBTYPE_DBTIMESTAMP}, {P_ICCODE, DBTYPE_STR, 21}})
    {
    }
};

// The loans reader's query: dbo.t_leadbook.
class CLeadBookRow : public CColumnMap
{
public:
    enum : int
    {
        // BK_CODE is second here but first in CBookRow, so the two constants are not
        // interchangeable.
        BK_ID = 1, BK_CODE, BK_LEADTIME, BK_RETURNTIME, BK_RETURNWAY, BK_BEYONDDAY, BK_PAYMONEY, BK_PERSON,
        BK_MEMO
    };
    // BK_CODE has the same width as in CBookRow and as BK_905B in CBook9Row, 14 characters.
    // BK_PAYMONEY has precision 8 and scale 2, one digit more than BK_COST.
    CLeadBookRow()
        : CColumnMap({{BK_ID, DBTYPE_STR, 10}, {BK_CODE, DBTYPE_STR, 15}, {BK_LEADTIME, DBTYPE_DBTIMESTAMP},
                      {BK_RETURNTIME, DBTYPE_DBTIMESTAMP}, {BK_RETURNWAY, DBTYPE_STR, 2},
                      {BK_BEYONDDAY, DBTYPE_I4}, {BK_PAYMONEY, DBTYPE_NUMERIC, 0, 8, 2},
                      {BK_PERSON, DBTYPE_STR, 11}, {BK_MEMO, DBTYPE_STR, 256}})
    {
    }
};
