# Embeds the camera maker's controller firmware, if it is supplied. Stand-in bytes would be flashed
# into a real camera and ruin it, so without the option the library carries none.

set(ORU_FIRMWARE_DIR "" CACHE PATH
    "Folder with eeprom_writer.bin, elm_color.bin, elm_mono.bin, ginkgo.bin and balsa.bin")

include(${CMAKE_CURRENT_LIST_DIR}/check_firmware.cmake)

block()
    foreach(image eeprom_writer elm_color elm_mono ginkgo balsa)
        set(${image}_size 0)
        set(${image}_bytes "")
        if(ORU_FIRMWARE_DIR)
            set(path ${ORU_FIRMWARE_DIR}/${image}.bin)
            if(NOT EXISTS ${path})
                message(FATAL_ERROR "ORU_FIRMWARE_DIR is set, but ${path} does not exist")
            endif()
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
            oru_check_firmware("${path}" ${image})
            file(SIZE ${path} ${image}_size)
            file(READ ${path} digits HEX)
            string(REGEX REPLACE "(..)" "0x\\1," ${image}_bytes "${digits}")
        endif()
    endforeach()
    configure_file(${CMAKE_CURRENT_LIST_DIR}/firmware_images.cpp.in firmware_images.cpp @ONLY)
endblock()

# An archive, so that the linker passes it over in a program that has its own BuiltInFirmware.
add_library(oru_firmware STATIC ${CMAKE_CURRENT_BINARY_DIR}/firmware_images.cpp)
target_include_directories(oru_firmware PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(oru_objects PUBLIC oru_firmware)
