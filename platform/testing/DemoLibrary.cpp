#include "testing/DemoLibrary.h"

#include "testing/LibraryBuilder.h"

#include "QORDB32/DBTransaction.h"
#include "QORDB32/Date.h"
#include "QORDB32/L5Appl.h"
#include "QORDB32/LOverFlw.h"
#include "QORDB32/LUdborr.h"
#include "QORDB32/QorException.h"
#include "VUMAX32/LArticle.h"
#include "VUMAX32/LAutCat.h"
#include "VUMAX32/LAuthor.h"
#include "VUMAX32/LBibjnl.h"
#include "VUMAX32/LCanOrd.h"
#include "VUMAX32/LFinelog.h"
#include "VUMAX32/LGMD.h"
#include "VUMAX32/LLoanhis.h"
#include "VUMAX32/LLocatn.h"
#include "VUMAX32/LLucodes.h"
#include "VUMAX32/LMemtype.h"
#include "VUMAX32/LOrder.h"
#include "VUMAX32/LOrdhist.h"
#include "VUMAX32/LPeriod.h"
#include "VUMAX32/LPersub.h"
#include "VUMAX32/LReceipt.h"
#include "VUMAX32/LReceiptLine.h"
#include "VUMAX32/LRoll.h"
#include "VUMAX32/LSDI.h"
#include "VUMAX32/LSchyr.h"
#include "VUMAX32/LSubCat.h"
#include "VUMAX32/LSubdis.h"
#include "VUMAX32/LSubhead.h"
#include "VUMAX32/LSupplr.h"
#include "VUMAX32/LWish.h"
#include "win/Path.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr int kBorrowers = 20;
constexpr int kStaff = 3;          // the last three borrowers
constexpr int kTitles = 40;        // the books; the periodical's title comes after them
constexpr int kCopies = 100;       // 2001 to 2100, lent at the desk
constexpr int kHistory = 48;       // loans returned over the last four months
constexpr int kFirstBatch = 60;    // copies that came in the first batch
constexpr int kNewTitle = 24;      // a title added this week, of a subject a teacher asked for
constexpr int kPaidFineLoan = 16;  // the returned loan whose fine was paid (1005's, three days late)
constexpr const char* kPaidFine = "0.60";  // three days at 0.20

struct SBorrower
{
    const char* pszSurname;
    const char* pszGivenName;
    const char* pszSex;
    const char* pszHouse;  // the first user-defined borrower field
};
const SBorrower kBorrowerList[kBorrowers] = {
    {"Adams", "Amy", "F", "Red"},       {"Baker", "Ben", "M", "Blue"},     {"Clarke", "Chloe", "F", "Green"},
    {"Dawson", "Daniel", "M", "Red"},   {"Evans", "Emma", "F", "Blue"},    {"Foster", "Finn", "M", "Green"},
    {"Grant", "Grace", "F", "Red"},     {"Hughes", "Harry", "M", "Blue"},  {"Irwin", "Isla", "F", "Green"},
    {"Jones", "Jack", "M", "Red"},      {"Kemp", "Kate", "F", "Blue"},     {"Lewis", "Liam", "M", "Green"},
    {"Morgan", "Mia", "F", "Red"},      {"Nolan", "Noah", "M", "Blue"},    {"Owens", "Olivia", "F", "Green"},
    {"Parker", "Peter", "M", "Red"},    {"Quinn", "Ruby", "F", "Blue"},    {"Reid", "Sam", "M", "Green"},
    {"Shaw", "Tara", "F", "Red"},       {"Turner", "Will", "M", "Blue"}};
// Students' roll classes (the first digit is the scholastic year), then the
// staff's departments.
const char* const kRollClasses[] = {"7A", "7B", "8A", "8B", "9A"};
const char* const kDepartments[kStaff] = {"SCI", "ENG", "LIB"};

struct SCode
{
    const char* pszCode;
    const char* pszName;
};
const SCode kAuthors[] = {
    {"A01", "Marsh, Helen"},         {"A02", "Burnett, Frances Hodgson"}, {"A03", "Brown, Tom"},
    {"A04", "Okafor, David"},        {"A05", "Stevenson, Robert Louis"},  {"A06", "Lindqvist, Sara"},
    {"A07", "Alcott, Louisa May"},   {"A08", "Patel, Ravi"},              {"A09", "Wells, H. G."},
    {"A10", "Moreau, Claire"},       {"A11", "Sewell, Anna"},             {"A12", "Spyri, Johanna"},
    {"A13", "Barrie, J. M."},        {"A14", "Kipling, Rudyard"},         {"A15", "Carroll, Lewis"},
    {"A16", "Grahame, Kenneth"},     {"A17", "Defoe, Daniel"},            {"A18", "Montgomery, L. M."},
    {"A19", "London, Jack"},         {"A20", "Nesbit, E."},               {"A21", "Porter, Eleanor H."}};
