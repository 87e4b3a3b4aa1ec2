#include "explore/explorer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
#include "platform/file_input.h"
#include "platform/file_output.h"
#include "platform/front/tool_message.h"
#include "ruletools/rule_files.h"
#include "ruletools/rule_text.h"

namespace fs = std::filesystem;

std::atomic<bool> explore_stop{false};

namespace {

constexpr int STATUS_BAD = 2;
// 128 plus 2, the number of SIGINT, as shells report it. A stop by SIGTERM returns it too.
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
// A census holds a line for each object a run saw: a few megabytes for the
// largest runs.
constexpr std::size_t CENSUS_LIMIT = std::size_t{16} << 20;

int bad(const std::string& problem) {
  tool_message("tessora-explore", problem);
  return STATUS_BAD;
}

// A plain file at the path counts as neither, so a new run or a merge is refused there.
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

// A directory of the output, made if missing; a link planted at its name
// is refused, so that nothing is written through it.
bool make_own_directory(const fs::path& dir, std::string& problem) {
  if (!make_directory(dir, problem))
    return false;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(dir, error))) {
    problem = "cannot write in " + dir.string() + ": a link, not a directory of the run";
    return false;
  }
  return true;
}

struct RankedRule {
  uint64_t index;
  double score;
  std::string map; // as rules.csv gives it
};

// Higher scores first, then lower rule numbers.
bool ranks_before(const RankedRule& a, const RankedRule& b) {
  // The index breaks ties, so no two rules rank equal and the order they are read in can't change
  // which ones make the top.
  return a.score != b.score ? a.score > b.score : a.index < b.index;
}

// The longest line a rules.csv can hold, with room to spare.
constexpr std::streamsize LINE_MAX_BYTES = 4096;

struct ResultsScan {
  uint64_t next = 0;    // the first rule not read
  uintmax_t kept = 0;   // the bytes up to there
  bool rest = false;    // more bytes follow
};

// A file of the run's opened to read as the tool reads every input; null
// with the reason.
std::FILE* open_to_read(const fs::path& path, std::string& problem) {
  const int fd = file_input_open(path.string(), problem);
  if (fd < 0)
    return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    problem = "cannot read " + path.string() + ": " + std::strerror(errno);
  }
  return file;
}

