// What a printed PDF file weighs, page by page: the bytes each page's own
// objects take (its page object and content streams, with their entries in
// the cross-reference table and its entry in the page tree) and the bytes
// the file carries once however many pages it has (the fonts cut down to
// the glyphs used, the resources, the catalogue, the trailer). A report of one page and a
// report of three thousand carry the same kind of fixed cost; only what a
// page adds is growth. Read from the file's cross-reference table and page
// tree, as a PDF reader finds its objects; no rendering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scale
{

struct SPdfWeight
{
    uint64_t nBytes = 0;              // the whole file
    std::vector<uint64_t> vecPages;   // each page's own bytes, in the page tree's order
    uint64_t nFixed = 0;              // what no page owns: nBytes less every page's bytes

    // What a page adds beyond the first, in KB: the pages after the first,
    // each on average; the first page's own bytes for a report of one page.
    double KbPerPage() const;
    double FixedKb() const { return static_cast<double>(nFixed) / 1024.0; }
};

// Weighs the PDF file strPath; false (and strProblem why) where the file
// cannot be read or has no classic cross-reference table, page tree or
// pages.
bool WeighPdf(const std::string& strPath, SPdfWeight& weight, std::string& strProblem);

}  // namespace scale
