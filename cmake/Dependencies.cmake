# The Debian packages of scripts/setup-deps, gathered into two interface targets:
# what the headless engine needs, and what the window adds.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

add_library(spn_deps_engine INTERFACE)
target_link_libraries(spn_deps_engine INTERFACE
  glm::glm nlohmann_json::nlohmann_json SQLite::SQLite3 spdlog::spdlog fmt::fmt
  PkgConfig::BULLET Threads::Threads)
target_include_directories(spn_deps_engine SYSTEM INTERFACE /usr/include/stb /usr/include/bullet)
target_compile_definitions(spn_deps_engine INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_LEFT_HANDED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)

add_library(spn_deps_platform INTERFACE)
target_link_libraries(spn_deps_platform INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF PkgConfig::EPOXY)
