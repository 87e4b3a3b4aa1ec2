// The tessora-explore binary as a user runs it: the same results whatever
// the threads, shards merged into what one run writes (run through GNU
// Parallel), a run interrupted and resumed, and the bad command lines.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/web/headless_chromium.h"
#include "tests/support/cleanup_guard.h"
#include "tests/support/find_program.h"
#include "tests/support/gif_read.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Drives the built binary through the shell and judges it by its exit status, its standard error
// and the bytes it leaves on disk. A test makes a temporary directory, runs one or more command
// lines there, reads the result tree into a map from relative path to contents, and compares maps
// or single CSV lines. Comparing whole maps is how runs with other thread counts, shards, scoring
// or a resume are held to a plain run. The interrupted run is the exception: it forks and executes
// the binary itself, so that it can send it a signal. Two tests also hold the output against other
// programs, tessora-script and a headless Chromium.
const std::string EXPLORE = TESSORA_EXPLORE_PATH;

// A small run: cheap enough to repeat, big enough to hold every class.
const std::string SMALL = " --count 60 --soups 2 --generations 120 --top 5 --seed 7";

// The result of one command line. Standard output is not kept here; a test that needs it redirects
// it to a file in its own arguments.
struct Outcome {
  int status;
  std::string err;
};

// Runs a shell command line in `cwd`, standard error kept.
Outcome shell(const fs::path& cwd, const std::string& command) {
  // The error text passes through a file inside the test's own directory. It must be removed
  // before returning, or a later files_under on that directory would list it.
  const fs::path err = cwd / ".stderr";
  // The cd comes first, so relative names in the command, redirections included, are resolved in
  // `cwd`. The single quotes keep spaces in the paths whole, but a path holding a single quote
  // would break the line.
  const std::string line = "cd '" + cwd.string() + "' && " + command + " 2>'" + err.string() + "'";
  const int status = std::system(line.c_str());
  std::ifstream in(err);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(err);
  // -1 stands for a shell that did not exit normally, so it equals none of the statuses the tests
  // expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// The arguments are pasted in unquoted and must begin with a space. The shell splits them, which
// is what lets a caller add a redirection such as ">together.csv".
Outcome explore(const fs::path& cwd, const std::string& arguments) { return shell(cwd, "'" + EXPLORE + "'" + arguments); }

// Every file under the directory, by its path from there, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& dir) {
  // Comparing two of these maps compares names and contents together, so a missing, extra or
  // differing file makes them unequal. The sorted keys also allow a lookup by prefix with
  // lower_bound.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      // The key is relative to `dir`, so that trees written under different --out names can still
      // be equal.
      files[fs::relative(entry.path(), dir).string()] =
          std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
  return files;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  // Only text closed by a newline counts as a line: "a\nb" gives just "a". The interruption test
  // relies on this to count finished lines while the file is still being written.
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

TEST(TessoraExplore, ARunWritesItsResultsTheTopRulesAndTheSheet) {
  TempDir dir;
  const Outcome run = explore(dir.path(), SMALL + " --out found");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, ""); // standard error is no terminal: no progress line
  const std::map<std::string, std::string> files = files_under(dir.path() / "found");
  const std::vector<std::string> lines = lines_of(files.at("rules.csv"));
  // One header line and 60 rules.
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_TRUE(lines[0].starts_with("index,seed,map,notation,class,"));
  EXPECT_TRUE(lines[1].starts_with("0,"));
  // The default family is isotropic: every rule has its birth/survival form.
  EXPECT_NE(lines[1].find(",B"), std::string::npos) << lines[1];
  EXPECT_TRUE(lines[60].starts_with("59,"));
  int rule_files = 0;
  for (const auto& [name, bytes] : files)
    if (name.starts_with("rules/")) {
      ++rule_files;
      EXPECT_EQ(bytes.size(), 256u) << name;
      // For "rules/R0000012", substr(7) leaves "0000012" and stoul makes it 12, so the text looked
      // for is "\n12,". The leading newline ties the number to the start of a line; without it 112
      // would match too.
      EXPECT_NE(files.at("rules.csv").find("\n" + std::to_string(std::stoul(name.substr(7))) + ","),
                std::string::npos)
          << name;
    }
  EXPECT_EQ(rule_files, 5);
  // The top rules all score apart.
  std::vector<std::string> scores;
  // The score is the last field, whatever the number of columns before it. Counting from 1 leaves
  // out the header, which stod could not read.
  for (std::size_t i = 1; i < lines.size(); ++i)
    scores.push_back(lines[i].substr(lines[i].rfind(',') + 1));
  // Ordered by value, since as text "9.5" would come before "10.5" in descending order.
  std::sort(scores.begin(), scores.end(), [](const std::string& a, const std::string& b) { return std::stod(a) > std::stod(b); });
  // A set drops duplicates, so its size is 5 only if no two of the five best scores are written
  // alike.
  EXPECT_EQ(std::set<std::string>(scores.begin(), scores.begin() + 5).size(), 5u);
  for (const auto& [name, bytes] : files)
    if (name.starts_with("rules/")) {
      // substr(6) drops "rules/", so "rules/R0000012" asks for "gifs/R0000012.gif". A missing GIF
      // makes at() throw, which fails the test as well.
      EXPECT_TRUE(files.at("gifs/" + name.substr(6) + ".gif").starts_with("GIF89a")) << name;
    }
  EXPECT_TRUE(files.at("contact.png").starts_with("\x89PNG"));
  EXPECT_NE(files.at("run.txt").find("shard=1/1\n"), std::string::npos);
}

