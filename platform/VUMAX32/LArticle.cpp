/*
 * Declares the articles table, builds display texts for it, adds numbered articles and deletes an
 * article with all that hangs on it. The source and article key together identify an article, and
 * its authors, subjects, keywords and notes are found by that same pair. Images use one combined
 * key instead, made by ImageKey. Deletion runs in one transaction, dependents first and the
 * article last.
 */
#include "VUMAX32/LArticle.h"
#include "VUMAX32/NumberedAdd.h"

#include "QORDB32/Date.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/RecordLock.h"
#include "QORDB32/Tables.h"
#include "VUMAX32/LAutart.h"
#include "VUMAX32/LBNotes.h"
#include "VUMAX32/LImage.h"
#include "VUMAX32/LKeyart.h"
#include "VUMAX32/LSubart.h"

#include <strings.h>

const STableDef& CLArticle::Definition()
{
    static const STableDef def{
        "LArticle",
        {
            {"SOURCE", 'C', 1},
            {"ARTKEY", 'C', 7},
            {"ARTNAME", 'C', 127},
            {"AUTHOR", 'C', 60},
            {"PAGE", 'C', 10},
            {"NOTES_MAINTENANCE", 'M', 10},
            {"BRLK", 'C', 7},
            {"FULLPDATE", 'D', 8},
            {"ISSUEDESC", 'C', 50},
        },
        {
            {"SOURCE+ARTKEY"},  // 1: CArticleKey
            {"BRLK+DTOS(FULLPDATE)"},  // 2: CArticleBRLK
        },
        {},
    };
    return def;
}

CLArticle::CLArticle() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLArticle::NewView() { return CopyViewSettings(*this, new CLArticle); }

CArticleKey::CArticleKey() { SetOrderTo(1); }

CDBViewOuter* CArticleKey::NewView() { return CopyViewSettings(*this, new CArticleKey); }

CArticleBRLK::CArticleBRLK() { SetOrderTo(2); }

CDBViewOuter* CArticleBRLK::NewView() { return CopyViewSettings(*this, new CArticleBRLK); }

// Answers three names that are no fields of the table, in any letter case; the rest go to the base
// class. ARTNAME "Tides" with AUTHOR "Lee" displays as "Tides / Lee", and the other two put a date
// or key and a tab before that. nTrim has no effect on these three.
CText CLArticle::GetString(const char* pszName, int nTrim)
{
    if (pszName && strcasecmp(pszName, "ARTNAME_DISPLAY") == 0)
    {
        const CText strAuthor = CDBViewOuter::GetString("AUTHOR");
        const CText strTitle = CDBViewOuter::GetString("ARTNAME");
        return strAuthor.IsEmpty() ? strTitle : strTitle + " / " + strAuthor;
    }
    if (pszName && strcasecmp(pszName, "ISSUE_ARTNAME_DISPLAY") == 0)
    {
        const CDate issue = GetDate("FULLPDATE");
        return (issue.IsEmpty() ? CText() : issue.Export(-2)) + "\t" + GetString("ARTNAME_DISPLAY");
    }
    if (pszName && strcasecmp(pszName, "ARTKEY_ARTNAME_DISPLAY") == 0)
        return CDBViewOuter::GetString("ARTKEY") + "\t" + GetString("ARTNAME_DISPLAY");
    return CDBViewOuter::GetString(pszName, nTrim);
}

CText CLArticle::AddItem(const char* pszTitle)
{
    // A second view, confined to source L, goes along for the numbering, while the record is added
    // through this one. The lambda sets SOURCE to L, so the new article falls within that same
    // range.
    CArticleKey codes;
    codes.SetKeyPrefix(0, "L");
    return vumax::AppendNumbered(*this, codes, "ARTKEY", "ARTNAME", pszTitle,
                                 [](CDBViewOuter& table) { table.Replace("SOURCE", "L"); });
}

CText CLArticle::ImageKey(const CText& strSource, const CText& strArtKey)
{
    CText strKey = strArtKey;
    // Index 1 is ARTKEY's place in the field list, so a field inserted before it would give the
    // wrong width.
    const int nWidth = Definition().aFields[1].nWidth;
    // Padding keeps the source at a fixed place: key "A12" and source "L" give "A12", four blanks,
    // then "L".
    while (strKey.GetLength() < nWidth)
        strKey += " ";
    return strKey + CText(strSource).AllTrim();
}

namespace
{
// Marks deleted every record of view whose key begins with the given parts,
// under the view's own log. False when the log is refused (nothing written).
// nFirst: the key part the given parts begin at (the parts before it are
// the view's own).
bool DeleteByKey(CDBViewOuter& view, const char* pszTitle, int nFirst, const char* pszPart0, const char* pszPart1)
{
    if (!view.Use(1, 1))
        return false;
    CLogFileScope log(view, pszTitle);
    if (!log.IsOpen())
        return false;
    view.SetKeyPrefix(nFirst, pszPart0);
    if (pszPart1)
        view.SetKeyPrefix(nFirst + 1, pszPart1);
    // Goes back to the top after each delete rather than stepping on, so the loop ends only
    // because deleted records are no longer found.
    for (int bOn = view.GoTop(); bOn; bOn = view.GoTop())
        view.CDBView::Delete();
    log.Close();
    return true;
}
} // namespace

bool CLArticle::Delete()
{
    if (RecNo() < 0 || IsEof())
        return false;
    // Key parts are taken before anything is deleted, since every later step depends on them.
    const CText strSource = GetString("SOURCE", 0);
    const CText strArtKey = GetString("ARTKEY", 0);
    const CText strTitle = CText(strSource).AllTrim() + CText(strArtKey).AllTrim();
    const CText strImageKey = ImageKey(strSource, strArtKey);
    // The views outlive the transaction, which may put them back.
    CAutArtSource authors;
    CSubArtSource subjects;
    CKeyArtSource keywords;
    CLBNotes notes;
    CImage images;
    CDBTransaction transaction("delete the article");
    // The casts give the list one element type; three different pointer types would not compile
    // here.
    for (CDBViewOuter* pView : {static_cast<CDBViewOuter*>(&authors), static_cast<CDBViewOuter*>(&subjects),
                                static_cast<CDBViewOuter*>(&keywords)})
        if (!DeleteByKey(*pView, strTitle.c_str(), 0, strSource.c_str(), strArtKey.c_str()))
            return false; // leaving the scope rolls back what went before
    if (!DeleteByKey(notes, strTitle.c_str(), 0, strSource.c_str(), strArtKey.c_str()))
        return false;
    // The image view keeps itself to article images ("I").
    if (!DeleteByKey(images, strTitle.c_str(), 1, strImageKey.c_str(), nullptr))
        return false;
    CDBView::Delete();
    transaction.Commit();
    return true;
}
