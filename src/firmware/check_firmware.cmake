# The configure step's look at the supplied firmware. A file that the library would refuse at run
# time fails the configure step, rather than a camera's update years later. The C2 rules are those
# of C2Image::Parse (transport/c2_image.cpp), and the writer's size that of firmware_loader.cpp.

set(c2_address_space 65536)  # of the EEPROM and of the controller alike
set(c2_end_record 8001e60000)  # one zero byte for the CPU's control register, which starts it

# Sets `fault` to what keeps the C2 image at `path` from loading, or to nothing.
function(oru_c2_image_fault path fault)
    set(${fault} "" PARENT_SCOPE)
    file(SIZE "${path}" size)
    if(size GREATER c2_address_space)
        set(${fault} "it holds ${size} bytes, more than the ${c2_address_space} of the EEPROM"
            PARENT_SCOPE)
        return()
    endif()
    if(size LESS 8)
        set(${fault} "it holds ${size} bytes, fewer than its 8-byte header" PARENT_SCOPE)
        return()
    endif()
    file(READ "${path}" hex HEX)
    string(SUBSTRING ${hex} 0 2 mark)
    string(TOUPPER ${mark} mark)
    if(NOT mark STREQUAL "C2")
        set(${fault} "it begins with 0x${mark}, not with the mark 0xC2" PARENT_SCOPE)
        return()
    endif()

    set(offset 8)
    while(TRUE)
        math(EXPR rest "${size} - ${offset}")
        if(rest LESS 5)
            set(${fault} "its records end at byte ${offset} without the end record 80 01 E6 00 00"
                PARENT_SCOPE)
            return()
        endif()
        math(EXPR at "2 * ${offset}")
        string(SUBSTRING ${hex} ${at} 10 record)
        if(record STREQUAL c2_end_record)
            return()
        endif()
        # The length and the load address, each most significant byte first.
        string(SUBSTRING ${record} 0 4 length)
        string(SUBSTRING ${record} 4 4 address_hex)
        string(TOUPPER ${address_hex} address_hex)
        math(EXPR length "0x${length}")
        math(EXPR address "0x${address_hex}")
        math(EXPR last "${length} & 0x8000")
        math(EXPR rest "${rest} - 4")
        math(EXPR end "${address} + ${length}")
        set(record "the record at byte ${offset}")
        if(last)
            set(${fault} "${record} is marked as the last, but is not the end record 80 01 E6 00 00"
                PARENT_SCOPE)
            return()
        elseif(length GREATER rest)
            set(${fault} "${record} holds ${length} bytes, but only ${rest} follow" PARENT_SCOPE)
            return()
        elseif(end GREATER c2_address_space)
            set(${fault} "${record} loads ${length} bytes at 0x${address_hex}, past the \
controller's ${c2_address_space} bytes" PARENT_SCOPE)
            return()
        endif()
        math(EXPR offset "${offset} + 4 + ${length}")
    endwhile()
endfunction()

# Fails the configure step if the file `path` is no `image` that the library can use.
function(oru_check_firmware path image)
    if(image STREQUAL "eeprom_writer")
        set(writer_bytes 3475)  # two pieces, of 2048 and 1427 bytes
        file(SIZE "${path}" size)
        if(NOT size EQUAL writer_bytes)
            message(FATAL_ERROR "ORU_FIRMWARE_DIR: ${path} holds ${size} bytes, but the EEPROM \
writer is 2048 + 1427 = ${writer_bytes} bytes.")
        endif()
    else()
        oru_c2_image_fault("${path}" fault)
        if(fault)
            message(FATAL_ERROR "ORU_FIRMWARE_DIR: ${path} is not a firmware image that the \
library can load: ${fault}.")
        endif()
    endif()
endfunction()
