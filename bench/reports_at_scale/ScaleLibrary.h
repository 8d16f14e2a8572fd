// The library of a big school that the report benchmark prints from: titles
// with classes, subjects, authors, series and parts, copies with call
// numbers and accession dates, borrowers in roll classes, five years of loan
// history, current loans, fines, disposals, orders, periodicals and
// reservations, all made from a fixed seed so that every run prints the
// same pages. Built once through the engine (so every key is the engine's
// own) and kept in a folder between runs; a run copies it into its own
// library home.
#pragma once

#include "QORDB32/Date.h"

#include <filesystem>
#include <string>

namespace scale
{

// How many of each; KEL_BENCH_SCALE (a fraction, default 1) shrinks them
// all for a quick run.
struct SSizes
{
    long nTitles = 60000;
    long nCopies = 100000;
    long nBorrowers = 20000;
    long nRollClasses = 40;
    long nHistory = 1000000;
    long nLoans = 5000;
    long nFines = 200000;
    long nAuthors = 20000;
    long nSubjects = 2000;
    long nSeries = 500;
    long nPartOwners = 2000;  // titles with three parts each
    long nDisposed = 3000;    // copies written off
    long nOrders = 2000;
    long nPeriodicals = 60;
    long nReservations = 2000;
};
SSizes Sizes();

// Today for every run: loans, fines and accessions lie before it.
CDate Today();
// The first day of the loan history (five years before today).
CDate HistoryStart();

// "C0000012", "B0000012", "A0000012" ...
std::string Numbered(const char* pszPrefix, long n);
// The title key of title n (1..): "T000012", the seven characters of BRLK.
std::string TitleCode(long n);
// The roll class code and description of roll class n (1..).
std::string RollCode(long n);
// The classification letter of title n, one of the 22 class letters or,
// for a few titles, a digit that counts under none.
char ClassLetter(long nTitle);

// Writes the whole library into the library home the path mapper points
// at; pfnProgress hears the table being written.
void Build(const SSizes& sizes, void (*pfnProgress)(const char* pszTable));

// Where the built library is kept between runs: KEL_BENCH_CACHE, else a
// folder beside the benchmark; the name carries the sizes and the
// builder's version, so a changed builder builds again.
std::filesystem::path CacheFolder(const SSizes& sizes, const std::filesystem::path& exeFolder);

}  // namespace scale
