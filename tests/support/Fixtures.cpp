/*
 * Joins a path to SPN_FIXTURE_DIR without checking that it exists.
 */
#include "support/Fixtures.hpp"

namespace spn::test {

std::filesystem::path Fixture(std::string_view relativePath) {
    return std::filesystem::path(SPN_FIXTURE_DIR) / relativePath;
}

}  // namespace spn::test
