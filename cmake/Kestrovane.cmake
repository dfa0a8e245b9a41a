# Helpers shared by every CMakeLists of the project.

# Common JUCE configuration for every target that compiles JUCE modules.
set(KV_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_FLAC=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0)

# The JUCE modules whose code reads none of the switches on which the plug-ins' build of JUCE and
# the tests' differ (modal loops, VST3 hosting): compiled once, as the plug-ins compile JUCE
# (kv_juce_common, cmake/juce_common), and taken by both builds.
set(KV_JUCE_COMMON_MODULES juce_core juce_data_structures juce_graphics juce_audio_basics)

# kv_juce_sources(<variable> <modules>...): the sources JUCE compiles for the modules.
function(kv_juce_sources out)
    set(all)
    foreach(module IN LISTS ARGN)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        list(APPEND all ${sources})
    endforeach()
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# kv_take_juce_common(<target>): a build of JUCE takes the common modules compiled once instead
# of compiling them itself.
function(kv_take_juce_common target)
    kv_juce_sources(common ${KV_JUCE_COMMON_MODULES})
    set_source_files_properties(${common} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:kv_juce_common>)
endfunction()

# JUCE's image formats and compression: Debian's JUCE leaves out its bundled libpng, libjpeg
# and zlib and uses the system's. For Windows they are the static MinGW builds found through
# CMAKE_PREFIX_PATH (scripts/windows-libs) and the MinGW zlib.
add_library(kv_image_libs INTERFACE)
if(WIN32)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(ZLIB REQUIRED)
    target_link_libraries(kv_image_libs INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(KV_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg)
    target_link_libraries(kv_image_libs INTERFACE PkgConfig::KV_IMAGE_LIBS)
endif()

# kv_unity(<targets>...)
# A target's own sources are compiled as one translation unit: most of a file's compile time is
# the JUCE headers it includes, which the target then reads once. A file that cannot share it
# (it includes a platform's headers, whose macros would reach the files after it) is declared
# ALONE in its area or test program, and compiled on its own in every target.
function(kv_unity)
    get_property(alone GLOBAL PROPERTY KV_ALONE_SOURCES)
    foreach(target IN LISTS ARGN)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
        # GCC takes an included source for a header, and warns of each class of its anonymous
        # namespace that a test case derives from.
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        if(alone)
            set_source_files_properties(${alone} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()

# kv_add_area(<target> [SOURCES <files>...] [DEPENDS <targets>...] [ALONE <files>...])
# Declares an INTERFACE target holding every .cpp of the calling folder (recursively), or only
# the SOURCES named (when a folder holds two areas), with the project root on the include path
# so headers are included as "area/sub/File.h". ALONE names the files that include a platform's
# own headers (X11, Windows), each compiled in a translation unit of its own.
function(kv_add_area name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;ALONE" ${ARGN})
    if(ARG_ALONE)
        list(TRANSFORM ARG_ALONE PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
        set_property(GLOBAL APPEND PROPERTY KV_ALONE_SOURCES ${ARG_ALONE})
    endif()
    if(ARG_SOURCES)
        list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE srcs)
    else()
        file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    endif()
    add_library(${name} INTERFACE)
    target_sources(${name} INTERFACE ${srcs})
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    if(ARG_DEPENDS)
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()

    # For the test and benchmark programs the same sources are also compiled once into a
    # static library against the shared test build of JUCE (<name>_static), so that the many
    # test programs do not compile every area again.
    if(TARGET kv_testjuce)
        if(srcs)
            add_library(${name}_static STATIC ${srcs})
            kv_unity(${name}_static)
            target_include_directories(${name}_static PUBLIC "${PROJECT_SOURCE_DIR}")
            target_link_libraries(${name}_static PUBLIC kv_testjuce)
            set(scope PUBLIC)
        else()
            add_library(${name}_static INTERFACE)
            target_include_directories(${name}_static INTERFACE "${PROJECT_SOURCE_DIR}")
            target_link_libraries(${name}_static INTERFACE kv_testjuce)
            set(scope INTERFACE)
        endif()
        # Our own code is compiled with JUCE's recommended warnings here as in the plug-ins.
        if(srcs)
            target_link_libraries(${name}_static PRIVATE juce::juce_recommended_warning_flags)
        endif()
        foreach(dep IN LISTS ARG_DEPENDS)
            target_link_libraries(${name}_static ${scope} ${dep}_static)
        endforeach()
    endif()
endfunction()

# kv_link_areas(<target> <libraries...>)
# Links a test or benchmark program: an area is taken in its compiled-once form (<area>_static),
# any other library as it is.
function(kv_link_areas target)
    set(libs)
    foreach(lib IN LISTS ARGN)
        if(TARGET ${lib}_static)
            list(APPEND libs ${lib}_static)
        else()
            list(APPEND libs ${lib})
        endif()
    endforeach()
    target_link_libraries(${target} PRIVATE ${libs})
endfunction()
