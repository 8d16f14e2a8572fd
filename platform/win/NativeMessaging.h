// The browsers' native messaging: a program a browser starts for an
// extension reads the extension's messages on its standard input and
// writes its replies on its standard output, each message a 32-bit length
// in the machine's byte order followed by that many bytes of UTF-8 JSON.
// Here a message is a JSON object whose members of interest are texts.
// Any thread.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>

namespace nativemsg
{

// The longest message taken from a browser, in bytes; a page's address and
// title fit many times over.
constexpr std::uint32_t MaxMessageBytes = 1 << 20;

enum class ERead
{
    Message,   // mapFields holds the object's text members
    End,       // the browser closed the stream between messages
    Malformed, // a broken frame, a length over the limit, or not a JSON object
};

// Reads one message; members that are not texts are left out.
ERead Read(std::istream& in, std::map<std::string, std::string>& mapFields);
// Writes one message: a JSON object of these text members.
void Write(std::ostream& out, const std::map<std::string, std::string>& mapFields);

} // namespace nativemsg
