// The census of a run: which objects its rules' soups showed, how often.
//
// objects.csv, written a batch of rules at a time beside rules.csv: a
// header, then for each rule in rule order a line for each object its
// soups showed (object_codes.h): index,code,count,soup (the sightings, and
// the first soup, from 1, that showed it).
//
// census.csv, made from objects.csv when the run is finished: a header,
// then a line for each code: code,kind,period,dx,dy,cells,count,rules,
// first_rule,first_soup (the sightings over every rule, the rules that
// showed it, the first of them and its soup). Still lifes come first, then
// oscillators, then spaceships, each the commonest first, then by code.
// `tessora-explore census` writes the census of several runs the same way,
// with first_run (the directory the first rule was in) before first_rule.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "explore/object_codes.h"
#include "explore/objects.h"

extern const char* const OBJECTS_HEADER; // ends in a line feed
extern const char* const CENSUS_HEADER;

// The lines of rule `index`'s objects (each ending in a line feed).
std::string objects_lines(uint64_t index, const std::vector<ObjectSighting>& sightings);
// The rule number of an objects.csv line (without its line feed) that
// objects_lines could write; false for any other text.
bool objects_line_index(std::string_view line, uint64_t& index);

class Census {
public:
  // Adds what a line of objects.csv says.
  bool add_objects_line(std::string_view line);
  // Adds the lines of a census.csv, the first rules in the run `run`.
  bool add_census_text(std::string_view text, const std::string& run);
  // census.csv; with the column first_run when `runs`.
  std::string text(bool runs) const;

private:
  struct Row {
    ObjectCode code;
    uint64_t count = 0, rules = 0, first_rule = 0;
    int first_soup = 0;
    std::string first_run;
  };
  void add(const ObjectCode& code, uint64_t count, uint64_t rules, uint64_t first_rule, int first_soup,
           const std::string& run);
  std::map<std::string, Row, std::less<>> rows_;
};
