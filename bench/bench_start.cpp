// What a user waits for when the program starts, each in a fresh process of
// its own without any heap setting of a script: the load of "data.db" beside
// "cat" into "wc -l" on the same file, and the whole start up to the shown
// main window on a data folder with ten daily copies, the first start of a
// day (the copies move on: the day of the newest copy in "pravik.ini" is
// yesterday's, and the records have changed since) beside a normal start. The runs alternate with
// their references; the counters give medians, ratios with their spread, the
// growth from 20,000 to 80,000 records and the peak memory as a multiple of
// the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_child.h"
#include "bench/bench_ratio.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "records/dailycopies.h"
#include "records/recordfile.h"
#include "services/pravikapp.h"
#include "shell/start/startup.h"
#include "tools/record_generator.h"

namespace {

namespace fs = std::filesystem;
using benchratio::Alternate;
using benchratio::Clock;
using benchratio::SecondsSince;

// The figures a child prints: its own time of the part and the peak memory
// the part added.
struct ChildFigures {
  bool ok = false;
  double seconds = 0;
  double processSeconds = 0;
  double peakBytes = 0;
};

ChildFigures RunChild(const std::string& name, const std::vector<std::string>& arguments) {
  const benchchild::Result run = benchchild::Run(name, arguments);
  ChildFigures figures;
  std::istringstream out(run.output);
  figures.ok = run.ok && static_cast<bool>(out >> figures.seconds >> figures.peakBytes);
  figures.processSeconds = run.seconds;
  return figures;
}

void PrintFigures(double seconds, long rssBefore) {
  std::printf("%.9f %.0f\n", seconds,
              static_cast<double>(benchchild::StatusKilobytes("VmHWM") - rssBefore) * 1024.0);
  std::fflush(stdout);
}

// The load alone: LoadRecordFile of the folder's "data.db".
[[maybe_unused]] const bool kLoadChild = benchchild::Register("load", [](const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  const long before = benchchild::StatusKilobytes("VmRSS");
  RecordList records;
  const auto start = Clock::now();
  if (!LoadRecordFile(records, args[0])) return 1;
  PrintFigures(SecondsSince(start), before);
  // The records go with the process, as at the end of a program.
  std::_Exit(0);
});

// The whole start of the program folder up to the shown main window. The
// process ends there at once: the parent removes the lock it leaves.
[[maybe_unused]] const bool kStartChild = benchchild::Register("start", [](const std::vector<std::string>& args) {
  if (args.size() != 1) return 2;
  const long before = benchchild::StatusKilobytes("VmRSS");
  const auto start = Clock::now();
  CPravikWinApp app;
  StartupOptions options;
  options.programFolder = args[0];
  options.skipInstanceGuard = true;
  CStartup startup(app, options);
  if (!startup.InitInstance()) std::_Exit(1);
  PrintFigures(SecondsSince(start), before);
  std::_Exit(0);
});

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

double ShellSeconds(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return 0;
  return SecondsSince(start);
}

// A program folder whose "datapfad.dat" names a data folder of generated
// records (no plant list: the start opens that folder), removed at exit.
class BenchInstallation {
 public:
  explicit BenchInstallation(int records) {
    program_ = fs::temp_directory_path() / ("pravik_bench_" + std::to_string(std::random_device{}()));
    fs::create_directories(data());
    recordgen::WriteGeneratedRecordFile(data(), records, 7);
    platform::WriteFileBytes(program_ / "datapfad.dat", data().string() + "\r\n");
    fileBytes_ = static_cast<double>(platform::FileSize(RecordFile()).value_or(1));
  }
  ~BenchInstallation() {
    std::error_code ec;
    fs::remove_all(program_, ec);
  }
  fs::path data() const { return program_ / "data"; }
  fs::path RecordFile() const { return data() / kRecordFileName; }
  const fs::path& program() const { return program_; }
  double FileBytes() const { return fileBytes_; }
  // Ten daily copies "data.db.01" to ".10".
  void MakeDailyCopies() {
    for (int n = 1; n <= 10; ++n)
      platform::CopyFile(RecordFile(), RecordFile().string() + (n < 10 ? ".0" : ".") + std::to_string(n));
  }
  // A morning: the newest copy is yesterday's, as "pravik.ini" keeps it, and
  // the records have changed since (every morning another "data.db").
  void MakeMorning() {
    if (generated_.empty()) generated_ = platform::ReadFileBytes(RecordFile(), platform::FileKind::kLarge).value_or("");
    // A day's work: a remark longer every day.
    const std::string changed = "\r\n21~" + std::string(static_cast<size_t>(++mornings_), 'x');
    std::string bytes = generated_;
    bytes.replace(bytes.find("\r\n21~"), 5, changed);
    platform::WriteFileAtomic(RecordFile(), bytes);
    const std::time_t yesterday = std::time(nullptr) - 24 * 3600;
    platform::WritePrivateProfileString("Allgemeines", "Tageskopie",
                                        FormatNewestDailyCopy({platform::FormatLocalTime("%Y%m%d", yesterday), 0}),
                                        data() / "pravik.ini");
  }
  // The file-system objects of "data.db" and its daily copies ".01" to ".10".
  std::vector<std::uint64_t> Generations() const {
    std::vector<std::uint64_t> inodes;
    for (int n = 0; n <= 10; ++n) {
      const auto stamp = platform::StampOf(n == 0 ? RecordFile() : DailyCopyName(RecordFile(), n));
      inodes.push_back(stamp ? stamp->inode : 0);
    }
    return inodes;
  }
  // What a start left: the lock of a process that ended without its shutdown.
  void RemoveLock() const { platform::DeleteFile(data() / "lock.lck"); }

