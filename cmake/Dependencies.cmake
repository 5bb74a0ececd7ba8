# Every dependency comes from a Debian package (scripts/install-deps.sh).
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(TBB REQUIRED)
# Debian's libbox2d-dev ships a CMake package with the imported target box2d::box2d.
find_package(box2d 2.4 REQUIRED)
# libfreetype-dev: CMake's own FindFreetype gives the imported target Freetype::Freetype.
find_package(Freetype REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
# The window, its GL context and input; GL entry points through libepoxy (pkg-config).
find_package(SDL2 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
