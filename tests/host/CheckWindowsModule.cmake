# Reads a Windows VST3 module's export and import tables (objdump -p): it must export
# GetPluginFactory, InitDll and ExitDll and import no DLL of the MinGW runtime or of the
# libraries linked in statically.
#   cmake -DOBJDUMP=<objdump> -DMODULE=<module file> -P CheckWindowsModule.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump could not read ${MODULE}")
endif()

foreach(name GetPluginFactory InitDll ExitDll)
    if(NOT dump MATCHES "\\] ${name}\n")
        message(FATAL_ERROR "${MODULE} does not export ${name}")
    endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(line IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${line}")
    message(STATUS "imports ${dll}")
    if(dll MATCHES "^(libstdc\\+\\+|libgcc|libwinpthread|libssp|zlib|libpng|libjpeg)")
        message(FATAL_ERROR "${MODULE} imports ${dll}, a DLL that a host's machine does not have")
    endif()
endforeach()
