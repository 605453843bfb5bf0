# The uninstall target: cmake -D ORU_BUILD_DIR=<build folder> -P uninstall.cmake
# Removes what the last full install from the build folder put in place, as install_record.cmake
# recorded it: the files, then the folders that the install made, once they are empty. A folder
# that existed before the install stays, empty or not.
cmake_minimum_required(VERSION 3.25)

set(record "${ORU_BUILD_DIR}/install_record.txt")
if(NOT EXISTS "${record}")
    message(FATAL_ERROR "No install is recorded: ${record} does not exist.")
endif()
file(STRINGS "${record}" files REGEX "^file ")
list(TRANSFORM files REPLACE "^file " "")
file(STRINGS "${record}" folders REGEX "^folder ")
list(TRANSFORM folders REPLACE "^folder " "")

set(kept "")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing: ${file}")
        file(REMOVE "${file}")
        if(IS_SYMLINK "${file}" OR EXISTS "${file}")
            list(APPEND kept "${file}")
        endif()
    endif()
endforeach()

# A folder's parents come after it.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    # The folder's own name is no pattern: with a [ in it, a folder that holds files looks empty.
    string(REGEX REPLACE "([[*?])" "[\\1]" literal "${folder}")
    file(GLOB entries LIST_DIRECTORIES true "${literal}/*")
    if(IS_DIRECTORY "${folder}" AND NOT entries)
        message(STATUS "Removing: ${folder}")
        file(REMOVE_RECURSE "${folder}")
        if(IS_DIRECTORY "${folder}")
            list(APPEND kept "${folder}")
        endif()
    endif()
endforeach()

if(kept)
    list(JOIN kept ", " kept)
    message(FATAL_ERROR
        "Could not remove ${kept}. If the install needed sudo, so does the uninstall.")
endif()
file(REMOVE "${record}")
