#ifndef PLATFORM_SYSTEM_ATOMICFILE_H
#define PLATFORM_SYSTEM_ATOMICFILE_H
//------------------------------------------------------------------------------
//  Replaces a file as a whole. The new contents go to a temporary file in
//  the target's folder; Commit() syncs it to disk, renames it over the
//  target and syncs the folder. The target is untouched until the rename,
//  so a failed write (full disk, I/O error), a killed process or a power
//  cut leaves either the old file or the new one, never a mix or an empty
//  file. Anything short of a successful commit removes the temporary file.
//
//  The temporary file is named "<target>.tmp.<pid>.<n>", unique per process
//  and call, so two writers of one target never share it. Only a killed
//  process leaves one behind; the next Open() in that folder removes the
//  temporary files of processes that no longer run.
//
//  A replaced file keeps the target's permission bits; a new one gets the
//  mode given to Open() less the umask.
//------------------------------------------------------------------------------
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform
{
class AtomicFile
{
public:
    AtomicFile();
    /// drops a temporary file that was not committed
    ~AtomicFile();

    /// creates the temporary file for the target; false (Error() says why)
    /// when it cannot be created
    bool Open(const std::string& target, mode_t newFileMode = 0666);
    bool IsOpen() const { return this->fd >= 0; }
    /// the temporary file's descriptor while open, else -1
    int Descriptor() const { return this->fd; }
    /// writes every byte or fails; the bytes that went out. The first
    /// failure is kept and fails Commit().
    size_t Write(const void* data, size_t size);
    /// what Commit() waits for: the disk (a crash of the machine then
    /// keeps the old file or the new one), or only the rename (every
    /// reader and a killed program still see the old file or the new one
    /// whole; a crash of the machine may lose the new one): for copies the
    /// program can make again
    enum class Sync
    {
        Disk,
        None,
    };
    /// sync, rename over the target, sync the folder (the syncs left out
    /// with Sync::None). False when this or an earlier step failed: the
    /// temporary file is gone and the target is as it was. Closed
    /// afterwards either way.
    bool Commit(Sync sync = Sync::Disk);
    /// drops the temporary file; the target stays as it was
    void Abort();

    /// the first failure as "<step>: <reason>"; empty while none
    const std::string& Error() const { return this->error; }
    const std::string& TempPath() const { return this->temp; }

    /// writes the whole file in one call; the failure text goes to error
    /// when given
    static bool Replace(const std::string& target, const void* data, size_t size, std::string* error,
                        mode_t newFileMode = 0666);

private:
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// keeps the first failure
    void Fail(const char* step, int errorNumber);
    /// closes and removes the temporary file
    void Discard();

    std::string target;
    std::string temp;
    std::string error;
    int fd;
};
}
#endif
