#include "explore/explorer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "explore/census.h"
#include "explore/contact_sheet.h"
#include "explore/gallery.h"
#include "explore/out_files.h"
#include "explore/progress.h"
#include "explore/results.h"
#include "explore/seeds.h"
#include "explore/soup_gif.h"
#include "explore/soup_pattern.h"
#include "platform/front/tool_message.h"
#include "ruletools/rule_files.h"
#include "ruletools/rule_text.h"

namespace fs = std::filesystem;

std::atomic<bool> explore_stop{false};

namespace {

constexpr int STATUS_BAD = 2;
constexpr int STATUS_INTERRUPTED = 130;
// Rules a thread takes per batch: the lines are written a batch at a time.
constexpr int BATCH_PER_THREAD = 16;

const char* const PARAMETERS_FILE = "run.txt";
const char* const RESULTS_FILE = "rules.csv";
const char* const OBJECTS_FILE = "objects.csv";
const char* const CENSUS_FILE = "census.csv";
const char* const RULES_DIR = "rules";
const char* const GIFS_DIR = "gifs";
const char* const SOUPS_DIR = "soups";
const char* const SHEET_FILE = "contact.png";
const char* const GALLERY_FILE = "index.html";
// run.txt is a few hundred bytes.
constexpr std::size_t PARAMETERS_LIMIT = 4096;

int bad(const std::string& problem) {
  tool_message("tessora-explore", problem);
  return STATUS_BAD;
}

bool directory_empty_or_missing(const fs::path& dir) {
  std::error_code error;
  return !fs::exists(dir, error) || (fs::is_directory(dir, error) && fs::is_empty(dir, error));
}

// The output directory, made if missing; false when it is not a directory
// or cannot be made.
bool make_directory(const fs::path& dir, std::string& problem) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error || !fs::is_directory(dir)) {
    problem = "cannot make the directory " + dir.string() + (error ? ": " + error.message() : "");
    return false;
  }
  return true;
}

struct RankedRule {
  uint64_t index;
  double score;
};

// Higher scores first, then lower rule numbers.
bool ranks_before(const RankedRule& a, const RankedRule& b) {
  return a.score != b.score ? a.score > b.score : a.index < b.index;
}

// The longest line a rules.csv can hold, with room to spare.
constexpr std::streamsize LINE_MAX_BYTES = 4096;

struct ResultsScan {
  uint64_t next = 0;    // the first rule not read
  uintmax_t kept = 0;   // the bytes up to there
  bool rest = false;    // more bytes follow
};

// The lines of rules [first, end) at the start of a rules.csv, read in
// order until one is missing, cut short or not the next; each is given to
// `take` (without its line feed). False when the file cannot be read or has
// no results header.
bool scan_results(const fs::path& csv, uint64_t first, uint64_t end,
                  const std::function<void(std::string_view line)>& take, ResultsScan& scan, std::string& problem) {
  std::ifstream file(csv, std::ios::binary);
  const std::string_view header = RESULTS_HEADER;
  char line[LINE_MAX_BYTES];
  if (!file.is_open() || !file.getline(line, sizeof line) || header.substr(0, header.size() - 1) != line) {
    problem = csv.string() + " is not a results file of tessora-explore";
    return false;
  }
  scan = {first, header.size(), false};
  while (scan.next < end && file.getline(line, sizeof line) && !file.eof()) {
    const std::string_view text(line, static_cast<std::size_t>(file.gcount() - 1));
    uint64_t index;
    double score;
    if (!results_line_read(text, index, score) || index != scan.next)
      break;
    take(text);
    scan.kept += text.size() + 1;
    ++scan.next;
  }
  std::error_code error;
  scan.rest = fs::file_size(csv, error) != scan.kept;
  return true;
}

// The `top` best rules of a finished rules.csv, of those with a score
// above 0.
bool best_rules(const fs::path& csv, const RunParameters& parameters, std::vector<RankedRule>& best,
                std::string& problem) {
  best.clear();
  const auto take = [&](std::string_view line) {
    RankedRule rule;
    results_line_read(line, rule.index, rule.score);
    if (rule.score <= 0)
      return;
    best.push_back(rule);
    std::push_heap(best.begin(), best.end(), ranks_before);
    if (static_cast<int>(best.size()) > parameters.top) {
      std::pop_heap(best.begin(), best.end(), ranks_before);
      best.pop_back();
    }
  };
  ResultsScan scan;
  const uint64_t first = shard_first(parameters.count, parameters.shard);
  const uint64_t end = shard_end(parameters.count, parameters.shard);
  if (!scan_results(csv, first, end, take, scan, problem))
    return false;
  if (scan.next != end || scan.rest) {
    problem = csv.string() + " does not hold every rule of the run";
    return false;
  }
  std::sort(best.begin(), best.end(), ranks_before);
  return true;
}

