/*
 * Describes the LPeriod table, gives a view for each of its indexes, and adds and deletes
 * periodicals. Delete() reads the code of the current record, clears the related tables one after
 * another through DeleteByCode, and marks the periodical itself last, all inside one transaction.
 * AddItem leaves the numbering to vumax::AppendNumbered.
 */
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/NumberedAdd.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LIssues.h"
#include "VUMAX32/LPercirc.h"
#include "VUMAX32/LPersub.h"

#include <strings.h>

const STableDef& CLPeriod::Definition()
{
    static const STableDef def{
        "LPeriod",
        {
            {"PERCODE", 'C', 6},
            {"TITLE", 'C', 127},
            {"PREVTITLE", 'C', 198},
            {"NOTE", 'C', 254},
            {"CHANGED", 'D', 8},
            {"BRLK", 'C', 7},
            {"NEWISSUE", 'L', 1},
            {"SUPCODE", 'C', 6},
            {"PSUPCODE", 'C', 6},
            {"PUBCODE", 'C', 6},
            {"TRACK", 'L', 1},
            {"ORDERBY", 'C', 30},
            {"ITEMCODE", 'C', 10},
            {"LOCATION", 'C', 3},
            {"SUBNO", 'N', 4},
            {"SUBSCOST", 'N', 19, 2},
            {"COSTISSUE", 'N', 19, 2},
            {"LEADTIME", 'N', 3},
            {"ISSN", 'C', 9},
            {"COMMENT", 'C', 40},
            {"FORMULA", 'C', 60},
            {"TIMEUNIT", 'C', 1},
            {"UNITS", 'N', 2},
            {"ISSUES", 'C', 1},
            {"UNIT1", 'C', 2},
            {"UNIT2", 'C', 2},
            {"UNIT3", 'C', 2},
            {"UNIT4", 'C', 2},
            {"UNIT5", 'C', 2},
            {"NEXTVOL", 'N', 9},
            {"NEXTFOLIO", 'N', 9},
            {"NXTISSNUM", 'N', 9},
            {"FOVOLCHG", 'D', 8},
            {"SUBCOPIES", 'N', 4},
            {"RENEWAL", 'D', 8},
            {"FREQUENCY", 'C', 1},
            {"FIRSTISSUE", 'D', 8},
            {"NEXTISSUE", 'D', 8},
            {"INCVOLUME", 'D', 8},
            {"ORDER", 'C', 1},
        },
        {
            {"PERCODE"},  // 1: CPeriodCode
            {"QORORD(TITLE)"},  // 2: CPeriodTitle
            {"ITEMCODE"},  // 3: CPeriodItemCode
            {"BRLK"},  // 4: CPeriodBRLK
        },
        {},
        {
            {"NOTES", "NOTE"},  // the notes panel names it so
        },
    };
    return def;
}

CLPeriod::CLPeriod() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLPeriod::NewView() { return CopyViewSettings(*this, new CLPeriod); }

CPeriodCode::CPeriodCode() { SetOrderTo(1); }

CDBViewOuter* CPeriodCode::NewView() { return CopyViewSettings(*this, new CPeriodCode); }

CPeriodTitle::CPeriodTitle() { SetOrderTo(2); }

CDBViewOuter* CPeriodTitle::NewView() { return CopyViewSettings(*this, new CPeriodTitle); }

CPeriodItemCode::CPeriodItemCode() { SetOrderTo(3); }

CDBViewOuter* CPeriodItemCode::NewView() { return CopyViewSettings(*this, new CPeriodItemCode); }

CPeriodBRLK::CPeriodBRLK() { SetOrderTo(4); }

CDBViewOuter* CPeriodBRLK::NewView() { return CopyViewSettings(*this, new CPeriodBRLK); }

CText CLPeriod::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "PERCODE_ITEMCODE_TITLE") == 0)
        return CDBViewOuter::GetString("PERCODE") + " " + CDBViewOuter::GetString("ITEMCODE") + "\t"
               + CDBViewOuter::GetString("TITLE");
    return CDBViewOuter::GetString(pszName, nTrim);
}

namespace
{
// Marks deleted every record of view whose key begins with the whole code
// (Key pads it to PERCODE's width, so "AB" never takes "ABC"'s).
bool DeleteByCode(CDBViewOuter& view, const CText& strCode)
{
    if (!view.Use(1, 1))
        return false;
    // The log is opened before the first delete, so a failure here leaves this table as it was.
    CLogFileScope log(view, strCode.c_str());
    if (!log.IsOpen())
        return false;
    view.SetKeyPrefix(0, strCode.c_str());
    // Each pass starts again from the top instead of skipping on: the loop counts on a deleted
    // record dropping out of the view, and ends when GoTop finds no more with the prefix. The
    // qualified call goes straight to CDBView's Delete, past overrides.
    for (int bOn = view.GoTop(); bOn; bOn = view.GoTop())
        view.CDBView::Delete();
    view.ClearKeyPrefixes();
    log.Close();
    return true;
}
} // namespace

bool CLPeriod::Delete()
{
    // Without a current record there is no code to delete by.
    if (RecNo() < 0 || IsEof())
        return false;
    // Read untrimmed and copied before the deletes begin, as the same code serves all three
    // tables.
    const CText strCode = GetString("PERCODE", 0);
    // The views outlive the transaction, which may put them back.
    CLIssues issues;
    CLPersub subscriptions;
    CLPercirc lists;
    // Declared after the three views, so it is destroyed before them, on the early return too.
    CDBTransaction transaction("delete the periodical");
    // The casts give the braced list a single element type, which the loop needs.
    for (CDBViewOuter* pView : {static_cast<CDBViewOuter*>(&issues), static_cast<CDBViewOuter*>(&subscriptions),
                                static_cast<CDBViewOuter*>(&lists)})
        if (!DeleteByCode(*pView, strCode))
            return false; // leaving the scope rolls back what went before
    // The qualified name matters: a plain Delete() would call this method again. Once this record
    // is marked, Commit() makes the four tables' changes stand together.
    CDBView::Delete();
    transaction.Commit();
    return true;
}

CText CLPeriod::AddItem(const char* pszTitle)
{
    // A second view in PERCODE order goes along for the numbering, so this view need not be on
    // that index.
    CPeriodCode codes;
    return vumax::AppendNumbered(*this, codes, "PERCODE", "TITLE", pszTitle);
}
