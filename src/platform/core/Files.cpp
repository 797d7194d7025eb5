#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"

namespace sky {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Closes the descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

}  // namespace

bool ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& bytes, std::string& error) {
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting for one.
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        error = Concat(path, ": cannot open the file (", std::strerror(errno), ")");
        return false;
    }
    struct stat info {};
    if (fstat(fd.Get(), &info) != 0) {
        error = Concat(path, ": cannot read the file's status (", std::strerror(errno), ")");
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = Concat(path, ": is ", KindOf(info.st_mode), ", expected a regular file");
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > maxBytes) {
        error = Concat(path, ": ", size, " bytes, expected at most ", maxBytes,
                       " (the limit content.maxFileBytes in the project settings)");
        return false;
    }
    bytes.clear();
    bytes.resize(static_cast<size_t>(size));
    size_t filled = 0;
    // The file may grow while it is read: read what it had, then make sure nothing past the cap follows.
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > maxBytes) {
                error = Concat(path, ": grew past ", maxBytes,
                               " bytes while being read (the limit content.maxFileBytes)");
                return false;
            }
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t got = read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = Concat(path, ": cannot read the file (", std::strerror(errno), ")");
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    if (filled > maxBytes) {
        error = Concat(path, ": grew past ", maxBytes,
                       " bytes while being read (the limit content.maxFileBytes)");
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    // Non-blocking only while opening: a FIFO without a reader is then refused instead of waited on.
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (descriptor < 0) {
        error = Concat(path, ": cannot create the file (", std::strerror(errno), ")");
        return false;
    }
    FileDescriptor fd(descriptor);
    fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = write(fd.Get(), bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            error = Concat(path, ": cannot write the file (",
                           put < 0 ? std::strerror(errno) : "nothing written", ")");
            return false;
        }
        written += static_cast<size_t>(put);
    }
    // A network or quota file system may report a failed write only when the file is closed.
    if (close(fd.Release()) != 0) {
        error = Concat(path, ": cannot finish writing the file (", std::strerror(errno), ")");
        return false;
    }
    return true;
}

}  // namespace sky
