// The signature check of downloaded files: only a file the maker signed,
// unchanged since, under the maker's CA and with code-signing usage, passes.
#include "PluginSite.h"
#include "SignatureCheck.h"

#include "testing/Library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace
{

class CSignatureCheckTest : public CLibraryTest
{
protected:
    void SetUp() override
    {
        // The two settings the check is measured against: the accepted signer's name and the roots
        // its chain may end at.
        Library().SetParameter("PluginSigner", CTestSigner::MakerName);
        Library().SetParameter("PluginCABundle", CTestSigner::Get().GetBundle().c_str());
    }
    [[nodiscard]] std::string File(const char* pszName) { return Library().GetHome() + "/" + pszName; }
};

TEST_F(CSignatureCheckTest, PassesOnlyAFileTheMakerSignedUnchanged)
{
    struct SCase
    {
        const char* pszName;
        bool bSign;
        CTestSigner::Signer signer;
        bool bPasses;
        bool bNamed; // a signer name is read
    };
    // Each row after the first breaks one condition: no signature, another name, the name in other
    // case, the wrong usage, a foreign root. The last four are refused and still yield a name, so
    // a name that can be read proves nothing about the signature.
    const SCase aCases[] = {
        {"maker.so", true, CTestSigner::Maker, true, true},
        {"unsigned.ocx", false, CTestSigner::Maker, false, false},
        {"other.so", true, CTestSigner::OtherPublisher, false, true},
        {"case.so", true, CTestSigner::MakerInOtherCase, false, true},
        {"nocode.so", true, CTestSigner::NoCodeSigning, false, true},
        {"outside.so", true, CTestSigner::OutsideBundle, false, true},
    };
    for (const SCase& c : aCases)
    {
        WriteTestFile(File(c.pszName), std::string("bytes of ") + c.pszName);
        if (c.bSign)
            CTestSigner::Get().Sign(File(c.pszName), c.signer);
        CSignatureCheck check;
        CText strSigner;
        // The name and version must be those Sign put in the header, here the bare file name and
        // an empty version.
        EXPECT_EQ(check.VerifyFile(File(c.pszName).c_str(), c.pszName, "", strSigner), c.bPasses) << c.pszName;
        CText strName;
        EXPECT_EQ(check.GetSignerName(File(c.pszName).c_str(), strName), c.bNamed) << c.pszName;
    }
    CSignatureCheck check;
    CText strName;
    // Uses the files and signatures the loop left behind.
    ASSERT_TRUE(check.GetSignerName(File("other.so").c_str(), strName));
    EXPECT_EQ(strName, "Other Publisher");
    // The other publisher's chain is sound: only its name keeps it out.
    EXPECT_TRUE(check.VerifyAuthenticode(File("other.so").c_str(), "other.so", ""));
    // This file and the next carry the maker's own name, so it is the root and the usage that
    // refuse them.
    EXPECT_FALSE(check.VerifyAuthenticode(File("outside.so").c_str(), "outside.so", ""));
    EXPECT_FALSE(check.VerifyAuthenticode(File("nocode.so").c_str(), "nocode.so", ""));
}

TEST_F(CSignatureCheckTest, FailsAFileChangedAfterSigningAndASignatureOfRandomBytes)
{
    WriteSignedFile(File("changed.dll"), "the signed bytes");
    {
        // Appends after signing and leaves the .p7s as it was, so the content is one byte longer
        // than what was signed.
        std::ofstream out(File("changed.dll"), std::ios::app | std::ios::binary);
        out << "!";
    }
    CSignatureCheck check;
    CText strSigner;
    EXPECT_FALSE(check.VerifyFile(File("changed.dll").c_str(), "changed.dll", "", strSigner));
    EXPECT_EQ(strSigner, CTestSigner::MakerName); // the name is read; the check fails after it

    WriteTestFile(File("random.so"), "some bytes");
    // A formula keeps the noise the same in every run. Its first byte is 13, while a DER signature
    // starts with 48, the tag of a sequence.
    std::string strNoise;
    for (int i = 0; i < 600; ++i)
        strNoise += static_cast<char>((i * 7919 + 13) % 256);
    WriteTestFile(File("random.so.p7s"), strNoise);
    EXPECT_FALSE(check.VerifyFile(File("random.so").c_str(), "random.so", "", strSigner));
    // An empty signature file is a case of its own, apart from a missing one.
    WriteTestFile(File("random.so.p7s"), "");
    EXPECT_FALSE(check.VerifyFile(File("random.so").c_str(), "random.so", "", strSigner));
}

// A maker's signature holds for the file it was made for: its path inside
// its plug-in and the plug-in's build number. The same bytes under another
// name or in another plug-in, and a signature over the bare bytes, fail.
TEST_F(CSignatureCheckTest, PassesOnlyUnderTheNameAndVersionItWasSignedFor)
{
    WriteTestFile(File("libKel330.so"), "module bytes");
    // Signed under a name that differs from where the file lies, so the rows below show that the
    // name passed in counts and not the place on disk.
    CTestSigner::Get().SignAs(File("libKel330.so"), "sub/libKel330.so", "010");
    struct SCase
    {
        const char* pszName;
        const char* pszVersion;
        bool bPasses;
    };
    // Versions compare as text, so "10" does not match "010". The last row moves the version into
    // the name with a line break; the header then has one line break more than the signed one and
    // still fails.
    const SCase aCases[] = {
        {"sub/libKel330.so", "010", true},  {"libKel330.so", "010", false}, {"sub/libKel331.so", "010", false},
        {"sub/libKel330.so", "011", false}, {"sub/libKel330.so", "10", false}, {"sub/libKel330.so", "", false},
        {"KELPlgin.exe", "", false},        {"sub/libKel330.so\n010", "", false},
    };
    CSignatureCheck check;
    for (const SCase& c : aCases)
    {
        CText strSigner;
        EXPECT_EQ(check.VerifyFile(File("libKel330.so").c_str(), c.pszName, c.pszVersion, strSigner), c.bPasses)
            << c.pszName << " " << c.pszVersion;
    }
    // A signature over the file's bytes alone names no file.
    WriteTestFile(File("bare.so"), "module bytes");
    // Asserted because a failed command would leave no signature, and the refusal below would then
    // hold for the wrong reason.
    ASSERT_EQ(std::system(("openssl cms -sign -binary -outform DER -in '" + File("bare.so") + "' -signer " +
                           CTestSigner::Get().GetFolder() + "/maker.pem -inkey " + CTestSigner::Get().GetFolder() +
                           "/maker.key -out '" + File("bare.so") + ".p7s' 2>/dev/null")
                              .c_str()),
              0);
    CText strSigner;
    EXPECT_FALSE(check.VerifyFile(File("bare.so").c_str(), "bare.so", "", strSigner));
    // The name is read, so the refusal comes from the missing header and not from an unreadable
    // signature.
    EXPECT_EQ(strSigner, CTestSigner::MakerName);
}

TEST_F(CSignatureCheckTest, AnInstallationWithoutABundleAcceptsNothing)
{
    WriteSignedFile(File("maker.so"), "signed");
    CSignatureCheck check;
    CText strSigner;
    // Passing first shows that the file and signature are good, so the two refusals below come
    // from the setting alone.
    ASSERT_TRUE(check.VerifyFile(File("maker.so").c_str(), "maker.so", "", strSigner));
    // The same check object must now refuse, so the test relies on the bundle setting being looked
    // up again for each check.
    Library().SetParameter("PluginCABundle", "");
    EXPECT_FALSE(check.VerifyFile(File("maker.so").c_str(), "maker.so", "", strSigner));
    // A path to a file that does not exist has to refuse just as an empty setting does.
    Library().SetParameter("PluginCABundle", File("missing.pem").c_str());
    EXPECT_FALSE(check.VerifyFile(File("maker.so").c_str(), "maker.so", "", strSigner));
}

} // namespace
