// CTime: a point in time as the class library keeps it, 64-bit seconds since
// 1970-01-01 UTC. A plain value; the current time comes from CClock.
#pragma once

#include <compare>
#include <cstdint>

class CTime
{
public:
    CTime() = default;
    CTime(std::int64_t nTime) : m_nTime(nTime) {}

    [[nodiscard]] std::int64_t GetTime() const { return m_nTime; }

    friend bool operator==(const CTime& a, const CTime& b) = default;
    friend auto operator<=>(const CTime& a, const CTime& b) = default;

private:
    std::int64_t m_nTime = 0;
};
