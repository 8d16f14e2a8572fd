// CFlag: a named flag that outlives the process ("KEL_330_REBUILT", set
// false before a whole rebuild and true after). Held in the table KELFLAGS
// of the data directory, one record per name; reads and writes go to the
// table each time, so every desk sees the same value.
#pragma once

#include "QORDB32/Text.h"

class CFlag
{
public:
    explicit CFlag(const char* pszName);

    // False for a flag never set.
    [[nodiscard]] bool Get() const;
    [[nodiscard]] bool IsSet() const { return Get(); }
    void Set(bool bValue = true);
    void Clear() { Set(false); }

private:
    CText m_strName;  // upper case, at most 40 bytes
};
