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
//   410 a          series (a series record, one a name, and the title's
//                  link to it, as the series catalogue reads them)
//   606 a          subject (a subject heading and its link to the title)
//   690 a          class (CLASSN)
//   905 d, e       the call number's class and number parts (the copy's
//                  DEWCLASS and DEWSUFFIX, which the shelf order and the
//                  catalogues go by) and the call number the desk shows
//                  (CALLNO: the two parts as stored, a blank between)
//   906 a, s, b    the copy's barcode, status ("D" disposed; "C", on the
//                  shelf, is a blank status) and location (LOCATION)
//   995 a          accession date (RECEIVED)
// Tags without a field here are left out: 001, 091, 101, 102, 106, 205,
// 905 a, b, c and f, 982 and 986.
//
// A copy whose barcode is on file updates its title and itself and is never
// added twice; otherwise the title is found by ISBN, else by title and
// author, else added (with the next free title key). A new copy gets the
// resource loan category "A" and is a copy held here (ISLOCAL); a title
// owns itself (OWNER_BRLK, where none is stored) and counts the copies on
// file under it (COPY_COUNT), as the catalogues read them; a new title is
// written once, with the record's new copies and their count, in the
// batch of the record's first copy. What a record leaves empty keeps what
// is stored. Applying a file twice changes nothing the second time.
//
// Codes (titles, authors, publishers, subject headings, series) are
// numbered under their table's logical lock, held from a batch's first new
// code to the batch's end: a desk numbering meanwhile waits for the batch,
// rather than reading past the batch's records not yet committed and
// taking a code again. A title the batch writes stays locked to its end.
#pragma once

#include "outside/LoadFileApply.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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
class CSeries;
class CSeriesCode;
class CSerCatBRLK;

class CMarcLoad : public CLoadFileApply
{
public:
    CMarcLoad();
    ~CMarcLoad() override;

    // One copy of a record as the file gives it (a record without copies
    // as one without a barcode), with the line the record starts on and
    // where its copies are among those kept.
    struct SRecord
    {
        long nLine = 0;
        long nFirst = 0;  // the record's first copy
        long nEnd = 0;    // past its last copy
        CText strTitle, strAuthor, strIsbn, strPublisher, strPlace, strYear, strExtent, strSubject, strClass;
        CText strSeries;
        CText strBarcode, strStatus, strLocation, strCallClass, strCallNumber, strReceived, strPrice;
    };

    // The call number the desk shows for a copy whose class and number
    // parts are stored as given: the two, a blank between (either alone
    // when the other is empty).
    static CText CallNumber(const CText& strClass, const CText& strNumber);
    // The first part of a new series' code: the name's first three bytes,
    // cut back to a whole character, upper case, without blanks at its end,
    // "0" filling it to three.
    static CText SeriesCodePrefix(const CText& strName);

protected:
    bool Parse(const std::vector<CText>& aLines, long& nLine, CText& strFault) override;
    long GetRecordCount() const override { return static_cast<long>(m_aRecords.size()); }
    bool WriteRecord(long n) override;
    long GetRecordLine(long n) const override { return m_aRecords[static_cast<size_t>(n)].nLine; }
    void OnBatchCommitted() override;
    void OnBatchRolledBack() override;
    void OnBatchBegin() override;

private:
    // Names to codes (or titles to keys, or titles to counts) as stored,
    // and those the batch under way set, which a rolled-back batch takes
    // back.
    template <typename V>
    class CBatchMap
    {
    public:
        void Reserve(size_t n) { m_map.reserve(n); }
        [[nodiscard]] const V* Find(const std::string& strKey) const
        {
            auto it = m_map.find(strKey);
            return it == m_map.end() ? nullptr : &it->second;
        }
        // Also what was stored before the batch (Keep takes it back).
        void Stored(const std::string& strKey, V value) { m_map.emplace(strKey, std::move(value)); }
        void Add(const std::string& strKey, V value)
        {
            auto [it, bAdded] = m_map.try_emplace(strKey);
            // The key's text stays where it is while the entry lives.
            m_aUndo.push_back({&it->first, !bAdded, bAdded ? V() : std::move(it->second)});
            it->second = std::move(value);
        }
        // What the batch set stands (a count goes on from it).
        void Keep() { m_aUndo.clear(); }
        void Forget()
        {
            for (auto it = m_aUndo.rbegin(); it != m_aUndo.rend(); ++it)
            {
                const std::string strKey = *it->pKey;
                if (it->bWas)
                    m_map[strKey] = std::move(it->was);
                else
                    m_map.erase(strKey);
            }
            m_aUndo.clear();
        }

    private:
        std::unordered_map<std::string, V> m_map;
        // What the batch changed, in order: the key, and whether it was
        // there before and with what.
        struct SUndo
        {
            const std::string* pKey;
            bool bWas;
            V was;
        };
        std::vector<SUndo> m_aUndo;
    };
    using CCodes = CBatchMap<std::string>;

    // The numbering of one table's codes while a batch holds its logical
    // lock: whether the batch has looked for where the codes of digits
    // stand, the next number to try, and whether every number from it on
    // is known to be free (the highest code was found whole).
    struct SNumbering
    {
        std::unique_ptr<CHeldLogicalLock> pLock;
        bool bPositioned = false;
        long nNext = 0;
        bool bAboveAllFree = false;
    };