// objects.csv cut after the lines of the rules before `next`, the rules
// whose lines rules.csv kept: those after are run again.
bool objects_resume_point(const fs::path& csv, uint64_t next, std::string& problem) {
  std::ifstream file(csv, std::ios::binary);
  const std::string_view header = OBJECTS_HEADER;
  char line[LINE_MAX_BYTES];
  if (!file.is_open() || !file.getline(line, sizeof line) || header.substr(0, header.size() - 1) != line) {
    problem = csv.string() + " is not an objects file of tessora-explore";
    return false;
  }
  uintmax_t kept = header.size();
  uint64_t index;
  while (file.getline(line, sizeof line) && !file.eof()) {
    const std::string_view text(line, static_cast<std::size_t>(file.gcount() - 1));
    if (!objects_line_index(text, index) || index >= next)
      break;
    kept += text.size() + 1;
  }
  std::error_code error;
  fs::resize_file(csv, kept, error);
  if (error) {
    problem = "cannot resume " + csv.string() + ": " + error.message();
    return false;
  }
  return true;
}

// census.csv from the finished objects.csv.
bool write_census(const fs::path& dir, std::string& problem) {
  std::ifstream file(dir / OBJECTS_FILE, std::ios::binary);
  std::string line;
  Census census;
  bool good = file.is_open() && std::getline(file, line) && line + "\n" == OBJECTS_HEADER;
  while (good && std::getline(file, line))
    good = census.add_objects_line(line);
  if (!good) {
    problem = (dir / OBJECTS_FILE).string() + " is not an objects file of tessora-explore";
    return false;
  }
  return write_file_whole(dir / CENSUS_FILE, census.text(false), problem);
}

using GenesOf = std::function<bool(uint64_t index, RuleGenes& genes, std::string& problem)>;

// census.csv from objects.csv; rules/, gifs/, soups/ and the contact sheet
// from the best lines of rules.csv.
bool write_top(const fs::path& dir, const RunParameters& parameters, const GenesOf& genes_of, std::string& problem) {
  std::vector<RankedRule> best;
  if (!best_rules(dir / RESULTS_FILE, parameters, best, problem) || !write_census(dir, problem) ||
      !make_directory(dir / RULES_DIR, problem) ||
      !make_directory(dir / GIFS_DIR, problem) || !make_directory(dir / SOUPS_DIR, problem))
    return false;
  RuleTrial trial(parameters.trial);
  std::vector<GridBits> ends(best.size());
  std::vector<SheetTile> tiles;
  std::vector<GalleryRule> gallery;
  for (std::size_t rank = 0; rank < best.size(); ++rank) {
    const uint64_t index = best[rank].index;
    RuleGenes genes;
    if (!genes_of(index, genes, problem) ||
        !write_file_whole(dir / RULES_DIR / rule_file_name(index), rule_file_encode(genes), problem))
      return false;
    const uint64_t seed = seed_of_rule(parameters.seed, index);
    const TrialResult result = trial.run(genes, seed);
    gallery.push_back({rule_file_name(index), rule_text(genes), rule_class_name(result.measures.rule_class),
                       best[rank].score, trial.sightings()});
    ends[rank] = trial.first_soup_end();
    tiles.push_back({&ends[rank], rule_file_name(index)});
    if (!soup_gif_write(dir / GIFS_DIR / (rule_file_name(index) + ".gif"), genes, parameters.trial, seed,
                        trial.first_soup_generations(), rule_file_name(index), problem) ||
        !write_file_whole(dir / SOUPS_DIR / (rule_file_name(index) + ".LIF"),
                          soup_pattern_text(genes, parameters.trial, seed, "rule " + std::to_string(index)), problem))
      return false;
  }
  const std::string title = "tessora-explore: " + std::to_string(parameters.count) + " rules from seed " +
                            std::to_string(parameters.seed) + ", " + std::to_string(parameters.trial.soups) +
                            " soups of up to " + std::to_string(parameters.trial.generations) + " generations each";
  return tiles.empty() || (write_file_whole(dir / SHEET_FILE, contact_sheet_png(tiles), problem) &&
                           write_file_whole(dir / GALLERY_FILE, gallery_html(title, gallery), problem));
}

