#pragma once
#include <filesystem>
#include <string_view>

namespace spn::test {

// A file under tests/fixtures.
std::filesystem::path Fixture(std::string_view relativePath);

}  // namespace spn::test
