// The outside file compressor, component "350" (IFileCompressor): packs a
// library table into a file of its own for another site, and unpacks such a
// file again. Bound by the satellite table packs (workers 1059 and 1057).
//
// A pack: a header - the mark "KELPACK1", the table's file name (16-bit
// length, then the bytes), the length of the body (64 bits) and its CRC-32 -
// then the body compressed with zlib. The body is the table as the engine's
// ExportTables writes it, taken inside one read transaction, so a pack made
// while desks lend holds the table as of one moment.
//
// Operation 1 (pack): the table named by the file name ("LLoan.d") is taken
// from the library (the source directory is the data directory) and written
// as "<stem>.zd" into the target directory. Operation 2 (unpack): the pack
// named by the file name ("LLoan.zd", found without regard to case) is read
// from the source directory, its length and CRC checked; then, when the
// target directory is the data directory, the table is applied through the
// engine's ImportTables (nothing changes when that fails); otherwise the
// table file "<stem>.d" is left in the target directory for the caller to
// apply. Do(true) answers false, with the reason, on any failure, and when
// the abort flag (SetAbortPtr), read between blocks, stops it.
#pragma once

#include "KELCPNT/QorComponent.h"

class IFileCompressor
{
public:
    // 1 pack, 2 unpack.
    virtual void SetOperation(int nOperation) = 0;
    virtual void SetFileName(const char* pszFile) = 0;
    virtual void SetSourceDirectory(const char* pszDirectory) = 0;
    virtual void SetTargetDirectory(const char* pszDirectory) = 0;
    // Whether folders below the source are taken too; accepted and kept. A
    // pack holds one table, so there is nothing below it to take.
    virtual void SetRecurse(bool bRecurse) = 0;

protected:
    ~IFileCompressor() = default;
};

class CFileCompressor350 : public CQorComponent, public IFileCompressor
{
public:
    CFileCompressor350();
    ~CFileCompressor350() override;

    // Registers "350" (done once at load).
    static void Register();

    void* ConvertTo(const char* pszName) override;
    // Do(true): true only when the operation succeeded.
    bool Do(bool bWait) override;
    void Run() override;

    void SetOperation(int nOperation) override { m_nOperation = nOperation; }
    void SetFileName(const char* pszFile) override { m_strFile = pszFile ? pszFile : ""; }
    void SetSourceDirectory(const char* pszDirectory) override { m_strSource = pszDirectory ? pszDirectory : ""; }
    void SetTargetDirectory(const char* pszDirectory) override { m_strTarget = pszDirectory ? pszDirectory : ""; }
    void SetRecurse(bool bRecurse) override { m_bRecurse = bRecurse; }

    static constexpr const char* kMark = "KELPACK1";

private:
    void Pack();
    void Unpack();

    int m_nOperation = 0;
    CText m_strFile;
    CText m_strSource;
    CText m_strTarget;
    bool m_bRecurse = false;
};
