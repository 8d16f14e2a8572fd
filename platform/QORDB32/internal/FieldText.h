// A view's fields as text and back (DBViewRead.cpp, DBViewWrite.cpp): a
// value without the blanks around it, a number at its field's width and
// decimals, and a number typed as text. Private to the engine.
#pragma once

#include <string>

namespace qordb::dbview {

// s without the blanks and tabs that begin it, nor the blanks, tabs and
// NULs that end it.
std::string AllTrim(const std::string& s);
// d right-aligned in nWidth characters with nDecimals decimals; asterisks
// when it does not fit.
std::string FormatNumber(double d, int nWidth, int nDecimals);
// Reads a whole number text ("12", " -3.50 "); false when it is not one.
bool ParseNumber(const char* psz, double& d);

}  // namespace qordb::dbview
