// Rule files: one chromosome as 256 bytes, one behaviour code per gene in
// gene order, in the rules directory of the working directory. Reading and
// writing are in rule_files.cpp; the chooser (rule_file_choose,
// rule_load_from_file) is in rule_load.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ruletools/birth_survival.h"

constexpr int RULE_FILE_SIZE = 256;

// Whether "./rules/<name>" is missing or writable for the user.
bool rule_file_can_replace(const char* name);
// Writes the chromosome into "./rules/<name>", replacing an existing file
// as a whole (its permission bits kept; through a link, the file it leads
// to). A failure ends the program with status 1 and leaves an existing file
// as it was.
void rule_file_write(int16_t chromosome, const char* name);
// Replaces the chromosome's genes with the contents of "./rules/<name>".
// Genes past the end of a shorter file become BEHAVIOUR_OFF; bytes after the
// 256th are ignored. A failure ends the program with status 1.
// A file of any other length than 256 bytes that begins as rule text does
// (rule_text_recognised) is read as that text; when it holds no rule the
// genes can, a one-line refusal waits for a key, the genes stay and the
// result is false.
bool rule_file_read(const char* name, int16_t chromosome);
// A rule file's content: each gene's behaviour code as one byte.
std::string rule_file_encode(const RuleGenes& genes);
// The genes of a rule file's content (its first RULE_FILE_SIZE + 1 bytes
// tell a whole rule from a longer file), as rule_file_read takes them;
// false, with the reason in a few words and the number of the line it
// lies on, for rule text that holds no rule. Rule text is the rule on one
// line, with blank lines and "#" lines after it allowed.
bool rule_file_decode(std::string_view content, RuleGenes& genes, std::string& problem, long* line = nullptr);
// Whether a file of this content is a rule file as TESSORA writes or reads
// one on purpose: 256 behaviour codes (on, off, keep, flip), or rule text
// that holds a rule. Files of any other kind (patterns) are not; the
// program itself reads any file of rules/ as a rule.
bool rule_file_recognised(std::string_view content);
// Lists the rule files in a pane and returns the name, in full, of the one
// chosen with Enter (the only way out). No rule file at all is fatal
// (status 1), as a file that cannot be opened is.
std::string rule_file_choose();
// Lets the user choose a rule file and reads it into the chromosome; false
// when it was refused.
bool rule_load_from_file(int16_t chromosome);
