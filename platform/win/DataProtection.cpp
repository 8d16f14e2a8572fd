// Data protection on OpenSSL; see DataProtection.h.
#include "win/DataProtection.h"

#include "win/SecureRandom.h"

#include "win/CryptoLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace dataprotection
{
namespace
{

// Encrypts texts with AES-256-GCM under a key kept in a file of the user's, and carries the result
// as hex. The bytes behind the hex are the nonce, the ciphertext and the tag, in that order, and
// both directions rely on this layout. Protect and Unprotect fetch the key through LoadKey on each
// call, but only Protect may create it. The caller's output string is written only after every
// step has succeeded.
constexpr size_t KeyBytes = 32;
constexpr size_t NonceBytes = 12;
constexpr size_t TagBytes = 16;

// Guards s_strKeyFile, and is held for the whole of LoadKey so that threads of this process do not
// race to make the key.
std::mutex s_mutex;
std::string s_strKeyFile; // empty: the user's own

// A relative XDG_CONFIG_HOME is passed over in favour of HOME. The result is empty when neither
// gives a folder, and LoadKey then fails.
std::string DefaultKeyFile()
{
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    std::string strFolder;
    if (pszConfig && *pszConfig == '/')
        strFolder = pszConfig;
    else
    {
        const char* pszHome = std::getenv("HOME");
        if (!pszHome || !*pszHome)
            return {};
        strFolder = std::string(pszHome) + "/.config";
    }
    return strFolder + "/kel/protect.key";
}

// A read may return fewer bytes than asked for, hence the loop; the end of the file before n bytes
// counts as failure.
bool ReadAll(int fd, unsigned char* p, size_t n)
{
    size_t nDone = 0;
    while (nDone < n)
    {
        const ssize_t r = read(fd, p + nDone, n - nDone);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        nDone += static_cast<size_t>(r);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* p, size_t n)
{
    size_t nDone = 0;
    while (nDone < n)
    {
        const ssize_t r = write(fd, p + nDone, n - nDone);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        nDone += static_cast<size_t>(r);
    }
    return true;
}

// Reads the key, making it first when there is none. Only a regular file
// that belongs to this user and that nobody else may read is taken.
bool LoadKey(unsigned char* pKey, bool bCreate)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    const std::string strFile = s_strKeyFile.empty() ? DefaultKeyFile() : s_strKeyFile;
    if (strFile.empty())
        return false;
    // A symbolic link at this path fails with ELOOP, not ENOENT, so it is neither followed nor
    // replaced by a new key.
    int fd = open(strFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && bCreate)
    {
        // The folder (and the one above it, ~/.config) for this user only.
        const size_t nSlash = strFile.rfind('/');
        if (nSlash != std::string::npos && nSlash > 0)
        {
            const std::string strFolder = strFile.substr(0, nSlash);
            const size_t nUp = strFolder.rfind('/');
            if (nUp != std::string::npos && nUp > 0)
                (void)mkdir(strFolder.substr(0, nUp).c_str(), 0700);
            (void)mkdir(strFolder.c_str(), 0700);
        }
        unsigned char aKey[KeyBytes];
        for (unsigned char& c : aKey)
            c = securerandom::Byte();
        const std::string strTemp = strFile + ".new";
        // O_EXCL refuses a name that already exists, so two processes cannot write into the same
        // temporary file.
        const int fdNew = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fdNew < 0)
            return false;
        // The key is flushed to disk before link gives it its final name, so no reader finds a
        // half-written key there.
        const bool bWritten = WriteAll(fdNew, aKey, KeyBytes) && fsync(fdNew) == 0;
        close(fdNew);
        // Another process may have made the key meanwhile: theirs wins.
        if (!bWritten || link(strTemp.c_str(), strFile.c_str()) != 0)
        {
            unlink(strTemp.c_str());
            if (!bWritten || errno != EEXIST)
                return false;
        }
        else
            unlink(strTemp.c_str());
        // Opened again by its final name, so that whichever key won is read and passes the same
        // checks as an old one.
        fd = open(strFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    struct stat st{};
    // The checks look at the open descriptor, not the path, so the file tested is the file read.
    // Mode 0600 passes; 0640 leaves 040 under the mask and is refused.
    const bool bSound = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                        (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(KeyBytes);
    const bool bRead = bSound && ReadAll(fd, pKey, KeyBytes);
    close(fd);
    return bRead;
}

struct CipherFree
{
    void operator()(EVP_CIPHER_CTX* p) const { cryptolibrary::Crypto().EVP_CIPHER_CTX_free(p); }
};

// High digit first: the byte 0xA7 becomes "a7".
std::string ToHex(const std::vector<unsigned char>& v)
{
    static const char* const kHex = "0123456789abcdef";
    std::string str;
    for (unsigned char c : v)
    {
        str += kHex[c >> 4];
        str += kHex[c & 15];
    }
    return str;
}

// Takes only what ToHex writes: an odd length or a capital digit fails. An empty text succeeds
// with no bytes.
bool FromHex(const std::string& str, std::vector<unsigned char>& v)
{
    if (str.size() % 2 != 0)
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    v.clear();
    for (size_t i = 0; i < str.size(); i += 2)
    {
        const int hi = digit(str[i]);
        const int lo = digit(str[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        v.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

} // namespace

// Each call draws a fresh nonce, because GCM must not use one twice under the same key; equal
// texts therefore give different results.
bool Protect(const std::string& strPlain, std::string& strProtected)
{
    // Without the cipher's library nothing is protected (the key is not
    // even read).
    const cryptolibrary::SCrypto& c = cryptolibrary::Crypto();
    if (!c.strWhyNot.empty())
        return false;
    unsigned char aKey[KeyBytes];
    if (!LoadKey(aKey, true))
        return false;
    // A text of 5 bytes takes 12 + 5 + 16 = 33 bytes, which become 66 hex digits.
    std::vector<unsigned char> v(NonceBytes + strPlain.size() + TagBytes);
    for (size_t i = 0; i < NonceBytes; ++i)
        v[i] = securerandom::Byte();
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> pCtx(c.EVP_CIPHER_CTX_new());
    int nOut = 0;
    int nFinal = 0;
    // GCM does not pad, so the ciphertext is as long as the text. The tag exists only after the
    // final step and must be fetched last.
    const bool bOk =
        pCtx && c.EVP_EncryptInit_ex(pCtx.get(), c.EVP_aes_256_gcm(), nullptr, aKey, v.data()) == 1 &&
        c.EVP_EncryptUpdate(pCtx.get(), v.data() + NonceBytes, &nOut,
                          reinterpret_cast<const unsigned char*>(strPlain.data()), static_cast<int>(strPlain.size())) == 1 &&
        c.EVP_EncryptFinal_ex(pCtx.get(), v.data() + NonceBytes + nOut, &nFinal) == 1 &&
        c.EVP_CIPHER_CTX_ctrl(pCtx.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, v.data() + NonceBytes + strPlain.size()) == 1;
    // Wiped before the result is tested, so that failure clears the key too.
    c.OPENSSL_cleanse(aKey, sizeof aKey);
    if (!bOk)
        return false;
    strProtected = ToHex(v);
    return true;
}

bool Unprotect(const std::string& strProtected, std::string& strPlain)
{
    std::vector<unsigned char> v;
    // Exactly 28 bytes is valid and stands for an empty text; the check also keeps the subtraction
    // for nText from wrapping round.
    if (!FromHex(strProtected, v) || v.size() < NonceBytes + TagBytes)
        return false;
    const cryptolibrary::SCrypto& c = cryptolibrary::Crypto();
    if (!c.strWhyNot.empty())
        return false;
    unsigned char aKey[KeyBytes];
    // No key is made here, since a new one could not open a text protected earlier.
    if (!LoadKey(aKey, false))
        return false;
    const size_t nText = v.size() - NonceBytes - TagBytes;
    std::string strOut(nText, '\0');
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> pCtx(c.EVP_CIPHER_CTX_new());
    int nOut = 0;
    int nFinal = 0;
    unsigned char aFinal[16];
    // The final step compares the tag, so the tag must be set before it. Until then the decrypted
    // bytes are unproven, which is why they stay in strOut.
    const bool bOk =
        pCtx && c.EVP_DecryptInit_ex(pCtx.get(), c.EVP_aes_256_gcm(), nullptr, aKey, v.data()) == 1 &&
        c.EVP_DecryptUpdate(pCtx.get(), reinterpret_cast<unsigned char*>(strOut.data()), &nOut, v.data() + NonceBytes,
                          static_cast<int>(nText)) == 1 &&
        c.EVP_CIPHER_CTX_ctrl(pCtx.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, v.data() + NonceBytes + nText) == 1 &&
        c.EVP_DecryptFinal_ex(pCtx.get(), aFinal, &nFinal) == 1;
    c.OPENSSL_cleanse(aKey, sizeof aKey);
    if (!bOk)
        return false;
    strPlain = std::move(strOut);
    return true;
}

// Takes effect at the next Protect or Unprotect, as no key is cached. An empty path returns to the
// default file.
void SetKeyFile(const std::string& strPath)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_strKeyFile = strPath;
}

} // namespace dataprotection