const SCode kSubjects[] = {
    {"S01", "GEOGRAPHY"},       {"S02", "EARTH SCIENCES"},  {"S03", "ASTRONOMY"},      {"S04", "PHYSICS"},
    {"S05", "ANIMALS"},         {"S06", "PLANTS"},          {"S07", "HUMAN BODY"},     {"S08", "HISTORY"},
    {"S09", "MATHEMATICS"},     {"S10", "ENGLISH LANGUAGE"}, {"S11", "ADVENTURE STORIES"}, {"S12", "FAMILY STORIES"},
    {"S13", "FANTASY"},         {"S14", "ANIMAL STORIES"}};
const SCode kSeries[] = {
    {"R01", "YOUNG EXPLORERS"}, {"R02", "SCIENCE STARTERS"}, {"R03", "HISTORY ALIVE"}, {"R04", "CHILDREN'S CLASSICS"}};
// Shelf locations; each code fills the field's three characters, as the
// loan activity worksheet matches a copy's location at the field's width.
const SCode kLocations[] = {{"FIC", "Fiction"}, {"NFC", "Non-fiction"}, {"REF", "Reference"}, {"PER", "Periodicals"}};
// The loan activity worksheet's collections by title (six characters at most).
const char* const kCollections[] = {"Story", "Facts", "Ref"};

struct STitle
{
    const char* pszTitle;
    const char* pszAuthor;   // code; "" none
    const char* pszSubject;  // code
    const char* pszClass;    // shelf classification; "F" fiction
    const char* pszLetter;   // the title's class letter, which the statistics count by
    const char* pszSeries;   // code; "" none
    const char* pszPart;     // the title's part of its series
    const char* pszYear;
    const char* pszLocation;
};
const STitle kTitleList[kTitles] = {
    {"Rivers of the world", "A01", "S01", "551.48", "K", "R01", "1", "2015", "NFC"},
    {"The secret garden", "A02", "S12", "F", "I", "R04", "", "1911", "FIC"},
    {"A first atlas", "A03", "S01", "912", "K", "", "", "2019", "REF"},
    {"Volcanoes", "A04", "S02", "551.21", "P", "R01", "2", "2016", "NFC"},
    {"Treasure island", "A05", "S11", "F", "I", "R04", "", "1883", "FIC"},
    {"The solar system", "A06", "S03", "523.2", "P", "R02", "1", "2018", "NFC"},
    {"Little women", "A07", "S12", "F", "I", "R04", "", "1868", "FIC"},
    {"Birds of the coast", "A08", "S05", "598", "Q", "", "", "2012", "NFC"},
    {"Number puzzles", "A03", "S09", "793.74", "O", "", "", "2020", "NFC"},
    {"The time machine", "A09", "S13", "F", "I", "", "", "1895", "FIC"},
    {"Ancient Egypt", "A10", "S08", "932", "K", "R03", "1", "2014", "NFC"},
    {"Black beauty", "A11", "S14", "F", "I", "R04", "", "1877", "FIC"},
    {"Rocks and minerals", "A04", "S02", "552", "P", "R01", "3", "2016", "NFC"},
    {"Heidi", "A12", "S12", "F", "I", "", "", "1881", "FIC"},
    {"The human body", "A08", "S07", "612", "R", "", "", "2017", "NFC"},
    {"Kidnapped", "A05", "S11", "F", "I", "", "", "1886", "FIC"},
    {"Weather and climate", "A01", "S02", "551.6", "P", "R01", "4", "2013", "NFC"},
    {"Peter Pan", "A13", "S13", "F", "I", "R04", "", "1911", "FIC"},
    {"Insects up close", "A08", "S05", "595.7", "Q", "", "", "2018", "NFC"},
    {"The jungle book", "A14", "S14", "F", "I", "R04", "", "1894", "FIC"},
    {"Castles", "A10", "S08", "940.1", "K", "R03", "2", "2015", "NFC"},
    {"Alice in wonderland", "A15", "S13", "F", "I", "R04", "", "1865", "FIC"},
    {"Electricity", "A06", "S04", "537", "O", "R02", "2", "2019", "NFC"},
    {"The wind in the willows", "A16", "S14", "F", "I", "R04", "", "1908", "FIC"},
    {"Dinosaurs", "A04", "S02", "567.9", "Q", "", "", "2021", "NFC"},
    {"Robinson Crusoe", "A17", "S11", "F", "I", "", "", "1719", "FIC"},
    {"The ocean floor", "A01", "S01", "551.46", "P", "R01", "5", "2017", "NFC"},
    {"Anne of Green Gables", "A18", "S12", "F", "I", "", "", "1908", "FIC"},
    {"Simple machines", "A06", "S04", "621.8", "T", "R02", "3", "2016", "NFC"},
    {"White fang", "A19", "S14", "F", "I", "", "", "1906", "FIC"},
    {"Mountains", "A01", "S01", "551.43", "P", "", "", "2014", "NFC"},
    {"The railway children", "A20", "S12", "F", "I", "", "", "1906", "FIC"},
    {"Plants and seeds", "A08", "S06", "581", "Q", "R02", "4", "2015", "NFC"},
    {"Five children and it", "A20", "S13", "F", "I", "", "", "1902", "FIC"},
    {"The Romans", "A10", "S08", "937", "K", "R03", "3", "2016", "NFC"},
    {"Pollyanna", "A21", "S12", "F", "I", "", "", "1913", "FIC"},
    {"Maps and compasses", "A03", "S01", "912.01", "K", "", "", "2018", "NFC"},
    {"The call of the wild", "A19", "S14", "F", "I", "", "", "1903", "FIC"},
    {"Light and colour", "A06", "S04", "535", "O", "R02", "5", "2020", "NFC"},
    {"A school dictionary", "", "S10", "423", "H", "", "", "2022", "REF"}};

