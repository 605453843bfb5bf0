# libusb_header lets a target include <libusb.h>. The header is the same for every system, so the
# cross build takes the host's.
find_path(LIBUSB_INCLUDE_DIR libusb.h
    PATHS /usr/include PATH_SUFFIXES libusb-1.0 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(libusb_header INTERFACE)
target_include_directories(libusb_header SYSTEM INTERFACE ${LIBUSB_INCLUDE_DIR})

if(NOT WIN32)
    find_library(LIBUSB_LIBRARY usb-1.0 REQUIRED)
endif()
