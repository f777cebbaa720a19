//------------------------------------------------------------------------------
//  kydata/outputtree.cc
//------------------------------------------------------------------------------
#include "kydata/outputtree.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace kydata
{
namespace fs = std::filesystem;

namespace
{
// Compares sizes first, so a file of another length is never read. A missing or unreadable file
// sets the error code and returns false, which makes Write write it.
bool SameBytes(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    if (fs::file_size(path, ec) != bytes.size() || ec)
    {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str() == bytes;
}

// Writes to a temporary file beside the target and renames it over the target. On any failure the
// temporary file is removed and `error` holds the message, while the target keeps its old bytes.
bool WriteAtomically(const fs::path& path, const std::string& bytes, std::string& error)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
    {
        error = "cannot create folder '" + path.parent_path().string() + "': " + ec.message();
        return false;
    }
    // The process id keeps two runs from sharing one temporary name. The ".tmp" in the name is
    // also what Write's cleanup of owned folders skips.
    const fs::path tmp = path.string() + ".tmp" + std::to_string(getpid());
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.good())
        {
            error = "cannot write '" + tmp.string() + "'";
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec)
    {
        error = "cannot write '" + path.string() + "': " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}
}

bool OutputTree::Add(const std::string& path, const std::string& bytes)
{
    // emplace leaves an existing entry untouched, so the first bytes given for a path stay and
    // false is returned.
    return this->files.emplace(path, bytes).second;
}

bool OutputTree::AddLater(const std::string& path, std::function<std::string()> make)
{
    // Reserves the path now with empty bytes, so Has and later Add or AddLater calls see it as
    // taken before Generate fills it in.
    if (!this->files.emplace(path, std::string()).second)
    {
        return false;
    }
    this->later.emplace_back(path, std::move(make));
    return true;
}

void OutputTree::Generate()
{
    // each job writes only its own result; the machine is shared, so a few
    // threads at most
    std::vector<std::string> results(this->later.size());
    // Shared job counter: each thread takes the next index until it runs past the end. Results go
    // to their own slot, and the map is touched only after every thread has joined.
    std::atomic<size_t> nextJob(0);
    auto work = [&]() {
        // nextJob++ is an atomic fetch-and-add, so each index is taken by exactly one thread.
        for (size_t i = nextJob++; i < this->later.size(); i = nextJob++)
        {
            results[i] = this->later[i].second();
        }
    };
    // The calling thread works too, so 4 means three extra threads. hardware_concurrency may
    // return 0, and max turns that into 1, with no extra thread.
    const unsigned numThreads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < numThreads; t++)
    {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& t : threads)
    {
        t.join();
    }
    for (size_t i = 0; i < this->later.size(); i++)
    {
        // Moves each result into the placeholder entry that AddLater reserved.
        this->files[this->later[i].first] = std::move(results[i]);
    }
    this->later.clear();
}

size_t OutputTree::Size() const
{
    size_t size = 0;
    for (const auto& file : this->files)
    {
        size += file.second.size();
    }
    return size;
}

// Files go in map order. The first failure returns -1, and files written before it stay written.
int OutputTree::Write(const std::string& root, const std::vector<std::string>& owned, std::string& error) const
{
    int written = 0;
    for (const auto& file : this->files)
    {
        const fs::path path = fs::path(root) / file.first;
        // Unchanged files are neither rewritten nor counted.
        if (SameBytes(path, file.second))
        {
            continue;
        }
        if (!WriteAtomically(path, file.second, error))
        {
            return -1;
        }
        written++;
    }
    // what the owned places hold beyond this run's files
    std::error_code ec;
    for (const std::string& place : owned)
    {
        const fs::path path = fs::path(root) / place;
        // A place without a trailing "/" is a single file, removed only when this run did not make
        // it. Removal errors are ignored.
        if (place.back() != '/')
        {
            if (!this->files.count(place))
            {
                fs::remove(path, ec);
            }
            continue;
        }
        if (!fs::is_directory(path, ec))
        {
            continue;
        }
        // Paths are collected first and removed only after the walk, so nothing is deleted while
        // the iterator is still inside the tree.
        std::vector<fs::path> stale;
        for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
        {
            // Generic form uses '/', matching map keys such as "export/meshes/ship.ovx2". Only
            // regular files are removed, so folders stay even when left empty.
            const std::string rel = fs::relative(it->path(), root, ec).generic_string();
            // another run's file on its way in stays
            if (it->is_regular_file(ec) && !this->files.count(rel) &&
                it->path().filename().string().find(".tmp") == std::string::npos)
            {
                stale.push_back(it->path());
            }
        }
        for (const fs::path& p : stale)
        {
            fs::remove(p, ec);
        }
    }
    return written;
}
}