// Copies past the hundred at the desk: one gone missing, two disposed of,
// each of a title the desk walk does not use.
struct SGoneCopy
{
    const char* pszBarcode;
    int nTitle;
    const char* pszStatus;  // "M" missing, "D" disposed
    long nDaysAgo;          // since it went missing or was disposed of
};
const SGoneCopy kGoneCopies[] = {{"2101", 0, "M", 40}, {"2102", 2, "D", 20}, {"2103", 13, "D", 20}};

// The periodical: its catalogue title follows the books'; three issues of
// it are on the shelf, the oldest two kept past their three months.
constexpr const char* kPeriodical = "YSCI";
constexpr const char* kPeriodicalTitle = "Young Scientist";
const char* const kIssueCopies[] = {"3001", "3002", "3003"};  // issued five, four and two months ago

CText Number(long n)
{
    CText str;
    str.FromInt(static_cast<int>(n));
    return str;
}

CText Borrower(int nIndex) { return Number(1001 + nIndex); } // 0 .. 19
CText Copy(int nIndex) { return Number(2001 + nIndex); }     // 0 .. 99
CText Title(int nIndex) { return CText("T") + Number(101 + nIndex); }  // 0 .. 40, 40 the periodical's
int TitleOfCopy(int nCopy) { return nCopy * kTitles / kCopies; }
bool IsStaff(int nBorrower) { return nBorrower >= kBorrowers - kStaff; }
bool IsShortLoan(int nCopy) { return nCopy % 10 == 9; }

// The call number's suffix: the author's surname, else the title, in three
// capitals.
CText Suffix(const STitle& title)
{
    CText strFrom = title.pszTitle;
    for (const SCode& author : kAuthors)
        if (CText(author.pszCode) == title.pszAuthor)
            strFrom = author.pszName;
    return strFrom.Left(3).Upper();
}

void Add(CDBViewOuter&& table, const CFieldValues& aFields)
{
    CLibraryBuilder::AddRecord(table, aFields, {});
}

// The first day of the month nMonths from today's.
CDate FirstOfMonth(const CDate& today, int nMonths)
{
    CDate first(1, today.GetMonth(), today.GetYear());
    first.AddMonth(nMonths);
    return first;
}

