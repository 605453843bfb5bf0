# Compiler settings for every target, and the helpers that the target definitions share.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

find_package(Threads REQUIRED)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wshadow -Werror)
# Register values come from floating-point formulas, and a fused multiply-add rounds differently.
add_compile_options(-ffp-contract=off)

if(WIN32)
    set(ORU_OS windows)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX=1)
    # Without futexes, libstdc++'s own semaphore can miss its wake-up. std::stop_callback waits on
    # one, so a thread that is being stopped would now and then hang for ever.
    add_compile_definitions(_GLIBCXX_USE_POSIX_SEMAPHORE=1)
    # GCC does not align the stack for 32-byte vectors on Windows, yet spills them as if it had.
    add_compile_options(-Wa,-muse-unaligned-vector-move)
else()
    set(ORU_OS linux)
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(LINKER:--gc-sections)
endif()

if(ORU_SANITIZE)
    add_compile_options(
        -fsanitize=${ORU_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORU_SANITIZE})
endif()

# The .cpp files below the given folders, less those named for the other operating system.
function(oru_glob_sources result)
    list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_linux(_test)?\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_windows(_test)?\\.cpp$")
    endif()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(oru_output_directory target folder)
    set_target_properties(${target} PROPERTIES
        ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder}
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
endfunction()

# Copies MinGW's C++ runtime DLLs into a folder of the build, for the programs that use it there.
function(oru_copy_cxx_runtime folder)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(COPY ${path} DESTINATION ${folder} FOLLOW_SYMLINK_CHAIN)
    endforeach()
endfunction()
