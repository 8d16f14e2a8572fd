// IRebuild: the rebuild component "330" as other components use it - one
// table of the data directory rebuilt with its indexes, packed when asked
// and when the table allows it. Slot order is fixed: callers reach the
// operations by position.
#pragma once

#include "QORDB32/Text.h"

class IProgress;

class IRebuild
{
public:
    virtual void SetProgress(IProgress* pProgress) = 0;
    // Returns the previous value.
    virtual bool SetPack(bool bPack) = 0;
    virtual bool GetPack() = 0;
    // The table to rebuild, without extension ("LLoan"); empty: the whole
    // database. Returns the previous name.
    virtual CText SetFileName(const char* pszFile) = 0;
    virtual CText GetFileName() = 0;

protected:
    ~IRebuild() = default;
};
