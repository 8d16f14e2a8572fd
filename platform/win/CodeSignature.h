// Detached signatures of downloaded files. A file "NAME" is signed by a CMS
// (PKCS #7) SignedData in DER beside it, "NAME.p7s", that carries the
// signer's certificate (and any intermediate). It signs the file's heading
// (SignedHeading: the name the file is to have and the version it belongs
// to) followed by the file's bytes, so that a signature holds only for that
// file under that name in that version, never for the same bytes served as
// another file or in place of a newer version. Built on
// OpenSSL; nothing here throws, and no trust setting of the system is read
// or changed: the only trust anchors are the CA certificates of the bundle
// the caller names.
// Any thread.
#pragma once

#include <string>

namespace codesignature
{

// The signature file of a file: its path plus ".p7s".
std::string SignatureOf(const std::string& strFile);

// The simple display name (the subject's common name) of the certificate
// that signer 0 of the file's signature names by issuer and serial number;
// false when there is no readable signature or no such certificate.
bool GetSignerName(const std::string& strFile, std::string& strName);

// What a signature covers ahead of the file's bytes: the line
// "KEL signed file", then the file's name (its path inside the folder it is
// delivered in, "/" between folders) and its version, each on a line of its
// own ending in LF. Empty when the name is empty or either holds a control
// character, which no signature may then cover.
std::string SignedHeading(const std::string& strName, const std::string& strVersion);

// True when the signature verifies over the file's heading for strName and
// strVersion followed by the file's bytes, every signer's certificate chains
// up to a CA certificate of the PEM bundle strCABundle (and only there), and
// signer 0's certificate may sign code (extended key usage code signing;
// digital signature where it states key usage). An empty or unreadable
// bundle accepts nothing.
bool Verify(const std::string& strFile, const std::string& strCABundle, const std::string& strName,
            const std::string& strVersion);

} // namespace codesignature
