# System libraries from Debian's packages (scripts/install-deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(Freetype REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# Chipmunk ships no pkg-config file on Debian.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(chipmunk::chipmunk UNKNOWN IMPORTED)
set_target_properties(chipmunk::chipmunk PROPERTIES
    IMPORTED_LOCATION "${CHIPMUNK_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CHIPMUNK_INCLUDE_DIR}")

find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb REQUIRED)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATHS /usr/include/rapidxml REQUIRED)

# The JDK is pinned to 17: another one may be installed beside it.
set(RUNGUN_JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64" CACHE PATH "JDK 17 used for JNI and the desktop Java side")
find_path(JNI_INCLUDE_DIR jni.h PATHS "${RUNGUN_JAVA_HOME}/include" NO_DEFAULT_PATH REQUIRED)
find_library(JVM_LIBRARY jvm PATHS "${RUNGUN_JAVA_HOME}/lib/server" NO_DEFAULT_PATH REQUIRED)
find_program(JAVAC_EXECUTABLE javac PATHS "${RUNGUN_JAVA_HOME}/bin" NO_DEFAULT_PATH REQUIRED)
find_program(JAR_EXECUTABLE jar PATHS "${RUNGUN_JAVA_HOME}/bin" NO_DEFAULT_PATH REQUIRED)

if(RUNGUN_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(RUNGUN_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
