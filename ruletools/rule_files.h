// Rule files: one chromosome as 256 bytes, one behaviour code per gene in
// gene order, in the rules directory of the working directory. Reading and
// writing are in rule_files.cpp; the chooser (rule_file_choose,
// rule_load_from_file) is in rule_load.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int RULE_FILE_SIZE = 256;

// Writes the chromosome into "./rules/<name>", replacing an existing file
// as a whole. A failure ends the program with status 1 and leaves an
// existing file as it was.
void rule_file_write(int16_t chromosome, const char* name);
// Replaces the chromosome's genes with the contents of "./rules/<name>".
// Genes past the end of a shorter file become BEHAVIOUR_OFF; bytes after the
// 256th are ignored. A failure ends the program with status 1.
void rule_file_read(const char* name, int16_t chromosome);
// Whether these bytes are a rule file as TESSORA writes one: 256 behaviour
// codes (on, off, keep, flip). Files of any other kind (patterns) are not;
// the program itself reads any file as a rule.
bool rule_file_recognised(const uint8_t* bytes, std::size_t size);
// Lists the rule files in a pane and returns the name, in full, of the one
// chosen with Enter (the only way out). No rule file at all is fatal
// (status 1), as a file that cannot be opened is.
std::string rule_file_choose();
// Lets the user choose a rule file and reads it into the chromosome.
void rule_load_from_file(int16_t chromosome);
