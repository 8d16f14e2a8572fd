// A view's fields as text and back (DBViewRead.cpp, DBViewWrite.cpp): a
// value without the blanks around it, a number at its field's width and
// decimals, a number typed as text, and a field set from text as Replace
// sets it. Private to the engine.
#pragma once

#include <string>

namespace qordb {
struct SFieldInfo;
struct SRecord;
}  // namespace qordb

namespace qordb::dbview {

// s without the blanks and tabs that begin it, nor the blanks, tabs and
// NULs that end it.
std::string AllTrim(const std::string& s);
// d right-aligned in nWidth characters with nDecimals decimals; asterisks
// when it does not fit.
std::string FormatNumber(double d, int nWidth, int nDecimals);
// d rounded to nDecimals decimals, as a number field stores it.
double RoundToDecimals(double d, int nDecimals);
// Reads a whole number text ("12", " -3.50 "); false when it is not one.
bool ParseNumber(const char* psz, double& d);
// Sets field i of rec, described by f, from the text v as Replace takes it
// (DBView.h); nullptr, or what the field takes when v is none of it (rec
// then as it was).
const char* AssignFieldText(const SFieldInfo& f, SRecord& rec, size_t i, const std::string& v);

}  // namespace qordb::dbview
