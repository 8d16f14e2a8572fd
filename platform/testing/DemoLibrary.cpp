#include "testing/DemoLibrary.h"

#include "testing/LibraryBuilder.h"

#include "QORDB32/DBTransaction.h"
#include "VUMAX32/LLucodes.h"
#include "QORDB32/Date.h"
#include "win/Path.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr int kBorrowers = 20;
constexpr int kTitles = 40;
constexpr int kCopies = 100;

const char* const kSurnames[kBorrowers] = {
    "Adams", "Baker", "Clarke", "Dawson", "Evans", "Foster", "Grant", "Hughes", "Irwin", "Jones",
    "Kemp", "Lewis", "Morgan", "Nolan", "Owens", "Parker", "Quinn", "Reid", "Shaw", "Turner"};
const char* const kGivenNames[kBorrowers] = {
    "Amy", "Ben", "Chloe", "Daniel", "Emma", "Finn", "Grace", "Harry", "Isla", "Jack",
    "Kate", "Liam", "Mia", "Noah", "Olivia", "Peter", "Ruby", "Sam", "Tara", "Will"};
const char* const kTitleNames[kTitles] = {
    "Rivers of the world", "The secret garden", "A first atlas", "Volcanoes", "Treasure island",
    "The solar system", "Little women", "Birds of the coast", "Number puzzles", "The time machine",
    "Ancient Egypt", "Black beauty", "Rocks and minerals", "Heidi", "The human body",
    "Kidnapped", "Weather and climate", "Peter Pan", "Insects up close", "The jungle book",
    "Castles", "Alice in wonderland", "Electricity", "The wind in the willows", "Dinosaurs",
    "Robinson Crusoe", "The ocean floor", "Anne of Green Gables", "Simple machines", "White fang",
    "Mountains", "The railway children", "Plants and seeds", "Five children and it", "The Romans",
    "Pollyanna", "Maps and compasses", "The call of the wild", "Light and colour", "A school dictionary"};

CText Number(long n)
{
    CText str;
    str.FromInt(static_cast<int>(n));
    return str;
}

CText Borrower(int nIndex) { return Number(1001 + nIndex); } // 0 .. 19
CText Copy(int nIndex) { return Number(2001 + nIndex); }     // 0 .. 99
CText Title(int nIndex) { return CText("T") + Number(101 + nIndex); }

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

    // The calendar: weekends from a month back to half a year ahead (days
    // without a record are open), and a holiday three weeks ahead.
    for (long nDay = -31; nDay <= 183; ++nDay)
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
    {
        CLLucodes codes;
        CLibraryBuilder::AddRecord(codes, {{"TYPE", "Q"}, {"CODE", pszCode}, {"DESC", pszDesc}}, {});
    }

    const char* const aGroups[] = {"7A", "7B", "8A", "8B", "9A"};
    for (int i = 0; i < kBorrowers; ++i)
    {
        const bool bStaff = i >= kBorrowers - 3;
        library.AddBorrower(Borrower(i).c_str(), {{"SURNAME", kSurnames[i]},
                                                  {"GIVENNAME", kGivenNames[i]},
                                                  {"BORRCAT", bStaff ? "S" : "A"},
                                                  {"GROUPCODE", bStaff ? "STAFF" : aGroups[i % 5]}});
    }

    // Each title owns itself and counts its copies (below), as a title and
    // its copies added at the catalogue screens do: the catalogue reports
    // find a title's copies under its owner and pass over a title without.
    int anCopies[kTitles] = {};
    for (int i = 0; i < kCopies; ++i)
        ++anCopies[i * kTitles / kCopies];
    for (int i = 0; i < kTitles; ++i)
        library.AddTitle(Title(i).c_str(), kTitleNames[i],
                         {{"OWNER_BRLK", Title(i).c_str()}, {"COPY_COUNT", CText().FromInt(anCopies[i])}});
    // Copies in title order, two or three of each; every tenth is a short
    // loan. The call number is kept in its parts too, which the shelf order
    // and the catalogue reports go by.
    for (int i = 0; i < kCopies; ++i)
    {
        const int nTitle = i * kTitles / kCopies;
        const CText strClass = CText("5") + Number(10 + nTitle);
        const CText strSuffix = CText(kTitleNames[nTitle]).Left(3).Upper();
        library.AddCopy(Copy(i).c_str(), Title(nTitle).c_str(),
                        {{"LOANSTATUS", i % 10 == 9 ? "S" : "A"},
                         {"ISLOCAL", "T"},
                         {"CALLNO", strClass + " " + strSuffix},
                         {"DEWCLASS", strClass},
                         {"DEWSUFFIX", strSuffix}});
    }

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
                        {{"LENT", (due - 14).DtoS()}});
    }

    library.AddFine(BorrowerFined, "2.40", {{"DESC", "Overdue fine"}, {"DATE", (today - 7).DtoS()}});
    // 1004 reserves the title of copies 2100 and 2099, which 1002 has. A
    // reservation lasts until its expiry date, as the desk's reservations
    // have one: without it the reservation would count as lapsed and no
    // returned copy would reach it.
    library.AddReservation(BorrowerReserving, Title(99 * kTitles / kCopies).c_str(),
                           {{"ENDDATE", (today + 30).DtoS()}});
    transaction.Commit();

    std::ofstream(fs::path(CPath::GetHome()) / MarkerFile)
        << "A demo library. Try borrower " << BorrowerFree << " and copy " << CopyOnShelf << ".\n";
}
