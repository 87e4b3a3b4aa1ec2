// Root opens any file whatever its permissions, through the capabilities
// CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH. For the life of this object the
// calling thread works without them, so that a test of a file's permissions
// means the same under root (as in CI) as for an ordinary user. They stay
// permitted and come back at the end. Nothing changes for an ordinary user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsApply {
public:
  PermissionsApply() {
    if (geteuid() != 0) {
      ok_ = true;
      return;
    }
    if (!get(saved_))
      return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
    lowered_ = ok_ = put(lowered);
  }
  ~PermissionsApply() {
    if (lowered_)
      put(saved_);
  }
  PermissionsApply(const PermissionsApply&) = delete;
  PermissionsApply& operator=(const PermissionsApply&) = delete;

  // False when root's overrides could not be laid down.
  bool ok() const { return ok_; }

private:
  static bool get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
  }
  static bool put(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[2]{};
  bool ok_ = false;
  bool lowered_ = false;
};
