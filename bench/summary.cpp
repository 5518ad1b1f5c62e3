/*
 * Prints the closing summary of the benchmark from the medians that SummaryReporter kept, the
 * SummaryContext and each reaction's ReactionFigures. Medians are looked up by the names that the
 * names:: helpers build, and counters are read from them by name. Most rows go through print_row,
 * which calls one callback per reaction; a callback returns an optional cell, and an empty one
 * prints "-". Figures with a target are compared against the constants below, and "MISSED" is
 * appended where a figure falls short. Sections appear in a fixed order: header, std::exp, table
 * pass, runs, phases, loop nest, records, instructions, batches and memory.
 */
#include "summary.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "benchmark_names.h"

namespace bench {
namespace {

// Compared against the loop-nest benchmark's "per_floor" counter. The row label further down
// repeats 1.3 as text, so the two have to change together.
constexpr double loop_nest_target = 1.3;     // loop nest time per exponential floor
constexpr double table_pass_target = 400.0;  // MB/s
constexpr double peak_memory_target = 16.0;  // MiB
constexpr double batch_target = 400.0;       // ordinary reactions per CPU-second
constexpr double chart_scan_target = 3000.0;  // pairs at three energies per CPU-second
// Whole processes, least wall time in ms.
constexpr std::pair<const char*, double> process_targets[] = {{"16O+208Pb", 9.0},
                                                              {"238U+238U", 36.0}};

// snprintf keeps at most 63 characters of the result, with the terminating zero in the 64th.
std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// One line of the table: a label, then one cell per reaction ("-" where not measured).
void print_row(std::ostream& out, const std::string& label,
               const std::vector<ReactionFigures>& reactions,
               const std::function<std::optional<std::string>(const ReactionFigures&)>& cell) {
  // The label is left-aligned in 40 columns and each cell is right-aligned in 16, the same widths
  // the process table uses, so all rows line up.
  char text[64];
  std::snprintf(text, sizeof text, "%-40s", label.c_str());
  out << text;
  for (const ReactionFigures& reaction : reactions) {
    // A callback that returns no value marks a figure that was not measured, and it is shown as
    // "-".
    std::snprintf(text, sizeof text, "%16s", cell(reaction).value_or("-").c_str());
    out << text;
  }
  out << '\n';
}

// Wall time of one iteration, in milliseconds: 0.0123 s prints as "12.30".
std::optional<std::string> milliseconds(const std::optional<Median>& median) {
  if (!median) return std::nullopt;
  return formatted("%.2f", median->seconds * 1e3);
}

// The same as milliseconds, but from the CPU time of the measuring thread.
std::optional<std::string> cpu_milliseconds(const std::optional<Median>& median) {
  if (!median) return std::nullopt;
  return formatted("%.2f", median->cpu_seconds * 1e3);
}

// Returns none both when the benchmark did not run and when it reported no counter of that name.
std::optional<double> counter(const std::optional<Median>& median, const std::string& name) {
  if (!median) return std::nullopt;
  const auto found = median->counters.find(name);
  if (found == median->counters.end()) return std::nullopt;
  return found->second;
}

// The whole process of each run beside `capture --version`, whose start and end every
// run pays: the wall time (median and least), its CPU time and the pages it touched.
void print_process_figures(std::ostream& out, const ProcessFigures& start_up,
                           const std::vector<ReactionFigures>& reactions) {
  // The least wall time of `capture --version` is the divisor of the ratio row: a least of 9 ms
  // against a floor of 1.5 ms prints "6.0".
  const double floor = start_up.least_seconds;
  // Each row pairs a label with a function. The function is applied first to start_up and then to
  // each reaction's process figures, which gives a "--version" column followed by one column per
  // reaction.
  const struct {
    const char* label;
    std::function<std::string(const ProcessFigures&)> value;
  } rows[] = {
      {"  wall time, median (ms)",
       [](const ProcessFigures& p) { return formatted("%.2f", p.median.seconds * 1e3); }},
      {"  wall time, least (ms)",
       [](const ProcessFigures& p) { return formatted("%.2f", p.least_seconds * 1e3); }},
      {"  least / least of --version",
       [&](const ProcessFigures& p) { return formatted("%.1f", p.least_seconds / floor); }},
      {"  CPU time, user + system (ms)",
       [](const ProcessFigures& p) { return formatted("%.2f", p.median.cpu_seconds * 1e3); }},
      {"  page faults",
       [](const ProcessFigures& p) {
         return formatted("%.0f", static_cast<double>(p.median.minor_faults));
       }},
  };
  out << "whole process (medians of the runs, but the least wall time):\n";
  char text[64];
  // The header row leaves the label column blank and names the columns at the same widths as the
  // value rows beneath it.
  std::snprintf(text, sizeof text, "%-40s%16s", "", "--version");
  out << text;
  for (const ReactionFigures& reaction : reactions) {
    std::snprintf(text, sizeof text, "%16s", reaction.reaction.name.c_str());
    out << text;
  }
  out << '\n';
  for (const auto& row : rows) {
    std::snprintf(text, sizeof text, "%-40s%16s", row.label, row.value(start_up).c_str());
    out << text;
    for (const ReactionFigures& reaction : reactions) {
      std::snprintf(text, sizeof text, "%16s", row.value(reaction.process).c_str());
      out << text;
    }
    out << '\n';
  }
  // The targets of a whole process, least wall time.
  for (const auto& [name, target] : process_targets) {
    for (const ReactionFigures& reaction : reactions) {
      if (reaction.reaction.name != name) continue;
      const double ms = reaction.process.least_seconds * 1e3;
      out << "  " << name << " whole process: " << formatted("%.2f", ms) << " ms (target <= "
          << formatted("%.0f", target) << ")" << (ms <= target ? "" : "  MISSED") << '\n';
    }
  }
}

}  // namespace

// Phase shares are printed against each run's own "total" counter. Both the phase section and the
// batch section run once for one thread and once more for default_threads.
void print_summary(std::ostream& out, const SummaryReporter& medians, const SummaryContext& context,
                   const std::vector<ReactionFigures>& reactions) {
  out << "\nSummary: medians of the repetitions above. Runs and phases in wall time; the\n"
      << "one-thread figures (std::exp, table pass, loop nest, records) in CPU time of the\n"
      << "measuring thread, which other jobs on a shared machine disturb less.\n"
      << "machine: " << context.machine << '\n'
      << "table:   " << context.table_origin << ", " << context.table_bytes << " bytes\n";

  // The CPU time of one iteration is divided by names::exp_arguments: 0.001 s over 100000
  // arguments gives 1e-8 s, which prints as "10.00 ns a call".
  const auto exp_cost = medians.median(names::std_exp);
  const std::optional<double> seconds_per_exp =
      exp_cost ? std::optional(exp_cost->cpu_seconds / names::exp_arguments) : std::nullopt;
  if (seconds_per_exp)
    out << "std::exp: " << formatted("%.2f", *seconds_per_exp * 1e9) << " ns a call\n";
  if (const auto pass = medians.median(names::table_pass)) {
    // Bytes per CPU-second in decimal megabytes: 2,000,000 bytes in 0.004 s is 500 MB/s, which
    // meets the target of 400.
    const double rate = static_cast<double>(context.table_bytes) / pass->cpu_seconds / 1e6;
    out << "one pass over the table: " << formatted("%.3f", pass->cpu_seconds * 1e3) << " ms, "
        << formatted("%.0f", rate) << " MB/s (target >= " << formatted("%.0f", table_pass_target)
        << ")" << (rate >= table_pass_target ? "" : "  MISSED") << '\n';
  }
  out << '\n';

  // The first row carries the reaction names as column headers; each name converts implicitly to
  // an optional cell.
  print_row(out, "", reactions, [](const ReactionFigures& r) { return r.reaction.name; });
  print_row(out, "whole run, in process (ms)", reactions, [&](const ReactionFigures& r) {
    return milliseconds(medians.median(names::whole_run(r.reaction.name)));
  });
  print_process_figures(out, context.start_up, reactions);

  // Maps each printed label to the counter name that the phased benchmark reports, one for each
  // PhaseTimes field.
  const struct {
    const char* label;
    const char* counter;
  } phases[] = {{"connect", "connect"},
                {"table load", "table_load"},
                {"radial scan", "radial_scan"},
                {"partner lookups and barrier parameters", "lookups_and_barrier"},
                {"loop nest and its records", "excitation"},
                {"report and closing the files", "report_and_close"}};
  // The break at the end stops after the default_threads pass, so when default_threads is 1 the
  // section prints only once.
  for (const unsigned threads : {1u, context.default_threads}) {
    out << "phase by phase, energy loop on " << threads << (threads == 1 ? " thread" : " threads")
        << " (ms, share):\n";
    for (const auto& phase : phases) {
      print_row(out, std::string("  ") + phase.label, reactions, [&](const ReactionFigures& r) {
        const auto median = medians.median(names::phases(r.reaction.name, threads));
        const auto value = counter(median, phase.counter);
        const auto total = counter(median, "total");
        // A phase prints as milliseconds followed by its share of the total: 3 ms of 12 ms prints
        // "3.00 (25.0%)".
        if (!value || !total) return std::optional<std::string>();
        return std::optional(formatted("%.2f", *value * 1e3) +
                             formatted(" (%4.1f%%)", 100 * *value / *total));
      });
    }
    print_row(out, "  total", reactions,
              [&](const ReactionFigures& r) -> std::optional<std::string> {
                const auto total =
                    counter(medians.median(names::phases(r.reaction.name, threads)), "total");
                if (!total) return std::nullopt;
                return formatted("%.2f", *total * 1e3);
              });
    if (threads == context.default_threads) break;
  }

  out << "loop nest alone, one thread (CPU time):\n";
  // The floor, per_floor and one_wave rows all read their counters from this one median.
  const auto loop_nest_of = [&](const ReactionFigures& r) {
    return medians.median(names::loop_nest(r.reaction.name));
  };
  print_row(out, "  time (ms)", reactions,
            [&](const ReactionFigures& r) { return milliseconds(loop_nest_of(r)); });
  // The work counts come from r.work, not from a benchmark median, so these two rows are filled
  // for every reaction.
  print_row(out, "  Hill-Wheeler terms (millions)", reactions, [](const ReactionFigures& r) {
    return std::optional(formatted("%.3f", static_cast<double>(r.work.hill_wheeler_terms) / 1e6));
  });
  print_row(out, "  exponentials (millions)", reactions, [](const ReactionFigures& r) {
    return std::optional(formatted("%.3f", static_cast<double>(r.work.exponentials) / 1e6));
  });
  print_row(out, "  floor: as many std::exp calls (ms)", reactions,
            [&](const ReactionFigures& r) -> std::optional<std::string> {
              const auto floor = counter(loop_nest_of(r), "floor");
              if (!floor) return std::nullopt;
              return formatted("%.2f", *floor * 1e3);
            });
  print_row(out, "  time / floor (target <= 1.3)", reactions,
            [&](const ReactionFigures& r) -> std::optional<std::string> {
              const auto ratio = counter(loop_nest_of(r), "per_floor");
              if (!ratio) return std::nullopt;
              return formatted("%.2f", *ratio) + (*ratio <= loop_nest_target ? "" : " MISSED");
            });
  print_row(out, "  one wave at a time, std::exp (ms)", reactions,
            [&](const ReactionFigures& r) -> std::optional<std::string> {
              const auto one_wave = counter(loop_nest_of(r), "one_wave");
              if (!one_wave) return std::nullopt;
              return formatted("%.2f", *one_wave * 1e3);
            });
  // These are CPU milliseconds, whereas the whole-run row uses wall time.
  print_row(out, "records alone, rendered and written (ms)", reactions,
            [&](const ReactionFigures& r) {
              return cpu_milliseconds(medians.median(names::records(r.reaction.name)));
            });
  out << "instructions, one run of the program under callgrind:\n";
  // Instructions per unit of work, rounded to a whole number. A count of zero or below gives none
  // instead of a division by zero.
  const auto per = [](std::int64_t part, std::int64_t count) -> std::optional<std::string> {
    if (count <= 0) return std::nullopt;
    return formatted("%.0f", static_cast<double>(part) / static_cast<double>(count));
  };
  // Without instruction counts, every row of this section shows "-" for the reaction.
  print_row(out, "  whole run (millions)", reactions, [](const ReactionFigures& r) {
    if (!r.instructions) return std::optional<std::string>();
    return std::optional(formatted("%.1f", static_cast<double>(r.instructions->whole_run) / 1e6));
  });
  print_row(out, "  per table number read", reactions, [&](const ReactionFigures& r) {
    if (!r.instructions) return std::optional<std::string>();
    return per(r.instructions->table_reading, r.instructions->table_numbers);
  });
  print_row(out, "  per T.dat or sigma record rendered", reactions, [&](const ReactionFigures& r) {
    if (!r.instructions) return std::optional<std::string>();
    return per(r.instructions->energy_records, r.instructions->records);
  });
  // Prints nothing when the batch did not run or lacks either rate. "best" comes from the "max"
  // aggregate and appears only when there were repetitions. The target is checked against the
  // per-CPU-second rate, not the wall-clock rate.
  const auto print_batch = [&](const std::string& what, const std::string& name, double target) {
    const auto batch = medians.median(name);
    if (!batch) return;
    const auto per_cpu_second = counter(batch, "reactions_per_cpu_second");
    const auto per_second = counter(batch, "reactions_per_second");
    if (!per_cpu_second || !per_second) return;
    const auto best = counter(medians.aggregate(name, "max"), "reactions_per_cpu_second");
    out << what << formatted("%.0f", *per_second) << " reactions/s, "
        << formatted("%.0f", *per_cpu_second) << " per CPU-second"
        << (best ? " (best repetition " + formatted("%.0f", *best) + ")" : "")
        << " (target >= " << formatted("%.0f", target) << ")"
        << (*per_cpu_second >= target ? "" : "  MISSED") << '\n';
  };
  // As with the phases, this prints one pass for a single job and one for default_threads jobs, or
  // only one pass when the two are equal.
  for (const unsigned jobs : {1u, context.default_threads}) {
    const std::string job_count = std::to_string(jobs) + (jobs == 1 ? " job: " : " jobs: ");
    print_batch("batch of 200 ordinary reactions, " + job_count, names::batch(jobs), batch_target);
    print_batch("chart scan, " + std::to_string(names::chart_scan_pairs) + " pairs at " +
                    names::chart_scan_energies + ", summary only, " + job_count,
                names::chart_scan(jobs), chart_scan_target);
    if (jobs == context.default_threads) break;
  }
  print_row(
      out, "peak resident memory (MiB, target < 16)", reactions, [](const ReactionFigures& r) {
        // Kibibytes over 1024 give MiB: 15360 KiB is 15.0 and passes, while exactly 16.0 is marked
        // MISSED because the test is strict.
        const double mib = static_cast<double>(r.process.median.peak_resident_kib) / 1024;
        return std::optional(formatted("%.1f", mib) + (mib < peak_memory_target ? "" : " MISSED"));
      });
}

}  // namespace bench