TEST(TessoraExplore, TheResultsAreTheSameWhateverTheNumberOfThreads) {
  TempDir dir;
  ASSERT_EQ(explore(dir.path(), SMALL + " --family isotropic --jobs 1 --out one").status, 0);
  ASSERT_EQ(explore(dir.path(), SMALL + " --family isotropic --jobs 5 --out five").status, 0);
  // The comparison takes in run.txt, so neither the number of jobs nor the output name may show up
  // in what a run records.
  EXPECT_EQ(files_under(dir.path() / "one"), files_under(dir.path() / "five"));
}

TEST(TessoraExplore, ShardsRunThroughGnuParallelMergeIntoWhatOneRunWrites) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "GNU Parallel (Debian package parallel) is not installed";
  TempDir dir;
  ASSERT_EQ(explore(dir.path(), SMALL + " --jobs 2 --out whole").status, 0);
  // The path is quoted twice: this shell takes off the double quotes, and the inner single quotes
  // remain for the shell that GNU Parallel starts. Each {} becomes one of the values after ":::",
  // so the second job gets "--shard 2/3 --out shard2".
  const Outcome shards = shell(dir.path(), "parallel --will-cite -j 3 \"'" + EXPLORE + "'\"" + SMALL +
                                           " --jobs 1 --shard {}/3 --out shard{} ::: 1 2 3");
  // GNU Parallel exits with a nonzero status if a job fails, so 0 covers all three shards.
  ASSERT_EQ(shards.status, 0) << shards.err;
  // The shards are named out of order on purpose: the merged files must not depend on the order of
  // the arguments.
  const Outcome merge = explore(dir.path(), " merge --out merged shard3 shard1 shard2");
  ASSERT_EQ(merge.status, 0) << merge.err;
  EXPECT_EQ(files_under(dir.path() / "merged"), files_under(dir.path() / "whole"));
  // The census of the shards together counts what the merged one does.
  const Outcome census = explore(dir.path(), " census shard2 shard1 shard3 >together.csv");
  ASSERT_EQ(census.status, 0) << census.err;
  // Maps the first field of a line to the two neighbouring fields starting at `count_field`,
  // joined again by a comma. The other columns are left out of the comparison.
  const auto counts = [](const std::string& text, int count_field) {
    std::map<std::string, std::string> counts;
    for (const std::string& line : lines_of(text)) {
      std::vector<std::string> fields(1);
      for (const char c : line)
        if (c == ',')
          fields.emplace_back();
        else
          fields.back().push_back(c);
      counts[fields[0]] = fields[count_field] + "," + fields[count_field + 1];
    }
    return counts;
  };
  const std::map<std::string, std::string> merged = counts(files_under(dir.path() / "merged").at("census.csv"), 6);
  // Keeps the next comparison from passing on two empty or nearly empty censuses.
  EXPECT_GT(merged.size(), 3u);
  EXPECT_EQ(counts(files_under(dir.path()).at("together.csv"), 6), merged);
  // Each shard holds exactly its slice.
  EXPECT_EQ(lines_of(files_under(dir.path() / "shard2").at("rules.csv"))[1].substr(0, 3), "20,");
}

