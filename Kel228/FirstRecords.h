// CFirstRecords: within one run of a reader, the first record of each
// barcode is the one that arrives. The foreign system does not keep its
// barcodes unique: a copy's barcode may stand in two rows of its book
// tables, a person's in two rows of t_person, and each later record would
// replace the first at the host's shutdown without a word. A later record
// that writes the same text as the first is dropped (a repeated row); one
// with other data is set aside and named, with the title or name kept and
// the one set aside, in kel.log and in the completion (GetSetAside).
// One thread, the reader's.
#pragma once

#include "QORDB32/Text.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class CFirstRecords
{
public:
    enum EVerdict
    {
        FIRST,      // the barcode's first record: it is written
        SAME,       // the same text as the first: dropped, nothing said
        SET_ASIDE,  // other data: not written, named
    };

    // Lines of the completion before "and n more": the rest are in kel.log.
    static constexpr std::size_t kShownLines = 10;

    // nLine: the string id of a set-aside line, "%s" for the barcode, the
    // name kept and the name set aside, in that order.
    explicit CFirstRecords(unsigned nLine) : m_nLine(nLine) {}

    // The verdict on a record of strBarcode whose text is strRecord and
    // whose title or name is strName; a set-aside record is named. An empty
    // barcode is no key: every such record is FIRST.
    EVerdict Check(const CText& strBarcode, const CText& strRecord, const CText& strName);
    // Names a record set aside that Check did not see (strLine is whole).
    void SetAside(const CText& strLine);
    // True, with the title or name kept in strName, when a record of
    // strBarcode was kept.
    bool GetKept(const CText& strBarcode, CText& strName) const;

    // The completion's paragraph: a heading, the first kShownLines lines
    // and how many more kel.log holds; empty when nothing was set aside.
    // Each line went to kel.log when it was named.
    [[nodiscard]] CText GetSetAside() const;

private:
    struct SKept
    {
        std::size_t nHash;   // of the record's text
        std::string strName; // its title or name
    };
    unsigned m_nLine;
    std::unordered_map<std::string, SKept> m_mapKept;  // barcode -> its first record
    std::vector<CText> m_aShown;                       // the first lines named
    std::size_t m_nSetAside = 0;                       // lines named in all
};
