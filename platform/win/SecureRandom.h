// The kernel's secure random source, for secrets the system makes (a
// borrower's PIN). Bytes come from getrandom; nothing here is seeded or
// repeatable. Tests put a scripted source in its place for their run.
// Any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace securerandom
{

// One random byte; throws std::runtime_error when the kernel gives none.
std::uint8_t Byte();

// nCount decimal digits, each uniform over 0 to 9: bytes of 250 and above
// are drawn again, as they would favour the low digits.
std::string Digits(int nCount);

// Tests only: fnByte answers the bytes in place of the kernel until the
// source is set back to an empty function.
void SetSourceForTest(std::function<std::uint8_t()> fnByte);

} // namespace securerandom
