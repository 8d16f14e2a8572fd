/*
 * Serves title records: display lines built from the title, its material description and its
 * authors, a check for differing call numbers among its copies, and the numbering of new titles.
 * It also copies a title with its author, series, subject, topic and NCA links. The copy first
 * reads everything from the old record, then appends and fills the new one and writes the links
 * inside one transaction. Links are read and written through separate sets of views, which the
 * title view creates on demand and keeps.
 */
#include "VUMAX32/LBibres.h"
#include "VUMAX32/NumberedAdd.h"

#include "QORDB32/Tables.h"
#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/RecordLock.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LNCACat.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPublish.h"

#include <cstdlib>
#include <strings.h>

const STableDef& CLBibres::Definition()
{
    // Each link stores a function that makes its view, so declaring the table builds none. That
    // lets titles link to copies while copies link back to titles.
    static const STableDef def{
        "LBibres",
        {
            {"BRLK", 'C', 7},
            {"TITLE", 'C', 127},
            {"GMDCODE", 'C', 2},
            {"ADDTITLE", 'C', 80},
            {"EDITION", 'C', 20},
            {"ADDEDITION", 'C', 40},
            {"PUBYEAR", 'C', 4},
            {"ISBN", 'C', 20},
            {"ASCISNO", 'C', 12},
            {"COLLATION", 'C', 60},
            {"PUBCODE", 'C', 6},
            {"COUNTRY", 'C', 3},
            {"HIREFAC", 'N', 6, 2},
            {"LEVEL", 'C', 2},
            {"LEVELTO", 'C', 2},
            {"NOTE", 'C', 80},
            {"CLASSN", 'C', 10},
            {"DEWSUFFIX", 'C', 5},
            {"DATEADDED", 'D', 8},
            {"OWNER_BRLK", 'C', 7},
            {"COPY_COUNT", 'N', 6},
            {"LANGUAGE", 'C', 3},
        },
        {
            {"BRLK"},  // 1: CResBRLK
            {"QORORD(TITLE)"},  // 2: CResTitle
        },
        {
            {"LGMD", "GMDCODE", &NewLinkView<CLGMD>},
            {"MulOwner", "BRLK", &NewLinkView<CMulOwner>},
            {"PeriodBRLK", "BRLK", &NewLinkView<CPeriodBRLK>},
            {"CopyBRLK", "BRLK", &NewLinkView<CCopyBRLK>},
            {"AutCatBRLK", "BRLK", &NewLinkView<CAutCatBRLK>},
            {"LPublish", "PUBCODE", &NewLinkView<CPublishCode>},
        },
    };
    return def;
}

CLBibres::CLBibres() : CDBViewOuter(Definition()) {}

CDBViewOuter* CLBibres::NewView() { return CopyViewSettings(*this, new CLBibres); }

CResBRLK::CResBRLK() { SetOrderTo(1); }

CResBRLK::~CResBRLK() = default;

// The hooks' views: opened on first use, kept while the title view lives.
struct CResBRLK::SLinkViews
{
    // Each table has a pair of views: the plain one reads the old title's links, and the Dup one
    // appends those of the new title.
    CAutCatBRLK authors, authorsDup;
    CSubCatBRLK subjects, subjectsDup;
    CSerCatBRLK series, seriesDup;
    CTopCatBRLK topics, topicsDup;
    CNCACatBRLK nca, ncaDup;
};

CResBRLK::SLinkViews& CResBRLK::Links()
{
    // The first call constructs all ten views but opens none; opening is left to the Hook methods.
    if (!m_pLinks)
        m_pLinks = std::make_unique<SLinkViews>();
    return *m_pLinks;
}

namespace
{
template <class TView>
TView* Hooked(TView& view, int nMode)
{
    // An open view is returned as it is, so repeated calls are cheap and nMode matters just for
    // the first successful one. A failed open gives null, and the next call tries again.
    if (view.IsOpen() || view.Use(nMode, 1))
        return &view;
    return nullptr;
}
} // namespace

