/*
 * Renames a file to a free name beside it, along with the companion files that share its name plus
 * a suffix. MoveAside picks one new base name that is free for the whole set, then renames each
 * member to it, so the set still belongs together afterwards.
 */
#include "engine/store/MoveAside.hpp"

#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

namespace spn {
namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Eight digits, a dash and six digits: 15 characters in local time, well within the buffer.
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

bool Taken(const std::filesystem::path& candidate, const std::vector<std::string_view>& companionSuffixes) {
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling link also counts as taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return true;
    for (std::string_view suffix : companionSuffixes) {
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(candidate, suffix), error))) return true;
    }
    return false;
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        throw std::runtime_error("cannot move " + from.string() + " aside to " + to.string() + ": " + error.message());
    }
}

}  // namespace

std::filesystem::path MoveAside(const std::filesystem::path& file, const std::vector<std::string_view>& companionSuffixes) {
    const std::string base = file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path aside = base;
    // The plain name is tried first, then "-2", "-3" and so on, for names taken within the same
    // second.
    for (int counter = 2; Taken(aside, companionSuffixes); ++counter) aside = base + "-" + std::to_string(counter);

    // The main file goes first: if this throws, nothing has been moved.
    Rename(file, aside);
    for (std::string_view suffix : companionSuffixes) {
        std::filesystem::path companion = WithSuffix(file, suffix);
        std::error_code error;
        // Companions are optional, so an absent one is passed over.
        if (std::filesystem::exists(std::filesystem::symlink_status(companion, error))) {
            Rename(companion, WithSuffix(aside, suffix));
        }
    }
    return aside;
}

}  // namespace spn