TEST(TessoraExplore, ScoreTriesARuleOnTheSoupsARunGivesItsNumber) {
  TempDir dir;
  // Rule 0 of the totalistic run with seed 329665 is Conway's Life.
  const std::string trial = " --soups 2 --generations 150 --top 3 --seed 329665";
  // A single rule is drawn, so it has number 0, the number the first rule given to score must get
  // for the files to agree.
  ASSERT_EQ(explore(dir.path(), trial + " --family totalistic --count 1 --out drawn").status, 0);
  const std::map<std::string, std::string> drawn = files_under(dir.path() / "drawn");
  ASSERT_NE(drawn.at("rules.csv").find(",B3/S23,"), std::string::npos) << drawn.at("rules.csv");
  // Rule text, then the 256-byte rule file the run kept of it, then with a
  // rule after it.
  const Outcome text = explore(dir.path(), " score" + trial + " --out text B3/S23");
  ASSERT_EQ(text.status, 0) << text.err;
  const Outcome file = explore(dir.path(), " score" + trial + " --out file drawn/rules/R0000000");
  ASSERT_EQ(file.status, 0) << file.err;
  // B3/S23 stays first and so keeps number 0. The rule after it may not change its line, which is
  // checked below.
  ASSERT_EQ(explore(dir.path(), " score" + trial + " --out two B3/S23 B36/S23").status, 0);
  for (const char* out : {"text", "file"}) {
    std::map<std::string, std::string> files = files_under(dir.path() / out);
    // The two commands must record themselves differently, so run.txt is first required to differ
    // and then taken out of both maps. The rest has to match byte for byte.
    EXPECT_NE(files.at("run.txt"), drawn.at("run.txt"));
    files.erase("run.txt");
    std::map<std::string, std::string> expected = drawn;
    expected.erase("run.txt");
    EXPECT_EQ(files, expected) << out;
  }
  const std::vector<std::string> two = lines_of(files_under(dir.path() / "two").at("rules.csv"));
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[1], lines_of(drawn.at("rules.csv"))[1]);
  EXPECT_NE(two[2].find(",B36/S23,"), std::string::npos) << two[2];
}

#ifdef TESSORA_SCRIPT_PATH
// The generation the run screen of a text dump shows.
int shown_generation(const std::string& dump) {
  const std::size_t label = dump.find("Time:-");
  // The number stands on the line below the label, in the 20 columns from column 30. If that
  // label's line ends at offset 100, the text read starts at 131. stoi skips leading blanks and
  // stops at the first character that is no digit; -1 means the label is not on the screen.
  return label == std::string::npos ? -1 : std::stoi(dump.substr(dump.find('\n', label) + 1 + 30, 20));
}

TEST(TessoraExplore, ATopRulesSoupLoadsInTessoraToWhereItsGifStartsAndRunsAsItDoes) {
  TempDir dir;
  // Under 150 generations the GIF holds every one.
  ASSERT_EQ(explore(dir.path(), " --count 60 --soups 2 --generations 100 --top 1 --seed 7 --out found").status, 0);
  const std::map<std::string, std::string> files = files_under(dir.path() / "found");
  // With --top 1 there is one rule file, the first key from "rules/R" on. Were there none, the
  // search would land on a later name such as "run.txt", whose substr(6) is "t", and the assertion
  // below would stop the test.
  const std::string rule = files.lower_bound("rules/R")->first.substr(6);
  ASSERT_TRUE(rule.starts_with("R")) << rule;
  fs::create_directories(dir.path() / "work/rules");
  fs::create_directories(dir.path() / "work/patterns");
  fs::copy_file(dir.path() / "found/rules" / rule, dir.path() / "work/rules" / rule);
  fs::copy_file(dir.path() / "found/soups" / (rule + ".LIF"), dir.path() / "work/patterns" / (rule + ".LIF"));
  const GifRead gif = gif_read((dir.path() / "found/gifs" / (rule + ".gif")).string());
  ASSERT_TRUE(gif.ok);

  // About, Load Rule from file, the rule; Setup, Load pattern file, the soup.
  const std::string load = " ENTER DOWN DOWN DOWN ENTER R ENTER ENTER DOWN ENTER R ENTER IDLE:2";
  // The first pass looks at the soup as loaded, the second after it has been set running, so both
  // the start and the later generations are held against the GIF.
  for (const std::string& run : {std::string(), std::string(" RIGHT IDLE:7")}) {
    const Outcome script = shell(dir.path(), "'" + std::string(TESSORA_SCRIPT_PATH) +
                                                 "' --dir work --text screen.txt --frame-raw frame.raw" + load + run);
    // Status 3 says the keys ran out while the program was still going; 0 would mean it had ended
    // before the screen of interest was dumped.
    ASSERT_EQ(script.status, 3) << script.err;
    const std::map<std::string, std::string> dumps = files_under(dir.path());
    const int generation = shown_generation(dumps.at("screen.txt"));
    // The lower bound of 0 rejects the -1 of a missing label, and 1 on the second pass proves that
    // the soup has moved on. The upper bound keeps the index into the GIF's frames valid.
    ASSERT_GE(generation, run.empty() ? 0 : 1) << dumps.at("screen.txt");
    ASSERT_LT(generation, static_cast<int>(gif.frames.size()));
    const std::string& frame = dumps.at("frame.raw");
    const std::vector<uint8_t>& picture = gif.frames[generation].picture;
    int live = 0;
    // The interior: the GIF leaves out the red outer ring.
    for (int row = 1; row < 199; ++row)
      for (int col = 1; col < 254; ++col) {
        // Both pictures are 320 bytes a row, so row 1, column 1 is at offset 321. The cast is
        // needed because plain char may be signed, and a colour above 127 would then compare as
        // negative.
        ASSERT_EQ(static_cast<uint8_t>(frame[row * 320 + col]), picture[row * 320 + col])
            << "generation " << generation << ", row " << row << ", column " << col;
        live += picture[row * 320 + col] == 31;
      }
    // Two blank pictures would also agree, so a fair number of live cells is required.
    EXPECT_GT(live, 100) << generation;
  }
}
#endif

