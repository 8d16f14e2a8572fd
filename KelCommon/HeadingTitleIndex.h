// CHeadingTitleIndex: the passing titles of the headings (authors,
// subjects) of one catalogue run, read once. A heading's links are walked
// in the link view's order and each linked title is judged once by the
// chain's title view (CatalogueChain.h): its seek applies the title's
// filter, which leaves the copy view on the copy that made it pass. What a
// heading filter and a title table need is then answered from memory,
// rather than by a walk of the links and a seek of every title each time a
// heading is judged or listed.
//
// Prepare reads the headings the run will print in one pass: their codes
// in order, so that the seeks of the links go forward through the link
// index, then every title they link to in BRLK order. A heading Prepare did
// not read (a see-reference's subject outside the range) is read when first
// asked. Where the headings link to at least half the titles, the titles
// are judged in one walk of the title view rather than a seek each. The
// answers stand for the run: the dialog makes a new index for each. The
// index opens its views on the thread that first asks (the printer's), and
// stops reading when the abort flag is raised.
//
// The fields kept of each passing title also answer the title tables'
// "ResBRLK->" names (Answer), so that printing a title line seeks nothing.
// The field "AUTHORS" (the authors' names joined by "; ", as the title view
// gives it) is read for every title at once when first asked: one walk of
// the authors and one of the author links, each link adding its author to
// the kept AUTHORS of its title.
#pragma once

#include "QORDB32/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDBViewOuter;

class CHeadingTitleIndex
{
public:
    // One passing link of a heading: the link's BRLK (trimmed) and the
    // fields of its title named at construction (trimmed), in their order:
    // pValues[0] is the first.
    struct SLine
    {
        CText strBrlk;
        const CText* pValues;
    };

    // pLinks: a closed view of the heading-title links in code order (no
    // filter), owned; nCodePart: the key part that holds the code.
    // pTitles: the chain's SOURCE title view, not owned. vecFields: the
    // title view's fields to keep for each passing title. fnCodes: the
    // codes of the headings the run prints (the heading range), asked once
    // by Prepare.
    CHeadingTitleIndex(std::unique_ptr<CDBViewOuter> pLinks, int nCodePart, CDBViewOuter* pTitles,
                       std::vector<CText> vecFields, std::function<std::vector<CText>()> fnCodes,
                       const bool* pAbort);
    ~CHeadingTitleIndex();

    // The passing links of the heading with this code (as stored), in link
    // order; empty when none passes.
    const std::vector<SLine>& Lines(const CText& strCode);
    // A title table's "ResBRLK->FIELD" name for the title of the table's
    // current record, when FIELD is kept and the title passes: true with
    // the value in strValue. False for any other name (the table seeks).
    bool Answer(const char* pszName, CDBViewOuter& table, CText& strValue);

private:
    struct SHeading
    {
        // The links' BRLKs as stored and as read (trimmed).
        std::vector<std::pair<std::string, CText>> vecBrlks;
        std::vector<SLine> vecLines;
        bool bJudged = false;
    };

    bool Aborting() const { return m_pAbort && *m_pAbort; }
    // Every heading of the range read: links in code order, titles in BRLK order.
    void Prepare();
    // The heading's links read into heading (its BRLKs).
    void ReadLinks(const std::string& strCode, SHeading& heading);
    // The heading's lines from the judged titles (judging those not yet).
    void Judge(SHeading& heading);
    // A title Prepare reads: its BRLK (as stored), whether it has been
    // judged and passes, and where its kept values begin in m_vecValues.
    struct STitle
    {
        std::string strBrlk;
        bool bJudged = false;
        bool bPasses = false;
        size_t nFirst = 0;
    };
    // Prepare's title of this BRLK, or null.
    STitle* FindPrepared(const std::string& strBrlk);
    // Judges the titles Prepare reads (m_vecPrepared) in one walk of the
    // title view.
    void WalkTitles();
    // The kept fields of the title the title view stands on, added to vecValues.
    void ReadFields(std::vector<CText>& vecValues);
    // The kept values of the title when it passes (judging it first when it
    // has not been); null when it does not.
    const CText* Title(const std::string& strBrlk);
    // The kept values of the title when it has been judged and passes,
    // without judging it; null otherwise.
    CText* Judged(const std::string& strBrlk);
    CText* Values(const STitle& title);
    // The AUTHORS of every passing title read so far: the author links and
    // names read once, the names joined into the titles' AUTHORS fields.
    void ReadAuthors();
    // Adds the author's name (when it has one) to strAuthors, the AUTHORS
    // of the title strBrlk.
    void AddAuthor(const std::string& strBrlk, const std::string& strCode, CText& strAuthors) const;
    // The AUTHORS of a title judged after ReadAuthors, from its links.
    void SeekAuthors(const std::string& strBrlk, CText* pValues);

    std::unique_ptr<CDBViewOuter> m_pLinks;
    int m_nCodePart;
    CDBViewOuter* m_pTitles;
    std::vector<CText> m_vecFields;
    std::function<std::vector<CText>()> m_fnCodes;
    const bool* m_pAbort;
    bool m_bPrepared = false;
    bool m_bLinksOpen = false;
    std::unordered_map<std::string, SHeading> m_mapHeadings;
    // The titles Prepare reads, by BRLK, and the kept values of those that
    // pass, side by side (room for all of them is made at once, so a title's
    // values never move); a title judged later is kept on its own.
    std::vector<STitle> m_vecPrepared;
    std::vector<CText> m_vecValues;
    std::unordered_map<std::string, std::pair<bool, std::vector<CText>>> m_mapLate;
    // What a passing title's values point to when no field is kept.
    CText m_strNoValues;
    // The title Answer found last: a line reads several fields of one title.
    std::string m_strAnswered;
    const CText* m_pAnswered = nullptr;
    // Once AUTHORS is asked for: the authors' names, by code (as stored),
    // the author links (by BRLK) for the titles judged later, and the place
    // of AUTHORS among the kept fields (their count: not kept).
    bool m_bAuthorsRead = false;
    std::unordered_map<std::string, CText> m_mapAuthorNames;
    std::unique_ptr<CDBViewOuter> m_pAuthorLinks;
    size_t m_nAuthorsField = 0;
};
