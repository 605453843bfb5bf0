# The uninstall, run as `cmake -P <build folder>/uninstall.cmake`, which sets ORU_BUILD_DIR.
# Removes every install from the build folder that is not uninstalled yet, as install_record.cmake
# recorded them: the files, then the folders that the installs made and those that hold the
# library alone, once they are empty. Any other folder that existed before its install stays, empty
# or not, and so does one that holds files put there since. What this user may not remove stays in
# the record for an uninstall with sudo, and is named as left.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/install_record.cmake")

# CMake's list of the last install's files names nothing that the record does not.
file(REMOVE "${ORU_BUILD_DIR}/install_manifest.txt")

# Run as root through `sudo cmake --build … --target uninstall`, Ninja may have rewritten its logs
# before this runs, as root's, and the user's next build would fail on them: give them back.
foreach(log .ninja_log .ninja_deps)
    oru_give_to_build_owner("${ORU_BUILD_DIR}/${log}")
endforeach()
# The build folder and this script as a shell reads them, for the commands that the messages give.
function(oru_shell_word text out)
    if(text MATCHES "[^A-Za-z0-9_./+:=@%-]")
        string(REPLACE "'" "'\\''" text "${text}")
        set(text "'${text}'")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
oru_shell_word("${ORU_BUILD_DIR}" build)
oru_shell_word("${ORU_BUILD_DIR}/uninstall.cmake" script)

# The record goes with the build folder, while what it names stays installed. The same install
# from a new build folder records it all again.
set(record "${ORU_BUILD_DIR}/install_record.txt")
if(NOT EXISTS "${record}")
    message(FATAL_ERROR "No install is recorded: ${record} does not exist, so nothing was "
        "removed. If the build folder was removed or made anew since an install, that install is "
        "still in place. To remove it, build, install again to the same place, and uninstall. "
        "After an install that needed sudo:\n"
        "  cmake --build ${build}\n"
        "  sudo cmake --install ${build}\n"
        "  sudo cmake -P ${script}\n"
        "After one that did not:\n"
        "  cmake --build ${build}\n"
        "  cmake --install ${build}\n"
        "  cmake -P ${script}\n"
        "The install again takes the same --prefix or DESTDIR as before, as in:\n"
        "  sudo cmake --install ${build} --prefix DIR\n"
        "  sudo env DESTDIR=DIR cmake --install ${build}\n"
        "and the same without sudo where the first install did not need it.\n")
endif()
oru_read_record("${record}")

# Whether `path` is gone for certain, not only out of this user's sight: a folder closed to them
# hides what it holds, and EXISTS takes a file that they may not read for none.
function(oru_gone path out)
    set(${out} FALSE PARENT_SCOPE)
    if(IS_SYMLINK "${path}" OR IS_DIRECTORY "${path}" OR EXISTS "${path}")
        return()
    endif()
    cmake_path(GET path PARENT_PATH parent)
    cmake_path(GET path FILENAME name)
    if(EXISTS "${parent}/.")
        oru_list_folder("${parent}" entries)
        if(NOT name IN_LIST entries)
            set(${out} TRUE PARENT_SCOPE)
        endif()
    elseif(NOT IS_DIRECTORY "${parent}" AND NOT parent STREQUAL path)
        oru_gone("${parent}" gone)
        set(${out} ${gone} PARENT_SCOPE)
    endif()
endfunction()

# The names in a folder that this user may read.
function(oru_list_folder folder out)
    # The folder's own name is no pattern: with a [ in it, a folder that holds files looks empty.
    string(REGEX REPLACE "([[*?])" "[\\1]" literal "${folder}")
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${folder}" "${literal}/*")
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()

set(kept "")
set(folders "")
set(index 0)
foreach(root IN LISTS oru_installs)
    math(EXPR index "${index} + 1")
    foreach(entry IN LISTS oru_install_${index})
        if(entry MATCHES "^file (.*)")
            set(file "${CMAKE_MATCH_1}")
            oru_gone("${file}" gone)
            if(NOT gone)
                file(REMOVE "${file}")
                oru_gone("${file}" gone)
                if(gone)
                    message(STATUS "Removed: ${file}")
                else()
                    list(APPEND kept "${file}")
                endif()
            endif()
        elseif(entry MATCHES "^folder (.*)")
            list(APPEND folders "${CMAKE_MATCH_1}")
        endif()
    endforeach()
endforeach()

# A folder's parents come after it.
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    oru_gone("${folder}" gone)
    if(gone)
        continue()
    endif()
    if(NOT EXISTS "${folder}/.")
        # Closed to this user, it may hold anything.
        list(APPEND kept "${folder}")
        continue()
    endif()
    oru_list_folder("${folder}" entries)
    if(NOT entries)
        file(REMOVE_RECURSE "${folder}")
        if(IS_DIRECTORY "${folder}")
            list(APPEND kept "${folder}")
        else()
            message(STATUS "Removed: ${folder}")
        endif()
    else()
        # Kept for the files or folders of an install that it still holds; left to its user if
        # it holds only what they put there.
        foreach(path IN LISTS kept)
            string(FIND "${path}" "${folder}/" at)
            if(at EQUAL 0)
                list(APPEND kept "${folder}")
                break()
            endif()
        endforeach()
    endif()
endforeach()

# What stays, under the install that put it in place.
set(left "")
set(index 0)
foreach(root IN LISTS oru_installs)
    math(EXPR index "${index} + 1")
    oru_select_entries(entries "${oru_install_${index}}" KEEP "${kept}")
    set(oru_install_${index} "${entries}")
    if(entries)
        list(FILTER entries INCLUDE REGEX "^file ")
        list(LENGTH entries files)
        if(root STREQUAL "(earlier)")
            list(APPEND left "an earlier install (${files} files)")
        else()
            list(APPEND left "the install to ${root} (${files} files)")
        endif()
    endif()
endforeach()
oru_write_record("${record}")

if(left)
    foreach(path IN LISTS kept)
        message(STATUS "Left in place: ${path}")
    endforeach()
    list(JOIN left ", " left)
    message(FATAL_ERROR "Could not remove all of ${left}; the record keeps what is left. "
        "If an install needed sudo, so does its uninstall: "
        "sudo cmake -P ${script}")
endif()