TEST(TessoraExplore, TheGalleryShowsEveryTopRuleWithItsLinksAndSortsOpenedFromTheFileSystem) {
  const std::optional<fs::path> chromium = find_program("chromium");
  if (!chromium)
    GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
  // The browser gets a directory of its own, so its profile does not mix with the results.
  TempDir dir, profile;
  ASSERT_EQ(explore(dir.path(), SMALL + " --out found").status, 0);
  // The top rules, best first, with their rule text.
  std::vector<std::pair<double, std::string>> ranked;
  std::map<std::string, std::string> notation;
  for (const std::string& line : lines_of(files_under(dir.path() / "found").at("rules.csv"))) {
    std::vector<std::string> fields(1);
    for (const char c : line)
      if (c == ',')
        fields.emplace_back();
      else
        fields.back().push_back(c);
    if (fields[0] == "index")
      continue;
    char name[16];
    // Builds the name the rule's files carry: index 12 gives "R0000012", which fits the buffer
    // with its closing zero.
    std::snprintf(name, sizeof name, "R%07d", std::stoi(fields[0]));
    // The score is negated so that an ascending sort puts the best first: 2.5 and 1.0 become -2.5
    // and -1.0. Rules of equal score fall back to ascending name.
    ranked.emplace_back(-std::stod(fields.back()), name);
    notation[name] = fields[3];
  }
  std::sort(ranked.begin(), ranked.end());
  std::string best;
  for (int rank = 0; rank < 5; ++rank)
    best += (rank ? " " : "") + ranked[rank].second;

  HeadlessChromium browser(*chromium, profile.path());
  ASSERT_TRUE(browser.open("file://" + (dir.path() / "found/index.html").string()));
  // `what` is a JavaScript expression on one table row `r`. Its values are joined by spaces in the
  // order the rows stand in the page, the same form as the expected strings. If the browser
  // returns nothing, "no answer" makes the comparison fail readably.
  const auto rows = [&](const std::string& what) {
    return browser.evaluate("Array.from(document.querySelectorAll('#rules tbody tr')).map((r) => " + what +
                            ").join(' ')")
        .value_or("no answer");
  };
  // An image that failed to load also counts as complete, so the width of 320 is what shows that
  // the GIF was really decoded.
  ASSERT_EQ(browser.wait_for("document.readyState === 'complete' && document.images.length === 5 && "
                             "Array.from(document.images).every((i) => i.complete && i.naturalWidth === 320) ? 'y' : ''",
                             std::chrono::seconds(30)),
            "y");
  EXPECT_EQ(rows("r.dataset.name"), best);
  // Each links its rule to the web edition's share link, percent-encoded.
  std::string links;
  for (int rank = 0; rank < 5; ++rank)
    links += (rank ? " " : "") + notation[ranked[rank].second];
  // Only the expected prefix is taken off before decoding, so a link to another page would keep
  // its own beginning and not match.
  EXPECT_EQ(rows("decodeURIComponent(r.querySelector('a.web').getAttribute('href').replace('tessora.html#rule=', ''))"),
            links);
  // Looks at the raw attribute: the slash in a rule such as B3/S23 has to be written %2F, which
  // the decoded comparison above could not tell from a plain slash.
  EXPECT_EQ(rows("r.querySelector('a.web').getAttribute('href').includes('/') ? 'slash' : 'ok'"),
            "ok ok ok ok ok");
  // A click on a head sorts by it; a second turns the order round.
  const auto click = [&](const std::string& key) {
    // The comma expression gives the evaluation an empty string as its value, since click() itself
    // returns undefined.
    browser.evaluate("document.querySelector('th[data-key=\"" + key + "\"]').click(), ''");
  };
  click("score");
  click("score");
  std::string worst_first;
  for (int rank = 4; rank >= 0; --rank)
    worst_first += ranked[rank].second + (rank ? " " : "");
  EXPECT_EQ(rows("r.dataset.name"), worst_first);
  click("class");
  const std::string classes = rows("r.dataset.class");
  // The classes are split by turning spaces into newlines. The newline added at the end is needed
  // because lines_of drops an unfinished last line.
  std::vector<std::string> sorted_classes = lines_of(std::regex_replace(classes, std::regex(" "), "\n") + "\n");
  EXPECT_TRUE(std::is_sorted(sorted_classes.begin(), sorted_classes.end())) << classes;
}

