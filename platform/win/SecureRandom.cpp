// The secure random source; see SecureRandom.h.
#include "win/SecureRandom.h"

#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <sys/random.h>

namespace securerandom
{
namespace
{
// Draws random bytes one at a time from getrandom, or from a replaceable function, and makes
// decimal digits of them. Digits gets its bytes through Byte, so a replaced source drives both.
std::mutex s_mutex;
std::function<std::uint8_t()> s_fnTestSource;
} // namespace

std::uint8_t Byte()
{
    {
        const std::lock_guard<std::mutex> guard(s_mutex);
        // Called with s_mutex held, which is not recursive: the source must not call back into
        // this namespace.
        if (s_fnTestSource)
            return s_fnTestSource();
    }
    std::uint8_t byte = 0;
    for (;;)
    {
        const ssize_t n = getrandom(&byte, 1, 0);
        if (n == 1)
            return byte;
        if (n < 0 && errno != EINTR)
            throw std::runtime_error("the system's random source failed");
    }
}

std::string Digits(int nCount)
{
    std::string strDigits;
    while (static_cast<int>(strDigits.size()) < nCount)
    {
        const std::uint8_t byte = Byte();
        // The 250 values left give each digit 25 bytes: 137 becomes '7', 253 is redrawn.
        if (byte >= 250)
            continue;
        strDigits += static_cast<char>('0' + byte % 10);
    }
    return strDigits;
}

void SetSourceForTest(std::function<std::uint8_t()> fnByte)
{
    const std::lock_guard<std::mutex> guard(s_mutex);
    s_fnTestSource = std::move(fnByte);
}

} // namespace securerandom
