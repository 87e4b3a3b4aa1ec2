/*
 * Puts new content into a file through a temporary and a rename, or writes directly to a device or
 * pipe. FileOutput::open has place() choose the way and the target, then obtains the descriptor;
 * write() fills it and finish() completes the job. Whatever fd_ and temporary_ still hold is
 * undone by abandon(), which both fail() and the destructor call, so an error at one step needs no
 * cleanup by the caller. The free functions reuse these steps for a check without writing and for
 * a single call that does it all.
 */
#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string cannot(const std::string& name, const std::string& reason) {
  return "cannot write " + name + ": " + reason;
}

// The end of a name's links; empty when one leads nowhere.
std::string resolved(const std::string& path) {
  char* end = realpath(path.c_str(), nullptr);
  if (!end)
    return {};
  std::string target = end;
  std::free(end);
  return target;
}

bool writable(const std::string& path) {
  // The user's effective rights, which are the ones an open would use.
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace

int file_output_temporary(const std::string& path, std::string& temporary) {
  const std::size_t slash = path.rfind('/');
  // The slash stays with the directory: "a/b.txt" splits into "a/" and "b.txt", giving a candidate
  // such as "a/.b.txt.0012ab3f". The temporary must be in the target's own directory because
  // rename cannot cross file systems.
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr int ATTEMPTS = 100;
  for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
    uint32_t random = 0;
    // getentropy rather than getrandom: the web build's C library has only it.
    if (getentropy(&random, sizeof random) != 0)
      return -1;
    char suffix[9];
    std::snprintf(suffix, sizeof suffix, "%08x", random);
    const std::string candidate = directory + "." + name + "." + suffix;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
      temporary = candidate;
    // Only a name already taken is worth another random suffix. Other errors return at once, with
    // errno still as open left it.
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

bool file_output_read_only(const std::string& path) {
  struct stat info;
  // A missing file, a link that leads nowhere and anything but a regular file give false: none of
  // them is a read-only file.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !writable(path);
}

FileOutput::~FileOutput() { abandon(); }

// Can be repeated, since both members are reset. After take_fd() it leaves the caller's descriptor
// alone but still removes the temporary.
void FileOutput::abandon() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty())
    unlink(temporary_.c_str());
  temporary_.clear();
}

// Returns false in every case, so callers can return its result directly.
bool FileOutput::fail(int error, std::string& why) {
  why = cannot(name_, std::strerror(error));
  abandon();
  return false;
}

bool FileOutput::place(const std::string& path, OutputName whose, std::string& why) {
  name_ = path;
  target_ = path;
  in_place_ = false;
  struct stat link;
  // A missing name is fine and target_ stays the path itself. A missing parent directory gives
  // ENOENT too; that shows up when the temporary cannot be created.
  if (lstat(path.c_str(), &link) != 0)
    return errno == ENOENT || fail(errno, why);
  struct stat info;
  const bool leads = stat(path.c_str(), &info) == 0;
  // For an own name a link to a directory is just a link and gets replaced; for the other two
  // kinds it counts as the directory and is refused.
  const bool directory = whose == OutputName::own ? S_ISDIR(link.st_mode) : leads && S_ISDIR(info.st_mode);
  if (directory) {
    why = cannot(path, "a directory");
    return false;
  }
  // Replaced itself, never looked through.
  if (whose == OutputName::own || (whose == OutputName::saved && !(leads && S_ISREG(info.st_mode))))
    return true;
  // Only a given name, or a saved one leading to a regular file, gets this far. errno is still the
  // one from the stat above.
  if (!leads) {
    why = cannot(path, errno == ENOENT ? "a link that leads nowhere" : std::strerror(errno));
    return false;
  }
  if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
    in_place_ = true;
    return true;
  }
  if (!S_ISREG(info.st_mode)) {
    why = cannot(path, "not a regular file");
    return false;
  }
  if (!writable(path)) {
    why = cannot(path, "read-only");
    return false;
  }
  // Renaming onto a link would replace the link, so the target becomes the file at its end. If
  // /tmp/a leads to /data/b, the temporary is made in /data.
  if (S_ISLNK(link.st_mode))
    target_ = resolved(path);
  return !target_.empty() || fail(errno, why);
}

