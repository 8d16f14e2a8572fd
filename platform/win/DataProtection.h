// Data protection for secrets the library keeps (an FTP password): a text
// is sealed with AES-256-GCM under a key that only the user running the
// program can read, and the sealed form is written as lower-case hex
// digits, so it can stand inside any record syntax. The key file is made on
// first use (32 random bytes, mode 0600, in a folder of mode 0700):
// $XDG_CONFIG_HOME/kel/protect.key, else ~/.config/kel/protect.key. Another
// user, or the same user on another machine, cannot unprotect the text.
// Any thread.
#pragma once

#include <string>

namespace dataprotection
{

// The protected form of strPlain; false when no key could be read or made.
bool Protect(const std::string& strPlain, std::string& strProtected);
// The text strProtected was made from; false (strPlain untouched) when it is
// not a protected text or does not open under this user's key.
bool Unprotect(const std::string& strProtected, std::string& strPlain);

// The key file in use from now on (tests keep theirs in a temporary
// folder); empty returns to the user's own.
void SetKeyFile(const std::string& strPath);

} // namespace dataprotection
