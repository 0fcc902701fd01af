#pragma once
// Makes every safe write of the process fail while the object lives, as a
// full (ENOSPC) or broken (EIO) disk would.

#include "core/platform/SafeWrite.h"

namespace vantorim::test {

class WriteFault {
public:
  explicit WriteFault(int error, platform::testseam::FailAt where = platform::testseam::FailAt::Write) {
    platform::testseam::failWrites(error, where);
  }
  ~WriteFault() { platform::testseam::clearWriteFailure(); }
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;
};

}  // namespace vantorim::test
