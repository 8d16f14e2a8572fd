/*
 * Writes and removes the JSON manifests through which the two browsers find the native host. Both
 * registrations go through WriteManifest and differ only in the path and in the member that names
 * the allowed extension. Failures are reported on the caller's stream and the other browser is
 * still dealt with.
 */
#include "Registration.h"

#include "QORDB32/Text.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr unsigned IDS_CANNOT_WRITE = 6;
constexpr unsigned IDS_CANNOT_REMOVE = 7;

// A JSON string literal of str (UTF-8 passes through).
std::string Quoted(const std::string& str)
{
    std::string strOut = "\"";
    for (const char c : str)
    {
        // A quote or backslash gets a backslash before it: a"b becomes a\"b.
        if (c == '"' || c == '\\')
            strOut += '\\', strOut += c;
        else if (static_cast<unsigned char>(c) < 0x20)
        {
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            strOut += sz;
        }
        else
            strOut += c;
    }
    return strOut + "\"";
}

bool WriteManifest(const std::string& strPath, const std::string& strProgram, const std::string& strAllowed,
                   std::ostream& err)
{
    std::error_code ec;
    // A failure here is not tested, as opening the file below then fails too.
    fs::create_directories(fs::path(strPath).parent_path(), ec);
    // Written beside the target, so that the rename stays in one folder and replaces an older
    // manifest in one step.
    const std::string strTemp = strPath + ".new";
    {
        std::ofstream file(strTemp, std::ios::trunc);
        file << "{\n"
             << "  \"name\": " << Quoted(NativeHostName) << ",\n"
             << "  \"description\": \"Kel Web Cataloguer\",\n"
             << "  \"path\": " << Quoted(strProgram) << ",\n"
             << "  \"type\": \"stdio\",\n"
             << "  " << strAllowed << "\n"
             << "}\n";
        // Closing flushes the buffer, so a late write error is seen by the test below.
        file.close();
        if (!file)
        {
            err << CText(IDS_CANNOT_WRITE, true).c_str() << ' ' << strPath << '\n';
            fs::remove(strTemp, ec);
            return false;
        }
    }
    fs::rename(strTemp, strPath, ec);
    if (ec)
    {
        err << CText(IDS_CANNOT_WRITE, true).c_str() << ' ' << strPath << ": " << ec.message() << '\n';
        return false;
    }
    return true;
}

} // namespace

std::string ChromiumManifestPath(const std::string& strHome)
{
    return strHome + "/.config/chromium/NativeMessagingHosts/" + NativeHostName + ".json";
}

std::string FirefoxManifestPath(const std::string& strHome)
{
    return strHome + "/.mozilla/native-messaging-hosts/" + NativeHostName + ".json";
}

bool RegisterNativeHost(const std::string& strHome, const std::string& strProgram, std::ostream& err)
{
    const bool bChromium = WriteManifest(ChromiumManifestPath(strHome), strProgram,
                                         "\"allowed_origins\": [" + Quoted(ChromiumExtensionOrigin) + "]", err);
    // Called before the results are combined, so a failure for chromium does not skip firefox.
    const bool bFirefox = WriteManifest(FirefoxManifestPath(strHome), strProgram,
                                        "\"allowed_extensions\": [" + Quoted(FirefoxExtensionId) + "]", err);
    return bChromium && bFirefox;
}

bool UnregisterNativeHost(const std::string& strHome, std::ostream& err)
{
    bool bOk = true;
    for (const std::string& strPath : {ChromiumManifestPath(strHome), FirefoxManifestPath(strHome)})
    {
        std::error_code ec;
        // A file that is not there leaves ec clear and counts as removed.
        fs::remove(strPath, ec);
        if (ec)
        {
            err << CText(IDS_CANNOT_REMOVE, true).c_str() << ' ' << strPath << ": " << ec.message() << '\n';
            bOk = false;
        }
    }
    return bOk;
}
