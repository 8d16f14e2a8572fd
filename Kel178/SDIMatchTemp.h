// CSDIMatchTemp: the match table of the catalogue update notices, the
// temporary table LSDINTCE.D in the process's own temporary folder. The
// notice dialog makes it (CreateMatchTable), fills it with one record per
// match of a borrower's interest profile entry, and reads it through three
// objects on the one file: the borrower, notification and criteria record
// sets (SDINoticeDlg.h).
//
// Record layout (all character fields):
//   BRLK 7       the notified title, or the title that holds the article
//   BORRCODE 14  the borrower
//   FILE 1       the profile entry's authority file letter (A D P R S T)
//   CODE 6       the entry's code
//   SUBCODE 6    a department entry's subject heading that found the title
//   ARTSOURCE 1  an article's source, ARTKEY 7 its key (blank for titles)
//   LEVELFROM 2, LEVELTO 2  the entry's reading levels (title matches)
// Index 1, "BORRCODE+BRLK+ARTSOURCE+ARTKEY", 29 characters.
//
// Reading: the layouts name fields of the record, fields of related records
// through twelve links ("ResBRLK->TITLE_DISPLAY", "BorrBarcode->..."), and
// four computed names (CODE_DESCRIPTION, CODE_DESCRIPTION_LEVELS, FILE_DESC,
// TITLE_GMD_SOR). Each object opens its own link views when first read, and
// remembers what its links found for the run (ForgetLinks starts afresh).
// Used on one thread at a time.
#pragma once

#include "QORDB32/Text.h"
#include "VUMAX32/TempView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDate;

class CSDIMatchTemp : public CTempView
{
public:
    CSDIMatchTemp();
    ~CSDIMatchTemp() override;

    // The key of the current key prefix followed by the given parts, in the
    // order of the index (ComposeKey); empty when prefix and given parts
    // together are none or more than four.
    CText Key(const char* pszPart1 = nullptr, const char* pszPart2 = nullptr, const char* pszPart3 = nullptr,
              const char* pszPart4 = nullptr) override;
    // Keeps the prefix parts as given, for Key, and restricts the view.
    void SetKeyPrefix(int nPart, const char* pszPrefix);
    void ClearKeyPrefixes();

    CText GetString(const char* pszName, int nTrim = 1) override;
    CDate GetDate(const char* pszName) override;
    CDBViewOuter* NewView() override;

    // Each link's view, opened on first use; false when it cannot be.
    virtual bool OpenResBRLK();
    virtual bool OpenBorrBarcode();
    virtual bool OpenAuthorCode();
    virtual bool OpenPeriodCode();
    virtual bool OpenSubjectCode();
    virtual bool OpenSeriesCode();
    virtual bool OpenTopicCode();
    virtual bool OpenArticleKey();
    virtual bool OpenLDept();
    virtual bool OpenLevelCode();
    // A key of the index from its four parts; an empty part ends it.
    virtual CText ComposeKey(const char* pszPart1, const char* pszPart2, const char* pszPart3, const char* pszPart4);
    // Creates the table and its index and opens it in index order; nonzero
    // on success (0, nothing thrown, when either cannot be made).
    virtual int CreateMatchTable();
    // Forgets what the links found and where they stood: a new run's
    // records reuse the old ones' numbers, and the catalogue may have
    // changed since the last run.
    void ForgetLinks();

private:
    struct SLink;
    // The link named strLink positioned for the current record; null when
    // the name is no link, or its view cannot be opened or finds nothing
    // (pbLink says whether the name was a link).
    CDBViewOuter* Follow(const CText& strLink, bool& bLink);
    // The slot and target key of link strLink for the current record; false
    // when the name is no link or its view cannot be opened.
    bool LinkKey(const CText& strLink, std::size_t& nLink, CText& strKey, bool& bLink);
    // Field pszField of link strLink's target for the current record (empty
    // when there is none), remembered by name and target for the run
    // (ForgetLinks starts it afresh).
    CText LinkAnswer(const char* pszName, const CText& strLink, const char* pszField, int nTrim, bool& bLink);
    // The title view's TITLE_GMD_SOR, its authors taken from those read for
    // the run rather than from a view opened for every title.
    CText TitleGmdSor(CDBViewOuter& title);
    // Reads the authors of every title in one walk, once a run; false when
    // their table cannot be opened.
    bool ReadTitleAuthors();
    // The name of author strCode as a title's authors link gives it;
    // looked up once a run.
    CText AuthorName(const std::string& strCode);

    std::unique_ptr<SLink[]> m_aLinks; // one per link view
    CText m_aPrefix[4];                // the key prefix parts as given
    bool m_abPrefix[4] = {};
    static constexpr std::size_t kMaxLinkAnswers = 65536;
    std::unordered_map<std::string, CText> m_mapLinkAnswers;
    // A title's author codes in the order of its authors, by title; the
    // notices name most titles of the catalogue.
    std::unordered_map<std::string, std::vector<std::string>> m_mapTitleAuthors;
    bool m_bTitleAuthorsRead = false;
    std::unordered_map<std::string, CText> m_mapAuthorNames;
};
