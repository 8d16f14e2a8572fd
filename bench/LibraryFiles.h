// Copying a kept benchmark library into a run's home, or a built one into
// the keep.
#pragma once

#include <filesystem>
#include <string>

namespace bench
{
// Copies a library home's files, making the folders on the way (the
// shared-memory index of a WAL is the opening connection's to make, never
// copied).
inline bool CopyLibraryFiles(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to, ec);
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec)
            return false;
        const std::string strName = it->path().filename().string();
        if (it->is_directory(ec))
            fs::create_directories(target, ec);
        else if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, "-shm") != 0)
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return !ec;
}
} // namespace bench
