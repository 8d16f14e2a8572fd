// Detached CMS signatures on OpenSSL, its library loaded when a signature
// is first read (CryptoLibrary.h): without it no signature is found and none
// verifies. See CodeSignature.h.
#include "win/CodeSignature.h"

#include "win/CryptoLibrary.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace codesignature
{
namespace
{

using cryptolibrary::Crypto;

// The owned objects exist only once the library is loaded.
struct Free
{
    void operator()(BIO* p) const { Crypto().BIO_free(p); }
    void operator()(CMS_ContentInfo* p) const { Crypto().CMS_ContentInfo_free(p); }
    void operator()(X509_STORE* p) const { Crypto().X509_STORE_free(p); }
    void operator()(STACK_OF(X509)* p) const
    {
        Crypto().OPENSSL_sk_pop_free(reinterpret_cast<OPENSSL_STACK*>(p),
                                     reinterpret_cast<OPENSSL_sk_freefunc>(Crypto().X509_free));
    }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// The signature of a file, or null when there is none that parses.
Owned<CMS_ContentInfo> ReadSignature(const std::string& strFile)
{
    const cryptolibrary::SCrypto& c = Crypto();
    if (!c.strWhyNot.empty())
        return nullptr;
    Owned<BIO> pIn(c.BIO_new_file(SignatureOf(strFile).c_str(), "rb"));
    if (!pIn)
        return nullptr;
    Owned<CMS_ContentInfo> pCms(c.d2i_CMS_bio(pIn.get(), nullptr));
    if (!pCms || c.OBJ_obj2nid(c.CMS_get0_type(pCms.get())) != NID_pkcs7_signed)
        return nullptr;
    return pCms;
}

// The certificate of signer 0, found among the signature's certificates by
// issuer and serial number; owned by the stack.
// (Called with the library loaded.)
X509* SignerCertificate(CMS_ContentInfo* pCms, STACK_OF(X509)* pCerts)
{
    const cryptolibrary::SCrypto& c = Crypto();
    const auto* pSigners = reinterpret_cast<const OPENSSL_STACK*>(c.CMS_get0_SignerInfos(pCms));
    if (!pSigners || c.OPENSSL_sk_num(pSigners) < 1 || !pCerts)
        return nullptr;
    auto* pSigner = static_cast<CMS_SignerInfo*>(c.OPENSSL_sk_value(pSigners, 0));
    const auto* pCertStack = reinterpret_cast<const OPENSSL_STACK*>(pCerts);
    for (int i = 0; i < c.OPENSSL_sk_num(pCertStack); ++i)
    {
        auto* pCert = static_cast<X509*>(c.OPENSSL_sk_value(pCertStack, i));
        if (c.CMS_SignerInfo_cert_cmp(pSigner, pCert) == 0)
            return pCert;
    }
    return nullptr;
}

// (Called with the library loaded.)
bool MaySignCode(X509* pCert)
{
    const cryptolibrary::SCrypto& c = Crypto();
    // Computes the cached extension flags; false for a broken certificate.
    if (c.X509_check_purpose(pCert, -1, 0) != 1)
        return false;
    if (!(c.X509_get_extension_flags(pCert) & EXFLAG_XKUSAGE) ||
        !(c.X509_get_extended_key_usage(pCert) & XKU_CODE_SIGN))
        return false;
    if ((c.X509_get_extension_flags(pCert) & EXFLAG_KUSAGE) && !(c.X509_get_key_usage(pCert) & KU_DIGITAL_SIGNATURE))
        return false;
    return true;
}

} // namespace

std::string SignatureOf(const std::string& strFile) { return strFile + ".p7s"; }

std::string SignedHeading(const std::string& strName, const std::string& strVersion)
{
    const auto hasControl = [](const std::string& str) {
        for (char ch : str)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
                return true;
        return false;
    };
    if (strName.empty() || hasControl(strName) || hasControl(strVersion))
        return std::string();
    return "KEL signed file\n" + strName + "\n" + strVersion + "\n";
}

bool GetSignerName(const std::string& strFile, std::string& strName)
{
    const cryptolibrary::SCrypto& c = Crypto();
    Owned<CMS_ContentInfo> pCms = ReadSignature(strFile);
    if (!pCms)
    {
        if (c.strWhyNot.empty())
            c.ERR_clear_error();
        return false;
    }
    Owned<STACK_OF(X509)> pCerts(c.CMS_get1_certs(pCms.get()));
    X509* pCert = SignerCertificate(pCms.get(), pCerts.get());
    bool bFound = false;
    if (pCert)
    {
        X509_NAME* pSubject = c.X509_get_subject_name(pCert);
        const int nIndex = pSubject ? c.X509_NAME_get_index_by_NID(pSubject, NID_commonName, -1) : -1;
        X509_NAME_ENTRY* pEntry = nIndex >= 0 ? c.X509_NAME_get_entry(pSubject, nIndex) : nullptr;
        unsigned char* pUtf8 = nullptr;
        const int nLength = pEntry ? c.ASN1_STRING_to_UTF8(&pUtf8, c.X509_NAME_ENTRY_get_data(pEntry)) : -1;
        if (nLength > 0)
        {
            strName.assign(reinterpret_cast<const char*>(pUtf8), static_cast<size_t>(nLength));
            bFound = true;
        }
        c.CRYPTO_free(pUtf8, OPENSSL_FILE, OPENSSL_LINE);
    }
    c.ERR_clear_error();
    return bFound;
}

bool Verify(const std::string& strFile, const std::string& strCABundle, const std::string& strName,
            const std::string& strVersion)
{
    const cryptolibrary::SCrypto& c = Crypto();
    // Without the library nothing verifies.
    if (!c.strWhyNot.empty())
        return false;
    bool bVerified = false;
    do
    {
        std::string strContent = SignedHeading(strName, strVersion);
        if (strCABundle.empty() || strContent.empty())
            break;
        {
            std::ifstream in(strFile, std::ios::binary);
            if (!in)
                break;
            strContent.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad())
                break;
        }
        Owned<CMS_ContentInfo> pCms = ReadSignature(strFile);
        if (!pCms)
            break;
        Owned<X509_STORE> pStore(c.X509_STORE_new());
        if (!pStore || c.X509_STORE_load_file(pStore.get(), strCABundle.c_str()) != 1)
            break;
        // The chain is checked here; the use of the signer's key (code
        // signing, which OpenSSL has no purpose for) is checked below.
        c.X509_STORE_set_purpose(pStore.get(), X509_PURPOSE_ANY);
        if (strContent.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            break;
        Owned<BIO> pContent(c.BIO_new_mem_buf(strContent.data(), static_cast<int>(strContent.size())));
        if (!pContent)
            break;
        if (c.CMS_verify(pCms.get(), nullptr, pStore.get(), pContent.get(), nullptr, CMS_BINARY) != 1)
            break;
        Owned<STACK_OF(X509)> pCerts(c.CMS_get1_certs(pCms.get()));
        X509* pCert = SignerCertificate(pCms.get(), pCerts.get());
        bVerified = pCert && MaySignCode(pCert);
    } while (false);
    c.ERR_clear_error();
    return bVerified;
}

} // namespace codesignature
