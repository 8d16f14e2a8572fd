// Where a temporary table's file goes, for the tests of a screen that must
// end when it cannot make its table: the table is made once on a probe view
// of it (fnCreate), the file that appeared in the view's folder noted, and
// the table erased again. A test then puts a folder in the file's place.
#pragma once

#include <functional>
#include <string>

class CDBViewOuter;

// The new file's path; empty (and the test failed) when the table could
// not be made or made no file.
std::string TempTableFile(CDBViewOuter& probe, const std::function<bool()>& fnCreate);