CAutCatBRLK* CResBRLK::HookAutCatBRLK() { return Hooked(Links().authors, 0); }
CSubCatBRLK* CResBRLK::HookSubCatBRLK() { return Hooked(Links().subjects, 0); }
CSerCatBRLK* CResBRLK::HookSerCatBRLK() { return Hooked(Links().series, 0); }
CTopCatBRLK* CResBRLK::HookTopCatBRLK() { return Hooked(Links().topics, 0); }
CNCACatBRLK* CResBRLK::HookNCACatBRLK() { return Hooked(Links().nca, 0); }
CAutCatBRLK* CResBRLK::HookAutCatBRLKDup() { return Hooked(Links().authorsDup, 1); }
CSubCatBRLK* CResBRLK::HookSubCatBRLKDup() { return Hooked(Links().subjectsDup, 1); }
CSerCatBRLK* CResBRLK::HookSerCatBRLKDup() { return Hooked(Links().seriesDup, 1); }
CTopCatBRLK* CResBRLK::HookTopCatBRLKDup() { return Hooked(Links().topicsDup, 1); }
CNCACatBRLK* CResBRLK::HookNCACatBRLKDup() { return Hooked(Links().ncaDup, 1); }

// Lists the codes linked to a title by confining the view to keys with pszBrlk at part nPart and
// walking it from the top. Parts count from 0: in BRLK+AUTCODE the title is part 0. A title
// without links gives an empty list.
std::vector<CText> CResBRLK::LinkedCodes(CDBViewOuter& view, int nPart, const char* pszBrlk, const char* pszCodeField)
{
    std::vector<CText> aCodes;
    view.SetKeyPrefix(nPart, pszBrlk);
    for (int bOn = view.GoTop(); bOn; bOn = view.Skip(1))
        aCodes.push_back(view.GetString(pszCodeField, 0));
    // The view lives on after this call, so the prefix is cleared to keep later uses from being
    // confined to this title.
    view.SetKeyPrefix(nPart, nullptr);
    return aCodes;
}

// Appends one link record per code for the title pszBrlk, under one change log titled with that
// BRLK. False means that the log did not open or an append failed, and the caller must then not
// commit. An empty list succeeds without adding records.
bool CResBRLK::WriteLinks(CDBViewOuter& view, const char* pszBrlk, const char* pszCodeField, const char* pszKind,
                          const std::vector<CText>& aCodes)
{
    CLogFileScope log(view, pszBrlk);
    if (!log.IsOpen())
        return false;
    for (const CText& strCode : aCodes)
    {
        if (!view.AppendBlank())
            return false;
        CRecordLock lock(view, 1);
        view.Replace("BRLK", pszBrlk);
        view.Replace(pszCodeField, strCode);
        // Authors and NCA links pass null here because they have no kind to store; the others
        // share SUBCODE and are told apart by SUBSER.
        if (pszKind)
            view.Replace("SUBSER", pszKind);
        view.ReplaceRecord();
    }
    log.Close();
    return true;
}

