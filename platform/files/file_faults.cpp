// SPDX-License-Identifier: MIT
// The tests' fault hook of the file service, shared by the POSIX and the Windows one.
#include <cerrno>

#include "platform/files/file_lock.h"
#include "platform/files.h"

namespace pastolovina::platform {

int (*file_fault)(const char* call) = nullptr;

bool may_call(const char* call) {
  if (file_fault == nullptr) return true;
  const int error = file_fault(call);
  if (error == 0) return true;
  errno = error;
  return false;
}

}  // namespace pastolovina::platform
