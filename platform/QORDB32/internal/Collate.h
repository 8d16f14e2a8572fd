// The text forms that index expressions take from the base library:
// COMPACT and QORORD from CSortOrder, DATE3 from CDate. Kept behind these
// three functions so the expression evaluator has one place to reach them.
#pragma once

#include <string>

namespace qordb {

// The text without blanks (CSortOrder::Compact).
std::string Compact(const std::string& strText);
// The library's collation key of a text (CSortOrder::ReOrder).
std::string CollationKey(const std::string& strText);
// The three-character date form of a YYYYMMDD text (CDate::AsDate3); blank
// for a blank date.
std::string Date3(const std::string& strDate);

}  // namespace qordb
