// A printed PDF file weighed page by page (see PdfWeight.h).
#include "PdfWeight.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <string_view>

namespace scale
{

namespace
{

// The bytes of the file from nAt, at most nCount (fewer at its end).
std::string ReadAt(std::ifstream& in, uint64_t nAt, uint64_t nCount)
{
    std::string str(nCount, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(nAt));
    in.read(str.data(), static_cast<std::streamsize>(nCount));
    str.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return str;
}

// The whole number at sv's front, blanks before it skipped; sv is left after
// it. False where there is none.
bool TakeNumber(std::string_view& sv, uint64_t& n)
{
    while (!sv.empty() && std::isspace(static_cast<unsigned char>(sv.front())))
        sv.remove_prefix(1);
    if (sv.empty() || !std::isdigit(static_cast<unsigned char>(sv.front())))
        return false;
    n = 0;
    while (!sv.empty() && std::isdigit(static_cast<unsigned char>(sv.front())))
    {
        n = n * 10 + static_cast<uint64_t>(sv.front() - '0');
        sv.remove_prefix(1);
    }
    return true;
}

// The references "N G R" at sv's front, up to the first thing that is not
// one.
std::vector<uint64_t> TakeReferences(std::string_view sv)
{
    std::vector<uint64_t> vec;
    uint64_t nObject = 0, nGeneration = 0;
    while (TakeNumber(sv, nObject) && TakeNumber(sv, nGeneration))
    {
        while (!sv.empty() && std::isspace(static_cast<unsigned char>(sv.front())))
            sv.remove_prefix(1);
        if (sv.empty() || sv.front() != 'R')
            break;
        sv.remove_prefix(1);
        vec.push_back(nObject);
    }
    return vec;
}

// The objects a dictionary entry names: "/Key N 0 R" or "/Key [N 0 R ...]".
std::vector<uint64_t> EntryReferences(std::string_view svObject, std::string_view svKey)
{
    size_t nAt = svObject.find(svKey);
    // "/Contents", not "/ContentsX"; "/Pages", not "/PagesX".
    while (nAt != std::string_view::npos && nAt + svKey.size() < svObject.size() &&
           std::isalnum(static_cast<unsigned char>(svObject[nAt + svKey.size()])))
        nAt = svObject.find(svKey, nAt + 1);
    if (nAt == std::string_view::npos)
        return {};
    std::string_view sv = svObject.substr(nAt + svKey.size());
    while (!sv.empty() && std::isspace(static_cast<unsigned char>(sv.front())))
        sv.remove_prefix(1);
    if (!sv.empty() && sv.front() == '[')
        sv.remove_prefix(1);
    return TakeReferences(sv);
}

class CReader
{
public:
    explicit CReader(const std::string& strPath) : m_in(strPath, std::ios::binary) {}

    bool Read(SPdfWeight& weight, std::string& strProblem)
    {
        if (!m_in)
            return Fail(strProblem, "the file cannot be opened");
        m_in.seekg(0, std::ios::end);
        m_nSize = static_cast<uint64_t>(m_in.tellg());
        weight.nBytes = m_nSize;
        uint64_t nRoot = 0;
        if (!ReadCrossReference(nRoot))
            return Fail(strProblem, "no cross-reference table");
        const std::vector<uint64_t> vecPages = EntryReferences(Object(nRoot), "/Pages");
        if (vecPages.size() != 1)
            return Fail(strProblem, "no page tree");
        if (!Walk(vecPages.front(), 0, 0, weight.vecPages) || weight.vecPages.empty())
            return Fail(strProblem, "the page tree cannot be read");
        const uint64_t nPages = std::accumulate(weight.vecPages.begin(), weight.vecPages.end(), uint64_t{0});
        if (nPages > m_nSize)
            return Fail(strProblem, "the pages overlap");
        weight.nFixed = m_nSize - nPages;
        return true;
    }

private:
    static bool Fail(std::string& strProblem, const char* pszWhy)
    {
        strProblem = pszWhy;
        return false;
    }