bool FileOutput::open(const std::string& path, std::string& why, OutputName whose) {
  // Reusing the object discards an earlier output that was not finished.
  abandon();
  whose_ = whose;
  if (!place(path, whose, why))
    return false;
  if (in_place_) {
    // No O_CREAT: the name is the device the user named, or nothing.
    fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd_ < 0)
      return fail(errno, why);
    // The name may have changed since place() looked at it; fstat examines what was really opened.
    if (fstat(fd_, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
      why = cannot(path, "not a device or a pipe any more");
      abandon();
      return false;
    }
    written_ = path;
    return true;
  }
  fd_ = file_output_temporary(target_, temporary_);
  if (fd_ < 0)
    return fail(errno, why);
  struct stat existing;
  // The temporary is a new file with umask permissions, so the old bits are copied over: under
  // umask 022 a 0600 file would otherwise become 0644.
  if (lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    fchmod(fd_, existing.st_mode & 07777);
  written_ = temporary_;
  return true;
}

bool file_output_put(int fd, const void* bytes, std::size_t size, int& error) {
  const char* at = static_cast<const char*>(bytes);
  for (std::size_t done = 0; done < size;) {
    // One write may take only part: if 4096 of 10000 bytes go, the next round offers the remaining
    // 5904.
    const ssize_t n = ::write(fd, at + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a full disk is reported instead.
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileOutput::write(const void* bytes, std::size_t size, std::string& why) {
  int error = 0;
  return file_output_put(fd_, bytes, size, error) || fail(error, why);
}

bool file_output_check(const std::string& path, std::string& why) {
  FileOutput output;
  if (!output.place(path, OutputName::given, why))
    return false;
  if (output.in_place_)
    return true;
  // Replacing by rename needs rights on the directory, which place() does not examine; creating a
  // real temporary tests them. Its name goes straight into temporary_, so the destructor removes
  // it.
  const int fd = file_output_temporary(output.target_, output.temporary_);
  if (fd < 0)
    return output.fail(errno, why);
  ::close(fd);
  return true; // the temporary goes with the output
}

int FileOutput::take_fd() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool FileOutput::finish(std::string& why) {
  // Skipped after take_fd(): syncing and closing are then the caller's part, to be done before
  // this call.
  if (fd_ >= 0) {
    // Synced before the rename, so the new name never points at a content
    // that a crash of the machine could still lose; a device or a pipe is
    // not synced.
    if (!temporary_.empty() && fsync(fd_) != 0)
      return fail(errno, why);
    // Taken out of fd_ first, so that after a failed close abandon() does not close the same
    // number again, which might by then belong to another file.
    const int fd = take_fd();
    if (::close(fd) != 0)
      return fail(errno, why);
  }
  if (temporary_.empty())
    return true;
  // Looked at again: what stands at a given name now is replaced only when
  // it is a regular file (or nothing), and a directory never is.
  struct stat info;
  // lstat sees a link itself, so a link put at a given target meanwhile is refused. Own and saved
  // names stop only at a directory.
  if (lstat(target_.c_str(), &info) == 0 &&
      (whose_ == OutputName::given ? !S_ISREG(info.st_mode) : S_ISDIR(info.st_mode))) {
    why = cannot(name_, "not a regular file any more");
    abandon();
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    return fail(errno, why);
  // The name no longer belongs to this object; left set, it would make the destructor try to
  // unlink it.
  temporary_.clear();
  return true;
}

bool file_output_whole(const std::string& path, std::string_view bytes, std::string& why, OutputName whose) {
  // Declared before the output and so destroyed after it: the temporary is renamed or removed
  // before a waiting signal can end the program.
  const HeldSignals held;
  FileOutput output;
  return output.open(path, why, whose) && output.write(bytes.data(), bytes.size(), why) && output.finish(why);
}

HeldSignals::HeldSignals() {
  sigset_t set;
  sigfillset(&set);
  // These report faults of the program itself. Blocking one while the processor raises it is
  // undefined, so they stay deliverable.
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
    sigdelset(&set, sig);
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

// Restores the earlier mask instead of unblocking everything, so holds can nest: when an inner one
// ends, the outer one still blocks.
HeldSignals::~HeldSignals() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
