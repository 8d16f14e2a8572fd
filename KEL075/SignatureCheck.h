// CSignatureCheck: whether a file that the plug-in update brought onto the
// machine was signed by the maker. A file passes only when its detached
// signature (the file's name plus ".p7s", see win/CodeSignature.h) names
// the maker's signer exactly and verifies over the file's bytes up to the
// maker's CA certificates. The maker's signer name and the bundle of those
// certificates are library settings (PluginSigner, PluginCABundle); an
// installation without a bundle accepts nothing. Never throws.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

class CSignatureCheck : public CObject
{
public:
    // Paths as the system's code writes them (mapped from the library home).
    bool VerifyFile(const char* pszFile, CText& strSigner);
    bool GetSignerName(const char* pszFile, CText& strSigner);
    bool VerifyAuthenticode(const char* pszFile);
};
