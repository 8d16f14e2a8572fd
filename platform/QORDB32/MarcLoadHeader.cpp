/*
 * Names, writes and reads the small text header that travels with a data file in the load folder.
 * CreateUniqueDataFile reserves a numbered data file and remembers its path, from which
 * GetHeaderFile derives the header's name; Save writes the settings as KEY=value lines, and Load
 * takes them back. Header and data file share folder and stem, and the header names the data file
 * without its folder. Load checks that name before accepting it and leaves the reason for a
 * refusal in m_strFault.
 */
#include "QORDB32/MarcLoadHeader.h"

#include "win/Path.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* kLoadFolder = ".\\MARCLOAD";
constexpr int kMaxNumber = 999999;  // six digits in a data file name

// Only the last extension is replaced: "ML000001.DAT" becomes "ML000001.HDR". A name without one
// gets it appended.
std::string WithExtension(const std::string& strPath, const char* pszExtension)
{
    std::filesystem::path path(strPath);
    path.replace_extension(pszExtension);
    return path.string();
}

// The path with '\' as the code writes it turned into the native form.
std::string Native(const char* pszPath)
{
    return CPath::MapPath(pszPath ? pszPath : "");
}

// A header comes from outside (another program, a disk): its data file
// must be a file of the folder the header is in, named plainly, so that
// reading, applying, deleting or setting aside the load touches no other
// file. Empty (a header whose data never came) is let through.
bool IsPlainDataFileName(const std::string& strName)
{
    if (strName.empty())
        return true;
    // "." and ".." contain no separator, so the loop below would let them pass, though they name
    // folders.
    if (strName == "." || strName == ".." || strName.size() > 255)
        return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // refused as control characters.
    for (const char c : strName)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

}  // namespace

CMarcLoadHeader::CMarcLoadHeader(char cType, bool bFlag, long nLocale) : m_cFileType(cType), m_nLocale(nLocale)
{
    (void)bFlag;
}

// The caller's letter wins, then the header's own, then 'M'; '?' and a zero character both mean
// that none is given.
char CMarcLoadHeader::TypeFor(char cType) const
{
    if (cType != '?' && cType != '\0')
        return cType;
    if (m_cFileType != '?' && m_cFileType != '\0')
        return m_cFileType;
    return 'M';
}

CText CMarcLoadHeader::GetMarcLoadDirectory()
{
    std::string strDir = CPath::MapPath(kLoadFolder);
    std::error_code error;
    // A failure is not reported here. It shows when a file is created in the folder:
    // CreateUniqueDataFile then answers an empty text.
    std::filesystem::create_directories(strDir, error);
    return strDir;
}

CText CMarcLoadHeader::GetDataFileMask() const
{
    return GetMarcLoadDirectory() + "/" + TypeFor('?') + "*.DAT";
}

