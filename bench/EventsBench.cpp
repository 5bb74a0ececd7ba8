/*
 * Times one raise of a game event with ten member-function listeners subscribed to it.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameEvents.h"

namespace {

struct Listener {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

void BM_RaiseEventTenListeners(benchmark::State& state) {
    std::vector<Listener> listeners(10);
    for (auto& l : listeners) game::GameEvents::DiskThrow.Subscribe(&l, &Listener::OnValue);
    int v = 0;
    for (auto _ : state) game::GameEvents::OnDiskThrow(++v);
    benchmark::DoNotOptimize(listeners[9].sum);
    // The event outlives this function, so it must not keep pointers to listeners about to be
    // destroyed.
    for (auto& l : listeners) game::GameEvents::DiskThrow.Unsubscribe(&l, &Listener::OnValue);
}
BENCHMARK(BM_RaiseEventTenListeners);

}  // namespace
