// Keys stored without their trailing blanks. A key is a text of its index's
// key length, blank-padded; a temporary table made by this process (its
// file says so by kTrimmedKeysVersion in its user_version) stores each key
// without the blanks that end it, under the collation kTrimmedKeyCollation,
// which compares two texts as if the shorter were blank-padded to the
// other's length. A long key that a short value fills then costs its value,
// not its width, in the row and again in the index on it, while every
// order, seek and range answers what the padded keys answer: the navigation
// binds the texts it asks for in the form SearchKey gives and pads every
// key it reads back. Tables of the library keep their padded keys.
// Private to the engine.
#pragma once

#include <sqlite3.h>

#include <string>

namespace qordb {

inline constexpr const char* kTrimmedKeyCollation = "QORPAD";
// The user_version of a table's own file whose keys are stored trimmed.
inline constexpr int kTrimmedKeysVersion = 0x514B5431;

// Registers the collation on a connection.
void RegisterTrimmedKeyCollation(sqlite3* pDb);

// The collation itself (SQLite's xCompare): the texts compared byte by byte
// (as unsigned bytes), the shorter one going on with blanks.
int ComparePadded(void*, int nLeft, const void* pLeft, int nRight, const void* pRight);

// The bytes of strKey a trimmed table stores: strKey without its trailing
// blanks (bytes below a blank stay).
size_t TrimmedKeySize(const std::string& strKey);

// The text that, compared by the collation with a stored key of an index
// of nKeyLength, orders as strKey does compared byte for byte with the key
// padded: strKey itself at that length; a shorter one followed by bytes 0
// up to it (a key it begins sorts at or after it, as after the shorter
// text); a longer one cut to the length and followed by a byte 0xFF (the
// key that equals the cut text sorts before it, as before the longer text).
// strBuffer holds the text when it is not strKey.
const std::string& SearchKey(const std::string& strKey, size_t nKeyLength, std::string& strBuffer);

}  // namespace qordb
