/*
 * Checks the title made from the pace and an optional notice, including the singular for 1, the
 * unlimited pace and a notice too long to fit.
 */
#include "platform/front/front_title.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/front/pace.h"

namespace {

TEST(FrontTitle, ThePaceThenTheToolsNotice) {
  const std::string long_notice(300, 'x');
  const std::string before_notice = "TESSORA - 60 generations/s - ";
  const struct {
    FrontFacts facts;
    std::string title;
  } cases[] = {
      {{60, ""}, "TESSORA - 60 generations/s"},
      {{1, ""}, "TESSORA - 1 generation/s"},
      {{PACE_UNLIMITED, ""}, "TESSORA - unlimited"},
      {{10, "recording tessora-rec-0001.gif (F9 stops)"},
       "TESSORA - 10 generations/s - recording tessora-rec-0001.gif (F9 stops)"},
      // Cut where the title ends.
      {{60, long_notice},
       before_notice + long_notice.substr(0, FRONT_TITLE_SIZE - 1 - before_notice.size())},
  };
  for (const auto& c : cases) {
    // The size counts the terminating zero, so a cut title has FRONT_TITLE_SIZE - 1 characters.
    char title[FRONT_TITLE_SIZE];
    front_title(c.facts, title);
    EXPECT_EQ(title, c.title);
  }
}

} // namespace
