# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (posix threads, for
# std::thread and std::mutex), and runs the built test programs with Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KV_MINGW_TRIPLE}-windres)

# The runtime is linked in statically, so the modules and programs need no MinGW DLL.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
endforeach()

# Libraries and headers come from the MinGW sysroot and from KV_WINDOWS_LIBS (the prefix of
# the Windows libraries built into the build folder); programs are the host's. zlib is taken
# as its static archive (libz.dll.a would make a module import zlib1.dll).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KV_WINDOWS_LIBS)
set(CMAKE_FIND_ROOT_PATH /usr/${KV_MINGW_TRIPLE} ${KV_WINDOWS_LIBS})
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian keeps the 64-bit Wine loader in Wine's library folder, not on PATH.
find_program(KV_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_DEFAULT_PATH)
find_program(KV_WINE64 wine64)
if(KV_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE64})
endif()
