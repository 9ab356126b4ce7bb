// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recordings/file_io.h"

#include "core/base/temporary_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace md::recordings {
namespace {

std::runtime_error FileError(const char* action, const std::string& path, int error) {
    return std::runtime_error(std::string("cannot ") + action + " \"" + path +
                              "\": " + std::strerror(error));
}

// fsync of the file or folder at `path` (a folder holds the names: a rename
// is on the disk once its folder is synced).
bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t largest) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw FileError("open", path, errno);
    }
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (got > largest - bytes.size()) {
            std::fclose(file);
            throw std::runtime_error("cannot read \"" + path + "\": it holds more than " +
                                     std::to_string(largest >> 20) +
                                     " MiB, more than a file of its kind can");
        }
        bytes.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        throw FileError("read", path, error);
    }
    return bytes;
}

// Every error names the user's file: the temporary one is ours.
void ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string temporary = base::TemporaryNameBeside(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
            std::remove(temporary.c_str());
        }
        throw FileError("create", path, error);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!closed && written) {
        error = errno;
    }
    if (!written || !closed) {
        std::remove(temporary.c_str());
        throw FileError("write", path, error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        std::remove(temporary.c_str());
        throw FileError("replace", path, error);
    }
    // The new name is on the disk only with its folder; a folder that cannot
    // be synced (some file systems refuse) still holds the complete file.
    SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
}

}  // namespace md::recordings
