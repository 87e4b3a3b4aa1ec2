// Files a tool writes at a name it was given. A new content is written
// under a fresh hidden temporary beside the file (created with O_EXCL and
// O_NOFOLLOW under a random name, so a link planted in advance is never
// written through), synced, and renamed over the file in one step: the file
// is replaced as a whole or not at all, and a failure leaves nothing.
//
// What the name is decides where the bytes go:
// - missing: a new file, readable and writable as the umask allows;
// - a regular file, or a link to one: that file is replaced (in its own
//   directory) and keeps its permission bits; one that is not writable for
//   the user is refused, as Save Rule refuses a read-only rule;
// - a character device or a FIFO, or a link to one (such as /dev/stdout or
//   /dev/null): written in place, as the user asked;
// - anything else (a directory, a socket, a link that leads nowhere):
//   refused.
// A name that is the tool's own (a file of its output directory) is not
// looked through: whatever stands there, but a directory, is replaced. A
// file the program saves under a name the user typed (a rule) replaces the
// file a link leads to, and anything else but a directory (a device, a
// pipe, a link that leads nowhere) is itself replaced: a save never waits
// for a pipe's reader.
// Every failure gives "cannot write NAME: REASON" in why.
#pragma once

#include <csignal>
#include <string>
#include <string_view>

// Whose the name is.
enum class OutputName { given, own, saved };

class FileOutput {
public:
  FileOutput() = default;
  // Removes the temporary unless the output was finished.
  ~FileOutput();
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  // Starts a new content for `path`; false with the reason.
  bool open(const std::string& path, std::string& why, OutputName whose = OutputName::given);
  // The descriptor the bytes go to.
  int fd() const { return fd_; }
  // The file the descriptor writes: the temporary, or the device or FIFO.
  const std::string& written() const { return written_; }
  // Where the temporary goes when finished; empty when written in place.
  const std::string& target() const { return temporary_.empty() ? NONE : target_; }
  // Every byte, or false with the reason.
  bool write(const void* bytes, std::size_t size, std::string& why);
  // The descriptor is the caller's from now on (it closes it, after its
  // own last write); finish() then only puts the file in place.
  int take_fd();
  // Syncs, closes and puts the file in place; false with the reason, and
  // then the temporary is removed.
  bool finish(std::string& why);

private:
  static inline const std::string NONE;
  // Where the bytes go (target_, in_place_); false with the reason.
  bool place(const std::string& path, OutputName whose, std::string& why);
  bool fail(int error, std::string& why);
  void abandon();
  friend bool file_output_check(const std::string& path, std::string& why);

  std::string name_;      // as given, for messages
  std::string target_;    // the file replaced
  std::string temporary_; // empty when written in place
  std::string written_;
  bool in_place_ = false;
  OutputName whose_ = OutputName::given;
  int fd_ = -1;
};

// Whether a new content of `path` could be written, found out without
// writing it (a temporary is made and removed; a device or a pipe is not
// opened); false with the reason.
bool file_output_check(const std::string& path, std::string& why);

// Writes every byte to the descriptor; false with the errno in `error`.
bool file_output_put(int fd, const void* bytes, std::size_t size, int& error);

// `bytes` as the whole new content of `path`, with the signals that would
// end the program held back meanwhile, so that no way out that can be
// caught leaves the temporary behind.
bool file_output_whole(const std::string& path, std::string_view bytes, std::string& why,
                       OutputName whose = OutputName::given);

// Whether a new content of `path` would be refused for being read-only
// (Save Rule asks before it writes).
bool file_output_read_only(const std::string& path);

// Creates a new hidden file ".NAME.XXXXXXXX" beside `path`, with a random
// suffix; its descriptor and name, or -1 with errno set.
int file_output_temporary(const std::string& path, std::string& temporary);

// The signals a short write holds back: every one that can be caught and
// could end the program from outside (faults stay deliverable).
class HeldSignals {
public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

private:
  sigset_t saved_;
};