void AddBorrowers(CLibraryBuilder& library, const CDate& today)
{
    library.SetParameter("UDBorrPrompt1", "House");
    Add(CLMemtype(), {{"CODE", "STU"}, {"DESC", "Student"}, {"PERIOD", "1"}, {"UNIT", "Y"}});
    Add(CLMemtype(), {{"CODE", "STF"}, {"DESC", "Staff"}, {"PERIOD", "1"}, {"UNIT", "Y"}});
    for (const char* pszYear : {"7", "8", "9"})
        Add(CLSchyr(), {{"CODE", pszYear}, {"DESC", CText("Year ") + pszYear}});
    for (const char* pszClass : kRollClasses)
        Add(CLRoll(), {{"CODE", pszClass}, {"DESC", CText("Class ") + pszClass}});
    for (const auto& [pszCode, pszDesc] : {std::pair{"SCI", "Science"}, {"ENG", "English"}, {"LIB", "Library"}})
        Add(CLRoll(), {{"CODE", pszCode}, {"DESC", pszDesc}});

    for (int i = 0; i < kBorrowers; ++i)
    {
        const SBorrower& borrower = kBorrowerList[i];
        const bool bStaff = IsStaff(i);
        const char* pszGroup = bStaff ? kDepartments[i - (kBorrowers - kStaff)] : kRollClasses[i % 5];
        // Every third joined a year ago and renewed ten days ago; the rest
        // joined over the last weeks.
        const CDate joined = i % 3 == 0 ? today - 365 : today - 5 * (i % 6);
        const CDate since = i % 3 == 0 ? today - 10 : joined;
        library.AddBorrower(Borrower(i).c_str(), {{"SURNAME", borrower.pszSurname},
                                                  {"GIVENNAME", borrower.pszGivenName},
                                                  {"SEX", borrower.pszSex},
                                                  {"INTEXT", bStaff ? "F" : "D"},
                                                  {"BORRCAT", bStaff ? "S" : "A"},
                                                  {"MEMTYPE", bStaff ? "STF" : "STU"},
                                                  {"GROUPCODE", pszGroup},
                                                  {"SCHYEAR_CODE", bStaff ? "" : CText(pszGroup).Left(1)},
                                                  {"MEMBSTART", joined.DtoS()},
                                                  {"MEMSINCE", since.DtoS()},
                                                  {"DATEADDED", joined.DtoS()}});
        Add(CLUdborr(), {{"BARCODE", Borrower(i)}, {"PROMPT1", borrower.pszHouse}});
    }
}

// The headings the catalogues list: authors, subjects and series, and each
// title's links to them.
void AddHeadings()
{
    for (const SCode& author : kAuthors)
        Add(CLAuthor(), {{"AUTCODE", author.pszCode}, {"AUTNAME", author.pszName}});
    for (const SCode& subject : kSubjects)
        Add(CLSubhead(), {{"SUBTYPE", "S"}, {"SUBCODE", subject.pszCode}, {"SUBNAME", subject.pszName}});
    for (const SCode& series : kSeries)
        Add(CLSubhead(), {{"SUBTYPE", "R"}, {"SUBCODE", series.pszCode}, {"SUBNAME", series.pszName}});
    CLOverFlw parts;
    if (!parts.Use(1, 1))
        throw CQorException(4, "Unable to open the overflow table", "Demo library");
    for (int i = 0; i < kTitles; ++i)
    {
        const STitle& title = kTitleList[i];
        if (*title.pszAuthor)
            Add(CLAutCat(), {{"AUTCODE", title.pszAuthor}, {"BRLK", Title(i)}});
        Add(CLSubCat(), {{"SUBSER", "S"}, {"SUBCODE", title.pszSubject}, {"BRLK", Title(i)}});
        if (*title.pszSeries)
        {
            Add(CLSubCat(), {{"SUBSER", "R"}, {"SUBCODE", title.pszSeries}, {"BRLK", Title(i)}});
            // A title's part of its series is kept under its key and the series'.
            if (*title.pszPart)
                parts.SetOFlow((Title(i).Pad(7) + CText(title.pszSeries).Pad(6)).c_str(),
                               (CText("Vol. ") + title.pszPart).c_str());
        }
    }
    parts.Close();
}

