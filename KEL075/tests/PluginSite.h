// Test support of the plug-in update: a real FTP server on 127.0.0.1
// (python3-pyftpdlib) over a folder of the test's, and a throwaway code
// signing authority made with the openssl command line at run time.
//
// The server takes a control file (JSON, read again whenever it changes):
//   "refuse":      {"/server/path": n}  the first n RETR of the file are refused (550)
//   "refuse_list": {"/server/folder": n} the first n MLSD of the folder are refused (550)
//   "extra":       {"/server/folder": [["file", "../x"], ...]} entries added to its MLSD listing
//   "no_mlsd":     true                  MLSD answers 500, so clients fall back to LIST
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class CFtpTestServer
{
public:
    CFtpTestServer() = default;
    ~CFtpTestServer() { Stop(); }
    CFtpTestServer(const CFtpTestServer&) = delete;
    CFtpTestServer& operator=(const CFtpTestServer&) = delete;

    struct SAccount
    {
        std::string strUser;
        std::string strPassword;
        std::string strRoot; // the folder the account sees as "/"
    };
    // Serves the accounts on a free port; strControl is the control file.
    // False when the server did not come up within a bound.
    bool Start(const std::vector<SAccount>& vecAccounts, const std::string& strControl);
    void Stop();
    [[nodiscard]] unsigned GetPort() const { return m_nPort; }
    // Writes the control file (a JSON object).
    void SetControl(const std::string& strJson) const;

    // A port on 127.0.0.1 where nobody listens.
    static unsigned UnusedPort();

private:
    pid_t m_pid = -1;
    unsigned m_nPort = 0;
    std::string m_strControl;
};

// The certificates, made once per test program in a temporary folder that
// goes with the program. Signers: the maker (code signing, common name
// MakerName, under the CA of the bundle), another publisher under the same
// CA, a common name that differs from the maker's only in case, the maker's
// name without code-signing usage, and the maker's name under a CA outside
// the bundle.
class CTestSigner
{
public:
    enum Signer
    {
        Maker,
        OtherPublisher,
        MakerInOtherCase,
        NoCodeSigning,
        OutsideBundle,
    };
    static constexpr const char* MakerName = "Kel Test Maker";

    static const CTestSigner& Get();
    // The PEM bundle of the maker's CA certificate.
    [[nodiscard]] std::string GetBundle() const { return m_strFolder + "/bundle.pem"; }
    // The folder of the keys and certificates ("<signer>.pem", "<signer>.key").
    [[nodiscard]] const std::string& GetFolder() const { return m_strFolder; }
    // Writes strFile + ".p7s", a detached signature over the file's bytes
    // headed by strName and strVersion, made as the maker is told to.
    void SignAs(const std::string& strFile, const std::string& strName, const std::string& strVersion,
                Signer signer = Maker) const;
    // Signs the file as the file it is where it lies: under ".../PLUGINS/<n>/"
    // as its path there in plug-in n, else as its own name with no version.
    void Sign(const std::string& strFile, Signer signer = Maker) const;

    ~CTestSigner();

private:
    CTestSigner();
    std::string m_strFolder;
};

// Writes a file (folders made as needed).
void WriteTestFile(const std::string& strPath, const std::string& strContent);
// Writes a file and signs it as the maker.
void WriteSignedFile(const std::string& strPath, const std::string& strContent);
