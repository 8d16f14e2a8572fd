// Detached CMS signatures on OpenSSL; see CodeSignature.h.
#include "win/CodeSignature.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace codesignature
{
namespace
{

struct Free
{
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(CMS_ContentInfo* p) const { CMS_ContentInfo_free(p); }
    void operator()(X509_STORE* p) const { X509_STORE_free(p); }
    void operator()(STACK_OF(X509)* p) const { sk_X509_pop_free(p, X509_free); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

// The signature of a file, or null when there is none that parses.
Owned<CMS_ContentInfo> ReadSignature(const std::string& strFile)
{
    Owned<BIO> pIn(BIO_new_file(SignatureOf(strFile).c_str(), "rb"));
    if (!pIn)
        return nullptr;
    Owned<CMS_ContentInfo> pCms(d2i_CMS_bio(pIn.get(), nullptr));
    if (!pCms || OBJ_obj2nid(CMS_get0_type(pCms.get())) != NID_pkcs7_signed)
        return nullptr;
    return pCms;
}

// The certificate of signer 0, found among the signature's certificates by
// issuer and serial number; owned by the stack.
X509* SignerCertificate(CMS_ContentInfo* pCms, STACK_OF(X509)* pCerts)
{
    STACK_OF(CMS_SignerInfo)* pSigners = CMS_get0_SignerInfos(pCms);
    if (!pSigners || sk_CMS_SignerInfo_num(pSigners) < 1 || !pCerts)
        return nullptr;
    CMS_SignerInfo* pSigner = sk_CMS_SignerInfo_value(pSigners, 0);
    for (int i = 0; i < sk_X509_num(pCerts); ++i)
    {
        X509* pCert = sk_X509_value(pCerts, i);
        if (CMS_SignerInfo_cert_cmp(pSigner, pCert) == 0)
            return pCert;
    }
    return nullptr;
}

bool MaySignCode(X509* pCert)
{
    // Computes the cached extension flags; false for a broken certificate.
    if (X509_check_purpose(pCert, -1, 0) != 1)
        return false;
    if (!(X509_get_extension_flags(pCert) & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(pCert) & XKU_CODE_SIGN))
        return false;
    if ((X509_get_extension_flags(pCert) & EXFLAG_KUSAGE) && !(X509_get_key_usage(pCert) & KU_DIGITAL_SIGNATURE))
        return false;
    return true;
}

} // namespace

std::string SignatureOf(const std::string& strFile) { return strFile + ".p7s"; }

bool GetSignerName(const std::string& strFile, std::string& strName)
{
    Owned<CMS_ContentInfo> pCms = ReadSignature(strFile);
    if (!pCms)
    {
        ERR_clear_error();
        return false;
    }
    Owned<STACK_OF(X509)> pCerts(CMS_get1_certs(pCms.get()));
    X509* pCert = SignerCertificate(pCms.get(), pCerts.get());
    bool bFound = false;
    if (pCert)
    {
        X509_NAME* pSubject = X509_get_subject_name(pCert);
        const int nIndex = pSubject ? X509_NAME_get_index_by_NID(pSubject, NID_commonName, -1) : -1;
        X509_NAME_ENTRY* pEntry = nIndex >= 0 ? X509_NAME_get_entry(pSubject, nIndex) : nullptr;
        unsigned char* pUtf8 = nullptr;
        const int nLength = pEntry ? ASN1_STRING_to_UTF8(&pUtf8, X509_NAME_ENTRY_get_data(pEntry)) : -1;
        if (nLength > 0)
        {
            strName.assign(reinterpret_cast<const char*>(pUtf8), static_cast<size_t>(nLength));
            bFound = true;
        }
        OPENSSL_free(pUtf8);
    }
    ERR_clear_error();
    return bFound;
}

bool Verify(const std::string& strFile, const std::string& strCABundle)
{
    bool bVerified = false;
    do
    {
        if (strCABundle.empty())
            break;
        Owned<CMS_ContentInfo> pCms = ReadSignature(strFile);
        if (!pCms)
            break;
        Owned<X509_STORE> pStore(X509_STORE_new());
        if (!pStore || X509_STORE_load_file(pStore.get(), strCABundle.c_str()) != 1)
            break;
        // The chain is checked here; the use of the signer's key (code
        // signing, which OpenSSL has no purpose for) is checked below.
        X509_STORE_set_purpose(pStore.get(), X509_PURPOSE_ANY);
        Owned<BIO> pContent(BIO_new_file(strFile.c_str(), "rb"));
        if (!pContent)
            break;
        if (CMS_verify(pCms.get(), nullptr, pStore.get(), pContent.get(), nullptr, CMS_BINARY) != 1)
            break;
        Owned<STACK_OF(X509)> pCerts(CMS_get1_certs(pCms.get()));
        X509* pCert = SignerCertificate(pCms.get(), pCerts.get());
        bVerified = pCert && MaySignCode(pCert);
    } while (false);
    ERR_clear_error();
    return bVerified;
}

} // namespace codesignature