// Takes the lowest number whose stem no file uses: with ML000001.DAT and ML000002.HDR present,
// type 'M' gets ML000003.DAT. The file is left on disk, empty and closed, to hold the name. An
// empty text means that it could not be created or that the numbers ran out.
CText CMarcLoadHeader::CreateUniqueDataFile(char cType)
{
    const std::string strDir = GetMarcLoadDirectory().str();
    const char cLetter = TypeFor(cType);
    for (int n = 1; n <= kMaxNumber; ++n)
    {
        char szName[32];
        std::snprintf(szName, sizeof szName, "%cL%06d", cLetter, n);
        const std::string strStem = strDir + "/" + szName;
        // Another extension of the same stem (a PLD table, a header) also
        // takes the number: names are made from the stem.
        std::error_code error;
        bool bTaken = false;
        for (const auto& entry : std::filesystem::directory_iterator(strDir, error))
            if (entry.path().stem() == szName)
            {
                bTaken = true;
                break;
            }
        if (bTaken)
            continue;
        const std::string strPath = strStem + ".DAT";
        // Another desk may take the name after the folder was listed. O_EXCL lets only one of them
        // create it; the loser sees EEXIST and goes on to the next number.
        const int fd = ::open(strPath.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
        {
            // Other errors, such as a missing folder or no permission, would most likely meet the
            // next number too, so the search ends.
            if (errno == EEXIST)
                continue;
            return CText();
        }
        ::close(fd);
        m_strDataFile = strPath;
        return m_strDataFile;
    }
    return CText();
}

CText CMarcLoadHeader::GetHeaderFile(char cKind) const
{
    (void)cKind;
    if (m_strDataFile.IsEmpty())
        return CText();
    return WithExtension(m_strDataFile.str(), ".HDR");
}

CText CMarcLoadHeader::GetHeaderFile(char cType, const char* pszDataFile, char cKind)
{
    (void)cType;
    (void)cKind;
    return WithExtension(Native(pszDataFile), ".HDR");
}

// Kind 'P' keeps the name's own folder and changes just the extension. Otherwise folder and
// extension are dropped and the type letter is put before the stem: type 'M' with "loan.mrc" gives
// "Mloan.DAT" in the load folder.
CText CMarcLoadHeader::GetDataFile(char cType, const char* pszName, char cKind)
{
    const std::string strName = Native(pszName);
    if (cKind == 'P')
        return WithExtension(strName, ".DAT");
    const std::string strStem = std::filesystem::path(strName).stem().string();
    return GetMarcLoadDirectory() + "/" + CText(cType == '?' ? 'M' : cType) + strStem + ".DAT";
}

void CMarcLoadHeader::SetOption(int n, bool bOn)
{
    if (n >= 1 && n <= 3)
        m_abOption[n - 1] = bOn;
}

bool CMarcLoadHeader::GetOption(int n) const
{
    return n >= 1 && n <= 3 && m_abOption[n - 1];
}

bool CMarcLoadHeader::Save(const char* pszPath) const
{
    const std::string strPath = Native(pszPath);
    const std::string strTemp = strPath + ".tmp";
    {
        std::ofstream out(strTemp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        // The folder is cut from DATAFILE because Load refuses a name with a separator and adds
        // the folder of the header itself.
        out << "TYPE=" << TypeFor('?') << "\n"
            << "DATAFILE=" << std::filesystem::path(m_strDataFile.str()).filename().string() << "\n"
            << "COMPONENT=" << m_strComponent.str() << "\n"
            << "FORMAT=" << m_strFormat.str() << "\n"
            << "CLASSIFICATION=" << m_strClassification.str() << "\n"
            << "LOANCAT=" << m_strLoanCat.str() << "\n"
            << "BORROWERTYPE=" << m_cBorrowerType << "\n";
        for (int n = 0; n < 3; ++n)
            out << "OPTION" << n + 1 << "=" << (m_abOption[n] ? "T" : "F") << "\n";
        out << "LOCALE=" << m_nLocale << "\n";
        // Buffered text may fail only on reaching the disk, so the stream is flushed before it is
        // tested. The block's end closes the file before it is renamed.
        out.flush();
        if (!out)
            return false;
    }
    // The host may look for headers at any moment: it sees the whole file or none.
    std::error_code error;
    std::filesystem::rename(strTemp, strPath, error);
    return !error;
}

// Fields are set as their lines are read, and a key that is absent leaves its field as it was.
// After false some fields may already be changed, so the object is fit for use only after true.
bool CMarcLoadHeader::Load(const char* pszPath)
{
    const std::string strPath = Native(pszPath);
    // Set in advance for the early return; cleared only once the whole header is accepted.
    m_strFault = "its header cannot be read";
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    std::string strLine;
    while (std::getline(in, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        // The first '=' divides the line, so a value may contain more of them: "FORMAT=a=b" gives
        // "a=b". Lines without one are skipped, as are unknown keys.
        const size_t nEquals = strLine.find('=');
        if (nEquals == std::string::npos)
            continue;
        const std::string strKey = strLine.substr(0, nEquals);
        const std::string strValue = strLine.substr(nEquals + 1);
        if (strKey == "TYPE" && !strValue.empty())
            m_cFileType = strValue[0];
        else if (strKey == "DATAFILE")
        {
            if (!IsPlainDataFileName(strValue))
            {
                m_strFault = "its header names a data file that is not a file of the load folder";
                return false;
            }
            const std::filesystem::path dataPath = std::filesystem::path(strPath).parent_path() / strValue;
            // A link or a folder of that name would lead the load elsewhere.
            std::error_code error;
            // symlink_status looks at the link itself; status would follow it and report the
            // target as a regular file.
            const auto status = std::filesystem::symlink_status(dataPath, error);
            (void)error;  // a name with no file is the applier's to report
            const auto type = status.type();
            // An empty name is exempt because the joined path is then the folder itself, which is
            // no regular file. A type that cannot be determined is refused too.
            if (!strValue.empty() && type != std::filesystem::file_type::regular &&
                type != std::filesystem::file_type::not_found)
            {
                m_strFault = "its header names a data file that is not a plain file of the load folder";
                return false;
            }
            m_strDataFile = strValue.empty() ? std::string() : dataPath.string();
        }
        else if (strKey == "COMPONENT")
            m_strComponent = strValue;
        else if (strKey == "FORMAT")
            m_strFormat = strValue;
        else if (strKey == "CLASSIFICATION")
            m_strClassification = strValue;
        else if (strKey == "LOANCAT")
            m_strLoanCat = strValue;
        else if (strKey == "BORROWERTYPE" && !strValue.empty())
            m_cBorrowerType = strValue[0];
        else if (strKey.size() == 7 && strKey.compare(0, 6, "OPTION") == 0 && strKey[6] >= '1' && strKey[6] <= '3')
            m_abOption[strKey[6] - '1'] = strValue == "T";
        else if (strKey == "LOCALE")
            m_nLocale = std::atol(strValue.c_str());
    }
    m_strFault = CText();
    return true;
}
