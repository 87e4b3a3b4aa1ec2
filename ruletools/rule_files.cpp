#include "ruletools/rule_files.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/chromosome.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host_text.h"
#include "ruletools/rule_text.h"
#include "screen/console_ops.h"
#include "screen/file_names.h"

namespace {

const std::string RULE_PATH_PREFIX = RULES_DIRECTORY + "/";

// The refusal of a rule file that begins as rule text but holds no rule the
// genes can, with the line it lies on: a long name is cut at its end, never
// the reason, so the line fits the screen, and at least the length of a
// name Save Rule writes is kept.
void refuse_rule_text(const char* name, long line, const std::string& problem) {
  constexpr std::size_t ROOM = CONSOLE_TEXT_COLUMNS - 24;
  constexpr std::size_t NAME_MIN = 12;
  const std::string head = "Not a rule: rules/";
  const std::string tail = ":" + std::to_string(line) + ": " + problem + ". Press a key";
  std::string shown = cp437_from_host_text(name);
  const std::size_t name_room = std::max(ROOM > head.size() + tail.size() ? ROOM - head.size() - tail.size() : 0, NAME_MIN);
  if (shown.size() > name_room)
    shown = shown.substr(0, name_room - 1) + "~";
  screen_refuse((head + shown + tail).c_str());
}

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Rule text as Golly writes a rule file's: the rule on a line of its own,
// blank lines before it, blank and "#" lines after.
bool read_rule_lines(std::string_view content, RuleGenes& genes, std::string& problem, long& line) {
  long rule_line = 0;
  std::string_view rule;
  long number = 0;
  for (std::size_t start = 0; start <= content.size();) {
    const std::size_t end = std::min(content.find('\n', start), content.size());
    const std::string_view text = without_blanks(content.substr(start, end - start));
    ++number;
    start = end + 1;
    if (text.empty() || (rule_line != 0 && text.front() == '#'))
      continue;
    if (rule_line != 0) {
      line = number;
      problem = "more than one rule";
      return false;
    }
    rule_line = number;
    rule = text;
  }
  line = rule_line;
  return rule_text_read(rule, genes, problem);
}

} // namespace

bool rule_file_recognised(std::string_view content) {
  if (content.size() == RULE_FILE_SIZE)
    return std::all_of(content.begin(), content.end(), [](char c) { return behaviour_is_standard(c); });
  // Decoded as a rule file is, so that text the reader refuses (longer
  // than a rule file, say) is not taken for a rule either.
  RuleGenes genes;
  std::string problem;
  return rule_text_recognised(content) && rule_file_decode(content, genes, problem);
}

bool rule_file_can_replace(const char* name) { return dos_can_replace(RULE_PATH_PREFIX + name); }

void rule_file_write(int16_t chromosome, const char* name) {
  RuleGenes genes;
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene)
    genes[gene] = chromosome_gene_behaviour(chromosome, gene);
  const std::string bytes = rule_file_encode(genes);

  // Written beside the target and renamed over it, so a failed save never
  // leaves a cut rule behind; a failure removes the temporary file.
  DosReplacement replacement(RULE_PATH_PREFIX + name);
  std::FILE* file = replacement.file();
  if (file == nullptr) dos_fatal("Error: Cannot Open Rule File");
  // Committed before the rename, so the new name never points at a rule
  // that a crash of the machine could still lose.
  if (dos_write(file, bytes.data(), RULE_FILE_SIZE) != RULE_FILE_SIZE || !dos_commit(file))
    dos_fatal("Cannot Write Rule File");
  if (!replacement.close()) dos_fatal("Cannot Close Rule File");
  // The target cannot be replaced (a directory of that name, say): the same
  // situation in which opening it for writing would have failed.
  if (!replacement.put_in_place()) dos_fatal("Error: Cannot Open Rule File");
}

bool rule_file_read(const char* name, int16_t chromosome) {
  std::FILE* file = dos_open_read(RULE_PATH_PREFIX + name);
  if (file == nullptr) dos_fatal("Error: Cannot Open Rule File");
  // Read as bytes: a carriage return or a byte 26 is a gene code like any
  // other. One byte more than a rule tells a rule file from a longer file.
  signed char bytes[RULE_FILE_SIZE + 1];
  const long got = dos_read(file, bytes, sizeof bytes);
  if (got < 0) {
    dos_close(file);
    dos_fatal("Cannot Read Rule File");
  }
  if (!dos_close(file)) dos_fatal("Cannot Close Rule File");
  RuleGenes genes;
  std::string problem;
  long line = 0;
  if (!rule_file_decode(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(got)), genes,
                        problem, &line)) {
    refuse_rule_text(name, line, problem);
    return false;
  }
  rule_genes_store(chromosome, genes);
  return true;
}

std::string rule_file_encode(const RuleGenes& genes) {
  std::string bytes(RULE_FILE_SIZE, '\0');
  for (std::size_t gene = 0; gene < RULE_FILE_SIZE; ++gene)
    bytes[gene] = static_cast<char>(genes[gene] & 0xFF);
  return bytes;
}

bool rule_file_decode(std::string_view content, RuleGenes& genes, std::string& problem, long* line) {
  if (content.size() != RULE_FILE_SIZE && rule_text_recognised(content)) {
    long at = 1;
    bool read = false;
    if (content.size() > RULE_FILE_SIZE)
      problem = "too long";
    else
      read = read_rule_lines(content, genes, problem, at);
    if (line != nullptr)
      *line = at;
    return read;
  }
  for (std::size_t gene = 0; gene < RULE_FILE_SIZE; ++gene)
    genes[gene] = gene < content.size() ? int16_t{static_cast<signed char>(content[gene])} : BEHAVIOUR_OFF;
  return true;
}
