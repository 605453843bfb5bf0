# Run by the install, through install.cmake. A full install records in the build folder what it put
# in place: its files, and the folders that it made. The uninstall (uninstall.cmake) removes those
# files, then those folders once they are empty. CMake's own install_manifest.txt would not do: it
# leaves out DESTDIR. An install of one component, as the tests make, leaves the record alone.
#
# The record has a line "file PATH" or "folder PATH" for each, with DESTDIR in the path.

# The install script runs without the project's policies.
cmake_policy(VERSION 3.25)

# Before the first file: `folders` are where the rules install to, relative to the prefix or
# absolute. Notes which of them and of their parents do not exist yet.
function(oru_note_missing_folders record folders)
    if(CMAKE_INSTALL_COMPONENT)
        return()
    endif()
    # Installed again on top, the folders of the last install are still the install's own.
    set(earlier "")
    if(EXISTS "${record}")
        file(STRINGS "${record}" earlier REGEX "^folder ")
        list(TRANSFORM earlier REPLACE "^folder " "")
    endif()
    set(missing "")
    foreach(folder IN LISTS folders)
        cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
        set(folder "$ENV{DESTDIR}${folder}")
        cmake_path(ABSOLUTE_PATH folder NORMALIZE)
        while(NOT IS_DIRECTORY "${folder}" OR "${folder}" IN_LIST earlier)
            list(APPEND missing "${folder}")
            cmake_path(GET folder PARENT_PATH parent)
            if(parent STREQUAL folder)
                break()
            endif()
            set(folder "${parent}")
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES missing)
    set(oru_missing_folders "${missing}" PARENT_SCOPE)
endfunction()

# After the last file.
function(oru_record_install record)
    if(CMAKE_INSTALL_COMPONENT)
        return()
    endif()
    set(lines "")
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        string(APPEND lines "file $ENV{DESTDIR}${file}\n")
    endforeach()
    foreach(folder IN LISTS oru_missing_folders)
        if(IS_DIRECTORY "${folder}")
            string(APPEND lines "folder ${folder}\n")
        endif()
    endforeach()
    file(WRITE "${record}" "${lines}")
endfunction()
