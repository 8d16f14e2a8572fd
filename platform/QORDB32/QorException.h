// The exceptions the platform throws: CException, the base every handler
// catches, CQorException (the database library's failure with a code, a
// message and a caption) and CFileException (a file operation's failure with
// its cause and file name).
//
// Both ways of throwing work. "throw new CQorException(...)" is caught as
// CException* and released with Delete(); a value thrown by "throw
// CQorException(...)" is caught by reference (also as std::exception) and
// its Delete() does nothing, because Delete frees only objects that were
// made with new. ReportError shows the message through the user service and
// may be called from any thread. The objects are otherwise plain values.
#pragma once

#include <exception>
#include <string>

class CException : public std::exception
{
public:
    CException();
    CException(const CException& other);
    CException& operator=(const CException& other);
    ~CException() override = default;

    // Copies the message, cut to nMax - 1 bytes and NUL-terminated, into
    // pszBuffer; false (buffer set to "" when there is room) when there is
    // no message. pnHelpContext, when given, is set to 0.
    virtual bool GetErrorMessage(char* pszBuffer, unsigned nMax, unsigned* pnHelpContext = nullptr) const;
    // Shows the message in a message box of style nType with the
    // exception's caption; nMessageID (a string id of the caller's module)
    // is shown instead when the exception has no message. Returns the box's
    // answer.
    virtual int ReportError(unsigned nType = 0x30 /* exclamation */, unsigned nMessageID = 0) const;
    // Frees an exception made with new; harmless on any other.
    void Delete();

    // Caption for ReportError; empty gives the user service's default.
    virtual const char* GetCaption() const { return ""; }
    const char* what() const noexcept override { return m_strWhat.c_str(); }

    static void* operator new(std::size_t nSize);
    static void operator delete(void* p) noexcept;

protected:
    void SetWhat(std::string strWhat) { m_strWhat = std::move(strWhat); }

private:
    std::string m_strWhat;   // the message what() and GetErrorMessage give
    bool m_bOnHeap = false;  // made by new: Delete frees it
};

class CQorException : public CException
{
public:
    // nCode: the failure kind (4 = a binding, module or report-format
    // failure, or a report stopped); pszMessage: what went wrong, shown to
    // the user; pszCaption: the message box caption.
    CQorException(int nCode, const char* pszMessage, const char* pszCaption = "");

    int GetCode() const { return m_nCode; }
    const char* GetMessage() const { return what(); }
    const char* GetCaption() const override { return m_strCaption.c_str(); }

private:
    int m_nCode;
    std::string m_strCaption;
};

// Whether a failure is a full disk, worded by the caller for the operator:
// a CFileException whose cause is diskFull, or a failure of the library's
// database that SQLite reported as full (SQLITE_FULL: no room left for the
// write, the disk full or the file at its size limit). Any thread.
[[nodiscard]] bool IsDiskFull(const CException& e);

class CFileException : public CException
{
public:
    // What made a file operation fail.
    enum Cause
    {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException(int nCause = none, long nOsError = -1, const char* pszFileName = nullptr);

    // The cause that fits an errno value.
    static int CauseFromErrno(int nErrno);

    int GetCause() const { return m_nCause; }
    long GetOsError() const { return m_lOsError; }
    const char* GetFileName() const { return m_strFileName.c_str(); }

private:
    int m_nCause;               // a Cause
    long m_lOsError;            // errno of the failure, -1 when unknown
    std::string m_strFileName;  // the path as the caller gave it
};
