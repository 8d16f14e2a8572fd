// CMarcLoad: the host's own MARC load. At shutdown it applies the MARC
// load files whose header names "1228" (the foreign-system import's
// resource reader) and makes the catalogue of them: one title (CLBibres)
// per record and one copy (CLBaritem) per copy barcode. The run is
// CLoadFileApply's (outside/LoadFileApply.h); this class reads the records
// and writes them.
//
// The file (written by the resource reader): a record starts at its "001"
// line; a field line is the tag, three blanks, the subfield code and its
// data; a further subfield of the field is six blanks, its code and data.
// A line of any other form, a file that does not start with 001, a 995 a
// that is not a date or a 010 d that is not a number refuses the file.
//
// The tags used, and where they go:
//   200 a          title (TITLE); a record without one is passed over
//   200 f, 700 b   the author (an author record and its link to the title)
//   010 a          ISBN;  010 d  the copy's price (COST)
//   210 c, a, d    publisher and place (a publisher record, PUBCODE), year
//                  of publication (PUBYEAR)
//   215 a c d e    extent (COLLATION), joined by " ; "
//   606 a          subject (a subject heading and its link to the title)
//   690 a          class (CLASSN)
//   905 d, e       the call number's class and number parts (the copy's
//                  DEWCLASS and DEWSUFFIX)
//   906 a, s, b    the copy's barcode, status ("D" disposed; "C", on the
//                  shelf, is a blank status) and location (LOCATION)
//   995 a          accession date (RECEIVED)
// Tags without a field here are left out: 001, 091, 101, 102, 106, 205,
// 410, 905 a, b, c and f, 982 and 986.
//
// A copy whose barcode is on file updates its title and itself and is never
// added twice; otherwise the title is found by ISBN, else by title and
// author, else added (with the next free title key). A new copy gets the
// resource loan category "A" and is a copy held here (ISLOCAL); a title
// owns itself (OWNER_BRLK, where none is stored) and counts the copies on
// file under it (COPY_COUNT), as the catalogues read them. What a record leaves empty keeps what is
// stored. Applying a file twice changes nothing the second time.
#pragma once

#include "outside/LoadFileApply.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CCopyBarcode;
class CCopyBRLK;
class CResBRLK;
class CAuthorName;
class CAuthorCode;
class CSubjectCode;
class CHeldLogicalLock;
class CAutCatBRLK;
class CPublishName;
class CPublishCode;
class CSubject;
class CSubCatBRLK;

class CMarcLoad : public CLoadFileApply
{
public:
    CMarcLoad();
    ~CMarcLoad() override;

    // One record as the file gives it, with the line it starts on.
    struct SRecord
    {
        long nLine = 0;
        CText strTitle, strAuthor, strIsbn, strPublisher, strPlace, strYear, strExtent, strSubject, strClass;
        CText strBarcode, strStatus, strLocation, strCallClass, strCallNumber, strReceived, strPrice;
    };

protected:
    bool Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault) override;
    long GetRecordCount() const override { return static_cast<long>(m_aRecords.size()); }
    bool WriteRecord(long n) override;
    long GetRecordLine(long n) const override { return m_aRecords[static_cast<size_t>(n)].nLine; }
    void OnBatchCommitted() override;
    void OnBatchRolledBack() override;
    void OnBatchBegin() override;

private:
    // Names to codes (or titles to keys) as stored, and those added by the
    // batch under way, which a rolled-back batch forgets.
    class CCodes
    {
    public:
        [[nodiscard]] const std::string* Find(const std::string& strKey) const;
        void Add(const std::string& strKey, const std::string& strCode) { m_mapBatch[strKey] = strCode; }
        // What the batch set replaces what was stored (a count goes on).
        void Keep()
        {
            for (auto& [strKey, strCode] : m_mapBatch)
                m_mapStored.insert_or_assign(strKey, std::move(strCode));
            m_mapBatch.clear();
        }
        void Forget() { m_mapBatch.clear(); }
        std::map<std::string, std::string>& Stored() { return m_mapStored; }

    private:
        std::map<std::string, std::string> m_mapStored;
        std::map<std::string, std::string> m_mapBatch;
    };

    // Opens the views and reads what the catalogue holds (once per run).
    void Open();
    // The title key for a record: found, or added with the record's fields
    // (bAdded then true).
    CText FindOrAddTitle(const SRecord& record, bool& bAdded);
    // Writes what the record changes of a title found on file, and for any
    // title its owner (itself, where none is stored) and its count of
    // copies; bNewTitle: just added whole, only the count can change.
    // bCopyAdded: the record added a copy of the title.
    void UpdateTitle(const CText& strBrlk, const SRecord& record, bool bNewTitle, bool bCopyAdded);
    // The copies on file under a title, those of the batch under way too
    // (bCopyAdded: one was just added).
    long CountCopies(const CText& strBrlk, bool bCopyAdded);
    // Links the title to its author or subject; bNewTitle: the title has
    // no link yet.
    void LinkAuthor(const CText& strBrlk, const CText& strAuthor, bool bNewTitle);
    void LinkSubject(const CText& strBrlk, const CText& strSubject, bool bNewTitle);
    CText PublisherCode(const SRecord& record);
    // The next free title key, taken under the titles' logical lock, which
    // the batch holds from its first new title to its end (the numbering
    // rule of NumberedAdd.h, without a lock and log per title).
    CText NextTitleKey();
    void WriteCopy(const CText& strBrlk, const SRecord& record, bool bOnFile);

    std::vector<SRecord> m_aRecords;
    bool m_bOpen = false;
    std::unique_ptr<CCopyBarcode> m_pCopies;
    std::unique_ptr<CCopyBRLK> m_pCopiesByTitle;  // for counting a title's copies
    std::unique_ptr<CResBRLK> m_pTitles;       // updates, under the batch's log
    std::unique_ptr<CResBRLK> m_pTitleCodes;   // the title keys, for numbering
    std::unique_ptr<CHeldLogicalLock> m_pTitleNumbering;  // held by a batch that adds titles
    long m_nNextTitle = 0;                     // the next title number to try while it is held
    std::unique_ptr<CAuthorCode> m_pAuthorCodes;
    std::unique_ptr<CSubjectCode> m_pSubjectCodes;
    std::unique_ptr<CAuthorName> m_pAuthors;
    std::unique_ptr<CAutCatBRLK> m_pAuthorLinks;
    std::unique_ptr<CPublishName> m_pPublishers;
    std::unique_ptr<CPublishCode> m_pPublisherCodes;
    std::unique_ptr<CSubject> m_pSubjects;
    std::unique_ptr<CSubCatBRLK> m_pSubjectLinks;
    CCodes m_byIsbn;         // ISBN -> title key
    CCodes m_byTitle;        // title + TAB + first author -> title key
    CCodes m_authors;        // author name -> code
    CCodes m_publishers;     // publisher name and place -> code
    CCodes m_subjects;       // subject name -> code
    CCodes m_copyCounts;     // title key -> its copies on file, once counted
};
