// Profile (INI) files with the semantics of the Windows private profile
// functions: "[section]" lines, "key=value" lines under them; section and
// key names compared without regard to case; a value is the rest of its
// line with the blanks around it dropped; single-byte text, read and
// written as it is. Writing one key or one section keeps every other line
// of the file where it was. Each write replaces the file whole: the new
// text goes to a file beside it that is then renamed over it, so a crash
// leaves the old file or the new one, never half of one. A file whose
// write bits are all clear is read-only and refuses every write. Any
// thread; a file is not locked between a read and a write.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace profile
{

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// The value of key in section; strDefault when the file, the section or the
// key is missing.
std::string ReadString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                       const std::string& strDefault = std::string());

// The keys of section with their values, in file order (lines without "="
// are left out); empty when the file or the section is missing.
KeyValues ReadSection(const std::string& strPath, const std::string& strSection);

// Sets key in section to strValue, adding the section (at the end) and the
// key (after the section's last key) when missing; the file is made when
// missing. False when the file could not be written.
bool WriteString(const std::string& strPath, const std::string& strSection, const std::string& strKey,
                 const std::string& strValue);

// Removes key from section; removing what is not there succeeds.
bool DeleteKey(const std::string& strPath, const std::string& strSection, const std::string& strKey);

// Replaces every line of section with these keys (an empty list leaves the
// section empty, its header kept); the section is added when missing.
bool WriteSection(const std::string& strPath, const std::string& strSection, const KeyValues& vecKeys);

} // namespace profile
