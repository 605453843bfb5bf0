include(CMakePackageConfigHelpers)

# The tests install a copy as this component. Only an install of all components is recorded for
# the uninstall (install_record.cmake), so the copies leave the record of the user's install alone.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME oru)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/oru)
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(udev_dir lib/udev/rules.d)

# Every folder that a rule below installs into: the uninstall removes those that the install made,
# and those that hold the library alone whoever made them.
set(own_folders ${CMAKE_INSTALL_INCLUDEDIR}/oru ${package_dir})
set(install_folders ${CMAKE_INSTALL_LIBDIR} ${own_folders} ${pc_dir})
if(WIN32)
    list(APPEND install_folders ${CMAKE_INSTALL_BINDIR})
else()
    list(APPEND install_folders ${udev_dir})
endif()
set(install_record ${PROJECT_BINARY_DIR}/install_record.txt)
install(CODE "include(${CMAKE_CURRENT_LIST_DIR}/install_record.cmake)
oru_note_missing_folders(\"${install_record}\" \"${install_folders}\" \"${own_folders}\")")

install(TARGETS oru EXPORT oru)
install(DIRECTORY include/oru TYPE INCLUDE)
install(EXPORT oru NAMESPACE oru:: FILE oru-config.cmake DESTINATION ${package_dir})
write_basic_package_version_file(oru-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/oru-config-version.cmake DESTINATION ${package_dir})

# pkg-config finds the prefix from where the file lies, so it holds for any --prefix or DESTDIR.
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR} OR IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
    set(pc_prefix ${CMAKE_INSTALL_PREFIX})
    set(pc_libdir ${CMAKE_INSTALL_FULL_LIBDIR})
    set(pc_includedir ${CMAKE_INSTALL_FULL_INCLUDEDIR})
else()
    file(RELATIVE_PATH pc_up /${pc_dir} /)
    string(REGEX REPLACE "/$" "" pc_up ${pc_up})
    set(pc_prefix "\${pcfiledir}/${pc_up}")
    set(pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
    set(pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(cmake/oru.pc.in oru.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/oru.pc DESTINATION ${pc_dir})

if(NOT WIN32)
    # The rule takes the vendor ID from the one header that holds it.
    set(ids_header ${PROJECT_SOURCE_DIR}/src/platform/usb_ids.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ids_header})
    file(STRINGS ${ids_header} vendor_line REGEX "kVendorId = 0x")
    string(REGEX REPLACE ".*0x([0-9A-Fa-f]+).*" "\\1" ORU_VENDOR_ID "${vendor_line}")
    string(TOLOWER ${ORU_VENDOR_ID} ORU_VENDOR_ID)
    configure_file(cmake/70-oru.rules.in 70-oru.rules @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/70-oru.rules DESTINATION ${udev_dir})
endif()

install(CODE "oru_record_install(\"${install_record}\")")

# After a `sudo cmake --install`, the uninstall too needs sudo. Run with `sudo cmake -P`, it leaves
# the build folder to its user, where a build tool run as root may leave its logs root's.
set(uninstall_script ${PROJECT_BINARY_DIR}/uninstall.cmake)
file(CONFIGURE OUTPUT ${uninstall_script} @ONLY CONTENT "\
# Removes every install from this build folder that is not uninstalled yet. Run it with cmake -P,
# with sudo if an install needed sudo.
set(ORU_BUILD_DIR \"\${CMAKE_CURRENT_LIST_DIR}\")
include([==[@CMAKE_CURRENT_LIST_DIR@/uninstall.cmake]==])
")
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${uninstall_script} VERBATIM)
