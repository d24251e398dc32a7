// Region rendering through the engine against MuPDF's own rendering of the same regions, in the
// same run. Prints the ratio engine / MuPDF for one request at a time (the engine's overhead:
// queueing, the hand-off to a worker, image allocation) and for a whole view of tiles requested
// at once (the engine's parallel workers).
//
// Both wall-clock time and the process's CPU time are measured. On a busy machine a woken worker
// may wait for a core, which wall-clock time charges to the engine; CPU time counts only the work
// done, so its ratio is the one checked against the target.
//
// On a virtual machine the cores need not be equally fast (a core whose host sibling is busy runs
// slower), and the scheduler keeps a thread on its core for the whole run: MuPDF's renders on the
// main thread and the engine's on a worker may then run on cores of different speeds. So one at a
// time is also measured with both pinned to the same core, for each core in turn.
//
//   pdf_render_bench [book.pdf]

#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "mupdf_baseline.h"
#include "pdf/api/pdf_engine.h"

namespace {

using vv::bench::Region;

struct Timing {
  double wallMs = 0;
  double cpuMs = 0;
  long pageFaults = 0;
};

long minorFaults() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

double nowMs(clockid_t clock) {
  timespec ts;
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Times `work`, in wall-clock and in CPU time of the whole process (all threads).
template <class Work>
Timing measure(Work&& work) {
  double wall = nowMs(CLOCK_MONOTONIC), cpu = nowMs(CLOCK_PROCESS_CPUTIME_ID);
  long faults = minorFaults();
  work();
  return {nowMs(CLOCK_MONOTONIC) - wall, nowMs(CLOCK_PROCESS_CPUTIME_ID) - cpu,
          minorFaults() - faults};
}

// Tiles of 256 pixels over pages at 1.5× (a view scrolled through the book) and small squares at
// 6× (a magnifier lens).
std::vector<Region> workload(const vv::PdfDocument& doc) {
  std::vector<Region> regions;
  const int pages = std::min(doc.pageCount(), 14);
  for (int page = 2; page < pages; ++page) {
    vv::Size size = doc.pageSize(page);
    double w = size.width * 1.5, h = size.height * 1.5;
    for (int y = 0; y + 256 <= h; y += 256) {
      for (int x = 0; x + 256 <= w; x += 256) regions.push_back({page, x, y, 256, 256, w, h});
    }
    double mw = size.width * 6, mh = size.height * 6;
    regions.push_back({page, static_cast<int>(mw / 3), static_cast<int>(mh / 2), 360, 360, mw, mh});
  }
  return regions;
}

vv::PdfRenderRequest requestOf(const Region& r) {
  return {r.page, r.x, r.y, r.width, r.height, r.fullWidth, r.fullHeight};
}

Timing baselineRun(vv::bench::MupdfBaseline& baseline, const std::vector<Region>& regions) {
  unsigned sink = 0;
  Timing t = measure([&] {
    for (const Region& r : regions) sink += baseline.render(r);
  });
  if (sink == 1) std::puts("");  // keeps the renders observable
  return t;
}

vv::PdfRenderResult renderAndWait(vv::PdfDocument& doc, const Region& r) {
  std::promise<vv::PdfRenderResult> done;
  doc.renderRegion(requestOf(r), vv::PdfPriority::visible,
                   [&done](vv::PdfRenderResult result) { done.set_value(std::move(result)); });
  return done.get_future().get();
}

Timing engineSequentialRun(vv::PdfDocument& doc, const std::vector<Region>& regions) {
  return measure([&] {
    for (const Region& r : regions) {
      if (!renderAndWait(doc, r).ok()) throw std::runtime_error("engine render failed");
    }
  });
}

Timing engineParallelRun(vv::PdfDocument& doc, const std::vector<Region>& regions) {
  std::vector<std::promise<vv::PdfRenderResult>> done(regions.size());
  return measure([&] {
    for (size_t i = 0; i < regions.size(); ++i) {
      doc.renderRegion(requestOf(regions[i]), vv::PdfPriority::visible,
                       [&done, i](vv::PdfRenderResult r) { done[i].set_value(std::move(r)); });
    }
    for (auto& d : done) {
      if (!d.get_future().get().ok()) throw std::runtime_error("engine render failed");
    }
  });
}

// The best of the rounds: the one least disturbed by whatever else the machine was doing.
Timing best(const std::vector<Timing>& rounds) {
  Timing out = rounds.front();
  for (const Timing& t : rounds) {
    out.wallMs = std::min(out.wallMs, t.wallMs);
    out.cpuMs = std::min(out.cpuMs, t.cpuMs);
    out.pageFaults = std::min(out.pageFaults, t.pageFaults);
  }
  return out;
}

// Pins the calling thread to `mainCpu` and every other thread of the process (the engine's
// workers) to `workerCpu`; -1 lets them run anywhere in `allowed`.
void pinThreads(const cpu_set_t& allowed, int mainCpu, int workerCpu) {
  auto setOf = [&allowed](int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (cpu < 0) return allowed;
    CPU_SET(cpu, &set);
    return set;
  };
  const pid_t self = gettid();
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const pid_t tid = std::stoi(task.path().filename().string());
    const cpu_set_t set = setOf(tid == self ? mainCpu : workerCpu);
    sched_setaffinity(tid, sizeof set, &set);
  }
}

void report(const char* label, const Timing& t, const Timing& base) {
  std::printf("%-30s wall %7.1f ms (ratio %.3f)  cpu %7.1f ms (ratio %.3f)  %6ld page faults\n",
              label, t.wallMs, t.wallMs / base.wallMs, t.cpuMs, t.cpuMs / base.cpuMs, t.pageFaults);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : VV_SAMPLES_DIR "/the-orvalis-handbook.pdf";
  try {
    vv::PdfEngine::initialize();
    auto doc = vv::PdfEngine::open(path);
    vv::bench::MupdfBaseline baseline(path);
    const auto regions = workload(*doc);

    // Warm-up: both record their display lists and load fonts before timing.
    baseline.prepare(regions);
    baselineRun(baseline, regions);
    engineSequentialRun(*doc, regions);

    std::vector<Timing> mupdf, sequential, parallel;
    for (int round = 0; round < 7; ++round) {
      mupdf.push_back(baselineRun(baseline, regions));
      sequential.push_back(engineSequentialRun(*doc, regions));
      parallel.push_back(engineParallelRun(*doc, regions));
    }
    const Timing base = best(mupdf), seq = best(sequential), par = best(parallel);
    std::printf("%zu regions per round, best of %zu rounds\n", regions.size(), mupdf.size());
    report("MuPDF, display list to pixmap", base, base);
    report("engine, one request at a time", seq, base);
    report("engine, all requests at once", par, base);
    const double ratio = seq.cpuMs / base.cpuMs;
    std::printf("engine / MuPDF (cpu, one at a time): %.3f, target <= 1.1: %s\n", ratio,
                ratio <= 1.1 ? "met" : "missed");

    // The same comparison with the renders of both on one core, the requests sent from another.
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    }
    for (size_t i = 0; cpus.size() > 1 && i < cpus.size(); ++i) {
      const int core = cpus[i], sender = cpus[(i + 1) % cpus.size()];
      std::vector<Timing> pinnedMupdf, pinnedEngine;
      for (int round = 0; round < 7; ++round) {
        pinThreads(allowed, core, -1);
        pinnedMupdf.push_back(baselineRun(baseline, regions));
        pinThreads(allowed, sender, core);
        pinnedEngine.push_back(engineSequentialRun(*doc, regions));
      }
      pinThreads(allowed, -1, -1);
      const Timing m = best(pinnedMupdf), e = best(pinnedEngine);
      std::printf("  renders on core %d: MuPDF cpu %.1f ms, engine cpu %.1f ms, ratio %.3f\n", core,
                  m.cpuMs, e.cpuMs, e.cpuMs / m.cpuMs);
    }
    // The workers together against one: they must share the cores, not fight over them.
    const double wall = par.wallMs / seq.wallMs, cpu = par.cpuMs / seq.cpuMs;
    std::printf(
        "all at once / one at a time (%u cores): wall %.3f, target <= 0.6: %s; "
        "cpu %.3f, target <= 1.15: %s\n",
        std::thread::hardware_concurrency(), wall, wall <= 0.6 ? "met" : "missed", cpu,
        cpu <= 1.15 ? "met" : "missed");
    return ratio <= 1.1 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pdf_render_bench: %s\n", e.what());
    return 2;
  }
}