// Where a run goes on: rules.csv cut after its last whole line of the
// slice.
bool resume_point(const fs::path& csv, uint64_t first, uint64_t end, uint64_t& next, std::string& problem) {
  ResultsScan scan;
  if (!scan_results(csv, first, end, [](std::string_view) {}, scan, problem))
    return false;
  std::error_code error;
  fs::resize_file(csv, scan.kept, error);
  if (error) {
    problem = "cannot resume " + csv.string() + ": " + error.message();
    return false;
  }
  next = scan.next;
  return true;
}

bool append(int fd, const std::string& text, std::string& problem) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR)
      continue;
    if (wrote <= 0) {
      problem = std::string("cannot write the results: ") + std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

class StopOnSignals {
public:
  StopOnSignals() {
    explore_stop = false;
    struct sigaction action {};
    action.sa_handler = [](int) { explore_stop = true; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
  }
  ~StopOnSignals() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }

private:
  struct sigaction old_int_ {}, old_term_ {};
};

// Runs rules [first, end) on `threads` work spaces, a batch at a time,
// appending each batch's lines in order. False when writing failed; stops
// early, with every finished rule written, when explore_stop is set.
bool run_rules(const ExploreOptions& options, uint64_t first, uint64_t end, uint64_t done_before, int fd,
               int objects_fd, std::string& problem) {
  const RunParameters& parameters = options.parameters;
  const int threads = options.jobs;
  std::vector<std::unique_ptr<RuleTrial>> trials;
  for (int t = 0; t < threads; ++t)
    trials.push_back(std::make_unique<RuleTrial>(parameters.trial));
  const uint64_t batch = static_cast<uint64_t>(threads) * BATCH_PER_THREAD;
  std::vector<std::string> lines(batch), objects(batch);
  Progress progress(done_before + (end - first), done_before);
  uint64_t done = done_before;

  for (uint64_t start = first; start < end && !explore_stop; start += batch) {
    const uint64_t stop = std::min(end, start + batch);
    std::atomic<uint64_t> next{start};
    std::atomic<uint64_t> finished{0};
    std::mutex mutex;
    std::condition_variable all_done;
    int running = threads;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        for (uint64_t index; !explore_stop && (index = next++) < stop;) {
          const uint64_t seed = seed_of_rule(parameters.seed, index);
          const RuleGenes genes = family_rule_of_run(options.family, parameters.seed, index);
          lines[index - start] = results_line(index, seed, genes, trials[t]->run(genes, seed));
          objects[index - start] = objects_lines(index, trials[t]->sightings());
          ++finished;
        }
        const std::lock_guard lock(mutex);
        if (--running == 0)
          all_done.notify_one();
      });
    {
      std::unique_lock lock(mutex);
      while (!all_done.wait_for(lock, std::chrono::milliseconds(250), [&] { return running == 0; }))
        progress.show(done_before + (start - first) + finished);
    }
    for (std::thread& worker : workers)
      worker.join();
    // Every rule a thread took is finished, and they were taken in order.
    // A rule's objects are written before its line, which tells resume
    // the rule is done.
    std::string text, objects_text;
    for (uint64_t i = 0; i < finished; ++i) {
      text += lines[i];
      objects_text += objects[i];
    }
    if (!append(objects_fd, objects_text, problem) || !append(fd, text, problem))
      return false;
    done = done_before + (start - first) + finished;
    progress.show(done);
  }
  progress.finish(done);
  return true;
}

} // namespace

std::string rule_file_name(uint64_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "R%07llu", static_cast<unsigned long long>(index));
  return name;
}