// The titles and their copies: every title owns itself and counts its
// copies, as a title and its copies added at the catalogue screens do (the
// catalogue reports find a title's copies under its owner and pass over a
// title without). The call number is kept in its parts too, which the
// shelf order and the catalogue reports go by.
void AddCatalogue(CLibraryBuilder& library, const CDate& today)
{
    Add(CLGMD(), {{"GMDCODE", "B"}, {"DESC", "Book"}, {"BRIEFDESC", "Book"}});
    Add(CLGMD(), {{"GMDCODE", "TE"}, {"DESC", "Periodical"}, {"BRIEFDESC", "Periodical"}});
    for (const SCode& location : kLocations)
        Add(CLLocatn(), {{"LOCATION", location.pszCode}, {"DESC", location.pszName}});

    int anCopies[kTitles] = {};
    for (int i = 0; i < kCopies; ++i)
        ++anCopies[TitleOfCopy(i)];
    for (const SGoneCopy& copy : kGoneCopies)
        ++anCopies[copy.nTitle];
    for (int i = 0; i < kTitles; ++i)
    {
        const STitle& title = kTitleList[i];
        // Titles came with their copies' batch; one arrived this week.
        const long nAddedDaysAgo = i == kNewTitle ? 3 : i < TitleOfCopy(kFirstBatch) ? 300 : 60;
        library.AddTitle(Title(i).c_str(), title.pszTitle,
                         {{"OWNER_BRLK", Title(i)},
                          {"COPY_COUNT", Number(anCopies[i])},
                          {"GMDCODE", "B"},
                          {"CLASSN", title.pszLetter},
                          {"PUBYEAR", title.pszYear},
                          {"DEWSUFFIX", Suffix(title)},
                          {"DATEADDED", (today - nAddedDaysAgo).DtoS()}});
    }

    // The copies came in two batches, the second this term; every tenth is
    // a short loan.
    auto copyFields = [&](int nIndex, int nTitle) -> CFieldValues {
        const STitle& title = kTitleList[nTitle];
        const bool bFirstBatch = nIndex < kFirstBatch;
        return {{"ISLOCAL", "T"},
                {"CALLNO", CText(title.pszClass) + " " + Suffix(title)},
                {"DEWCLASS", title.pszClass},
                {"DEWSUFFIX", Suffix(title)},
                {"LOCATION", title.pszLocation},
                {"REFNO", Number(10001 + nIndex)},
                {"BATCHNO", bFirstBatch ? "B01" : "B02"},
                {"BATCHINVNO", bFirstBatch ? "INV-3301" : "INV-4127"},
                {"RECEIVED", (today - (bFirstBatch ? 300 : 60)).DtoS()},
                {"SUPCODE", "BOOKS"},
                {"COST", *title.pszClass == 'F' ? "9.99" : "14.95"}};
    };
    for (int i = 0; i < kCopies; ++i)
    {
        CFieldValues aFields = copyFields(i, TitleOfCopy(i));
        aFields.emplace_back("LOANSTATUS", IsShortLoan(i) ? "S" : "A");
        library.AddCopy(Copy(i).c_str(), Title(TitleOfCopy(i)).c_str(), aFields);
    }
    for (const SGoneCopy& copy : kGoneCopies)
    {
        CFieldValues aFields = copyFields(static_cast<int>(&copy - kGoneCopies) + kCopies, copy.nTitle);
        aFields.emplace_back("STATUS", copy.pszStatus);
        aFields.emplace_back("DISPMISS", (today - copy.nDaysAgo).DtoS());
        library.AddCopy(copy.pszBarcode, Title(copy.nTitle).c_str(), aFields);
    }
}

// A periodical with its supplier, its subscription for the coming year,
// issues on the shelf and an article indexed in one of them.
void AddPeriodical(CLibraryBuilder& library, const CDate& today)
{
    Add(CLSupplr(), {{"SUPCODE", "NEWS"}, {"SUPNAME", "Town Newsagency"}, {"ADDR1", "4 High Street"}, {"LEAD", "7"}});
    const CText strTitle = Title(kTitles);
    library.AddTitle(strTitle.c_str(), kPeriodicalTitle,
                     {{"OWNER_BRLK", strTitle},
                      {"COPY_COUNT", Number(static_cast<long>(std::size(kIssueCopies)))},
                      {"GMDCODE", "TE"},
                      {"CLASSN", "N"},
                      {"DATEADDED", (today - 300).DtoS()}});
    Add(CLPeriod(), {{"PERCODE", kPeriodical},
                     {"TITLE", kPeriodicalTitle},
                     {"BRLK", strTitle},
                     {"SUPCODE", "NEWS"},
                     {"ITEMCODE", "12YSCI"},  // an even type: a magazine
                     {"FORMULA", "No. <ISS>"},
                     {"TIMEUNIT", "M"},
                     {"UNITS", "1"},
                     {"UNIT1", "1"},
                     {"SUBNO", "12"},
                     {"SUBSCOST", "48.00"},
                     {"COSTISSUE", "4.00"},
                     {"SUBCOPIES", "1"},
                     {"NXTISSNUM", "1"}});
    // The subscription starts next month for a year and is renewed a
    // month before it ends.
    const CDate start = FirstOfMonth(today, 1);
    CDate finish = start;
    finish.AddYear(1);
    CDate renewal = finish;
    renewal.AddMonth(-1);
    Add(CLPersub(), {{"PERCODE", kPeriodical},
                     {"SUBNUMBER", "1"},
                     {"DESC", "Library"},
                     {"DESC_SUB", "Library"},
                     {"COPIES", "1"},
                     {"COST", "48.00"},
                     {"START", start.DtoS()},
                     {"FINISH", (finish - 1).DtoS()},
                     {"SUBUNIT", "12"},
                     {"SUBLNGTH", "M"},
                     {"RENEWDATE", renewal.DtoS()},
                     {"RENEWUNIT", "12"},
                     {"RENEWLNGTH", "M"},
                     {"GENISSUES", "T"},
                     {"PAYMENT", "D"},
                     {"DISSCODE", "PER-001"}});
    Add(CLSubdis(), {{"DISSCODE", "PER001"}, {"DESC", "Periodicals"}});
    // Issues are kept three months.
    Add(CLBibjnl(), {{"SOURCE", "L"}, {"BRLK", strTitle}, {"MONTHS", "3"}});
    const int anMonthsAgo[] = {-5, -4, -2};
    for (size_t i = 0; i < std::size(kIssueCopies); ++i)
        library.AddCopy(kIssueCopies[i], strTitle.c_str(),
                        {{"ISLOCAL", "T"},
                         {"LOCATION", "PER"},
                         {"FULLPDATE", FirstOfMonth(today, anMonthsAgo[i]).DtoS()},
                         {"RECEIVED", (FirstOfMonth(today, anMonthsAgo[i]) + 3).DtoS()},
                         {"LOANSTATUS", "S"},
                         {"SUPCODE", "NEWS"},
                         {"COST", "4.00"}});
    Add(CLArticle(), {{"SOURCE", "L"},
                      {"ARTKEY", "0000001"},
                      {"ARTNAME", "How volcanoes work"},
                      {"AUTHOR", "Okafor, David"},
                      {"PAGE", "12"},
                      {"BRLK", strTitle},
                      {"FULLPDATE", FirstOfMonth(today, -2).DtoS()},
                      {"ISSUEDESC", "No. 2"}});
}

