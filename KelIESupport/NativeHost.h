// The native messaging host: the browser starts KelIESupport for the
// extension and writes it the page, {"url", "title", "contentType"}, as a
// native message (win/NativeMessaging.h); each page runs the catalogue
// action and is answered {"result": "catalogued" | "refused" |
// "unavailable" | "ignored"}. A frame that is broken, too long, not JSON or
// without a text "url" and "title" ends the host at once: nothing is handed
// over. Main thread.
#pragma once

#include <istream>
#include <ostream>

class CKelBHO;

// Serves messages until the browser closes the stream; returns the exit
// code: 0 at the end of the stream, 1 after a malformed message.
int RunNativeHost(std::istream& in, std::ostream& out, CKelBHO& bho);
