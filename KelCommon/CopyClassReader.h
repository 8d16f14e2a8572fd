// CCopyClassReader: the group each copy a count meets falls in by its class
// (DEWCLASS), for the loan statistics that count loans and history records
// by their copy's class (174, 250). The first copies are sought one by one;
// once a count has met kSoughtBeforeWalk copies it is meeting most of the
// library (a year of a big school's loans meets nearly every copy), and the
// classes of all copies are read in one walk of the copies instead, which
// costs about what that many seeks do.
//
// The caller says what a class counts as (a group number, its own); the
// reader remembers the group of each copy by the copies' key, and of each
// class text, so that a loan costs one look-up however often its copy is
// lent, and a class is turned into its group once. Start begins a new count:
// what the earlier count read is forgotten, so a class changed in between
// is read again.
//
// UI thread, inside the count's CDBWalk. Reads the copies' view it is given;
// moves it (a seek, or the walk to its end); writes nothing.
#pragma once

#include "FixedKeyTable.h"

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

    // The group of a class without surrounding blanks (empty: the copy has
    // none); none: no copy has the barcode. Called once for each text met.
    using FGroup = std::function<int(const std::optional<CText>& strClass)>;

    // A new count over pCopies, a view of the copies ordered by barcode
    // ("COPYBARCODE"; null: no copy is on file). fnKeepScanning is asked at
    // every copy of the walk; false stops it (Cancel), and later copies are
    // sought one by one again.
    void Start(CDBViewOuter* pCopies, FGroup fnGroup, std::function<bool()> fnKeepScanning);
    // The group of the copy whose barcode this is: the copy a seek by that
    // barcode finds, the first in the view's order.
    int GroupOf(const char* pszBarcode);
    // The classes of all copies have been read in one walk.
    bool HasWalked() const { return m_bWalked; }

private:
    int GroupOfClass(const std::optional<CText>& strClass);
    // Reads every copy's group into m_keyGroups; false when stopped.
    bool ReadAll();

    CDBViewOuter* m_pCopies = nullptr;
    FGroup m_fnGroup;
    std::function<bool()> m_fnKeepScanning;
    bool m_bWalked = false;
    // Each copy's group by the view's key: those sought, or all after the
    // walk (a hundred thousand keys of one width, asked once a loan).
    CFixedKeyTable<int> m_keyGroups;
    // Each class text's group, and that of a copy not on file.
    std::unordered_map<std::string, int> m_mapClassGroups;
    std::optional<int> m_nMissingGroup;
};