// The lines of rules [first, end) at the start of a rules.csv, read in
// order until one is missing, cut short or not the next; each is given to
// `take` (without its line feed). False when the file cannot be read or has
// no results header.
bool scan_results(const fs::path& csv, uint64_t first, uint64_t end,
                  const std::function<void(std::string_view line)>& take, ResultsScan& scan, std::string& problem) {
  std::FILE* file = open_to_read(csv, problem);
  if (!file)
    return false;
  const std::string_view header = RESULTS_HEADER;
  char line[LINE_MAX_BYTES];
  if (!std::fgets(line, sizeof line, file) || header != line) {
    std::fclose(file);
    problem = csv.string() + " is not a results file of tessora-explore";
    return false;
  }
  scan = {first, header.size(), false};
  // A line is taken only when whole: one cut short has no line feed.
  while (scan.next < end && std::fgets(line, sizeof line, file)) {
    const std::size_t length = std::strlen(line);
    if (length == 0 || line[length - 1] != '\n')
      break;
    const std::string_view text(line, length - 1);
    uint64_t index;
    double score;
    if (!results_line_read(text, index, score) || index != scan.next)
      break;
    take(text);
    scan.kept += length;
    ++scan.next;
  }
  struct stat info;
  scan.rest = fstat(fileno(file), &info) != 0 || static_cast<uintmax_t>(info.st_size) != scan.kept;
  std::fclose(file);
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
    rule.map = results_line_map(line);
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

// The longest line an objects.csv can hold: an object's code is at most a
// few thousand characters.
constexpr std::size_t OBJECTS_LINE_MAX_BYTES = 1 << 16;

// The lines of an objects.csv after its header, each given to `take`
// (without its line feed) until it returns false; `cut` is set when the
// last line has no line feed. False when the file cannot be read, has no
// objects header or a line longer than any the explorer writes.
bool read_objects(const fs::path& csv, const std::function<bool(std::string_view line)>& take, bool& cut,
                  std::string& problem) {
  std::FILE* file = open_to_read(csv, problem);
  if (!file)
    return false;
  std::vector<char> line(OBJECTS_LINE_MAX_BYTES);
  bool good = std::fgets(line.data(), static_cast<int>(line.size()), file) &&
              std::string_view(line.data()) == OBJECTS_HEADER;
  cut = false;
  while (good && std::fgets(line.data(), static_cast<int>(line.size()), file)) {
    const std::size_t length = std::strlen(line.data());
    if (length == 0 || line[length - 1] != '\n') {
      cut = true;
      good = length + 1 < line.size();
      break;
    }
    if (!take(std::string_view(line.data(), length - 1)))
      break;
  }
  std::fclose(file);
  if (!good)
    problem = csv.string() + " is not an objects file of tessora-explore";
  return good;
}

// objects.csv (open in fd) cut after the lines of the rules before `next`,
// the rules whose lines rules.csv kept: those after are run again.
bool objects_resume_point(const fs::path& csv, int fd, uint64_t next, std::string& problem) {
  uintmax_t kept = std::strlen(OBJECTS_HEADER);
  bool cut;
  const auto take = [&](std::string_view line) {
    uint64_t index;
    if (!objects_line_index(line, index) || index >= next)
      return false;
    kept += line.size() + 1;
    return true;
  };
  if (!read_objects(csv, take, cut, problem))
    return false;
  if (ftruncate(fd, static_cast<off_t>(kept)) != 0) {
    problem = "cannot resume " + csv.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// census.csv from the finished objects.csv.
bool write_census(const fs::path& dir, std::string& problem) {
  Census census;
  bool good = true, cut;
  const auto take = [&](std::string_view line) { return good = census.add_objects_line(line); };
  if (!read_objects(dir / OBJECTS_FILE, take, cut, problem))
    return false;
  if (!good || cut) {
    problem = (dir / OBJECTS_FILE).string() + " is not an objects file of tessora-explore";
    return false;
  }
  return write_file_whole(dir / CENSUS_FILE, census.text(false), problem);
}

using GenesOf = std::function<bool(const RankedRule& rule, RuleGenes& genes, std::string& problem)>;

// census.csv from objects.csv; rules/, gifs/, soups/, the contact sheet and
// the gallery from the best lines of rules.csv.
bool write_top(const fs::path& dir, const RunParameters& parameters, const GenesOf& genes_of, std::string& problem) {
  std::vector<RankedRule> best;
  if (!best_rules(dir / RESULTS_FILE, parameters, best, problem) || !write_census(dir, problem) ||
      !make_own_directory(dir / RULES_DIR, problem) || !make_own_directory(dir / GIFS_DIR, problem) ||
      !make_own_directory(dir / SOUPS_DIR, problem))
    return false;
  RuleTrial trial(parameters.trial);
  std::vector<GalleryRule> gallery;
  std::vector<GridBits> ends(best.size());
  std::vector<SheetTile> tiles;
  for (std::size_t rank = 0; rank < best.size(); ++rank) {
    const uint64_t index = best[rank].index;
    RuleGenes genes;
    if (!genes_of(best[rank], genes, problem) ||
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

// A results file (rules.csv, objects.csv) opened to append to: the file
// itself, never a link or a pipe planted at its name. The descriptor, or -1
// with the reason.
int open_results(const fs::path& csv, std::string& problem) {
  const int fd = ::open(csv.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    return fd;
  problem = "cannot write " + csv.string() + ": " + (fd < 0 ? std::strerror(errno) : "not a regular file");
  if (fd >= 0)
    ::close(fd);
  return -1;
}

// Where a run goes on: rules.csv (open in fd) cut after its last whole line
// of the slice.
bool resume_point(const fs::path& csv, int fd, uint64_t first, uint64_t end, uint64_t& next, std::string& problem) {
  ResultsScan scan;
  if (!scan_results(csv, first, end, [](std::string_view) {}, scan, problem))
    return false;
  if (ftruncate(fd, static_cast<off_t>(scan.kept)) != 0) {
    problem = "cannot resume " + csv.string() + ": " + std::strerror(errno);
    return false;
  }
  next = scan.next;
  return true;
}

// write may take only part of the text, so the loop goes on from what was taken. The handlers of
// StopOnSignals are set without SA_RESTART, so a signal can interrupt a write before its first
// byte; trying again still gets the finished lines out.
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

// The first Ctrl+C (or SIGTERM) stops the run after the rules in hand; a
// second ends it at once, as it would have ended without this (every
// finished batch is in rules.csv already, and --resume runs the rest).
class StopOnSignals {
public:
  StopOnSignals() {
    explore_stop = false;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int);
    sigaction(SIGTERM, &action, &old_term);
  }
  ~StopOnSignals() {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
  }

private:
  static void on_signal(int sig) {
    if (!explore_stop) {
      explore_stop = true;
      return;
    }
    sigaction(sig, sig == SIGINT ? &old_int : &old_term, nullptr);
    raise(sig);
  }
  static inline struct sigaction old_int {}, old_term {};
};

// Runs rules [first, end) on `threads` work spaces, a batch at a time,
// appending each batch's lines in order. False when writing failed; stops
// early, with every finished rule written, when explore_stop is set.
bool run_rules(const ExploreOptions& options, uint64_t first, uint64_t end, uint64_t done_before, int fd,
               int objects_fd, std::string& problem) {
  const RunParameters& parameters = options.parameters;
  // Each thread has a work space of about a megabyte: none for threads
  // that would have no rule to run.
  const int threads = static_cast<int>(std::max<uint64_t>(1, std::min<uint64_t>(options.jobs, end - first)));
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
  // Pads to seven digits, so 42 becomes R0000042. Larger numbers just get longer, and 32 bytes
  // hold even the largest 64-bit one.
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
  int fd = -1, objects_fd = -1;
  const auto failed = [&](const std::string& why) {
    for (const int file : {fd, objects_fd})
      if (file >= 0)
        ::close(file);
    return bad(why);
  };
  if (fresh) {
    if (!write_file_whole(dir / PARAMETERS_FILE, run_parameters_text(parameters), problem) ||
        !write_file_whole(dir / OBJECTS_FILE, OBJECTS_HEADER, problem) ||
        !write_file_whole(dir / RESULTS_FILE, RESULTS_HEADER, problem) ||
        (fd = open_results(dir / RESULTS_FILE, problem)) < 0 ||
        (objects_fd = open_results(dir / OBJECTS_FILE, problem)) < 0)
      return failed(problem);
  } else {
    std::string text;
    RunParameters before;
    if (!read_file_whole(dir / PARAMETERS_FILE, PARAMETERS_LIMIT, text, problem) || !run_parameters_read(text, before, problem))
      return bad(dir.string() + " holds no run to resume: " + problem);
    if (!same_run(before, parameters) || !(before.shard == parameters.shard))
      return bad(dir.string() + " holds a run with other parameters (" + (dir / PARAMETERS_FILE).string() + ")");
    if ((fd = open_results(dir / RESULTS_FILE, problem)) < 0 ||
        (objects_fd = open_results(dir / OBJECTS_FILE, problem)) < 0 ||
        !resume_point(dir / RESULTS_FILE, fd, first, end, next, problem) ||
        !objects_resume_point(dir / OBJECTS_FILE, objects_fd, next, problem))
      return failed(problem);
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
  const GenesOf genes_of = [&](const RankedRule& rule, RuleGenes& genes, std::string&) {
    genes = family_rule_of_run(options.family, parameters.seed, rule.index);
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

// The lines of rules.csv, written out a piece at a time.
class ResultsOut {
public:
  explicit ResultsOut(FileOutput& output) : output_(output) {}
  bool add(std::string_view line) {
    pending_.append(line);
    pending_ += '\n';
    return pending_.size() < PIECE || flush();
  }
  bool flush() {
    ok_ = ok_ && output_.write(pending_.data(), pending_.size(), problem_);
    pending_.clear();
    return ok_;
  }
  const std::string& problem() const { return problem_; }

private:
  static constexpr std::size_t PIECE = 1 << 16;
  FileOutput& output_;
  std::string pending_;
  std::string problem_;
  bool ok_ = true;
};

// Appends the lines of a finished shard's rules.csv to `out`; false unless
// they are exactly the lines of its slice.
bool copy_shard_lines(const ShardDir& shard, ResultsOut& out, std::string& problem) {
  const RunParameters& p = shard.parameters;
  const uint64_t end = shard_end(p.count, p.shard);
  ResultsScan scan;
  bool written = true;
  const auto take = [&](std::string_view line) { written = written && out.add(line); };
  if (!scan_results(shard.dir / RESULTS_FILE, shard_first(p.count, p.shard), end, take, scan, problem))
    return false;
  if (!written) {
    problem = out.problem();
    return false;
  }
  if (scan.next != end || scan.rest) {
    problem = "shard " + shard.dir.string() + " is not finished (--resume finishes it)";
    return false;
  }
  return true;
}

// A hidden directory beside `dir`, made afresh; empty with the reason when
// it cannot be made.
fs::path temporary_directory_beside(const fs::path& dir, std::string& problem) {
  fs::path target = dir.lexically_normal();
  if (target.filename().empty())
    target = target.parent_path();
  std::error_code ignored;
  if (!target.parent_path().empty())
    fs::create_directories(target.parent_path(), ignored);
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    problem = "cannot make a directory beside " + dir.string() + ": " + std::strerror(errno);
    return {};
  }
  // mkdtemp makes the directory private; the output is as open as any
  // directory the user makes.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(pattern.c_str(), 0777 & ~mask);
  return pattern;
}

// Adds the lines of a finished shard's objects.csv to `out`; false unless
// each is a line of a rule of its slice, in rule order.
bool copy_shard_objects(const ShardDir& shard, ResultsOut& out, std::string& problem) {
  const RunParameters& p = shard.parameters;
  const fs::path csv = shard.dir / OBJECTS_FILE;
  uint64_t index, last = shard_first(p.count, p.shard);
  bool good = true, written = true, cut;
  const auto take = [&](std::string_view line) {
    good = objects_line_index(line, index) && index >= last && index < shard_end(p.count, p.shard);
    last = index;
    written = good && out.add(line);
    return written;
  };
  if (!read_objects(csv, take, cut, problem))
    return false;
  if (good && !written) {
    problem = out.problem();
    return false;
  }
  if (!good || cut) {
    problem = csv.string() + " is not the objects file of a finished shard";
    return false;
  }
  return true;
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
  // Everything is put together in a hidden directory, renamed into place
  // when whole: a merge that fails leaves nothing.
  const fs::path partial = temporary_directory_beside(dir, problem);
  if (partial.empty())
    return bad(problem);
  const auto failed = [&](const std::string& why) {
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    return bad(why);
  };
  // One of the files made of the shards' lines, in shard order.
  using CopyLines = bool (*)(const ShardDir& shard, ResultsOut& out, std::string& problem);
  const auto join = [&](const char* name, const char* header, CopyLines copy) {
    FileOutput output;
    if (!output.open((partial / name).string(), problem, OutputName::own) ||
        !output.write(header, std::strlen(header), problem))
      return false;
    ResultsOut out(output);
    for (const ShardDir& shard : shards)
      if (!copy(shard, out, problem))
        return false;
    if (!out.flush()) {
      problem = out.problem();
      return false;
    }
    return output.finish(problem);
  };
  if (!join(RESULTS_FILE, RESULTS_HEADER, copy_shard_lines) || !join(OBJECTS_FILE, OBJECTS_HEADER, copy_shard_objects) ||
      !write_file_whole(partial / PARAMETERS_FILE, run_parameters_text(parameters), problem))
    return failed(problem);

  // Each of the best rules is among the best of its own shard, which kept
  // it as a file; the file must hold the rule its line names.
  const GenesOf genes_of = [&](const RankedRule& rule, RuleGenes& genes, std::string& why) {
    for (const ShardDir& shard : shards)
      if (rule.index < shard_end(parameters.count, shard.parameters.shard)) {
        const fs::path path = shard.dir / RULES_DIR / rule_file_name(rule.index);
        if (!read_rule_file(path, genes, why))
          return false;
        if (rule_text_map(genes) != rule.map) {
          why = path.string() + " is not the rule that rules.csv names for rule " + std::to_string(rule.index);
          return false;
        }
        return true;
      }
    return false;
  };
  if (!write_top(partial, parameters, genes_of, problem))
    return failed(problem);
  std::error_code error;
  fs::rename(partial, dir, error);
  if (error)
    return failed("cannot make " + dir.string() + ": " + error.message());
  return 0;
}

int explore_census(const ExploreOptions& options) {
  Census census;
  std::string problem;
  for (const std::string& run : options.shards) {
    const fs::path csv = fs::path(run) / CENSUS_FILE;
    std::string text;
    if (!read_file_whole(csv, CENSUS_LIMIT, text, problem))
      return bad(run + " holds no finished run: " + problem);
    if (!census.add_census_text(text, run))
      return bad((fs::path(run) / CENSUS_FILE).string() + " is not a census of tessora-explore");
  }
  const std::string text = census.text(true);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return bad(std::string("cannot write the census: ") + std::strerror(errno));
  return 0;
}
