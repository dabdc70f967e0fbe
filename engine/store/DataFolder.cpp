#include "engine/store/DataFolder.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spn {
namespace {

constexpr const char* kFolderName = "spannerfield";

// An unset, empty or relative variable counts as absent: a relative data folder
// would move with the working directory.
std::optional<std::filesystem::path> AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteEnv("HOME")) return *home;
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return std::filesystem::path(found->pw_dir);
    }
    throw std::runtime_error("cannot find a data folder: HOME is not set; set XDG_DATA_HOME or pass --data-dir");
}

[[noreturn]] void Fail(const std::filesystem::path& folder, const std::string& reason) {
    throw std::runtime_error("cannot create data folder \"" + folder.string() + "\": " + reason);
}

}  // namespace

std::filesystem::path ResolveDataFolder(std::optional<std::string> dataDirFlag) {
    if (dataDirFlag) return std::filesystem::path(*dataDirFlag);
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME")) return *xdg / kFolderName;
    return HomeFolder() / ".local" / "share" / kFolderName;
}

void EnsureDataFolder(const std::filesystem::path& folder) {
    if (folder.empty()) Fail(folder, "the path is empty");
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        // A folder left open to others by an older build or by hand is closed now;
        // one that belongs to someone else (a shared --data-dir) is not ours to change.
        struct stat info{};
        if (stat(folder.c_str(), &info) == 0 && info.st_uid == geteuid() && (info.st_mode & 077) != 0 &&
            chmod(folder.c_str(), 0700) != 0) {
            Fail(folder, std::string("cannot make it private: ") + std::strerror(errno));
        }
        return;
    }
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), error);
        if (error) Fail(folder, error.message());
    }
    if (mkdir(folder.c_str(), 0700) != 0) {
        int mkdirErrno = errno;
        if (mkdirErrno == EEXIST && !std::filesystem::is_directory(folder, error)) {
            Fail(folder, "it exists and is not a folder");
        }
        if (mkdirErrno != EEXIST) Fail(folder, std::strerror(mkdirErrno));
        return;  // made by someone else meanwhile
    }
    // mkdir's mode passes through the umask; the folder must be exactly private.
    if (chmod(folder.c_str(), 0700) != 0) Fail(folder, std::strerror(errno));
}

int PreparePrivateFile(const std::filesystem::path& file) {
    int fd = open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    struct stat info{};
    int result = 0;
    if (fstat(fd, &info) != 0) {
        result = errno;
    } else if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) != 0 &&
               fchmod(fd, 0600) != 0) {
        result = errno;
    }
    close(fd);
    return result;
}

}  // namespace spn
