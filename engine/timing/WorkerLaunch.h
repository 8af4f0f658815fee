#pragma once

#include <future>

namespace rr {

// How std::async starts work that should stay off the frame: on a worker
// thread, except in a browser page, which has none; there the work runs on
// the main thread when its future is first waited for. A caller polling
// wait_for(0) sees std::future_status::deferred then, and should get().
#ifdef __EMSCRIPTEN__
inline constexpr std::launch kWorkerLaunch = std::launch::deferred;
#else
inline constexpr std::launch kWorkerLaunch = std::launch::async;
#endif

} // namespace rr