    // Record locks the batch under way holds on the titles it updates,
    // taken off when the batch ends however it ends.
    class CBatchLocks
    {
    public:
        CBatchLocks() = default;
        CBatchLocks(const CBatchLocks&) = delete;
        CBatchLocks& operator=(const CBatchLocks&) = delete;
        ~CBatchLocks() { Release(); }
        // Locks the record the view stands on; false when a desk holds it.
        bool Take(CDBView& view);
        void Release();

    private:
        std::vector<std::pair<CDBView*, long>> m_aHeld;
    };

    // Opens the views and reads what the catalogue holds (once per run).
    void Open();
    // The title key for a record: found, or added with the record's fields
    // (bAdded then true) counting nCopies copies.
    CText FindOrAddTitle(const SRecord& record, long nCopies, bool& bAdded);
    // Copies of record n's record after it (n its first) that are all new,
    // of barcodes of their own: those a new title is added with at once.
    long NewCopiesAfter(long n);
    // Writes what the record changes of a title found on file, its owner
    // (itself, where none is stored) and its count of copies. bCopyAdded:
    // the record added a copy of the title.
    void UpdateTitle(const CText& strBrlk, const SRecord& record, bool bCopyAdded);
    // The copies on file under a title, those of the batch under way too
    // (bCopyAdded: one was just added).
    long CountCopies(const CText& strBrlk, bool bCopyAdded);
    // Links the title to an author, subject or series (making the heading
    // when first met); bNewTitle: the title has no link yet.
    void LinkAuthor(const CText& strBrlk, const CText& strAuthor, bool bNewTitle);
    void LinkSubject(const CText& strBrlk, const CText& strSubject, bool bNewTitle);
    void LinkSeries(const CText& strBrlk, const CText& strSeries, bool bNewTitle);
    // Appends the link of links' kind unless the title has it already.
    void Link(CDBView& links, const char* pszKind, const char* pszCodeField, const CText& strBrlk,
              const CText& strCode, bool bNewTitle);
    CText PublisherCode(const SRecord& record);
    // The next free code of digits of a table (codes: a view of it in code
    // order), taken under the table's logical lock (asked of lockView),
    // which the batch then holds to its end.
    CText NextCode(SNumbering& numbering, CDBView& lockView, CDBView& codes, const char* pszField,
                   const char* pszWhat);
    // Takes the logical lock of numbering for the batch, if not held yet.
    void HoldNumbering(SNumbering& numbering, CDBView& lockView, const char* pszWhat);
    void WriteCopy(const CText& strBrlk, const SRecord& record, bool bOnFile);
    // New copies and titles wait to be written with the batch's others
    // (AppendLater): written before anything reads where they would be.
    void FlushCopies();
    void FlushTitles();
    // Seeks the copy of a barcode, one of the batch's own included.
    bool SeekCopy(const CText& strBarcode);
    // Ends what a batch holds.
    void EndBatch();

    std::vector<SRecord> m_aRecords;
    bool m_bOpen = false;
    // The first copy of the record whose copies were written with its new
    // title, by batches committed and by the batch under way.
    long m_nTitleWithCopies = -1;
    long m_nBatchTitleWithCopies = -1;
    CText m_strToday;  // DtoS of the day of the run, for the records made
    std::unique_ptr<CCopyBarcode> m_pCopies;
    std::unique_ptr<CCopyBRLK> m_pCopiesByTitle;  // for counting a title's copies
    std::unique_ptr<CResBRLK> m_pTitles;       // updates, under the batch's log
    std::unique_ptr<CResBRLK> m_pTitleCodes;   // the title keys, for numbering
    std::unique_ptr<CAuthorCode> m_pAuthorCodes;
    std::unique_ptr<CSubjectCode> m_pSubjectCodes;
    std::unique_ptr<CAuthorName> m_pAuthors;
    std::unique_ptr<CAutCatBRLK> m_pAuthorLinks;
    std::unique_ptr<CPublishName> m_pPublishers;
    std::unique_ptr<CPublishCode> m_pPublisherCodes;
    std::unique_ptr<CSubject> m_pSubjects;     // also holds the headings' numbering lock
    std::unique_ptr<CSubCatBRLK> m_pSubjectLinks;
    std::unique_ptr<CSeries> m_pSeries;
    std::unique_ptr<CSeriesCode> m_pSeriesCodes;
    std::unique_ptr<CSerCatBRLK> m_pSeriesLinks;
    // What a batch holds; after the views they are taken on, so that they
    // end first.
    SNumbering m_titleNumbering;
    SNumbering m_authorNumbering;
    SNumbering m_publisherNumbering;
    SNumbering m_headingNumbering;  // subject headings and series: one table
    CBatchLocks m_titleLocks;
    std::unordered_set<std::string> m_batchTitles;  // titles the batch may write without a lock
    std::unordered_set<std::string> m_laterTitles;    // new titles not yet written (AppendLater)
    std::unordered_set<std::string> m_laterBarcodes;  // barcodes of new copies not yet written
    std::unordered_map<std::string, long> m_mapSeriesNext;  // a series code's start -> its next number
    CCodes m_byIsbn;         // ISBN -> title key
    CCodes m_byTitle;        // title + TAB + first author -> title key
    CCodes m_authors;        // author name -> code
    CCodes m_publishers;     // publisher name and place -> code
    CCodes m_subjects;       // subject name -> code
    CCodes m_series;         // series name -> code
    CBatchMap<long> m_copyCounts;  // title key -> its copies on file, once counted
    // The title the batch linked last and the links it has (kind and code):
    // the records of one title mostly come together.
    std::string m_strLinkedTitle;
    std::vector<std::string> m_aTitleLinks;
};
