#pragma once

namespace rr {

// Hands the heap's freed pages back to the system after the program let go
// of megabytes at once (a lot's scenery, a skin's models, the GPU copies of
// meshes nobody draws).
//
// Design note. glibc's allocator keeps freed memory for reuse, and it sizes
// its mmap threshold by the large blocks it sees freed: the driver's
// per-draw vertex buffers, made and freed every frame, then come from the
// heap and cost nothing, where a fixed threshold gave each its own mapping
// and the frame paid its page faults (a fifth of a two-core frame). The
// price is that a freed scenery buffer stays in the heap, and smaller blocks
// that outlive a level keep the space round it resident. So whoever drops
// large assets asks for a give-back, and the frame loop gives the freed pages
// back once, after the frame's destructions: at a level change, not in play.
// Main thread only.
class FreedPages {
public:
    // Asks for a give-back at the end of this frame.
    static void Request();
    // Gives the freed pages back if asked since the last give-back; returns
    // whether it did.
    static bool GiveBackIfRequested();
};

} // namespace rr
