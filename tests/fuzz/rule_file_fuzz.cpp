// The rule file reader on arbitrary bytes: each gene takes its byte as a
// signed code, genes past the end of a short file are off, bytes after the
// 256th change nothing; unless the file is rule text (rule_text_fuzz reads
// that), which the reader takes as its rule or refuses with the genes kept.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/chromosome.h"
#include "tests/fuzz/fuzz_support.h"
#include "platform/dos.h"
#include "ruletools/rule_files.h"
#include "ruletools/rule_text.h"

namespace {

// The reader opens "./rules/<name>", so the fuzzer works in a directory of
// its own with a rules folder.
bool enter_rules_dir() {
  std::filesystem::create_directory(fuzz_scratch_dir() / "rules");
  std::filesystem::current_path(fuzz_scratch_dir());
  return true;
}

// Line `number` (from 1) of the text.
std::string_view line_of(std::string_view text, long number) {
  for (long at = 1; at < number && !text.empty(); ++at) {
    const std::size_t end = text.find('\n');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return text.substr(0, text.find('\n'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = enter_rules_dir();
  (void)ready;
  const std::string_view content(reinterpret_cast<const char*>(data), std::min<size_t>(size, RULE_FILE_SIZE + 1));
  if (size != RULE_FILE_SIZE && rule_text_recognised(content)) {
    // Read as text: the decoded rule, or a refusal that keeps the genes.
    RuleGenes genes;
    genes.fill(999);
    std::string problem;
    long line = 0;
    if (rule_file_decode(content, genes, problem, &line)) {
      // The rule is the text of its line; the others are blank or comments.
      RuleGenes again;
      FUZZ_CHECK(rule_text_read(line_of(content, line), again, problem) && again == genes);
    } else {
      FUZZ_CHECK(!problem.empty() && line >= 1);
      for (const int16_t gene : genes) FUZZ_CHECK(gene == 999);
    }
    return 0;
  }
  fuzz_write_file(std::filesystem::path("rules") / "FUZZ", data, size);
  // A code no file byte can give, so a gene the reader skipped shows.
  for (int gene = 0; gene < GENE_COUNT; ++gene) chromosome_set_gene_behaviour(0, gene, 999);
  try {
    rule_file_read("FUZZ", 0);
  } catch (const ProgramExit&) {
    // A readable file of any contents is a rule; failing on one is a fault.
    std::fprintf(stderr, "rule_file_read ended the program on a readable file\n");
    std::abort();
  }
  for (int gene = 0; gene < GENE_COUNT; ++gene) {
    const int16_t expected =
        static_cast<size_t>(gene) < size ? int16_t{static_cast<signed char>(data[gene])} : BEHAVIOUR_OFF;
    FUZZ_CHECK(chromosome_gene_behaviour(0, gene) == expected);
  }
  return 0;
}
