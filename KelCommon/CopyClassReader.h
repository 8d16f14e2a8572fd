// CCopyClassReader: the class (DEWCLASS) of each copy a count meets, for
// the loan statistics that count loans and history records by their copy's
// class (174, 250). The first copies are sought one by one; once a count
// has asked for kSoughtBeforeWalk copies it is meeting most of the library
// (a year of a big school's loans meets nearly every copy), and the classes
// of all copies are read in one walk of the copies instead, which costs
// about what that many seeks do.
//
// The reader does not remember what it answered: its caller asks once for
// each copy it meets and keeps the answer in its own terms (a group, a row),
// so that a loan costs one look-up in the caller's map. Start begins a new
// count: what the earlier count read is forgotten, so a class changed in
// between is read again.
//
// UI thread, inside the count's CDBWalk. Reads the copies' view it is given;
// moves it (a seek, or the walk to its end); writes nothing.
#pragma once

#include "QORDB32/DBView.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

class CCopyClassReader
{
public:
    // Copies sought one by one before the rest are read in one walk.
    static constexpr size_t kSoughtBeforeWalk = 2000;

    // A new count over pCopies, a view of the copies ordered by barcode
    // ("COPYBARCODE"; null: no copy is on file). fnKeepScanning is asked at
    // every copy of the walk; false stops it (Cancel), and later copies are
    // sought one by one again.
    void Start(CDBViewOuter* pCopies, std::function<bool()> fnKeepScanning);
    // The class of the copy whose barcode this is, without surrounding
    // blanks (empty when the copy has none); none when no copy has it. The
    // copy a seek by that barcode finds: the first in the view's order.
    std::optional<CText> ClassOf(const char* pszBarcode);
    // The classes of all copies have been read in one walk.
    bool HasWalked() const { return m_bWalked; }

private:
    // Reads every copy's class into m_mapKeyClasses; false when stopped.
    bool ReadAll();

    CDBViewOuter* m_pCopies = nullptr;
    std::function<bool()> m_fnKeepScanning;
    size_t m_nAsked = 0;  // copies asked for since Start
    bool m_bWalked = false;
    // Each copy's class by the view's key, from the walk.
    std::unordered_map<std::string, CText> m_mapKeyClasses;
};
