// The functions of OpenSSL's crypto library that the code signatures and
// the data protection call, from the library (KEL_CRYPTO_LIBRARY) loaded the
// first time one of them is needed: mapping and binding it costs a program
// more than any other library it would otherwise load at start, and most
// runs (a listing of the menu, a desk) never check a signature. Private to
// platform/win and the plug-in applier. Any thread.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <string>

namespace cryptolibrary {

struct SCrypto
{
    std::string strWhyNot; // empty: loaded, every function bound
    // Signatures and certificates.
    decltype(&::BIO_new_file) BIO_new_file = nullptr;
    decltype(&::BIO_new_mem_buf) BIO_new_mem_buf = nullptr;
    decltype(&::BIO_free) BIO_free = nullptr;
    decltype(&::d2i_CMS_bio) d2i_CMS_bio = nullptr;
    decltype(&::CMS_ContentInfo_free) CMS_ContentInfo_free = nullptr;
    decltype(&::CMS_get0_type) CMS_get0_type = nullptr;
    decltype(&::CMS_get0_SignerInfos) CMS_get0_SignerInfos = nullptr;
    decltype(&::CMS_SignerInfo_cert_cmp) CMS_SignerInfo_cert_cmp = nullptr;
    decltype(&::CMS_get1_certs) CMS_get1_certs = nullptr;
    decltype(&::CMS_verify) CMS_verify = nullptr;
    decltype(&::OBJ_obj2nid) OBJ_obj2nid = nullptr;
    decltype(&::OPENSSL_sk_num) OPENSSL_sk_num = nullptr;
    decltype(&::OPENSSL_sk_value) OPENSSL_sk_value = nullptr;
    decltype(&::OPENSSL_sk_pop_free) OPENSSL_sk_pop_free = nullptr;
    decltype(&::X509_free) X509_free = nullptr;
    decltype(&::X509_check_purpose) X509_check_purpose = nullptr;
    decltype(&::X509_get_extension_flags) X509_get_extension_flags = nullptr;
    decltype(&::X509_get_extended_key_usage) X509_get_extended_key_usage = nullptr;
    decltype(&::X509_get_key_usage) X509_get_key_usage = nullptr;
    decltype(&::X509_get_subject_name) X509_get_subject_name = nullptr;
    decltype(&::X509_NAME_get_index_by_NID) X509_NAME_get_index_by_NID = nullptr;
    decltype(&::X509_NAME_get_entry) X509_NAME_get_entry = nullptr;
    decltype(&::X509_NAME_ENTRY_get_data) X509_NAME_ENTRY_get_data = nullptr;
    decltype(&::ASN1_STRING_to_UTF8) ASN1_STRING_to_UTF8 = nullptr;
    decltype(&::X509_STORE_new) X509_STORE_new = nullptr;
    decltype(&::X509_STORE_free) X509_STORE_free = nullptr;
    decltype(&::X509_STORE_load_file) X509_STORE_load_file = nullptr;
    decltype(&::X509_STORE_set_purpose) X509_STORE_set_purpose = nullptr;
    decltype(&::ERR_clear_error) ERR_clear_error = nullptr;
    decltype(&::CRYPTO_free) CRYPTO_free = nullptr;
    // The cipher.
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free = nullptr;
    decltype(&::EVP_CIPHER_CTX_ctrl) EVP_CIPHER_CTX_ctrl = nullptr;
    decltype(&::EVP_aes_256_gcm) EVP_aes_256_gcm = nullptr;
    decltype(&::EVP_EncryptInit_ex) EVP_EncryptInit_ex = nullptr;
    decltype(&::EVP_EncryptUpdate) EVP_EncryptUpdate = nullptr;
    decltype(&::EVP_EncryptFinal_ex) EVP_EncryptFinal_ex = nullptr;
    decltype(&::EVP_DecryptInit_ex) EVP_DecryptInit_ex = nullptr;
    decltype(&::EVP_DecryptUpdate) EVP_DecryptUpdate = nullptr;
    decltype(&::EVP_DecryptFinal_ex) EVP_DecryptFinal_ex = nullptr;
    decltype(&::OPENSSL_cleanse) OPENSSL_cleanse = nullptr;
};

// The library, loaded once for the process (it stays loaded). Its functions
// may be called only when strWhyNot is empty: a caller that finds it not
// empty fails as if its check or cipher had failed.
const SCrypto& Crypto();

} // namespace cryptolibrary