// Copies the title at nRecNo under a new BRLK and the title pszTitle, together with its links.
// Returns the new record number and leaves the view on it, or returns 0. After a 0 the view may no
// longer stand where the caller had it.
long CResBRLK::AddDuplicateResource(long nRecNo, const char* pszTitle)
{
    // All ten link views are opened and the source record found before anything is written, so a
    // failure here leaves no partial copy.
    if (!HookAutCatBRLK() || !HookSubCatBRLK() || !HookSerCatBRLK() || !HookTopCatBRLK() || !HookNCACatBRLK() ||
        !HookAutCatBRLKDup() || !HookSubCatBRLKDup() || !HookSerCatBRLKDup() || !HookTopCatBRLKDup() ||
        !HookNCACatBRLKDup() || !GoTo(nRecNo))
        return 0;
    const CText strFrom = GetString("BRLK", 0);
    // Each field in the form its kind is written back in.
    std::vector<std::pair<CText, CText>> aFields;
    // The values must be held in memory because AddItem moves this same view to the new record.
    for (int i = 0; i < GetFieldCount(); ++i)
    {
        const CText strName = GetFieldName(i);
        // These three belong to the new record: BRLK and TITLE are set by AddItem, and the old
        // DATEADDED is not carried over.
        if (strName == "BRLK" || strName == "TITLE" || strName == "DATEADDED")
            continue;
        const char cType = GetFieldType(strName.c_str());
        CText strValue = cType == 'D'   ? GetDate(strName.c_str()).DtoS()
                         : cType == 'L' ? CText(GetBool(strName.c_str()) ? "T" : "F")
                                        : GetString(strName.c_str(), 0);
        if (cType == 'N')
            strValue = strValue.AllTrim();
        aFields.emplace_back(strName, strValue);
    }
    SLinkViews& links = Links();
    const std::vector<CText> aAuthors = LinkedCodes(links.authors, 0, strFrom.c_str(), "AUTCODE");
    const std::vector<CText> aSeries = LinkedCodes(links.series, 1, strFrom.c_str(), "SUBCODE");
    const std::vector<CText> aSubjects = LinkedCodes(links.subjects, 1, strFrom.c_str(), "SUBCODE");
    const std::vector<CText> aTopics = LinkedCodes(links.topics, 1, strFrom.c_str(), "SUBCODE");
    const std::vector<CText> aNCA = LinkedCodes(links.nca, 0, strFrom.c_str(), "NCACODE");

    // The returns of 0 below leave before Commit is reached, so the title and its links are
    // committed together.
    CDBTransaction transaction("copy a title");
    const CText strNew = AddItem(pszTitle);
    if (strNew.IsEmpty())
        return 0;
    const long nNew = RecNo();
    {
        // The block ends the lock and log before the links are written. Locals are destroyed in
        // reverse order, so the log goes before the lock.
        CRecordLock lock(*this, 1);
        CLogFileScope log(*this, strNew.c_str());
        if (!lock.IsLocked() || !log.IsOpen())
            return 0;
        for (const auto& [strName, strValue] : aFields)
            Replace(strName.c_str(), strValue);
        ReplaceRecord();
        log.Close();
    }
    // The letters R, S and T mark series, subjects and topics. The first failure stops the chain
    // and skips Commit.
    if (!WriteLinks(links.authorsDup, strNew.c_str(), "AUTCODE", nullptr, aAuthors) ||
        !WriteLinks(links.seriesDup, strNew.c_str(), "SUBCODE", "R", aSeries) ||
        !WriteLinks(links.subjectsDup, strNew.c_str(), "SUBCODE", "S", aSubjects) ||
        !WriteLinks(links.topicsDup, strNew.c_str(), "SUBCODE", "T", aTopics) ||
        !WriteLinks(links.ncaDup, strNew.c_str(), "NCACODE", nullptr, aNCA))
        return 0;
    transaction.Commit();
    (void)GoTo(nNew);
    return nNew;
}

CDBViewOuter* CResBRLK::NewView() { return CopyViewSettings(*this, new CResBRLK); }

CResTitle::CResTitle() { SetOrderTo(2); }

CDBViewOuter* CResTitle::NewView() { return CopyViewSettings(*this, new CResTitle); }

