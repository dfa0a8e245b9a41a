# Fixes to Debian's JUCE that the plug-ins need, kept as patch files in cmake/patches.
# JUCE stays the system's dependency: each patch is applied at configure time to a copy of
# the one source it changes, in the build folder, and the plug-ins compile that copy.

find_program(KV_PATCH_PROGRAM patch REQUIRED)

# kv_apply_patch(<patch file> <work folder> <what it patches, for the message>)
# Applies a patch written against the sources with plain line feeds to the copies in the work
# folder; fails the configuration when it no longer applies.
function(kv_apply_patch patch_file work original)
    execute_process(
        COMMAND "${KV_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch -p1
                -d "${work}" -i "${patch_file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${patch_file} no longer applies to ${original}:\n${output}")
    endif()
endfunction()

# kv_use_patched_vst3_wrapper()
# Makes every VST3 plug-in compile JUCE's VST3 wrapper from a patched copy
# (cmake/patches/juce-vst3-wrapper.patch: the bounds of the saved state's trailing private
# section, blocks longer than the prepared size processed in pieces, a closing view that
# leaves the host's run loop to the views still open, and a controller that tells the host of
# a loaded state's values only once setComponentState has returned). Fails the configuration
# when the patch does not apply to the JUCE found.
function(kv_use_patched_vst3_wrapper)
    set(patch_file "${PROJECT_SOURCE_DIR}/cmake/patches/juce-vst3-wrapper.patch")
    get_target_property(modules juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set(relative "juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
    set(original "${modules}/${relative}")
    set(work "${CMAKE_BINARY_DIR}/juce_patched/work")
    set(patched "${CMAKE_BINARY_DIR}/juce_patched/${relative}")

    if(NOT EXISTS "${original}")
        message(FATAL_ERROR "JUCE's VST3 wrapper is not at ${original}")
    endif()

    # The patch is written against the source with plain line feeds.
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(REMOVE_RECURSE "${work}")
    file(WRITE "${work}/${relative}" "${text}")

    kv_apply_patch("${patch_file}" "${work}" "${original}")

    # Copied only when it changed, so that a new configuration does not rebuild the wrapper.
    get_filename_component(patched_dir "${patched}" DIRECTORY)
    file(MAKE_DIRECTORY "${patched_dir}")
    file(COPY_FILE "${work}/${relative}" "${patched}" ONLY_IF_DIFFERENT)
    file(REMOVE_RECURSE "${work}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}" "${original}")

    # JUCE's VST3 client target compiles juce_audio_plugin_client_VST3.cpp, which only includes
    # the wrapper: compile the patched wrapper in its place.
    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(LENGTH sources before)
    list(FILTER sources EXCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
    list(LENGTH sources after)
    math(EXPR removed "${before} - ${after}")
    if(NOT removed EQUAL 1)
        message(FATAL_ERROR "JUCE's VST3 client target no longer compiles juce_audio_plugin_client_VST3.cpp")
    endif()
    list(APPEND sources "${patched}")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${sources}")

    # The wrapper includes its neighbours as "../utility/...", found from the original folder
    # (which holds nothing but the wrapper itself).
    target_include_directories(juce_audio_plugin_client_VST3 INTERFACE "${modules}/juce_audio_plugin_client/VST3")
endfunction()

# kv_use_patched_juce_modules()
# For every cmake/patches/<module>.patch named after a JUCE module (juce_gui_basics.patch, ...),
# every target of the project that uses that module compiles a patched copy of it: the module
# is copied into the build folder, the files the patch names are patched there, and the
# module's own sources are swapped for the copy's. Fails the configuration when a patch no
# longer applies to the JUCE found.
function(kv_use_patched_juce_modules)
    file(GLOB patch_files "${PROJECT_SOURCE_DIR}/cmake/patches/juce_*.patch")
    foreach(patch_file IN LISTS patch_files)
        get_filename_component(module "${patch_file}" NAME_WE)
        if(NOT TARGET juce::${module})
            message(FATAL_ERROR "${patch_file} names no JUCE module")
        endif()
        get_target_property(modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
        set(original "${modules}/${module}")
        set(copy "${CMAKE_BINARY_DIR}/juce_patched/modules/${module}")
        set(work "${CMAKE_BINARY_DIR}/juce_patched/work")

        # The files the patch changes, as paths inside the module.
        file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ ")
        list(TRANSFORM targets REPLACE "^\\+\\+\\+ [^/]*/${module}/([^\t ]*).*$" "\\1")
        list(REMOVE_DUPLICATES targets)

        # The rest of the module is copied as it is (unchanged files keep their time stamps, so
        # a new configuration rebuilds nothing), the patched files through the work folder.
        set(excludes)
        foreach(relative IN LISTS targets)
            if(NOT EXISTS "${original}/${relative}")
                message(FATAL_ERROR "${patch_file} changes ${relative}, which ${original} does not have")
            endif()
            list(APPEND excludes PATTERN "${relative}" EXCLUDE)
        endforeach()
        file(COPY "${original}/" DESTINATION "${copy}" ${excludes})

        # A file an earlier patch changed and this one leaves is back as JUCE has it, with JUCE's
        # old time stamp: stamp it now, or its patched build would stay.
        set(record "${CMAKE_BINARY_DIR}/juce_patched/${module}.files")
        if(EXISTS "${record}")
            file(STRINGS "${record}" earlier)
            foreach(relative IN LISTS earlier)
                if(NOT relative IN_LIST targets AND EXISTS "${copy}/${relative}")
                    file(TOUCH "${copy}/${relative}")
                endif()
            endforeach()
        endif()
        list(JOIN targets "\n" listed)
        file(WRITE "${record}" "${listed}\n")

        file(REMOVE_RECURSE "${work}")
        foreach(relative IN LISTS targets)
            # The patch is written against the source with plain line feeds.
            file(READ "${original}/${relative}" text)
            string(REPLACE "\r\n" "\n" text "${text}")
            file(WRITE "${work}/${module}/${relative}" "${text}")
        endforeach()

        kv_apply_patch("${patch_file}" "${work}" "${original}")

        foreach(relative IN LISTS targets)
            file(COPY_FILE "${work}/${module}/${relative}" "${copy}/${relative}" ONLY_IF_DIFFERENT)
        endforeach()
        file(REMOVE_RECURSE "${work}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")

        # The module's compiled sources (its unity files) come from the copy, which includes its
        # own neighbours; its headers stay the same text, so either copy may be included.
        get_target_property(sources ${module} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${original}/" "${copy}/")
        set_property(TARGET ${module} PROPERTY INTERFACE_SOURCES "${sources}")
    endforeach()
endfunction()