// Books on order from a supplier, two of them late, one order cancelled,
// and what was ordered this year.
void AddOrders(const CDate& today)
{
    Add(CLSupplr(), {{"SUPCODE", "BOOKS"},
                     {"SUPNAME", "Schoolbooks Direct"},
                     {"ADDR1", "12 Mill Lane"},
                     {"CONTACT", "Orders desk"},
                     {"LEAD", "14"}});
    Add(CLOrder(), {{"SUPCODE", "BOOKS"}, {"ORDERNO", "0042"}, {"DATE", (today - 45).DtoS()}});
    Add(CLWish(), {{"TYPE", "O"}, {"SUPCODE", "BOOKS"}, {"ORDERNO", "0042"}, {"BRLK", Title(0)},
                   {"DUE", (today - 30).DtoS()}, {"QUANTITY", "2"}, {"COST", "14.95"}});
    Add(CLWish(), {{"TYPE", "O"}, {"SUPCODE", "BOOKS"}, {"ORDERNO", "0042"}, {"BRLK", Title(21)},
                   {"DUE", (today - 30).DtoS()}, {"QUANTITY", "1"}, {"COST", "9.99"}});
    Add(CLCanOrd(), {{"BRLK", Title(9)}, {"ORDERDATE", (today - 90).DtoS()}});
    Add(CLOrdhist(), {{"BRLK", Title(5)}, {"DATE", (today - 200).DtoS()}, {"QUANTITY", "3"}, {"COST", "44.85"}});
    Add(CLOrdhist(), {{"BRLK", Title(23)}, {"DATE", (today - 150).DtoS()}, {"QUANTITY", "2"}, {"COST", "19.98"}});
    Add(CLOrdhist(), {{"BRLK", Title(kTitles)}, {"DATE", (today - 300).DtoS()}, {"QUANTITY", "12"}, {"COST", "48.00"}});
}