CText CLBibres::GetString(const char* pszName, int nTrim)
{
    if (!pszName)
        return CDBViewOuter::GetString(pszName, nTrim);
    if (strcasecmp(pszName, "TITLE_DISPLAY") == 0)
        return CDBViewOuter::GetString("TITLE");
    if (strcasecmp(pszName, "TITLE_GMD") == 0)
    {
        CText strTitle = CDBViewOuter::GetString("TITLE");
        // A blank GMDCODE is not looked up. With the title "Atlas" and the description "Map" the
        // line is "Atlas [Map]"; without a description it is just "Atlas".
        CText strGmd = CDBViewOuter::GetString("GMDCODE").IsEmpty() ? CText() : CDBViewOuter::GetString("LGMD->DESC");
        return strGmd.IsEmpty() ? strTitle : strTitle + " [" + strGmd + "]";
    }
    if (strcasecmp(pszName, "TITLE_GMD_SOR") == 0 || strcasecmp(pszName, "TITLE_GMD_SOR_OR_AUTHOR") == 0)
    {
        // Both parts come from this method's own computed names, giving for example "Atlas [Map] /
        // Name A; Name B". The slash is dropped when there are no authors.
        CText strTitle = GetString("TITLE_GMD");
        CText strAuthors = GetString("AUTHORS");
        return strAuthors.IsEmpty() ? strTitle : strTitle + " / " + strAuthors;
    }
    if (strcasecmp(pszName, "PUBYEAR_NUM") == 0)
        return CText().FromLong(GetLong(pszName));
    if (strcasecmp(pszName, "IS_MULTI_CALLNO") == 0)
        return GetBool(pszName) ? "T" : "F";
    if (strcasecmp(pszName, "AUTHORS") == 0)
    {
        CText strBrlk = CDBViewOuter::GetString("BRLK", 0);
        // Without a current record or a BRLK there is nothing to search for.
        if (RecNo() < 0 || CText(strBrlk).AllTrim().IsEmpty())
            return CText();
        // A view of its own, so that reading the authors moves no view a
        // caller may be standing on.
        CAutCatBRLK authors;
        if (!authors.Use(0, 1))
            return CText();
        CText strAuthors;
        // BRLK is compared untrimmed after each move, which ends the walk when the next title's
        // links begin.
        for (int bFound = authors.Seek(authors.Key(strBrlk)); bFound && authors.GetString("BRLK", 0) == strBrlk;
             bFound = authors.Skip())
        {
            CText strName = authors.GetString("AuthorCode->AUTNAME");
            // Links whose author is not found or has no name are passed over, so no stray "; "
            // appears.
            if (strName.IsEmpty())
                continue;
            if (!strAuthors.IsEmpty())
                strAuthors += "; ";
            strAuthors += strName;
        }
        return strAuthors;
    }
    return CDBViewOuter::GetString(pszName, nTrim);
}

long CLBibres::GetLong(const char* pszName)
{
    // atol reads leading digits, so "1998" gives 1998, "199?" gives 199, and a blank or "c199"
    // gives 0.
    if (pszName && strcasecmp(pszName, "PUBYEAR_NUM") == 0)
        return std::atol(CDBViewOuter::GetString("PUBYEAR").c_str());
    return CDBViewOuter::GetLong(pszName);
}

// Tells whether a title's copies carry more than one call number, by comparing each copy with the
// first. It uses its own copy view, so the linked one is not moved. No copies, a single copy or a
// failed open all give false.
bool CLBibres::GetBool(const char* pszName)
{
    if (!pszName || strcasecmp(pszName, "IS_MULTI_CALLNO") != 0)
        return CDBViewOuter::GetBool(pszName);
    const CText strBrlk = CDBViewOuter::GetString("BRLK", 0);
    if (RecNo() < 0 || CText(strBrlk).AllTrim().IsEmpty())
        return false;
    CCopyBRLK copies;
    if (!copies.Use(0, 1))
        return false;
    CText strFirst;
    // A flag is needed because a first copy with a blank call number must still count as the one
    // to compare with.
    bool bFirst = true;
    for (int bFound = copies.Seek(copies.Key(strBrlk)); bFound && copies.GetString("BRLK", 0) == strBrlk;
         bFound = copies.Skip())
    {
        // Untrimmed fields keep fixed places of 3, 40 and 5 characters, so location "A" with class
        // "BC" cannot match "AB" with "C".
        const CText strCall =
            copies.GetString("LOCATION", 0) + copies.GetString("DEWCLASS", 0) + copies.GetString("DEWSUFFIX", 0);
        if (bFirst)
        {
            strFirst = strCall;
            bFirst = false;
        }
        else if (strCall != strFirst)
            return true;
    }
    return false;
}

CText CLBibres::AddItem(const char* pszTitle)
{
    // The numbering needs BRLK order, while this view may be a CResTitle in title order, so a
    // separate view is passed.
    CResBRLK codes;
    return vumax::AppendNumbered(*this, codes, "BRLK", "TITLE", pszTitle);
}
