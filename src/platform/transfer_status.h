/*
 * Translates the status of a finished transfer into the codes that libusb's functions return, so
 * that callers handle one kind of error.
 */
#pragma once

#include <libusb.h>

namespace oru {

// The libusb error code for how a transfer ended.
inline int ErrorOf(const libusb_transfer& transfer) {
    switch (transfer.status) {
    case LIBUSB_TRANSFER_COMPLETED:
        return LIBUSB_SUCCESS;
    case LIBUSB_TRANSFER_TIMED_OUT:
        return LIBUSB_ERROR_TIMEOUT;
    case LIBUSB_TRANSFER_CANCELLED:
        return LIBUSB_ERROR_INTERRUPTED;
    case LIBUSB_TRANSFER_STALL:
        return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE:
        return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW:
        return LIBUSB_ERROR_OVERFLOW;
    default:
        // LIBUSB_TRANSFER_ERROR ends up here, as does a status this switch does not name.
        return LIBUSB_ERROR_IO;
    }
}

}  // namespace oru
