// The page content of a PDF file the page writer made, for tests that look
// at the drawing operators themselves.
#pragma once

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

// The content of every page of the file, inflated (the streams whose
// dictionary holds their length and filter alone), each page's one string.
inline std::vector<std::string> PageContents(const std::string& strPdf)
{
    std::ifstream in(strPdf, std::ios::binary);
    const std::string str(std::istreambuf_iterator<char>(in), {});
    static const std::regex stream(R"re(<</Length (\d+)/Filter/FlateDecode>>\nstream\n)re");
    std::vector<std::string> vec;
    for (auto it = std::sregex_iterator(str.begin(), str.end(), stream); it != std::sregex_iterator(); ++it)
    {
        const size_t nAt = static_cast<size_t>(it->position() + it->length());
        const size_t nLength = std::stoul((*it)[1]);
        std::string strOut(4 << 20, '\0');
        uLongf nOut = static_cast<uLongf>(strOut.size());
        if (uncompress(reinterpret_cast<Bytef*>(strOut.data()), &nOut,
                       reinterpret_cast<const Bytef*>(str.data() + nAt), static_cast<uLong>(nLength)) != Z_OK)
            continue;
        strOut.resize(nOut);
        if (strOut.starts_with("/G0 gs"))
            vec.push_back(strOut);
    }
    return vec;
}
