#include "engine/app/FrameLoop.h"
#include "engine/timing/Behaviour.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public rr::BehaviourOf<Spinner> {
public:
    float angle = 0.0f;
    void Update() override { angle += 1.0f; }

    rr::Routine Wait() {
        for (;;) {
            co_await rr::WaitForSeconds(10.0f);
        }
    }
};

void EmptyHeadlessFrame(benchmark::State& state) {
    rr::FrameLoop loop;
    for (auto _ : state) {
        loop.RunFrame(rr::FrameLoop::kHeadlessFrame);
    }
}
BENCHMARK(EmptyHeadlessFrame);

// 5,000 components with Update and 5,000 routines waiting on time.
void BusyFrame(benchmark::State& state) {
    rr::FrameLoop loop;
    rr::Scene& scene = loop.GetScene();
    for (int i = 0; i < 5000; ++i) {
        Spinner& spinner = scene.CreateGameObject("spinner").AddComponent<Spinner>();
        spinner.StartCoroutine(spinner.Wait());
    }
    for (auto _ : state) {
        loop.RunFrame(rr::FrameLoop::kHeadlessFrame);
    }
}
BENCHMARK(BusyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
