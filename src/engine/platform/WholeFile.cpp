/*
 * Writes bytes with plain POSIX calls and replaces a regular file by renaming a finished sibling
 * over it. Failures travel up as errno until WriteTo turns them into text for the caller.
 */
#include "engine/platform/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Every byte, or false with errno set.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        // A write may take only a part: of 10 bytes with 4 written, the next turn offers the last
        // 6.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool WriteTo(const fs::path& path, int flags, std::string_view bytes, std::string& error) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    // Saved now, because close may change errno.
    int writeError = errno;
    // The close reports what a file system kept back from the writes.
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (!ok) error = std::strerror(writeError);
    return ok;
}

} // namespace

bool WriteWholeFile(const fs::path& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return WriteTo(path, O_WRONLY | O_TRUNC, bytes, error);
    fs::path partial = path;
    // The process id keeps two processes from sharing one temporary name.
    partial += ".part" + std::to_string(::getpid());
    if (WriteTo(partial, O_WRONLY | O_CREAT | O_TRUNC, bytes, error)) {
        fs::rename(partial, path, ec);
        if (!ec) return true;
        error = ec.message();
    }
    // The reason is already in error, so the outcome of this removal is not looked at.
    fs::remove(partial, ec);
    return false;
}

} // namespace engine
