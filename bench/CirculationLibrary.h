// The circulation benchmarks' library: one loan and one borrower category,
// titles with four copies each and borrowers who may borrow without limit,
// numbered so that a benchmark can name any of them ("C0000001",
// "B0000001", "T000001": a title key holds seven characters).
#pragma once

#include "QORDB32/Date.h"
#include "VUMAX32/LBaritem.h"
#include "VUMAX32/LBibres.h"
#include "VUMAX32/LBorrow.h"
#include "testing/Library.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench
{

// A whole-number setting from the environment, or its default.
inline long Setting(const char* pszName, long nDefault)
{
    const char* psz = std::getenv(pszName);
    return psz ? std::atol(psz) : nDefault;
}

inline std::string Numbered(const char* pszPrefix, long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%07ld", pszPrefix, n);
    return sz;
}

inline std::string TitleKey(long n)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "T%06ld", n);
    return sz;
}

// Writes the categories, titles, copies and borrowers. The caller holds the
// engine transaction, so that it may add records of its own to it.
inline void WriteCirculationLibrary(CTestLibrary& library, const CDate& today, long nCopies, long nBorrowers)
{
    library.AddBorrowerCategory("A");
    library.AddLoanCategory("A", "Standard");
    library.AddDueDateRule("A", "A", 14);
    const CText strToday = today.DtoS();
    const CText strExpiry = CDate(today).AddYear(1).DtoS();
    const long nTitles = std::max(1L, nCopies / 4);

    CLBibres titles;
    titles.MustUse(1, 1);
    for (long i = 1; i <= nTitles; ++i)
    {
        titles.AppendBlank();
        titles.Replace("BRLK", TitleKey(i).c_str());
        titles.Replace("TITLE", ("Title " + std::to_string(i)).c_str());
        titles.ReplaceRecord();
    }
    CLBaritem copies;
    copies.MustUse(1, 1);
    for (long i = 1; i <= nCopies; ++i)
    {
        copies.AppendBlank();
        copies.Replace("BARCODE", Numbered("C", i).c_str());
        copies.Replace("BRLK", TitleKey(1 + (i - 1) % nTitles).c_str());
        copies.Replace("LOANSTATUS", "A");
        copies.Replace("RECEIVED", strToday);
        copies.ReplaceRecord();
    }
    CLBorrow borrowers;
    borrowers.MustUse(1, 1);
    for (long i = 1; i <= nBorrowers; ++i)
    {
        borrowers.AppendBlank();
        const std::string strBarcode = Numbered("B", i);
        borrowers.Replace("BARCODE", strBarcode.c_str());
        borrowers.Replace("INTEXT", "D");
        borrowers.Replace("SURNAME", ("Surname" + strBarcode).c_str());
        borrowers.Replace("BORRCAT", "A");
        borrowers.Replace("MEMSINCE", strToday);
        borrowers.Replace("EXPIRY", strExpiry);
        for (const char* psz : {"LIMITCAT1", "LIMITCAT2", "LIMITCAT3", "LIMITCAT4", "LIMITCAT5"})
            borrowers.Replace(psz, "9999");
        borrowers.ReplaceRecord();
    }
}

} // namespace bench
