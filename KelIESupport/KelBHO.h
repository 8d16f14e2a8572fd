// CKelBHO: the catalogue action of the browser cataloguing extension. The
// browser's extension reads the page; this object hands its address and
// title to the running host through the hand-over point "IE: Kel"
// (win/WebHandOver.h) and tells the user the outcome: the "Success" box
// when the host catalogued the page, the warning beep when it did not, the
// "Kel Unavailable" box when no host of this installation runs. The boxes'
// texts may be overridden in the installation's registry (win/Registry.h).
// Runs on the native host's main thread; shows everything through the user
// service.
#pragma once

#include <string>

class CKelBHO
{
public:
    enum EOutcome
    {
        Ignored,     // not an HTML document: nothing done
        Catalogued,  // the host answered 0
        Refused,     // the host answered otherwise, or broke off: beeped
        Unavailable, // no host of this installation: told the user
    };

    // strHostProgram: the full path of this installation's host, the only
    // program the page is handed to; strRegistryFile: the installation's
    // settings.
    CKelBHO(std::string strHostProgram, std::string strRegistryFile);

    // The catalogue action for the page. strContentType empty: taken as an
    // HTML document.
    EOutcome Catalogue(const std::string& strUrl, const std::string& strTitle, const std::string& strContentType);

    // Shows a box without owner with the texts of the registry values
    // pszCaptionValue and pszMessageValue, the defaults where a value is
    // missing or empty.
    void ShowRegistryMessage(const char* pszCaptionValue, const char* pszMessageValue, const std::string& strDefaultCaption,
                             const std::string& strDefaultMessage, unsigned nIcon) const;

private:
    std::string m_strHostProgram;
    std::string m_strRegistryFile;
};