 private:
  fs::path program_;
  double fileBytes_ = 1;
  std::string generated_;  // "data.db" as generated
  int mornings_ = 0;
};

// Whether a morning start moved every copy on by one and made the newest of
// the "data.db" it found; a normal start moves none.
bool RotatedAsTheDayAsks(const std::vector<std::uint64_t>& before, const std::vector<std::uint64_t>& after,
                         bool morning) {
  if (!morning) return before == after;
  for (int n = 1; n < 10; ++n)
    if (after[n + 1] != before[n]) return false;
  // The newest copy: a second name of "data.db", or a copy of its bytes.
  return after[1] != before[1] && after[1] != 0;
}

void BM_LoadFreshProcess(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  BenchInstallation installation(records);
  double peak = 0;
  bool failed = false;
  auto load = [&] {
    const ChildFigures figures = RunChild("load", {installation.data().string()});
    failed = failed || !figures.ok;
    peak = std::max(peak, figures.peakBytes);
    return figures.seconds;
  };
  auto cat = [&] { return ShellSeconds("cat " + Quoted(installation.RecordFile()) + " | wc -l >/dev/null"); };
  benchratio::Alternating runs;
  for (auto _ : state) {
    runs = Alternate(11, load, cat);
    state.SetIterationTime(runs.OwnMedian());
  }
  if (failed) state.SkipWithError("a load failed");
  runs.Report(state, "cat_wc");
  state.counters["file_MB"] = installation.FileBytes() / 1e6;
  state.counters["peak_x_file"] = peak / installation.FileBytes();
  benchratio::ReportGrowth(state, "load", records, runs.OwnMedian());
}
BENCHMARK(BM_LoadFreshProcess)->Arg(20000)->Arg(80000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of a day beside a normal start, both with ten daily copies.
// Each is timed whole, from the new process to its end right after the main
// window is shown ("own_ms", "normal_ms"); "init_ms" is the start's own part
// of the first of a day, "peak_x_file" the most memory any start added.
void BM_StartFreshProcess(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  BenchInstallation installation(records);
  installation.MakeDailyCopies();
  double peak = 0;
  std::vector<double> init;
  bool failed = false;
  bool rotatedAsAsked = true;
  auto start = [&](bool firstOfDay) {
    if (firstOfDay) installation.MakeMorning();
    const std::vector<std::uint64_t> before = installation.Generations();
    const ChildFigures figures = RunChild("start", {installation.program().string()});
    installation.RemoveLock();
    rotatedAsAsked = rotatedAsAsked && RotatedAsTheDayAsks(before, installation.Generations(), firstOfDay);
    failed = failed || !figures.ok;
    peak = std::max(peak, figures.peakBytes);
    if (firstOfDay) init.push_back(figures.seconds);
    return figures.processSeconds;
  };
  start(false);  // the first start of the folder writes its settings
  benchratio::Alternating runs;
  for (auto _ : state) {
    runs = Alternate(9, [&] { return start(true); }, [&] { return start(false); });
    state.SetIterationTime(runs.OwnMedian());
  }
  if (failed) state.SkipWithError("a start failed");
  if (!rotatedAsAsked) state.SkipWithError("the copies did not move on at a morning start alone");
  runs.Report(state, "normal");
  state.counters["init_ms"] = benchratio::Median(init) * 1e3;
  state.counters["file_MB"] = installation.FileBytes() / 1e6;
  state.counters["peak_x_file"] = peak / installation.FileBytes();
}
BENCHMARK(BM_StartFreshProcess)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first start of a day alone, beside a plain "cp" of the same "data.db"
// to a new file: the start loads the records and makes the day's copy of the
// file, which is the one copy that "cp" makes. "own_ms" is the whole start
// from the new process to the shown main window.
void BM_FirstStartOfADay(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  BenchInstallation installation(records);
  installation.MakeDailyCopies();
  const fs::path copy = installation.program() / "cp-copy.db";
  bool failed = false;
  bool rotatedAsAsked = true;
  auto start = [&] {
    installation.MakeMorning();
    const std::vector<std::uint64_t> before = installation.Generations();
    const ChildFigures figures = RunChild("start", {installation.program().string()});
    installation.RemoveLock();
    rotatedAsAsked = rotatedAsAsked && RotatedAsTheDayAsks(before, installation.Generations(), true);
    failed = failed || !figures.ok;
    return figures.processSeconds;
  };
  auto cp = [&] {
    platform::DeleteFile(copy);
    return ShellSeconds("cp " + Quoted(installation.RecordFile()) + " " + Quoted(copy));
  };
  RunChild("start", {installation.program().string()});  // the first start of the folder writes its settings
  installation.RemoveLock();
  benchratio::Alternating runs;
  for (auto _ : state) {
    runs = Alternate(7, start, cp);
    state.SetIterationTime(runs.OwnMedian());
  }
  if (failed) state.SkipWithError("a start failed");
  if (!rotatedAsAsked) state.SkipWithError("the copies did not move on at the first start of a day");
  runs.Report(state, "cp");
  state.counters["file_MB"] = installation.FileBytes() / 1e6;
}
BENCHMARK(BM_FirstStartOfADay)->Arg(80000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
