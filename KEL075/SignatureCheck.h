// CSignatureCheck: whether a file that the plug-in update brought onto the
// machine was signed by the maker as the file it is to be. A file passes
// only when its detached signature (the file's name plus ".p7s", see
// win/CodeSignature.h) names the maker's signer exactly and verifies up to
// the maker's CA certificates over the file's bytes headed by the name it
// is delivered as (its path inside its plug-in; the applier's own name) and
// its version (the plug-in's build number; empty for the applier). The
// maker's signer name and the bundle of those certificates are library
// settings (PluginSigner, PluginCABundle); an installation without a bundle
// accepts nothing. Never throws.
#pragma once

#include "QORDB32/Text.h"
#include "win/Object.h"

class CSignatureCheck : public CObject
{
public:
    // Paths as the system's code writes them (mapped from the library home).
    bool VerifyFile(const char* pszFile, const char* pszName, const char* pszVersion, CText& strSigner);
    bool GetSignerName(const char* pszFile, CText& strSigner);
    bool VerifyAuthenticode(const char* pszFile, const char* pszName, const char* pszVersion);
};