    // Reads the table the trailer's startxref points at: every object's
    // place, and each one's size up to the next (the last up to the table).
    bool ReadCrossReference(uint64_t& nRoot)
    {
        const uint64_t nTail = std::min<uint64_t>(m_nSize, 1024);
        const std::string strTail = ReadAt(m_in, m_nSize - nTail, nTail);
        const size_t nStart = strTail.rfind("startxref");
        if (nStart == std::string::npos)
            return false;
        std::string_view sv = std::string_view(strTail).substr(nStart + 9);
        uint64_t nTable = 0;
        if (!TakeNumber(sv, nTable) || nTable >= m_nSize)
            return false;
        const std::string strTable = ReadAt(m_in, nTable, m_nSize - nTable);
        sv = strTable;
        if (!sv.starts_with("xref"))
            return false;
        sv.remove_prefix(4);
        std::vector<uint64_t> vecPlaces;
        uint64_t nFirst = 0, nCount = 0;
        // Sections of "first count" and their entries, up to the trailer.
        while (TakeNumber(sv, nFirst) && TakeNumber(sv, nCount))
            for (uint64_t n = 0; n < nCount; ++n)
            {
                uint64_t nPlace = 0, nGeneration = 0;
                if (!TakeNumber(sv, nPlace) || !TakeNumber(sv, nGeneration))
                    return false;
                while (!sv.empty() && sv.front() == ' ')
                    sv.remove_prefix(1);
                if (sv.empty())
                    return false;
                if (sv.front() == 'n' && nPlace < nTable)
                {
                    m_mapPlace[nFirst + n] = nPlace;
                    vecPlaces.push_back(nPlace);
                }
                sv.remove_prefix(1);
            }
        const std::vector<uint64_t> vecRoot = EntryReferences(sv, "/Root");
        if (vecRoot.size() != 1 || m_mapPlace.empty())
            return false;
        nRoot = vecRoot.front();
        vecPlaces.push_back(nTable);
        std::sort(vecPlaces.begin(), vecPlaces.end());
        for (auto& [nObject, nPlace] : m_mapPlace)
            m_mapSize[nObject] = *std::upper_bound(vecPlaces.begin(), vecPlaces.end(), nPlace) - nPlace;
        return true;
    }

    // The object's bytes (empty for one not in the table).
    std::string Object(uint64_t nObject)
    {
        const auto it = m_mapPlace.find(nObject);
        return it == m_mapPlace.end() ? std::string() : ReadAt(m_in, it->second, m_mapSize[nObject]);
    }
    // The object's bytes and its entry in the table; 0 for one not there.
    uint64_t Bytes(uint64_t nObject) const
    {
        constexpr uint64_t kEntry = 20;
        const auto it = m_mapSize.find(nObject);
        return it == m_mapSize.end() ? 0 : it->second + kEntry;
    }

    // The pages under a node of the page tree, in order: a node with kids
    // is walked, any other is a page, weighed with its content streams and
    // its entry in its parent's kids (nEntry bytes).
    bool Walk(uint64_t nNode, uint64_t nEntry, int nDepth, std::vector<uint64_t>& vecPages)
    {
        constexpr int kDeepest = 32;
        if (nDepth > kDeepest || m_mapPlace.find(nNode) == m_mapPlace.end())
            return false;
        const std::string strNode = Object(nNode);
        const size_t nStream = strNode.find("stream");
        const std::string_view svDictionary = std::string_view(strNode).substr(0, nStream);
        if (svDictionary.find("/Kids") != std::string_view::npos)
        {
            // "N 0 R" and a blank between each and the next.
            for (const uint64_t nKid : EntryReferences(svDictionary, "/Kids"))
                if (!Walk(nKid, std::to_string(nKid).size() + 5, nDepth + 1, vecPages))
                    return false;
            return true;
        }
        uint64_t nBytes = Bytes(nNode) + nEntry;
        for (const uint64_t nContent : EntryReferences(svDictionary, "/Contents"))
            nBytes += Bytes(nContent);
        vecPages.push_back(nBytes);
        return true;
    }

    std::ifstream m_in;
    uint64_t m_nSize = 0;
    std::map<uint64_t, uint64_t> m_mapPlace;  // object number: its place in the file
    std::map<uint64_t, uint64_t> m_mapSize;   // object number: bytes up to the next object or the table
};

}  // namespace

double SPdfWeight::KbPerPage() const
{
    if (vecPages.empty())
        return 0;
    if (vecPages.size() == 1)
        return static_cast<double>(vecPages.front()) / 1024.0;
    const uint64_t nBeyond = std::accumulate(vecPages.begin() + 1, vecPages.end(), uint64_t{0});
    return static_cast<double>(nBeyond) / 1024.0 / static_cast<double>(vecPages.size() - 1);
}

bool WeighPdf(const std::string& strPath, SPdfWeight& weight, std::string& strProblem)
{
    weight = SPdfWeight();
    return CReader(strPath).Read(weight, strProblem);
}

}  // namespace scale
