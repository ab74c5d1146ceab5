# Every dependency is a Debian package (scripts/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(OpenGL REQUIRED)
# Xlib (which SDL2's development package brings) tells the window's real size
# when a fullscreen request goes unanswered.
find_package(X11 REQUIRED)
# Bullet's own CMake file sets variables only; its pkg-config file gives a target.
# The float build: never mix it with bullet-float64.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_path(STB_INCLUDE_DIR stb/stb_image_write.h REQUIRED)
if(BF_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
