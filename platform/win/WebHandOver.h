// The hand-over point "IE: Kel": the host takes pages to catalogue from the
// browser's native host over a local socket named after it in the user's
// private runtime folder ($XDG_RUNTIME_DIR, which must be the user's own
// and closed to others; without one there is no hand-over point).
//
// Wire format, one hand-over per connection:
//   client  "IE:Kel Clipboard\n"   the message's name
//           "<n>\n"                the text's length in bytes, decimal
//           n bytes                the text in UTF-8: address CR LF title
//   host    "<answer>\n"           decimal; 0 when the page was catalogued
// Each side checks the other: the host serves only processes of its own
// user; the client sends only to a peer of its own user that runs the
// installation's host program, so that no other program can pose as the
// host and collect the pages. Handlers registered here (any module, any
// thread) catalogue the page; the host calls them on its UI thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

constexpr const char* WebHandOverName = "IE: Kel";
constexpr const char* WebHandOverMessage = "IE:Kel Clipboard";
// The longest text a hand-over carries, in bytes.
constexpr std::size_t WebHandOverMaxBytes = 1 << 20;

// The socket's path, "" when the user has no private runtime folder.
std::string WebHandOverPath();

// ---- The client (the browser's native host) ----

struct CWebHandOverResult
{
    enum EOutcome
    {
        NoHost,    // no socket, nobody listening, or a peer that is not the host
        Answered,  // the host took the text; nAnswer says what it did
        Failed,    // the text is too long, or the exchange broke off
    } eOutcome = NoHost;
    long nAnswer = -1;
};

// Hands strText to the host running strHostProgram (its full path) and
// waits for its answer, at most nTimeoutMs.
CWebHandOverResult HandOverToHost(const std::string& strText, const std::string& strHostProgram,
                                  unsigned nTimeoutMs);

// True when the process at the other end of the connected socket nFd runs
// as this user and, when strProgram is not empty, runs that program.
bool IsPeerOwnProcess(int nFd, const std::string& strProgram);

// ---- The handlers (what the host does with a page) ----

// Catalogues the page; true when it did.
using WebPageHandler = std::function<bool(const std::string& strUrl, const std::string& strTitle)>;
// Returns a cookie for UnregisterWebPageHandler.
int RegisterWebPageHandler(WebPageHandler fnHandler);
void UnregisterWebPageHandler(int nCookie);
// Splits strText (address CR LF title) and hands it to the handlers, newest
// first, until one catalogues it; 0 when one did, 1 when none is
// registered or none took it, 2 when the text has no CR LF.
long CataloguePage(const std::string& strText);
