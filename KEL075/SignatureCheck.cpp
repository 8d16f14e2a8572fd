/*
 * Reads the signer's name from a file's signature, holds it against the PluginSigner setting and
 * then verifies the signature against the PluginCABundle certificates; a standard exception in
 * either step counts as a failed check.
 */
#include "SignatureCheck.h"

#include "QORDB32/QorControl.h"
#include "win/CodeSignature.h"
#include "win/Path.h"

#include <exception>

bool CSignatureCheck::VerifyFile(const char* pszFile, const char* pszName, const char* pszVersion, CText& strSigner)
{
    // strSigner is set as soon as the name is read, so it may name a signer though the check
    // fails.
    if (!GetSignerName(pszFile, strSigner))
        return false;
    if (strSigner != CQorControl::m_sParams.GetText("PluginSigner"))
        return false;
    return VerifyAuthenticode(pszFile, pszName, pszVersion);
}

bool CSignatureCheck::GetSignerName(const char* pszFile, CText& strSigner)
{
    try
    {
        std::string strName;
        if (!codesignature::GetSignerName(CPath::MapPath(pszFile), strName))
            return false;
        strSigner = strName;
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CSignatureCheck::VerifyAuthenticode(const char* pszFile, const char* pszName, const char* pszVersion)
{
    try
    {
        const CText strBundle = CQorControl::m_sParams.GetText("PluginCABundle");
        if (strBundle.IsEmpty())
            return false;
        // A null name or version is verified as an empty one.
        return codesignature::Verify(CPath::MapPath(pszFile), CPath::MapPath(strBundle), pszName ? pszName : "",
                                     pszVersion ? pszVersion : "");
    }
    catch (const std::exception&)
    {
        return false;
    }
}
