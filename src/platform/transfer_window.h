#pragma once

#include <cstddef>

namespace oru {

// One device's share of the transfer memory. Linux allows 16 MB of queued transfers for the whole
// system, control transfers included, so the open devices divide less than that among themselves.
// The owner serialises the calls on one window.
class TransferWindow {
public:
    // The length of every piece but a read's last is a multiple of this, and so of any packet size.
    static constexpr size_t kSmallestPiece = 16 * 1024;

    // A window counts towards the division from Join to Leave.
    void Join();
    void Leave();

    // How many of the `wanted` bytes to submit as the next piece; 0 when the window is full. An
    // empty window always has room, whatever the other devices hold.
    size_t NextPiece(size_t wanted) const;
    // What to try after the system had no memory for `refused` bytes; 0 to wait.
    size_t SmallerPiece(size_t refused) const;

    void Add(size_t bytes);
    void Remove(size_t bytes);

private:
    size_t held = 0;
};

}  // namespace oru
