#include "ruletools/rule_files.h"

#include <string>

#include "engine/chromosome.h"
#include "platform/dos.h"
#include "screen/file_names.h"

namespace {

const std::string RULE_PATH_PREFIX = RULES_DIRECTORY + "/";

[[noreturn]] void fail(const char* message) {
  dos_print("%s", message);
  dos_exit(1);
}

} // namespace

bool rule_file_recognised(const uint8_t* bytes, std::size_t size) {
  if (size != RULE_FILE_SIZE)
    return false;
  for (std::size_t i = 0; i < size; ++i)
    if (bytes[i] < BEHAVIOUR_ON || bytes[i] > BEHAVIOUR_FLIP)
      return false;
  return true;
}

void rule_file_write(int16_t chromosome, const char* name) {
  const std::string path = RULE_PATH_PREFIX + name;
  // The rule is written beside the target and renamed over it, so a failed
  // save never leaves a cut rule behind. The leading "." keeps a leftover out
  // of every listing of the directory.
  const std::string temporary = RULE_PATH_PREFIX + "." + name + ".tmp";

  unsigned char bytes[RULE_FILE_SIZE];
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) {
    bytes[gene] = static_cast<unsigned char>(chromosome_gene_behaviour(chromosome, gene) & 0xFF);
  }

  std::FILE* file = dos_open_create(temporary);
  if (file == nullptr) fail("Error: Cannot Open Rule File");
  // Committed before the rename, so the new name never points at a rule
  // that a crash of the machine could still lose.
  if (dos_write(file, bytes, RULE_FILE_SIZE) != RULE_FILE_SIZE || !dos_commit(file)) {
    dos_close(file);
    dos_remove(temporary);
    fail("Cannot Write Rule File");
  }
  if (!dos_close(file)) {
    dos_remove(temporary);
    fail("Cannot Close Rule File");
  }
  // The target cannot be replaced (a directory of that name, say): the same
  // situation in which opening it for writing would have failed.
  if (!dos_rename(temporary, path)) {
    dos_remove(temporary);
    fail("Error: Cannot Open Rule File");
  }
}

void rule_file_read(const char* name, int16_t chromosome) {
  std::FILE* file = dos_open_read(RULE_PATH_PREFIX + name);
  if (file == nullptr) fail("Error: Cannot Open Rule File");
  // Read as bytes: a carriage return or a byte 26 is a gene code like any
  // other.
  signed char bytes[RULE_FILE_SIZE];
  const long got = dos_read(file, bytes, RULE_FILE_SIZE);
  if (got < 0) {
    dos_close(file);
    fail("Cannot Read Rule File");
  }
  if (!dos_close(file)) fail("Cannot Close Rule File");
  for (int gene = 0; gene < RULE_FILE_SIZE; ++gene) {
    chromosome_set_gene_behaviour(chromosome, gene, gene < got ? int16_t{bytes[gene]} : BEHAVIOUR_OFF);
  }
}
