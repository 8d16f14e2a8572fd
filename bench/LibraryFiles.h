// Copying a kept benchmark library into a run's home, or a built one into
// the keep.
#pragma once

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bench
{
// Writes a copied file's pages to the disk. A copy leaves a library's whole
// database unwritten in memory, and the engine's first sync of it, in the
// middle of a timed run, would then write it all: a stall no library that
// has been at rest on its disk ever shows.
inline bool SyncFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && bSynced;
}

// Copies a library home's files, each written to the disk, making the
// folders on the way (the shared-memory index of a WAL is the opening
// connection's to make, never copied).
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
        {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
            if (!ec && !SyncFile(target))
                return false;
        }
        if (ec)
            return false;
    }
    return !ec;
}

// Copies a library's WAL back into its database file and removes it, as the
// engine's checkpointer leaves a library at rest: a library read with its
// whole content still in the WAL rebuilds the WAL's index when it is opened
// and looks every page up in it. Only for a library no connection has open,
// or the WAL could not be emptied.
inline bool SettleLibrary(const std::filesystem::path& database)
{
    sqlite3* pDb = nullptr;
    // A connection finds its WAL when it first reads; a checkpoint before
    // that has nothing to copy.
    bool bSettled = sqlite3_open_v2(database.c_str(), &pDb, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(pDb, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK &&
                    sqlite3_wal_checkpoint_v2(pDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    bSettled = sqlite3_close(pDb) == SQLITE_OK && bSettled;
    std::error_code ec;
    std::filesystem::path wal = database;
    wal += "-wal";
    if (!bSettled || (std::filesystem::exists(wal, ec) && std::filesystem::file_size(wal, ec) > 0))
    {
        std::fprintf(stderr, "the library %s keeps its WAL: its figures read pages through it\n", database.c_str());
        return false;
    }
    return true;
}

// Copies a kept library (cache) into a run's home and settles it there if it
// was kept unsettled; false when there is none to copy. dataFolder: the
// library's data folder, relative to a home.
inline bool CopyKeptLibrary(const std::filesystem::path& cache, const std::filesystem::path& home,
                            const std::filesystem::path& dataFolder)
{
    std::error_code ec;
    if (cache.empty() || !std::filesystem::is_directory(cache, ec) || !CopyLibraryFiles(cache, home))
        return false;
    const std::filesystem::path database = home / dataFolder / "library.db";
    std::filesystem::path wal = database;
    wal += "-wal";
    if (std::filesystem::exists(wal, ec))
        (void)SettleLibrary(database);
    return true;
}

// Keeps a built library (home) as cache, settled. Call when nothing writes
// to home; a half-made copy never takes the kept one's name.
inline void KeepLibrary(const std::filesystem::path& home, const std::filesystem::path& dataFolder,
                        const std::filesystem::path& cache)
{
    if (cache.empty())
        return;
    std::error_code ec;
    std::filesystem::path part = cache;
    part += ".part";
    std::filesystem::remove_all(part, ec);
    if (CopyLibraryFiles(home, part) && SettleLibrary(part / dataFolder / "library.db"))
        std::filesystem::rename(part, cache, ec);
    else
        std::filesystem::remove_all(part, ec);
}
} // namespace bench