TEST(TessoraExplore, MergeRefusesAnIncompleteOrMixedSetOfShards) {
  TempDir dir;
  ASSERT_EQ(explore(dir.path(), SMALL + " --shard 1/2 --out a").status, 0);
  ASSERT_EQ(explore(dir.path(), SMALL + " --shard 2/2 --out b").status, 0);
  // SMALL already holds --seed 7. The later --seed 8 has to win, so that this shard has the right
  // number but belongs to another run.
  ASSERT_EQ(explore(dir.path(), SMALL + " --seed 8 --shard 2/2 --out other").status, 0);
  // In order: a shard missing, the first given twice, a shard of another seed, the second given
  // twice, and a directory that does not exist.
  for (const std::string& shards : std::vector<std::string>{" a", " a a", " a other", " b b", " a nowhere"}) {
    const Outcome merge = explore(dir.path(), " merge --out merged" + shards);
    EXPECT_EQ(merge.status, 2) << shards;
    EXPECT_EQ(std::count(merge.err.begin(), merge.err.end(), '\n'), 1) << merge.err;
    // A refusal must come before anything is written; a directory left behind would also change
    // the conditions for the next case.
    EXPECT_FALSE(fs::exists(dir.path() / "merged")) << shards;
  }
  // A shard cut short, as by a lost machine, is not finished.
  std::string csv = dir.read("b/rules.csv");
  // Losing the last 30 bytes takes away the final newline and at least the end of the last row,
  // while the other files of the shard stay whole.
  dir.write("b/rules.csv", csv.substr(0, csv.size() - 30));
  EXPECT_EQ(explore(dir.path(), " merge --out merged a b").status, 2);
}