// A fine charged on a late return and paid in cash a week later: the
// ledger's record, the fines log, the receipt and its line.
void AddPaidFine(CLibraryBuilder& library, const CText& strBorrower, const CText& strCopy, const CDate& due,
                 const CDate& returned, const CDate& paid)
{
    const CText strReceipt = "1";  // the first receipt: the desk numbers on from it
    library.AddFine(strBorrower.c_str(), kPaidFine,
                    {{"MEMBER", strBorrower},
                     {"DATE", returned.DtoS()},
                     {"DUEDATE", due.DtoS()},
                     {"CREDIT", kPaidFine},
                     {"DESC", "Overdue fine"},
                     {"CONTEXT", "P"},
                     {"RECEIPT", strReceipt},
                     {"ITEM", strCopy},
                     {"EVENT", "O"}});
    Add(CLFinelog(), {{"BORRCODE", strBorrower}, {"EVENT", "O"}, {"AMOUNT", kPaidFine},
                      {"DATE", returned.DtoS()}, {"USER", "DEMO"}, {"TIME", "10:20:00"}});
    Add(CLFinelog(), {{"BORRCODE", strBorrower}, {"EVENT", "P"}, {"AMOUNT", kPaidFine}, {"DATE", paid.DtoS()},
                      {"USER", "DEMO"}, {"RECEIPT", strReceipt}, {"TIME", "12:40:00"}});
    Add(CLReceipt(), {{"RECEIPT", strReceipt}, {"DATE", paid.DtoS()}, {"TIME", "12:40:00"},
                      {"BORRCODE", strBorrower}, {"PAYMETHOD", "CASH"}, {"PAYMENT", kPaidFine}, {"BLC", "A"}});
    Add(CLReceiptLine(), {{"RECEIPT", strReceipt}, {"DATE", returned.DtoS()}, {"DESC", "Overdue fine"},
                          {"ORIGINAL", kPaidFine}, {"OPENING", kPaidFine}, {"RECEIVED", kPaidFine},
                          {"BALANCE", "0"}, {"ITEM", strCopy}, {"EVENT", "O"}, {"DUEDATE", due.DtoS()}});
}

// The day itself on a weekday, else the nearest weekday before (nStep -1)
// or after (1) it.
CDate SchoolDay(CDate day, long nStep)
{
    while (day.GetDayOfWeek() == 1 || day.GetDayOfWeek() == 7)
        day += nStep;
    return day;
}

// Loans returned over the last four months, a few renewed on the way, for
// the loan statistics: spread over the copies on the shelf and the
// borrowers.
void AddHistory(CLibraryBuilder& library, const CDate& today)
{
    for (int k = 0; k < kHistory; ++k)
    {
        const int nCopy = (k * 7) % 90;
        const int nBorrower = (k * 5 + k / 4) % kBorrowers;
        const bool bStaff = IsStaff(nBorrower);
        const long nPeriod = bStaff ? (IsShortLoan(nCopy) ? 7 : 28) : (IsShortLoan(nCopy) ? 3 : 14);
        // Lent from four months ago to two days ago; every eighth came back
        // three days late, none after today.
        const CDate lent = SchoolDay(today - (120 - k * 118 / (kHistory - 1)), -1);
        CDate returned = SchoolDay(lent + (k % 8 == 0 ? nPeriod + 3 : 2 + k % 9), 1);
        if (today < returned)
            returned = today;
        const CFieldValues aLoan = {{"BORRCODE", Borrower(nBorrower)},
                                    {"MEMBER", Borrower(nBorrower)},
                                    {"BARCODE", Copy(nCopy)},
                                    {"BRLK", Title(TitleOfCopy(nCopy))},
                                    {"SENT", lent.DtoS()},
                                    {"LOANTYPE", IsShortLoan(nCopy) ? "S" : "A"},
                                    {"RLC", IsShortLoan(nCopy) ? "S" : "A"},
                                    {"BLC", bStaff ? "S" : "A"},
                                    {"GMDCODE", "B"},
                                    {"SEX", kBorrowerList[nBorrower].pszSex},
                                    {"SCHYEAR", bStaff ? "" : CText(kRollClasses[nBorrower % 5]).Left(1)}};
        const bool bRenewed = k % 6 == 5;
        const CDate due = lent + (bRenewed ? 2 + nPeriod : nPeriod);
        if (bRenewed)
        {
            // A renewal's record: the new due date, no return yet.
            CLLoanhis renewal;
            CLibraryBuilder::AddRecord(
                renewal, aLoan, {{"RENEWDATE", (lent + 2).DtoS()}, {"DUEDATE", due.DtoS()}, {"RENEWED", "1"}});
        }
        // The return's record: returned on DUEDATE, due on ACTUAL.
        CLLoanhis history;
        CLibraryBuilder::AddRecord(history, aLoan,
                                   {{"DUEDATE", returned.DtoS()},
                                    {"ACTUAL", due.DtoS()},
                                    {"RENEWED", bRenewed ? "1" : "0"}});
        if (k == kPaidFineLoan)
            AddPaidFine(library, Borrower(nBorrower), Copy(nCopy), due, returned, SchoolDay(returned + 7, 1));
    }
}

} // namespace

