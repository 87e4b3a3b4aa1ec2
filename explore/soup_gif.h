// A short animated GIF of a rule's first soup, drawn as the run screen
// draws the grid (live cells white, cells that have lived blue, in the
// graphics screen's palette) with the rule's number beside it: one picture
// every so many generations, at most SOUP_GIF_FRAMES of them, and the last
// generation the soup ran.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "explore/families.h"
#include "explore/rule_trial.h"

constexpr int SOUP_GIF_FRAMES = 150;
constexpr int SOUP_GIF_DELAY_CS = 6;
constexpr uint8_t SOUP_GIF_LABEL_COLOUR = 15; // white

// `generations`: how many the soup runs (RuleTrial::first_soup_generations).
// Written whole or not at all; false with the reason.
bool soup_gif_write(const std::filesystem::path& path, const RuleGenes& genes, const TrialSettings& settings,
                    uint64_t rule_seed, int generations, const std::string& label, std::string& problem);
