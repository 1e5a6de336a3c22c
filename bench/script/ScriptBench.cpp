// Runs the same scripts in our runtime and in Duktape (built from Debian's
// duktape-dev sources at -O2) and prints one table: the best time of each
// engine over several runs, their ratio (Duktape's time over ours: above 1 we
// are faster) and the peak heap memory of each, plus one BENCH line per
// workload and one for the peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

extern "C" {
#include "duktape.h"
}

#include "bench/script/HeapCount.h"
#include "bench/script/Workloads.h"
#include "scrt/script/Host.h"
#include "scrt/script/Parser.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double ms = 0;
  size_t peak = 0;
  std::string result;  // the script's `result` as text, or the failure
};

const char* kUrl = "this://app/bench.js";

Run RunOurs(const bench::Workload& w) {
  using namespace scrt::script;
  Run run;
  bench::ResetPeak();
  size_t base = bench::PeakBytes();
  if (w.parseOnly) {
    auto t0 = Clock::now();
    try {
      auto program = ParseProgram(w.ours, kUrl);
      run.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    } catch (const SyntaxError& e) {
      run.result = "syntax error: " + e.message;
    }
    run.peak = bench::PeakBytes() - base;
    return run;
  }
  Runtime rt;  // made before the clock starts, as Duktape's heap is
  auto t0 = Clock::now();
  Result r = rt.Evaluate(w.ours, kUrl);
  const std::u16string values[] = {u"400x265", u"Yes", u"no", u"1024X768"};
  for (int i = 0; r.ok && i < w.hostCalls; ++i) r = rt.Call("Syscall.ChangeDefaultValue", {u"view.clientArea", values[i % 4]});
  run.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!r.ok)
    run.result = "error: " + r.error.Text();
  else if (Value v = rt.Lookup("result"); !v.IsUndefined())
    run.result = Utf16ToUtf8(rt.ToString(v));
  run.peak = bench::PeakBytes() - base;
  return run;
}

Run RunDuktape(const bench::Workload& w) {
  Run run;
  bench::ResetPeak();
  size_t base = bench::PeakBytes();
  duk_context* ctx = duk_create_heap(bench::CountedAlloc, bench::CountedRealloc, bench::CountedFree, nullptr, nullptr);
  auto t0 = Clock::now();  // the heap's creation is not timed, as our runtime's is not
  duk_push_string(ctx, kUrl);
  if (duk_pcompile_lstring_filename(ctx, 0, w.duk.data(), w.duk.size()) != 0) {
    run.result = std::string("syntax error: ") + duk_safe_to_string(ctx, -1);
  } else if (w.parseOnly) {
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  } else {
    bool ok = duk_pcall(ctx, 0) == 0;
    if (ok) duk_pop(ctx);  // a failure's error stays on the stack for its report
    const char* values[] = {"400x265", "Yes", "no", "1024X768"};
    for (int i = 0; ok && i < w.hostCalls; ++i) {
      duk_get_global_string(ctx, "Syscall");
      duk_get_prop_string(ctx, -1, "ChangeDefaultValue");
      duk_dup(ctx, -2);
      duk_push_string(ctx, "view.clientArea");
      duk_push_string(ctx, values[i % 4]);
      ok = duk_pcall_method(ctx, 2) == 0;
      if (!ok) break;
      duk_pop_2(ctx);
    }
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (!ok) {
      run.result = std::string("error: ") + duk_safe_to_string(ctx, -1);
    } else {
      duk_get_global_string(ctx, "result");
      if (!duk_is_undefined(ctx, -1)) run.result = duk_safe_to_string(ctx, -1);
    }
  }
  run.peak = bench::PeakBytes() - base;
  duk_destroy_heap(ctx);
  return run;
}

std::string Kib(size_t bytes) { return std::to_string((bytes + 512) / 1024) + " KiB"; }

}  // namespace

int main(int argc, char** argv) {
  std::string stringsJs = argc > 1 ? argv[1] : LUMORA_BENCH_STRINGS_JS;
  const int runs = 9;
  std::printf("%-18s %11s %11s %7s %11s %11s %6s\n", "workload", "ours ms", "Duktape ms", "ratio", "ours peak",
              "Duk peak", "mem");
  std::vector<std::string> bench;
  double worstMemory = 0;
  std::string worstMemoryName;
  bool failed = false;
  for (const auto& w : bench::MakeWorkloads(stringsJs)) {
    Run ours, duk;
    for (int i = 0; i < runs; ++i) {  // alternating, so a busy moment hits both
      Run o = RunOurs(w), d = RunDuktape(w);
      if (i == 0 || o.ms < ours.ms) ours.ms = o.ms;
      if (i == 0 || d.ms < duk.ms) duk.ms = d.ms;
      ours.peak = o.peak;
      duk.peak = d.peak;
      ours.result = o.result;
      duk.result = d.result;
    }
    double ratio = duk.ms / ours.ms;
    double memory = static_cast<double>(ours.peak) / static_cast<double>(duk.peak);
    std::printf("%-18s %11.2f %11.2f %6.2fx %11s %11s %5.2fx\n", w.name.c_str(), ours.ms, duk.ms, ratio,
                Kib(ours.peak).c_str(), Kib(duk.peak).c_str(), memory);
    if (ours.result != duk.result) {
      std::printf("  results differ: ours '%s', Duktape '%s'\n", ours.result.c_str(), duk.result.c_str());
      failed = true;
    }
    char line[200];
    std::snprintf(line, sizeof line, "BENCH|script %s against Duktape|%.2fx|>= 1.0x|%s", w.name.c_str(), ratio,
                  ratio >= 1.0 ? "yes" : "no");
    bench.push_back(line);
    if (memory > worstMemory) {
      worstMemory = memory;
      worstMemoryName = w.name;
    }
  }
  std::printf("ratio: Duktape's time over ours (above 1.00x ours is faster); mem: our peak heap over Duktape's\n");
  std::printf("strings.js: %s\n", stringsJs.c_str());
  for (auto& b : bench) std::printf("%s\n", b.c_str());
  std::printf("BENCH|script peak memory against Duktape (worst: %s)|%.2fx|<= 1.5x|%s\n", worstMemoryName.c_str(),
              worstMemory, worstMemory <= 1.5 ? "yes" : "no");
  return failed ? 1 : 0;
}
