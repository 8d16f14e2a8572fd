// Registration of the native host with the browsers (what the installation
// runs: KelIESupport --register and --unregister): the native messaging
// manifests "kel.iesupport.json" of chromium (~/.config/chromium/
// NativeMessagingHosts) and firefox-esr (~/.mozilla/native-messaging-hosts)
// name the program and the one extension that may start it. Main thread.
#pragma once

#include <ostream>
#include <string>

constexpr const char* NativeHostName = "kel.iesupport";
// The extension's id in chromium (from the key in its manifest) and in
// firefox-esr.
constexpr const char* ChromiumExtensionOrigin = "chrome-extension://omfjnmckbfgfmgkebkkaejcmeacclkfb/";
constexpr const char* FirefoxExtensionId = "kel-cataloguer@kel.invalid";

// Writes both manifests under strHome for the program at strProgram (a full
// path); false, with a line on err, when one could not be written.
bool RegisterNativeHost(const std::string& strHome, const std::string& strProgram, std::ostream& err);
// Removes both manifests; removing what is not there succeeds.
bool UnregisterNativeHost(const std::string& strHome, std::ostream& err);
// The manifest paths under strHome: chromium's, then firefox-esr's.
std::string ChromiumManifestPath(const std::string& strHome);
std::string FirefoxManifestPath(const std::string& strHome);
