// The remedies for lost frames that several USB 2.0 cameras share.
#pragma once

#include "cameras/common/head_word_loop.h"

namespace oru {

// Resets the port and queues anew: the reset ends the transfers, and a frame would be lost to them.
void ResetPort(HeadWordStream& stream);

// --- For the sensors with a line-length register: Elm and Balsa.

// Slows the sensor at the `slowDownAt`th short frame in a row, and resets the port at the 52nd.
void RemedyShortFrames(HeadWordStream& stream, int slowDownAt);
// Slows the sensor, resets the port and starts the stream again.
void ResetAfterBadFrames(HeadWordStream& stream);

// --- For the sensors whose frame can be restarted: Ginkgo, Beech and Alder.

// Resets the pipe, and at the 22nd loss in a row the sensor's frame and the port.
void RemedyBadHead(HeadWordStream& stream, uint16_t restartRegister);

}  // namespace oru
