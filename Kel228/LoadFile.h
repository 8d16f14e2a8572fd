// CLoadFile: a text load file of the MARC load directory while a reader of
// the foreign system writes it (the resource, borrower and loans readers).
// The host applies every data file whose header it finds there at its next
// shutdown, so a data file must never be seen half-written:
//
//   Reserve     CreateUniqueDataFile makes the data file, empty: from now on
//               the pending check of any other run of this kind sees it
//   SaveHeader  the header is written beside it before any record
//   Open        the records go into a temporary file beside the data file,
//               same name with the extension TMP
//   Commit      the temporary file, made durable, replaces the data file in
//               one step
//   Discard     (also the destructor of a file not committed) the
//               temporary file, the data file and the header are removed:
//               a failed or cancelled run leaves nothing the host would
//               apply and nothing that would refuse the next run
// A run killed between Reserve and Commit leaves the empty data file (which
// applies as nothing) and a stray temporary file, which RemoveStrays of the
// next run of the kind deletes. One thread, the reader's.
#pragma once

#include "LocaleTextFile.h"
#include "QORDB32/MarcLoadHeader.h"
#include "QORDB32/Text.h"

#include <memory>

class CLoadFile
{
public:
    // header: the reader's header, its file type set; it must outlive this.
    explicit CLoadFile(CMarcLoadHeader& header);
    ~CLoadFile();
    CLoadFile(const CLoadFile&) = delete;
    CLoadFile& operator=(const CLoadFile&) = delete;

    // Deletes the temporary files of earlier runs of this header's type
    // that were cut off. Called after the pending check: no data file of the
    // kind is left then, so no temporary file belongs to a run still going.
    void RemoveStrays() const;
    // Reserves the data file; throws CQorException when it cannot.
    const CText& Reserve();
    // Writes the header beside the reserved data file; throws CQorException.
    void SaveHeader();
    // Opens the temporary file for the records (create, read-write,
    // locale 0); throws CFileException*.
    CTextFile* Open();
    // Closes the records and makes them the data file; throws CQorException.
    void Commit();
    // Closes and removes everything of this run (see the file header).
    void Discard() noexcept;

    [[nodiscard]] const CText& GetDataFile() const { return m_strDataFile; }

    // The temporary file of a data file.
    [[nodiscard]] static CText TemporaryFileOf(const CText& strDataFile);

private:
    CMarcLoadHeader& m_header;
    CText m_strDataFile;
    CText m_strHeaderFile;
    std::unique_ptr<CTextFile> m_pFile;
    bool m_bCommitted = false;
};
