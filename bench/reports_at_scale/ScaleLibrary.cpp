// The big school's library, written through the engine in transactions of
// a few thousand records.
#include "ScaleLibrary.h"

#include "QORDB32/DBTransaction.h"
#include "testing/LibraryBuilder.h"
#include "QORDB32/LType.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "VUMAX32/LFineled.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLoan.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LMultipl.h"
#include "VUMAX32/LPublish.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubhead.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace scale
{

namespace
{

// Version of what Build writes: a change to it builds the library again.
constexpr int kBuilderVersion = 4;
// Records written per transaction while building.
constexpr long kBatch = 5000;

// Build picks a title's location with % 5, so the length and order of this list are part of the
// library's contents.
const char* const s_aLocations[] = {"LIB", "FIC", "REF", "JUN", "AV"};
// Build indexes this by position: 0 is the usual material, 1 and 2 go to certain title numbers.
const char* const s_aGmds[] = {"BK", "AV", "KT"};
// Twenty-one names, matching the literal % 21 in Build. A shorter list would be read past its end.
const char* const s_aSurnames[] = {"ADAMS",  "BROWN", "CARTER", "DAVIS",  "EVANS",  "FISHER", "GREEN",
                                   "HUGHES", "IRWIN", "JONES",  "KELLY",  "LEWIS",  "MORRIS", "NOLAN",
                                   "OWENS",  "PRICE", "QUINN",  "ROBERTS", "SMITH", "TURNER", "WALKER"};
// Eight names, matching the literal % 8 in Build.
const char* const s_aGiven[] = {"Pat", "Sam", "Alex", "Jo", "Kim", "Lee", "Max", "Ros"};
// Twenty-two letters, matching the % 22 in ClassLetter.
constexpr const char* kClassLetters = "ABCDEFGHIJKNOPQRSTUVXZ";

// A small fixed-seed generator: the same library on every machine.
class CRandom
{
public:
    explicit CRandom(unsigned long long nSeed) : m_n(nSeed) {}
    // Returns a number from 0 to n - 1 and moves the state on; n must be above zero.
    long Below(long n)
    {
        // Unsigned arithmetic wraps at 64 bits, which the generator relies on.
        m_n = m_n * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high bits are used because the low bits of such a generator repeat after short
        // periods. The shift leaves 31 bits, which fit a 32-bit long.
        return static_cast<long>((m_n >> 33) % static_cast<unsigned long long>(n));
    }

private:
    unsigned long long m_n;
};

// Writes nCount records into view in transactions of kBatch, fnFill
// setting the fields of record i (1..).
template <class TFill>
void Write(CDBViewOuter& view, long nCount, TFill fnFill)
{
    view.MustUse(1, 1);
    // With 12,000 records the batches start at 1, 5001 and 10001, and the last stops at 12,000.
    for (long nFirst = 1; nFirst <= nCount; nFirst += kBatch)
    {
        CDBTransaction transaction("build the library");
        for (long i = nFirst; i < nFirst + kBatch && i <= nCount; ++i)
        {
            // A record that can't be appended ends the process, rather than leaving a library with
            // fewer records than its sizes say.
            if (!view.AppendBlank())
                std::abort();
            // The fields are set between AppendBlank and ReplaceRecord, on the record just
            // appended.
            fnFill(i);
            view.ReplaceRecord();
        }
        transaction.Commit();
    }
    view.Close();
}

CText Dated(const CDate& date) { return date.DtoS(); }

// The product is cut to a whole number and then raised to nLeast: 20,000 at a scale of 0.0001 is
// 2, which becomes 20 if that is the least.
long Scaled(long n, double dScale, long nLeast) { return std::max(nLeast, static_cast<long>(n * dScale)); }

}  // namespace

// Reads KEL_BENCH_SCALE at each call and returns the default sizes or a scaled copy of them.
// Callers such as AddReservations rely on getting the sizes the library was built with, so the
// variable must not change in between.
SSizes Sizes()
{
    const char* psz = std::getenv("KEL_BENCH_SCALE");
    // atof gives 0 for text that isn't a number, and the test below then falls back to full size.
    const double d = psz && *psz ? std::atof(psz) : 1.0;
    SSizes s;
    if (d <= 0 || d == 1.0)
        return s;
    // The least values keep small libraries usable: Build divides by several of these counts, and
    // none may become 0. The number of roll classes isn't scaled.
    s.nTitles = Scaled(s.nTitles, d, 20);
    s.nCopies = Scaled(s.nCopies, d, 30);
    s.nBorrowers = Scaled(s.nBorrowers, d, 20);
    s.nHistory = Scaled(s.nHistory, d, 100);
    s.nLoans = Scaled(s.nLoans, d, 10);
    s.nFines = Scaled(s.nFines, d, 20);
    s.nAuthors = Scaled(s.nAuthors, d, 10);
    s.nSubjects = Scaled(s.nSubjects, d, 5);
    s.nSeries = Scaled(s.nSeries, d, 3);
    s.nPartOwners = Scaled(s.nPartOwners, d, 2);
    s.nDisposed = Scaled(s.nDisposed, d, 3);
    s.nOrders = Scaled(s.nOrders, d, 5);
    s.nReservations = Scaled(s.nReservations, d, 5);
    return s;
}

// A fixed day instead of the clock, so that the records and the dates in the twin queries agree
// whenever the benchmark runs.
CDate Today() { return CDate(10, 3, 2025); }

// Five years before Today(); loan history and fines are spread from here.
CDate HistoryStart() { return CDate(10, 3, 2020); }

// Pads the number to seven digits: ("C", 42) gives "C0000042".
std::string Numbered(const char* pszPrefix, long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%07ld", pszPrefix, n);
    return sz;
}

// 42 gives "T000042", seven characters, the width to which the twin queries pad BRLK.
std::string TitleCode(long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "T%06ld", n);
    return sz;
}

