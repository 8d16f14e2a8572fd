/*
 * Passes a web page's address and title to the host program and turns the host's reply into a
 * message box or a beep. Catalogue filters by content type, waits for the reply and picks the
 * outcome; for two of the outcomes ShowRegistryMessage finds the texts, preferring the registry to
 * the built-in ones.
 */
#include "KelBHO.h"

#include "QORDB32/Text.h"
#include "win/Registry.h"
#include "win/User.h"
#include "win/WebHandOver.h"

namespace {

constexpr unsigned IDS_SAVED_CAPTION = 1;
constexpr unsigned IDS_SAVED_MESSAGE = 2;
constexpr unsigned IDS_NO_KEL_CAPTION = 3;
constexpr unsigned IDS_NO_KEL_MESSAGE = 4;

constexpr const char* WebCataloguerKey = "Software\\Norvane International\\Tamsel\\Web Cataloguer";
// The host may ask the operator about the page before it answers.
constexpr unsigned HostAnswerTimeoutMs = 5 * 60 * 1000;

} // namespace

CKelBHO::CKelBHO(std::string strHostProgram, std::string strRegistryFile)
    : m_strHostProgram(std::move(strHostProgram)), m_strRegistryFile(std::move(strRegistryFile))
{
}

CKelBHO::EOutcome CKelBHO::Catalogue(const std::string& strUrl, const std::string& strTitle,
                                      const std::string& strContentType)
{
    // The match is exact: "text/html" goes on, "application/pdf" ends as Ignored.
    if (!strContentType.empty() && strContentType != "text/html" && strContentType != "application/xhtml+xml")
        return Ignored;
    const std::string strText = strUrl + "\r\n" + strTitle;
    // Blocks until the host replies or 300,000 milliseconds, five minutes, have passed.
    const CWebHandOverResult result = HandOverToHost(strText, m_strHostProgram, HostAnswerTimeoutMs);
    if (result.eOutcome == CWebHandOverResult::NoHost)
    {
        ShowRegistryMessage("NoKelCaption", "NoKelMessage", CText(IDS_NO_KEL_CAPTION, true).c_str(),
                            CText(IDS_NO_KEL_MESSAGE, true).c_str(), MB_ICONERROR);
        return Unavailable;
    }
    // The answer counts only if the host really replied, so both conditions are needed.
    if (result.eOutcome == CWebHandOverResult::Answered && result.nAnswer == 0)
    {
        ShowRegistryMessage("SavedCaption", "SavedMessage", CText(IDS_SAVED_CAPTION, true).c_str(),
                            CText(IDS_SAVED_MESSAGE, true).c_str(), MB_ICONINFORMATION);
        return Catalogued;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    return Refused;
}

void CKelBHO::ShowRegistryMessage(const char* pszCaptionValue, const char* pszMessageValue,
                                  const std::string& strDefaultCaption, const std::string& strDefaultMessage,
                                  unsigned nIcon) const
{
    std::string strCaption, strMessage;
    CRegistryKey key;
    // If the key cannot be opened, both texts stay empty and the defaults apply.
    if (key.Open(HKEY_LOCAL_MACHINE_NAME, WebCataloguerKey, m_strRegistryFile))
    {
        strCaption = key.QueryString(pszCaptionValue).value_or(std::string());
        strMessage = key.QueryString(pszMessageValue).value_or(std::string());
    }
    // Each text falls back separately, so the registry may override just one.
    if (strCaption.empty())
        strCaption = strDefaultCaption;
    if (strMessage.empty())
        strMessage = strDefaultMessage;
    MessageBoxA(nullptr, strMessage.c_str(), strCaption.c_str(), MB_OK | nIcon);
}
