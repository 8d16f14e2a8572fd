// C351Component: the archive (backup) directories below one archive root.
// Each archive directory is known by the file BACKUP.DAT in it, whose
// last-write time is the archive's time. A run finds the newest or the
// oldest archive, or the directory the next backup goes into: a directory
// without BACKUP.DAT when there is one, else a new directory named after a
// colour while the rotation is not full, else the oldest archive. It never
// writes into or deletes an archive directory.
#pragma once

#include "KELCPNT/ArchiveDirectory.h"
#include "KELCPNT/QorComponent.h"

class C351Component : public CQorComponent, public IArchiveDirectory
{
public:
    explicit C351Component(int nFlags = 1);
    ~C351Component() override;

    void* ConvertTo(const char* pszName) override;
    bool Pre() override;
    void Run() override;

    // IArchiveDirectory
    int GetOperation() const override { return m_nOperation; }
    int SetOperation(int nOperation) override;
    CText GetArchiveRoot() const override { return m_strRoot; }
    CText SetArchiveRoot(const char* pszRoot) override;
    int GetCycleSize() const override { return m_nCycleSize; }
    int SetCycleSize(int nSize) override;
    void SetDirInfo(CQorObArray* pArray) override { m_pDirInfo = pArray; }
    CText GetArchiveDir() const override { return m_strArchiveDir; }

    // The name of the archive directory made when nIndex directories exist.
    static CText ArchiveName(int nIndex);

protected:
    // Makes the archive directory for nIndex below the root and returns its
    // path; when that name is taken (a directory of the rotation was
    // removed), the next name after it that is free.
    CText CreateArchive(int nIndex);

private:
    CText Choose();
    CText DirectoryPath(const char* pszName) const;

    int m_nOperation = 0;
    CText m_strRoot;
    int m_nCycleSize = 0;
    CQorObArray* m_pDirInfo = nullptr;
    CText m_strArchiveDir;
};