bool CDemoLibrary::HoldsLibrary(const std::string& strHome)
{
    std::error_code ec;
    if (fs::exists(fs::path(strHome) / MarkerFile, ec))
        return true;
    for (const auto& entry : fs::directory_iterator(strHome, ec))
    {
        std::string strName = entry.path().filename().string();
        for (char& c : strName)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (strName == "LZEMAR" && entry.is_directory(ec) && !fs::is_empty(entry.path(), ec))
            return true;
    }
    return false;
}

void CDemoLibrary::Build()
{
    CLibraryBuilder library;
    const CDate today = CDate::GetSysDate();
    CDBTransaction transaction("build the demo library");

    // The override groups the demo's operator belongs to.
    for (const char* pszSetting :
         {"OverRenew", "OverRenewal", "OverFine", "OverLarge", "OverResv", "OverUnAuth", "OverODue", "OverMax",
          "OverExtendBook"})
        library.SetParameter(pszSetting, OperatorGroup);

    // The calendar: weekends from four months back to half a year ahead
    // (days without a record are open), and a holiday three weeks ahead.
    for (long nDay = -130; nDay <= 183; ++nDay)
    {
        const CDate day = today + nDay;
        const int nWeekDay = day.GetDayOfWeek(); // 1 Sunday .. 7 Saturday
        if (nWeekDay == 1 || nWeekDay == 7)
            library.AddCalendarDay(day, "W");
        else if (nDay == 21)
            library.CloseDay(day, "H");
    }

    library.AddBorrowerCategory("A", "Students", {{"MAXRES", "3"}});
    library.AddBorrowerCategory("S", "Staff", {{"MAXRES", "10"}});
    library.AddLoanCategory("A", "Standard");
    library.AddLoanCategory("S", "Short loan");
    library.AddDueDateRule("A", "A", 14);
    library.AddDueDateRule("A", "S", 3);
    library.AddDueDateRule("S", "A", 28);
    library.AddDueDateRule("S", "S", 7);
    library.AddOverdueFineRule("A", "0.20");
    // The ways a fine is paid at the desk (lookup codes of type Q).
    for (const auto& [pszCode, pszDesc] : {std::pair{"CASH", "Cash"}, {"CARD", "Card"}, {"CHEQUE", "Cheque"}})
        Add(CLLucodes(), {{"TYPE", "Q"}, {"CODE", pszCode}, {"DESC", pszDesc}});

    AddBorrowers(library, today);
    AddCatalogue(library, today);
    AddHeadings();
    AddPeriodical(library, today);
    AddOrders(today);
    AddHistory(library, today);

    // The loan activity worksheet's collections, named; the locations are
    // put into them in its dialog.
    CFieldValues aCollections;
    for (size_t i = 0; i < std::size(kCollections); ++i)
        aCollections.emplace_back(i == 0 ? "LAWNAME1" : i == 1 ? "LAWNAME2" : "LAWNAME3", kCollections[i]);
    Add(CL5Appl(), aCollections);
    // A teacher who asked to hear of new earth sciences books.
    Add(CLSDI(), {{"BORRCODE", Borrower(kBorrowers - kStaff)}, {"FILE", "S"}, {"CODE", "S02"}});

    // Loans: 1002 has two overdue loans, 1006 one; 1005 and 1007 have
    // loans due later. Copies lent are taken from the end of the list.
    struct SLoan
    {
        int nCopy;
        int nBorrower;
        long nDueIn; // days from today
    };
    const SLoan aLoans[] = {{99, 1, -10}, {98, 1, -4}, {97, 5, -2}, {96, 4, 5}, {95, 6, 12}, {94, 6, 9}};
    for (const SLoan& loan : aLoans)
    {
        const CDate due = today + loan.nDueIn;
        library.AddLoan(Copy(loan.nCopy).c_str(), Borrower(loan.nBorrower).c_str(), due,
                        {{"LENT", (due - 14).DtoS()}, {"SEX", kBorrowerList[loan.nBorrower].pszSex}});
    }

    library.AddFine(BorrowerFined, "2.40", {{"DESC", "Overdue fine"}, {"DATE", (today - 7).DtoS()}});
    // 1004 reserves the title of copies 2100 and 2099, which 1002 has. A
    // reservation lasts until its expiry date, as the desk's reservations
    // have one: without it the reservation would count as lapsed and no
    // returned copy would reach it.
    library.AddReservation(BorrowerReserving, Title(TitleOfCopy(99)).c_str(), {{"ENDDATE", (today + 30).DtoS()}});
    transaction.Commit();

    std::ofstream(fs::path(CPath::GetHome()) / MarkerFile)
        << "A demo library. Try borrower " << BorrowerFree << " and copy " << CopyOnShelf << ".\n";
}