// Eight classes to a year from year 7: 1 gives "7A", 8 gives "7H" and 9 gives "8A". n counts from
// 1.
std::string RollCode(long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%ld%c", 7 + (n - 1) / 8, static_cast<char>('A' + (n - 1) % 8));
    return sz;
}

// Title 1 gets letter 7, 'H', and title 22 gets letter 0, 'A'. As 7 and 22 share no factor, 22
// titles in a row pass through the whole list, apart from multiples of 97.
char ClassLetter(long nTitle)
{
    if (nTitle % 97 == 0)
        return '8';  // a class number that counts under no letter
    return kClassLetters[(nTitle * 7) % 22];
}

// Writes the library table by table, reporting each group through pfnProgress first. Records refer
// to one another by codes computed from their numbers, not by lookups, so the formulas for a code
// must agree wherever it is written. A change to them needs a new kBuilderVersion.
void Build(const SSizes& s, void (*pfnProgress)(const char* pszTable))
{
    const CDate today = Today();
    const CDate first = HistoryStart();
    // The 30 days held back keep returns in the past: a copy comes back at most 22 days after it
    // was sent.
    const long nHistoryDays = today - first - 30;
    CLibraryBuilder builder;
    // One generator serves history, current loans and fines in that order. An added draw or a
    // moved section changes the records written after it.
    CRandom random(20250310);

    pfnProgress("categories, locations, material designations, roll classes");
    {
        CDBTransaction transaction("build the library");
        builder.AddBorrowerCategory("A");
        builder.AddLoanCategory("A", "Standard");
        builder.AddLoanCategory("S", "Short loan");
        builder.AddDueDateRule("A", "A", 14);
        builder.AddDueDateRule("A", "S", 3);
        builder.AddOverdueFineRule("A", "0.20");
        for (const char* psz : s_aLocations)
        {
            CLLocatn locations;
            CLibraryBuilder::AddRecord(locations, {{"LOCATION", psz}, {"DESC", CText("Location ") + psz}}, {});
        }
        for (const char* psz : s_aGmds)
        {
            CLGMD gmds;
            CLibraryBuilder::AddRecord(gmds, {{"GMDCODE", psz}, {"DESC", CText("Material ") + psz},
                                              {"BRIEFDESC", psz}}, {});
        }
        for (long i = 1; i <= s.nRollClasses; ++i)
        {
            CLRoll rolls;
            const std::string strCode = RollCode(i);
            CLibraryBuilder::AddRecord(rolls, {{"CODE", strCode.c_str()}, {"DESC", ("Roll class " + strCode).c_str()}},
                                       {});
        }
        // The titles below choose among these with % 50.
        for (long i = 1; i <= 50; ++i)
        {
            CLPublish publishers;
            // Dropping two characters of "P0000007" leaves the six-digit code "000007". Titles
            // build their PUBCODE the same way.
            CLibraryBuilder::AddRecord(publishers, {{"PUBCODE", Numbered("P", i).substr(2).c_str()},
                                                    {"PUBNAME_PLACE", ("Publisher " + std::to_string(i)).c_str()}}, {});
        }
        transaction.Commit();
    }

    pfnProgress("titles");
    {
        CLBibres titles;
        Write(titles, s.nTitles, [&](long i) {
            titles.Replace("BRLK", TitleCode(i).c_str());
            titles.Replace("TITLE", (std::string(s_aSurnames[i % 21]) + " and the " + std::to_string(i) +
                                     (i % 3 ? " stories" : " guide to everything"))
                                        .c_str());
            // The test for 7 comes first, so title 77, a multiple of both 7 and 11, gets index 1.
            titles.Replace("GMDCODE", s_aGmds[i % 7 == 0 ? 1 : i % 11 == 0 ? 2 : 0]);
            titles.Replace("PUBYEAR", std::to_string(1960 + i % 65).c_str());
            titles.Replace("PUBCODE", Numbered("P", 1 + i % 50).substr(2).c_str());
            // Title 1 gets "H101". The copies repeat this formula for DEWCLASS, so a title and its
            // copies carry the same class.
            titles.Replace("CLASSN", (std::string(1, ClassLetter(i)) + std::to_string(100 + i % 900)).c_str());
            titles.Replace("DEWSUFFIX", std::string(s_aSurnames[i % 21]).substr(0, 3).c_str());
            titles.Replace("ISBN", ("978" + std::to_string(1000000000L + i)).c_str());
            titles.Replace("EDITION", i % 5 ? "1st" : "2nd");
            titles.Replace("DATEADDED", Dated(first - (i % 2000)));
            // Its own copies: the catalogues reach a title's copies by it.
            titles.Replace("OWNER_BRLK", TitleCode(i).c_str());
            // Agrees with the way the copies are dealt out below: with 25 copies of 10 titles,
            // title 5 has (25 - 5) / 10 + 1 = 3 and title 6 has 2. It counts on there being at
            // least as many copies as titles.
            titles.Replace("COPY_COUNT", (s.nCopies - i) / s.nTitles + 1);
        });
    }

    pfnProgress("authors, subjects, series, topics and parts");
    {
        CLAuthor authors;
        Write(authors, s.nAuthors, [&](long i) {
            // 42 becomes "0000042" and then "000042", the six characters used for author and
            // subject codes.
            authors.Replace("AUTCODE", Numbered("", i).substr(1).c_str());
            authors.Replace("AUTNAME", (std::string(s_aSurnames[i % 21]) + ", " + s_aGiven[i % 8] + " " +
                                        std::to_string(i))
                                           .c_str());
        });
        CLAutCat authorLinks;
        Write(authorLinks, s.nTitles + s.nTitles / 4, [&](long i) {
            // The first nTitles links give each title an author; the rest go to titles 4, 8, 12
            // and so on as additional links.
            const long nTitle = i <= s.nTitles ? i : (i - s.nTitles) * 4;
            authorLinks.Replace("BRLK", TitleCode(nTitle).c_str());
            authorLinks.Replace("AUTCODE", Numbered("", 1 + (nTitle * 13 + i / s.nTitles) % s.nAuthors).substr(1).c_str());
        });
        CLSubhead headings;
        const long nTopics = 20;
        Write(headings, s.nSubjects + s.nSeries + nTopics, [&](long i) {
            // Headings are numbered in three runs: subjects, then series, then topics. The links
            // below find a series or topic by adding the sizes of the runs before it.
            const char* pszType = i <= s.nSubjects ? "S" : i <= s.nSubjects + s.nSeries ? "R" : "T";
            headings.Replace("SUBCODE", Numbered("", i).substr(1).c_str());
            headings.Replace("SUBTYPE", pszType);
            headings.Replace("SUBNAME", (std::string(*pszType == 'S' ? "Subject " : *pszType == 'R' ? "Series " : "Topic ") +
                                         s_aSurnames[i % 21] + " " + std::to_string(i))
                                            .c_str());
        });
        // Every title has a subject; one in four a series; one in ten a topic.
        CLSubCat links;
        const long nSeriesLinks = s.nTitles / 4;
        const long nTopicLinks = s.nTitles / 10;
        Write(links, s.nTitles + nSeriesLinks + nTopicLinks, [&](long i) {
            long nTitle = i;
            long nHeading = 1 + (i * 7) % s.nSubjects;
            const char* pszType = "S";
            // The last run of links is tested first, because its numbers would also pass the test
            // for series.
            if (i > s.nTitles + nSeriesLinks)
            {
                nTitle = (i - s.nTitles - nSeriesLinks) * 10;
                // With 100 subjects and 10 series, title 10 gets heading 100 + 10 + 1 + 10 = 121,
                // inside the topics' run of 111 to 130.
                nHeading = s.nSubjects + s.nSeries + 1 + nTitle % nTopics;
                pszType = "T";
            }
            else if (i > s.nTitles)
            {
                nTitle = (i - s.nTitles) * 4;
                // With the same sizes, title 4 gets heading 100 + 1 + 4 = 105, inside the series'
                // run of 101 to 110.
                nHeading = s.nSubjects + 1 + nTitle % s.nSeries;
                pszType = "R";
            }
            links.Replace("BRLK", TitleCode(nTitle).c_str());
            links.Replace("SUBCODE", Numbered("", nHeading).substr(1).c_str());
            links.Replace("SUBSER", pszType);
        });
        CLMultipl parts;
        Write(parts, s.nPartOwners * 3, [&](long i) {
            // Three records in a row share an owner, and owners are evenly spaced: with 100 titles
            // and 10 owners, records 1 to 3 belong to title 1 and records 4 to 6 to title 11.
            const long nOwner = 1 + ((i - 1) / 3) * (s.nTitles / s.nPartOwners);
            parts.Replace("OWNER", TitleCode(nOwner).c_str());
            parts.Replace("OWNED", TitleCode(1 + (nOwner + i) % s.nTitles).c_str());
        });
    }

    pfnProgress("copies");
    {
        CLBaritem copies;
        Write(copies, s.nCopies, [&](long i) {
            // Copies are dealt to the titles in turn: with 10 titles, copies 1, 11 and 21 belong
            // to title 1. The loan history repeats this formula to find a copy's title.
            const long nTitle = 1 + (i - 1) % s.nTitles;
            copies.Replace("BARCODE", Numbered("C", i).c_str());
            copies.Replace("BRLK", TitleCode(nTitle).c_str());
            copies.Replace("LOANSTATUS", i % 20 == 0 ? "S" : "A");
            // Taken from the title's number, so the copies of a title share a location.
            copies.Replace("LOCATION", s_aLocations[nTitle % 5]);
            copies.Replace("DEWCLASS", (std::string(1, ClassLetter(nTitle)) + std::to_string(100 + nTitle % 900)).c_str());
            copies.Replace("DEWSUFFIX", std::string(s_aSurnames[nTitle % 21]).substr(0, 3).c_str());
            copies.Replace("REFNO", Numbered("A", i).c_str());
            // Received dates rise with the copy number, from almost ten years back to yesterday
            // for the last copy, so accession numbers and dates run in the same order.
            copies.Replace("RECEIVED", Dated(today - (s.nCopies - i) * 3650 / s.nCopies - 1));
            copies.Replace("COST", 5.0 + static_cast<double>(i % 60));
            copies.Replace("COPYNUM", static_cast<long>(1 + (i - 1) / s.nTitles));
            copies.Replace("SUPCODE", Numbered("S", 1 + i % 20).substr(2).c_str());
            copies.Replace("ORDERNO", Numbered("O", 1 + i % s.nOrders).c_str());
            // Acquisition batches of fifty copies, each with its invoice.
            copies.Replace("BATCHNO", std::to_string(10000 + (i - 1) / 50).c_str());
            copies.Replace("BATCHINVNO", ("INV" + std::to_string(10000 + (i - 1) / 50)).c_str());
            // With 200 copies and 10 disposed, every twentieth copy is marked. The division must
            // not give 0, so there can't be more disposed copies than copies.
            if (i % (s.nCopies / s.nDisposed) == 0)
            {
                copies.Replace("STATUS", "D");
                copies.Replace("DISPMISS", Dated(today - 1 - i % 700));
            }
            else
                copies.Replace("STATUS", "A");
        });
    }

    pfnProgress("borrowers");
    {
        CLBorrow borrowers;
        const CText strToday = Dated(today);
        // AddYear is called on a copy, as today is const and is needed again below.
        const CText strExpiry = Dated(CDate(today).AddYear(1));
        Write(borrowers, s.nBorrowers, [&](long i) {
            borrowers.Replace("BARCODE", Numbered("B", i).c_str());
            borrowers.Replace("INTEXT", "D");
            borrowers.Replace("SURNAME", s_aSurnames[(i * 5) % 21]);
            borrowers.Replace("GIVENNAME", (std::string(s_aGiven[i % 8]) + " " + std::to_string(i)).c_str());
            // Sex and school year follow from the borrower's number, and the loan records below
            // work them out again with the same formulas.
            borrowers.Replace("SEX", i % 2 ? "F" : "M");
            borrowers.Replace("GROUPCODE", RollCode(1 + i % s.nRollClasses).c_str());
            borrowers.Replace("SCHYEAR_CODE", std::to_string(7 + i % 6).c_str());
            borrowers.Replace("BORRCAT", "A");
            borrowers.Replace("MEMBSTART", strToday);
            borrowers.Replace("MEMSINCE", strToday);
            borrowers.Replace("EXPIRY", strExpiry);
            borrowers.Replace("DATEADDED", Dated(today - i % 1500));
            for (const char* psz : {"LIMITCAT1", "LIMITCAT2", "LIMITCAT3", "LIMITCAT4", "LIMITCAT5"})
                borrowers.Replace(psz, "9999");
        });
    }

    pfnProgress("loan history");
    {
        CLLoanhis history;
        Write(history, s.nHistory, [&](long i) {
            const long nCopy = 1 + random.Below(s.nCopies);
            const long nBorrower = 1 + random.Below(s.nBorrowers);
            // Sent dates rise with i, so the history is written in date order.
            const CDate sent = first + (i - 1) * nHistoryDays / s.nHistory;
            const CDate due = sent + 14;
            // Back 3 to 22 days after it was sent; with 14 days allowed, 8 of the 20 possible
            // values are late.
            const CDate back = sent + 3 + random.Below(20);
            history.Replace("BARCODE", Numbered("C", nCopy).c_str());
            history.Replace("BRLK", TitleCode(1 + (nCopy - 1) % s.nTitles).c_str());
            history.Replace("BORRCODE", Numbered("B", nBorrower).c_str());
            history.Replace("SENT", Dated(sent));
            // One record in twelve is a renewal: no due date of its own.
            if (i % 12 != 0)
                history.Replace("ACTUAL", Dated(due));
            // The return date goes into DUEDATE and the date due into ACTUAL, whatever the names
            // suggest. The twins of 641 and 642 read the columns this way.
            history.Replace("DUEDATE", Dated(back));
            history.Replace("LOANTYPE", "A");
            history.Replace("RLC", "A");
            history.Replace("BLC", "A");
            history.Replace("GMDCODE", "BK");
            history.Replace("SCHYEAR", std::to_string(7 + nBorrower % 6).c_str());
            history.Replace("SEX", nBorrower % 2 ? "F" : "M");
        });
    }

    pfnProgress("current loans");
    {
        CLLoan loans;
        Write(loans, s.nLoans, [&](long i) {
            // Stepping by 19 gives separate loans separate copies as long as the number of copies
            // isn't a multiple of 19 and isn't below the number of loans.
            const long nCopy = 1 + (i * 19) % s.nCopies;
            const long nBorrower = 1 + random.Below(s.nBorrowers);
            // Lent 1 to 60 days ago, so loans older than 14 days are overdue on Today().
            const CDate lent = today - 1 - i % 60;
            loans.Replace("BARCODE", Numbered("C", nCopy).c_str());
            loans.Replace("BORRCODE", Numbered("B", nBorrower).c_str());
            loans.Replace("LENT", Dated(lent));
            loans.Replace("DUEDATE", Dated(lent + 14));
            loans.Replace("LOANTYPE", "A");
            loans.Replace("RLC", "A");
            loans.Replace("BLC", "A");
            loans.Replace("UPDATED", "N");
            loans.Replace("GMDCODE", "BK");
            loans.Replace("SCHYEAR", std::to_string(7 + nBorrower % 6).c_str());
            loans.Replace("SEX", nBorrower % 2 ? "F" : "M");
        });
    }

    pfnProgress("fines");
    {
        CLFineled fines;
        Write(fines, s.nFines, [&](long i) {
            const long nBorrower = 1 + random.Below(s.nBorrowers);
            fines.Replace("BORRCODE", Numbered("B", nBorrower).c_str());
            // Spread evenly over the history like the loans, which is what lets a date range of
            // report 640 stand for a number of fines.
            fines.Replace("DATE", Dated(first + (i - 1) * nHistoryDays / s.nFines));
            const bool bPayment = i % 4 == 0;
            // Every fourth entry is a payment and fills CREDIT, the others DEBIT. Amounts run from
            // 0.20 to 5.00.
            fines.Replace(bPayment ? "CREDIT" : "DEBIT", 0.2 * static_cast<double>(1 + i % 25));
            fines.Replace("DESC", bPayment ? "Payment" : "Overdue fine");
            fines.Replace("ITEM", Numbered("C", 1 + random.Below(s.nCopies)).c_str());
            fines.Replace("EVENT", bPayment ? "P" : "O");
        });
    }
}

// Names the folder after the builder version and three of the sizes, so a library of another scale
// or version gets a folder of its own. A change to a size that isn't in the name needs a new
// kBuilderVersion.
std::filesystem::path CacheFolder(const SSizes& s, const std::filesystem::path& exeFolder)
{
    const char* psz = std::getenv("KEL_BENCH_CACHE");
    // An empty KEL_BENCH_CACHE counts as unset, and the folder then lies beside the program.
    const std::filesystem::path base = psz && *psz ? std::filesystem::path(psz) : exeFolder;
    char sz[128];
    std::snprintf(sz, sizeof sz, "reports-at-scale-v%d-%ld-%ld-%ld", kBuilderVersion, s.nCopies, s.nHistory,
                  s.nFines);
    return base / sz;
}

}  // namespace scale
