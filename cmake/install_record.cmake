# Run by the install, through install.cmake, and read by the uninstall (uninstall.cmake). A full
# install records in the build folder what it put in place: its files, and the folders that it
# made. The record keeps every install that is not uninstalled yet, so that one uninstall removes
# them all, wherever they went. CMake's own install_manifest.txt would not do: it names only the
# last install, and leaves out DESTDIR. An install of one component, as the tests make, leaves the
# record alone.
#
# The record has a line "install ROOT" for each install, the prefix with DESTDIR before it, and
# after it a line "file PATH" or "folder PATH" for each of its files and folders, with DESTDIR in
# the path. A "folder" is one that the install made, or one that holds the library alone (its
# headers' folder and its CMake package), which the uninstall removes once empty whoever made it.
# Each path appears once, under the install that put it in place last. An older record has no
# "install" lines and holds one install.
#
# An install or uninstall run as root gives the record and the manifest to the build folder's
# owner. Those that an older one left root's its user may remove though not write: so each writer
# removes the file first.

# The install script runs without the project's policies.
cmake_policy(VERSION 3.25)

# Reads the record into `oru_installs`, a list of the installs' roots, and for the install at index
# I (from 1) into `oru_install_<I>`, its "file" and "folder" lines. The install of an older record
# has the root "(earlier)", as a list holds no empty first entry.
function(oru_read_record record)
    set(lines "")
    if(EXISTS "${record}")
        file(STRINGS "${record}" lines)
    endif()
    set(roots "")
    set(count 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^install (.*)")
            list(APPEND roots "${CMAKE_MATCH_1}")
            math(EXPR count "${count} + 1")
            set(entries_${count} "")
        elseif(line MATCHES "^(file|folder) ")
            if(count EQUAL 0)
                list(APPEND roots "(earlier)")
                set(count 1)
                set(entries_1 "")
            endif()
            list(APPEND entries_${count} "${line}")
        endif()
    endforeach()
    set(oru_installs "${roots}" PARENT_SCOPE)
    set(index 0)
    foreach(root IN LISTS roots)
        math(EXPR index "${index} + 1")
        set(oru_install_${index} "${entries_${index}}" PARENT_SCOPE)
    endforeach()
endfunction()

# Whether this runs as root, asked once for the install or the uninstall.
set(oru_as_root FALSE)
if(CMAKE_HOST_UNIX)
    execute_process(COMMAND id -u OUTPUT_VARIABLE oru_user_id OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(oru_user_id STREQUAL "0")
        set(oru_as_root TRUE)
    endif()
endif()

# Run as root, gives `path` in the build folder to the build folder's owner, so that a `sudo` install
# or uninstall leaves nothing there that its user may not write.
function(oru_give_to_build_owner path)
    if(oru_as_root AND EXISTS "${path}")
        cmake_path(GET path PARENT_PATH build)
        execute_process(COMMAND chown --reference=${build} ${path})
    endif()
endfunction()

# Writes the installs given as the variables that oru_read_record sets, leaving out those with no
# entries, or removes the record when none has any.
function(oru_write_record record)
    set(text "")
    set(index 0)
    foreach(root IN LISTS oru_installs)
        math(EXPR index "${index} + 1")
        if(oru_install_${index})
            # An older record's install has no root, and comes first.
            if(NOT root STREQUAL "(earlier)")
                string(APPEND text "install ${root}\n")
            endif()
            foreach(entry IN LISTS oru_install_${index})
                string(APPEND text "${entry}\n")
            endforeach()
        endif()
    endforeach()
    file(REMOVE "${record}")
    if(text)
        file(WRITE "${record}" "${text}")
        # The uninstall as oneself reads root's record too, whatever root's umask.
        file(CHMOD "${record}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        oru_give_to_build_owner("${record}")
    endif()
endfunction()

# Sets `out` to those of the record's `entries` ("file PATH" or "folder PATH") whose path is in the
# list `paths` (KEEP) or is not (DROP).
function(oru_select_entries out entries mode paths)
    set(selected "")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^(file|folder) " "" path "${entry}")
        if(path IN_LIST paths)
            if(mode STREQUAL "KEEP")
                list(APPEND selected "${entry}")
            endif()
        elseif(mode STREQUAL "DROP")
            list(APPEND selected "${entry}")
        endif()
    endforeach()
    set(${out} "${selected}" PARENT_SCOPE)
endfunction()

# The root of this install: where it puts the prefix, with DESTDIR.
function(oru_install_root out)
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    cmake_path(ABSOLUTE_PATH root NORMALIZE)
    string(REGEX REPLACE "(.)/$" "\\1" root "${root}")
    set(${out} "${root}" PARENT_SCOPE)
endfunction()

# The path where this install puts `folder`, which is relative to the prefix or absolute.
function(oru_install_path folder out)
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
    set(folder "$ENV{DESTDIR}${folder}")
    cmake_path(ABSOLUTE_PATH folder NORMALIZE)
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Before the first file. `folders` are where the rules install to, and the optional third argument
# those of them that hold the library alone; both relative to the prefix or absolute. Notes for
# the record which of them and of their parents do not exist yet, and the library's own folders
# whether they exist or not. Removes CMake's manifest, which it writes after the last file.
function(oru_note_missing_folders record folders)
    cmake_path(GET record PARENT_PATH build)
    if(CMAKE_INSTALL_COMPONENT)
        file(REMOVE "${build}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
        return()
    endif()
    set(manifest "${build}/install_manifest.txt")
    file(REMOVE "${manifest}")
    # Run as root, CMake would write its manifest as root's, but it keeps the owner of a file that
    # is there: so the file is made for it, and given to the build folder's owner.
    if(oru_as_root)
        file(WRITE "${manifest}" "")
        oru_give_to_build_owner("${manifest}")
    endif()
    set(own "")
    foreach(folder IN LISTS ARGV2)
        oru_install_path("${folder}" folder)
        list(APPEND own "${folder}")
    endforeach()
    # Installed again on top, the folders of an earlier install are still an install's own.
    oru_read_record("${record}")
    set(earlier "")
    set(index 0)
    foreach(root IN LISTS oru_installs)
        math(EXPR index "${index} + 1")
        set(entries "${oru_install_${index}}")
        list(FILTER entries INCLUDE REGEX "^folder ")
        list(TRANSFORM entries REPLACE "^folder " "")
        list(APPEND earlier ${entries})
    endforeach()
    set(missing "")
    foreach(folder IN LISTS folders)
        oru_install_path("${folder}" folder)
        while(NOT IS_DIRECTORY "${folder}" OR "${folder}" IN_LIST earlier
              OR "${folder}" IN_LIST own)
            list(APPEND missing "${folder}")
            cmake_path(GET folder PARENT_PATH parent)
            if(parent STREQUAL folder)
                break()
            endif()
            set(folder "${parent}")
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES missing)
    set(oru_recorded_folders "${missing}" PARENT_SCOPE)
endfunction()

# After the last file: adds this install to the record. Installed again to the same root, it joins
# what is recorded there; a path that another install put in place before is now this one's.
function(oru_record_install record)
    if(CMAKE_INSTALL_COMPONENT)
        return()
    endif()
    set(new "")
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        set(file "$ENV{DESTDIR}${file}")
        cmake_path(NORMAL_PATH file)
        list(APPEND new "file ${file}")
    endforeach()
    foreach(folder IN LISTS oru_recorded_folders)
        if(IS_DIRECTORY "${folder}")
            list(APPEND new "folder ${folder}")
        endif()
    endforeach()
    list(TRANSFORM new REPLACE "^(file|folder) " "" OUTPUT_VARIABLE new_paths)

    oru_install_root(root)
    oru_read_record("${record}")
    set(installs "")
    set(index 0)
    set(count 0)
    foreach(earlier_root IN LISTS oru_installs)
        math(EXPR index "${index} + 1")
        oru_select_entries(entries "${oru_install_${index}}" DROP "${new_paths}")
        if(earlier_root STREQUAL root)
            list(PREPEND new ${entries})
        elseif(entries)
            math(EXPR count "${count} + 1")
            list(APPEND installs "${earlier_root}")
            set(oru_install_${count} "${entries}")
        endif()
    endforeach()
    math(EXPR count "${count} + 1")
    list(APPEND installs "${root}")
    set(oru_install_${count} "${new}")
    set(oru_installs "${installs}")
    oru_write_record("${record}")
endfunction()
