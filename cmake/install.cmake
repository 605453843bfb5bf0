include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/oru)

install(TARGETS oru EXPORT oru)
install(DIRECTORY include/oru TYPE INCLUDE)
install(EXPORT oru NAMESPACE oru:: FILE oru-config.cmake DESTINATION ${package_dir})
write_basic_package_version_file(oru-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/oru-config-version.cmake DESTINATION ${package_dir})

if(NOT WIN32)
    # The rule takes the vendor ID from the one header that holds it.
    set(ids_header ${PROJECT_SOURCE_DIR}/src/platform/usb_ids.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ids_header})
    file(STRINGS ${ids_header} vendor_line REGEX "kVendorId = 0x")
    string(REGEX REPLACE ".*0x([0-9A-Fa-f]+).*" "\\1" ORU_VENDOR_ID "${vendor_line}")
    string(TOLOWER ${ORU_VENDOR_ID} ORU_VENDOR_ID)
    configure_file(cmake/70-oru.rules.in 70-oru.rules @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/70-oru.rules DESTINATION lib/udev/rules.d)
endif()
