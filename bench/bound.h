#pragma once
// The bounds the image and fill benchmarks are measured against in the same run: a
// 16 KB memcpy and a 16 KB memset (the whole video memory moved or filled once).  Each
// benchmark reports its time as a multiple of its bound ("x_memcpy", "x_memset"), so a
// figure means the same on a slow or a fast machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korv::bench {

// Nanoseconds of one call of f: the best of several timed batches.
template <typename F>
double bestNanos(F&& f, int batch = 2000, int rounds = 15) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) f();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / batch);
    }
    return best;
}

inline double memcpyNanos() {
    static double ns = [] {
        // Source and destination 2 KB apart modulo 4 KB: a copy whose destination lies
        // just after its source in the 4 KB aliasing sense is several times slower.
        alignas(4096) static uint8_t buffer[3 * 16384];
        uint8_t* a = buffer;
        uint8_t* b = buffer + 16384 + 2048;
        std::memset(a, 1, 16384);
        return bestNanos([&] {
            std::memcpy(b, a, 16384);
            benchmark::DoNotOptimize(b);
            benchmark::ClobberMemory();
        });
    }();
    return ns;
}

inline double memsetNanos() {
    static double ns = [] {
        static std::vector<uint8_t> a(16384);
        int v = 0;
        return bestNanos([&] {
            std::memset(a.data(), ++v, a.size());
            benchmark::DoNotOptimize(a.data());
            benchmark::ClobberMemory();
        });
    }();
    return ns;
}

// Reports the benchmark's own figure (best batch of `f`) next to its bound.
template <typename F>
void reportAgainst(benchmark::State& state, const char* name, double boundNanos, F&& f) {
    double ns = bestNanos(f, 200, 10);
    state.counters["ns"] = ns;
    state.counters[name] = ns / boundNanos;
}

}  // namespace korv::bench
