// The terminal session on a pseudo-terminal of the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/terminal/term_session.h"

namespace {

// A terminal reporting a size no screen has is drawn on within a bounded
// one; an ordinary size is taken as it is.
TEST(TermSession, TheSizeIsHeldWithinTheLimit) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_TRUE(term_session_begin(slave, slave));

  struct Case {
    unsigned short rows, cols;
    int expected_rows, expected_cols;
  };
  const Case cases[] = {
      {65535, 65535, TERM_SIZE_MAX, TERM_SIZE_MAX},
      {30, 4000, 30, TERM_SIZE_MAX},
      {30, 100, 30, 100},
  };
  for (const Case& c : cases) {
    winsize size{};
    size.ws_row = c.rows;
    size.ws_col = c.cols;
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &size), 0);
    int rows = 0, cols = 0;
    term_session_size(rows, cols);
    EXPECT_EQ(rows, c.expected_rows) << c.rows << " x " << c.cols;
    EXPECT_EQ(cols, c.expected_cols) << c.rows << " x " << c.cols;
  }
  term_session_end();
  close(slave);
  close(master);
}

} // namespace