TEST(TessoraExplore, AnInterruptedRunKeepsEveryFinishedLineAndResumesToTheSameResults) {
  TempDir dir;
  // The same options are spelled out again for execl below. The two lists must stay in step, or
  // the resumed run would not be the one that was interrupted.
  const std::string run = " --count 3000 --soups 1 --generations 40 --top 3";
  ASSERT_EQ(explore(dir.path(), run + " --out whole").status, 0);

  // Ctrl+C once the first lines are written.
  const pid_t test = getpid(), child = fork();
  if (child == 0) {
    cleanup_guard::end_with_test(test);
    // The child leaves by _exit, so it neither runs the test program's exit handlers nor goes on
    // with the tests. 127 then fails the check for 130.
    if (chdir(dir.path().c_str()) != 0)
      _exit(127);
    std::freopen("/dev/null", "w", stderr);
    const std::string out = "cut";
    // Executed directly and not through a shell, so `child` is the binary itself and the signal
    // reaches it.
    execl(EXPLORE.c_str(), EXPLORE.c_str(), "--count", "3000", "--soups", "1", "--generations", "40", "--top", "3",
          "--jobs", "1", "--out", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const fs::path csv = dir.path() / "cut" / "rules.csv";
  // Waits for the header and one finished rule, for at most 2000 steps of 10 ms, about 20 seconds.
  // The signal is sent even if the time runs out; a child that has already ended keeps its process
  // id until waitpid collects it.
  for (int wait = 0; wait < 2000 && (!fs::exists(csv) || lines_of(dir.read("cut/rules.csv")).size() < 2); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is the shell convention of 128 plus SIGINT's number 2. WIFEXITED above requires the
  // program to catch the signal and exit by itself, not be ended by it.
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string cut = dir.read("cut/rules.csv");
  const std::string whole = dir.read("whole/rules.csv");
  // Proves that the interruption came in time: a run that had finished would have written just as
  // many bytes.
  EXPECT_LT(cut.size(), whole.size());
  EXPECT_EQ(cut.back(), '\n');
  // What was written must be an exact beginning of the full file, so rows have to appear in index
  // order even in a run that is cut short.
  EXPECT_EQ(whole.substr(0, cut.size()), cut);
  EXPECT_FALSE(fs::exists(dir.path() / "cut" / "contact.png"));

  // A line cut in two, as a lost machine leaves it, is run again.
  dir.write("cut/rules.csv", cut + "123,00ab");
  // So are the objects of rules whose lines were lost.
  const std::string next = std::to_string(lines_of(cut).size() - 1); // the first rule not done
  // With a header and rules 0 to 9 in the file there are 11 lines, so `next` is 10. One whole line
  // and one unfinished line are added for that rule; both have to go on resuming, or its objects
  // would be counted twice.
  dir.write("cut/objects.csv", dir.read("cut/objects.csv") + next + ",s_3.3,1,1\n" + next + ",p2");
  const Outcome resumed = explore(dir.path(), run + " --resume --out cut");
  ASSERT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(files_under(dir.path() / "cut"), files_under(dir.path() / "whole"));
  // Resuming a finished run changes nothing.
  ASSERT_EQ(explore(dir.path(), run + " --resume --out cut").status, 0);
  EXPECT_EQ(files_under(dir.path() / "cut"), files_under(dir.path() / "whole"));
}

TEST(TessoraExplore, BadCommandLinesGiveOneLineAndStatus2) {
  TempDir dir;
  // A directory holding something that is no result. It serves as an --out that must be refused
  // and as a bad input for merge and census.
  dir.write("full/note", "mine");
  // The length is given explicitly, so the file holds exactly one byte, far short of a full
  // 256-byte rule.
  dir.write("SHORT", std::string("\x01", 1));
  ASSERT_EQ(explore(dir.path(), SMALL + " --out done").status, 0);
  // Numeric options are tried at or just past a limit, such as 0 and 65 soups, or shard 0 and 4 of
  // 3. Others leave out a value or --out, or combine options that do not go together, such as
  // score with --count. Most name "o" as output, so the loop can check that a refusal creates
  // nothing.
  const std::vector<std::string> cases = {
      " --family moore --out o",
      " --family mutate:NOWHERE --out o",
      " --family mutate: --out o",
      " --count 0 --out o",
      " --count 1000000001 --out o",
      " --count 12x --out o",
      " --soups 0 --out o",
      " --soups 65 --out o",
      " --density 0 --out o",
      " --density 1.5 --out o",
      " --generations 0 --out o",
      " --jobs 0 --out o",
      " --shard 0/3 --out o",
      " --shard 4/3 --out o",
      " --shard 3 --out o",
      " --count 2 --shard 1/3 --out o",
      " --top -1 --out o",
      " --colour red --out o",
      " --count",
      " --count 5",
      " --out full",
      SMALL + " --seed 8 --resume --out done",
      " merge --out o",
      " merge --out o full",
      " census",
      " census NOWHERE",
      " census full",
      " score --out o",
      " score --out o NOWHERE",
      " score --count 3 --out o B3/S23",
      " score --resume --out done B3/S23",
  };
  for (const std::string& arguments : cases) {
    const Outcome run = explore(dir.path(), arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_TRUE(run.err.starts_with("tessora-explore: ")) << arguments << ": " << run.err;
    // Exactly one newline means a single message, with no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << arguments << ": " << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "o")) << arguments;
  }
  // The refused --out must leave the directory as it was, with nothing added or removed.
  EXPECT_EQ(dir.names_in("full"), std::vector<std::string>{"note"});
  // --help is no mistake.
  const Outcome help = explore(dir.path(), " --help >help.txt");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(dir.read("help.txt").starts_with("usage: tessora-explore"));
  // A mutation of a short rule file is a good run.
  EXPECT_EQ(explore(dir.path(), " --count 3 --generations 10 --family mutate:SHORT --out o").status, 0);
}

} // namespace
