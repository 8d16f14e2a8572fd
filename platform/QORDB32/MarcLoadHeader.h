// CMarcLoadHeader: names the files of the MARC load directory, where the
// loaders leave data for the host to apply at shutdown, and writes the
// header file that tells the host which component applies a data file.
//
// Names (all in the MARC load directory, ".\MARCLOAD\" under the library
// home, made on first use):
//   data file     <T>L<nnnnnn>.DAT   T the file type ('M' MARC, 'B' borrowers,
//                                    'G' loans), n a number no file has yet
//   header file   the data file's name with the extension HDR
//   data mask     <T>*.DAT           data files of one type still pending
// A live load prepared elsewhere (GetDataFile) keeps its name: kind 'P' is
// the prepared file beside the name the source reported, kind 'I' the same
// stem in the load directory, so that the mask finds it.
//
// Header file: text lines "KEY=value" in this order:
//   TYPE            file type letter
//   DATAFILE        file name of the data file (no directory)
//   COMPONENT       number of the component that applies it ("1228" ...)
//   FORMAT          record format ("CNM")
//   CLASSIFICATION  field list of a borrower file ("BARCODE;SEX;...;")
//   LOANCAT         loan category of new borrowers
//   BORROWERTYPE    borrower type letter of new borrowers
//   OPTION1..3      "T"/"F" switches of the applying component
//   LOCALE          locale of the data file's text
// Load reads the same lines back. A plain value object for one thread.
#pragma once

#include "QORDB32/Text.h"

class CMarcLoadHeader
{
public:
    // cType: the file type ('?' when SetFileType comes later); bFlag has no
    // use here; nLocale the locale of the data written.
    CMarcLoadHeader(char cType = '?', bool bFlag = false, long nLocale = 0);

    void SetFileType(char cType) { m_cFileType = cType; }
    [[nodiscard]] char GetFileType() const { return m_cFileType; }

    // Full path of the MARC load directory (no trailing separator).
    [[nodiscard]] static CText GetMarcLoadDirectory();
    // Full path mask of the pending data files of this header's type.
    [[nodiscard]] CText GetDataFileMask() const;
    // Makes a new, empty data file with a name no file in the directory
    // has and returns its full path; cType '?' takes this header's type.
    // Empty when the file cannot be made.
    CText CreateUniqueDataFile(char cType = '?');
    // The header file of this header's data file (cKind 'P').
    [[nodiscard]] CText GetHeaderFile(char cKind = 'P') const;
    // The header file of a data file (cKind 'I': a data file in place).
    [[nodiscard]] static CText GetHeaderFile(char cType, const char* pszDataFile, char cKind);
    // Data file names for a load reported as pszName: kind 'P' prepared
    // (beside pszName), kind 'I' in place (in the load directory).
    [[nodiscard]] static CText GetDataFile(char cType, const char* pszName, char cKind);
    [[nodiscard]] CText GetDataFilePath() const { return m_strDataFile; }

    void SetComponentID(const char* pszComponent) { m_strComponent = pszComponent ? pszComponent : ""; }
    [[nodiscard]] const CText& GetComponentID() const { return m_strComponent; }
    void SetFormat(const char* pszFormat) { m_strFormat = pszFormat ? pszFormat : ""; }
    [[nodiscard]] const CText& GetFormat() const { return m_strFormat; }
    void SetClassification(const char* pszFields) { m_strClassification = pszFields ? pszFields : ""; }
    [[nodiscard]] const CText& GetClassification() const { return m_strClassification; }
    void SetLoanCat(const char* pszLoanCat) { m_strLoanCat = pszLoanCat ? pszLoanCat : ""; }
    [[nodiscard]] const CText& GetLoanCat() const { return m_strLoanCat; }
    void SetBorrowerType(char cType) { m_cBorrowerType = cType; }
    [[nodiscard]] char GetBorrowerType() const { return m_cBorrowerType; }
    // Switch n (1 to 3) of the applying component.
    void SetOption(int n, bool bOn);
    [[nodiscard]] bool GetOption(int n) const;
    void SetLocale(long nLocale) { m_nLocale = nLocale; }
    [[nodiscard]] long GetLocale() const { return m_nLocale; }

    // Writes the header file; false when it cannot be written.
    bool Save(const char* pszPath) const;
    // Reads a header file written by Save; false when it cannot be read or
    // its DATAFILE is not a plain name of a file (or of no file yet) in the
    // header's own folder: no directory part, no "." or "..", no control
    // character, not a link or folder. GetFault then says which.
    bool Load(const char* pszPath);
    [[nodiscard]] const CText& GetFault() const { return m_strFault; }

private:
    // The type letter a name is made with: the given one, else the file
    // type, else 'M'.
    [[nodiscard]] char TypeFor(char cType) const;

    char m_cFileType;           // 'M', 'B', 'G' or '?'
    long m_nLocale;
    CText m_strDataFile;        // full path of the data file made or loaded
    CText m_strComponent;
    CText m_strFormat;
    CText m_strClassification;
    CText m_strLoanCat;
    char m_cBorrowerType = ' ';
    bool m_abOption[3] = {false, false, false};
    CText m_strFault;           // why the last Load failed
};