int explore_run(const ExploreOptions& given) {
  ExploreOptions options = given;
  if (options.jobs == 0)
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const RunParameters& parameters = options.parameters;
  const fs::path dir = options.out;
  std::string problem;
  const bool fresh = directory_empty_or_missing(dir);
  if (!fresh && !options.resume)
    return bad(dir.string() + " exists and is not empty (--resume continues a run there)");
  if (!make_directory(dir, problem))
    return bad(problem);

  const uint64_t first = shard_first(parameters.count, parameters.shard);
  const uint64_t end = shard_end(parameters.count, parameters.shard);
  uint64_t next = first;
  if (fresh) {
    if (!write_file_whole(dir / PARAMETERS_FILE, run_parameters_text(parameters), problem) ||
        !write_file_whole(dir / OBJECTS_FILE, OBJECTS_HEADER, problem) ||
        !write_file_whole(dir / RESULTS_FILE, RESULTS_HEADER, problem))
      return bad(problem);
  } else {
    std::string text;
    RunParameters before;
    if (!read_file_whole(dir / PARAMETERS_FILE, PARAMETERS_LIMIT, text, problem) || !run_parameters_read(text, before, problem))
      return bad(dir.string() + " holds no run to resume: " + problem);
    if (!same_run(before, parameters) || !(before.shard == parameters.shard))
      return bad(dir.string() + " holds a run with other parameters (" + (dir / PARAMETERS_FILE).string() + ")");
    if (!resume_point(dir / RESULTS_FILE, first, end, next, problem) ||
        !objects_resume_point(dir / OBJECTS_FILE, next, problem))
      return bad(problem);
  }

  const int fd = ::open((dir / RESULTS_FILE).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0)
    return bad("cannot write " + (dir / RESULTS_FILE).string() + ": " + std::strerror(errno));
  const int objects_fd = ::open((dir / OBJECTS_FILE).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (objects_fd < 0) {
    ::close(fd);
    return bad("cannot write " + (dir / OBJECTS_FILE).string() + ": " + std::strerror(errno));
  }
  bool written;
  {
    const StopOnSignals stop_on_signals;
    written = run_rules(options, next, end, next - first, fd, objects_fd, problem);
  }
  for (const int file : {fd, objects_fd})
    if (::close(file) != 0 && written) {
      written = false;
      problem = "cannot write the results: " + std::string(std::strerror(errno));
    }
  if (!written)
    return bad(problem);
  if (explore_stop) {
    std::fprintf(stderr, "tessora-explore: interrupted; --resume with the same options goes on\n");
    return STATUS_INTERRUPTED;
  }
  const GenesOf genes_of = [&](uint64_t index, RuleGenes& genes, std::string&) {
    genes = family_rule_of_run(options.family, parameters.seed, index);
    return true;
  };
  if (!write_top(dir, parameters, genes_of, problem))
    return bad(problem);
  return 0;
}

namespace {

struct ShardDir {
  fs::path dir;
  RunParameters parameters;
};

// Appends the lines of a finished shard's rules.csv to `out`; false unless
// they are exactly the lines of its slice.
bool copy_shard_lines(const ShardDir& shard, std::ofstream& out, std::string& problem) {
  const RunParameters& p = shard.parameters;
  const uint64_t end = shard_end(p.count, p.shard);
  ResultsScan scan;
  const auto take = [&](std::string_view line) { out << line << '\n'; };
  if (!scan_results(shard.dir / RESULTS_FILE, shard_first(p.count, p.shard), end, take, scan, problem))
    return false;
  if (scan.next != end || scan.rest) {
    problem = "shard " + shard.dir.string() + " is not finished (--resume finishes it)";
    return false;
  }
  return true;
}

// Appends the lines of a finished shard's objects.csv to `out`; false
// unless each is a line of a rule of its slice, in rule order.
bool copy_shard_objects(const ShardDir& shard, std::ofstream& out, std::string& problem) {
  const RunParameters& p = shard.parameters;
  const fs::path csv = shard.dir / OBJECTS_FILE;
  std::ifstream file(csv, std::ios::binary);
  std::string line;
  bool good = file.is_open() && std::getline(file, line) && line + "\n" == OBJECTS_HEADER;
  uint64_t index, last = shard_first(p.count, p.shard);
  while (good && std::getline(file, line)) {
    good = !file.eof() && objects_line_index(line, index) && index >= last && index < shard_end(p.count, p.shard);
    last = index;
    out << line << '\n';
  }
  if (!good)
    problem = csv.string() + " is not the objects file of a finished shard";
  return good;
}

bool read_rule_file(const fs::path& path, RuleGenes& genes, std::string& problem) {
  std::string bytes;
  if (!read_file_whole(path, RULE_FILE_SIZE, bytes, problem))
    return false;
  // A run writes whole rule files only: anything else is not one of its.
  if (bytes.size() != RULE_FILE_SIZE) {
    problem = path.string() + " is not a rule file";
    return false;
  }
  return rule_file_decode(bytes, genes, problem);
}

} // namespace

int explore_merge(const ExploreOptions& options) {
  const fs::path dir = options.out;
  std::string problem;
  if (!directory_empty_or_missing(dir))
    return bad(dir.string() + " exists and is not empty");

  std::vector<ShardDir> shards;
  for (const std::string& name : options.shards) {
    ShardDir shard{name, {}};
    std::string text;
    if (!read_file_whole(shard.dir / PARAMETERS_FILE, PARAMETERS_LIMIT, text, problem) ||
        !run_parameters_read(text, shard.parameters, problem))
      return bad(name + " holds no shard of a run: " + problem);
    if (!shards.empty() && (!same_run(shards[0].parameters, shard.parameters) ||
                            shards[0].parameters.shard.of != shard.parameters.shard.of))
      return bad(name + " is a shard of another run than " + shards[0].dir.string());
    shards.push_back(shard);
  }
  std::sort(shards.begin(), shards.end(), [](const ShardDir& a, const ShardDir& b) {
    return a.parameters.shard.number < b.parameters.shard.number;
  });
  const uint64_t of = shards[0].parameters.shard.of;
  for (uint64_t number = 1; number <= std::max<uint64_t>(of, shards.size()); ++number)
    if (number > shards.size() || shards[number - 1].parameters.shard.number != number)
      return bad("the shards given are not shards 1 to " + std::to_string(of) + " of one run, each once");

  RunParameters parameters = shards[0].parameters;
  parameters.shard = Shard{};
  if (!make_directory(dir, problem))
    return bad(problem);
  // rules.csv is put together under a hidden name and renamed when whole.
  const fs::path partial = temporary_beside(dir / RESULTS_FILE);
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out << RESULTS_HEADER;
  for (const ShardDir& shard : shards)
    if (!copy_shard_lines(shard, out, problem)) {
      out.close();
      fs::remove_all(dir);
      return bad(problem);
    }
  out.close();
  if (!out)
    problem = "cannot write " + (dir / RESULTS_FILE).string();
  const fs::path objects_partial = temporary_beside(dir / OBJECTS_FILE);
  std::ofstream objects(objects_partial, std::ios::binary | std::ios::trunc);
  objects << OBJECTS_HEADER;
  bool copied = true;
  for (const ShardDir& shard : shards)
    copied = copied && copy_shard_objects(shard, objects, problem);
  objects.close();
  if (copied && !objects)
    problem = "cannot write " + (dir / OBJECTS_FILE).string();
  if (!out || !copied || !objects || !replace_with(objects_partial, dir / OBJECTS_FILE, problem) ||
      !replace_with(partial, dir / RESULTS_FILE, problem) ||
      !write_file_whole(dir / PARAMETERS_FILE, run_parameters_text(parameters), problem)) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return bad(problem);
  }

  // Each of the best rules is among the best of its own shard, which kept
  // it as a file.
  const GenesOf genes_of = [&](uint64_t index, RuleGenes& genes, std::string& why) {
    for (const ShardDir& shard : shards)
      if (index < shard_end(parameters.count, shard.parameters.shard))
        return read_rule_file(shard.dir / RULES_DIR / rule_file_name(index), genes, why);
    return false;
  };
  if (!write_top(dir, parameters, genes_of, problem))
    return bad(problem);
  return 0;
}

int explore_census(const ExploreOptions& options) {
  Census census;
  for (const std::string& run : options.shards) {
    const fs::path csv = fs::path(run) / CENSUS_FILE;
    std::error_code error;
    // Only a regular file: opening a FIFO would wait for a writer.
    std::ifstream file;
    if (fs::is_regular_file(csv, error))
      file.open(csv, std::ios::binary);
    if (!file.is_open())
      return bad(run + " holds no finished run (no " + csv.string() + ")");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !census.add_census_text(text, run))
      return bad((fs::path(run) / CENSUS_FILE).string() + " is not a census of tessora-explore");
  }
  const std::string text = census.text(true);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return bad(std::string("cannot write the census: ") + std::strerror(errno));
  return 0;
}
