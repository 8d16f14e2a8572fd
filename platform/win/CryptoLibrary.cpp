// OpenSSL's crypto library loaded on first use; see CryptoLibrary.h.
#include "win/CryptoLibrary.h"

#include "win/LibraryOnDemand.h"

// Hands every caller one table of OpenSSL functions, filled on the first call. The table is a
// function-local static, so threads arriving together wait for a single initialisation, and its
// outcome, good or bad, stands for the rest of the process: a failed load is not tried again.
// Callers must test strWhyNot before using a pointer.
const cryptolibrary::SCrypto& cryptolibrary::Crypto()
{
    static const SCrypto crypto = [] {
        SCrypto c;
        void* hLib = kelwin::LoadLibraryOnDemand(KEL_CRYPTO_LIBRARY, "the crypto library", c.strWhyNot);
        if (!hLib)
            return c;
// The one name serves twice, as the symbol looked up in the library and as the member of SCrypto
// that receives it, so a new function needs a member there and a line here.
#define KEL_BIND(name) kelwin::BindFunction(hLib, #name, c.name)
        // The chain stops at the first function that cannot be bound, which leaves the members
        // after it null.
        const bool bBound =
            KEL_BIND(BIO_new_file) && KEL_BIND(BIO_new_mem_buf) && KEL_BIND(BIO_free) && KEL_BIND(d2i_CMS_bio) && KEL_BIND(CMS_ContentInfo_free) &&
            KEL_BIND(CMS_get0_type) && KEL_BIND(CMS_get0_SignerInfos) && KEL_BIND(CMS_SignerInfo_cert_cmp) &&
            KEL_BIND(CMS_get1_certs) && KEL_BIND(CMS_verify) && KEL_BIND(OBJ_obj2nid) && KEL_BIND(OPENSSL_sk_num) &&
            KEL_BIND(OPENSSL_sk_value) && KEL_BIND(OPENSSL_sk_pop_free) && KEL_BIND(X509_free) &&
            KEL_BIND(X509_check_purpose) && KEL_BIND(X509_get_extension_flags) &&
            KEL_BIND(X509_get_extended_key_usage) && KEL_BIND(X509_get_key_usage) && KEL_BIND(X509_get_subject_name) &&
            KEL_BIND(X509_NAME_get_index_by_NID) && KEL_BIND(X509_NAME_get_entry) &&
            KEL_BIND(X509_NAME_ENTRY_get_data) && KEL_BIND(ASN1_STRING_to_UTF8) && KEL_BIND(X509_STORE_new) &&
            KEL_BIND(X509_STORE_free) && KEL_BIND(X509_STORE_load_file) && KEL_BIND(X509_STORE_set_purpose) &&
            KEL_BIND(ERR_clear_error) && KEL_BIND(CRYPTO_free) && KEL_BIND(EVP_CIPHER_CTX_new) &&
            KEL_BIND(EVP_CIPHER_CTX_free) && KEL_BIND(EVP_CIPHER_CTX_ctrl) && KEL_BIND(EVP_aes_256_gcm) &&
            KEL_BIND(EVP_EncryptInit_ex) && KEL_BIND(EVP_EncryptUpdate) && KEL_BIND(EVP_EncryptFinal_ex) &&
            KEL_BIND(EVP_DecryptInit_ex) && KEL_BIND(EVP_DecryptUpdate) && KEL_BIND(EVP_DecryptFinal_ex) &&
            KEL_BIND(OPENSSL_cleanse);
#undef KEL_BIND
        // Members bound before the failure keep their pointers, so this text, not a null test,
        // marks the table unusable.
        if (!bBound)
            c.strWhyNot = "the crypto library " KEL_CRYPTO_LIBRARY " lacks a function this program calls";
        return c;
    }();
    return crypto;
}
