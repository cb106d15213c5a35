// The renderer's cost for what the programs do most: a progress figure updated thousands of
// times while a report works, and a full repaint when a saved screen comes back.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/terminal.h"

namespace {

struct NullTerminal {
    NullTerminal() : fd(::open("/dev/null", O_WRONLY)), terminal(-1, fd), screen(&terminal) {}
    ~NullTerminal() {
        screen.attach(nullptr);
        ::close(fd);
    }
    int fd;
    zevra::Terminal terminal;
    zevra::TextScreen screen;
};

void BM_ProgressFigure3000Updates(benchmark::State& state) {
    NullTerminal t;
    for (auto _ : state) {
        for (int i = 1; i <= 3000; ++i) {
            char figure[8];
            std::snprintf(figure, sizeof figure, "%5d", i);
            t.screen.locate(23, 40);
            t.screen.write(figure);
        }
        t.screen.flush();
    }
}
BENCHMARK(BM_ProgressFigure3000Updates)->Unit(benchmark::kMillisecond);

void BM_RestoreRepaints2000Cells(benchmark::State& state) {
    NullTerminal t;
    zevra::ScreenCells cells;
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = zevra::Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 7 == 0 ? 0x1F : 0x70)};
    for (auto _ : state) {
        t.screen.restore(cells);
        t.screen.flush();
    }
}
BENCHMARK(BM_RestoreRepaints2000Cells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
