#pragma once

namespace rr {

// Makes the saved files outlive the process where the file system alone does
// not. On the desktop a written file is kept by the kernel: nothing to do. In
// the browser the files live in memory over the page's IndexedDB, and each
// call queues one copy of them into it (calls while a copy is under way fold
// into one more after it), so a reload or a closed tab finds every write that
// came before the call.
class StorageSync {
public:
    static void AfterWrite();
};

} // namespace rr
