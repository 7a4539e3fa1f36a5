# Every outside library comes from a Debian package (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
find_package(box2d REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(benchmark REQUIRED)
find_package(TinyGLTF REQUIRED)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# Only to route ALSA's own error lines (OpenAL Soft plays through it on Linux).
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)

add_library(zv_glm INTERFACE)
target_include_directories(zv_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(zv_glm INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

add_library(zv_stb INTERFACE)
target_include_directories(zv_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

add_library(zv_bullet INTERFACE)
target_include_directories(zv_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(zv_bullet INTERFACE ${BULLET_LIBRARIES})

# Debian builds cpp-httplib as a compiled library (split header): link it and take its
# compile definitions, which change the classes' layout.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(zv_httplib INTERFACE)
target_include_directories(zv_httplib SYSTEM INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_link_libraries(zv_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
