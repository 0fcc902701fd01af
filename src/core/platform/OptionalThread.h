#pragma once
// A helper thread the work can do without: started when the system gives a
// thread, else the caller carries on without it (doing that share of the work
// itself, or leaving out what the thread was for, such as a progress line).

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vantorim::platform {

// Starts std::thread(args...) into `helper`; false (and `helper` untouched)
// when no thread can be had.
template <class... Args>
bool startOptionalThread(std::thread& helper, Args&&... args) {
  try {
    helper = std::thread(std::forward<Args>(args)...);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// Starts std::thread(args...) as one more of `helpers`; false (and `helpers`
// unchanged) when no thread can be had.
template <class... Args>
bool startOptionalThread(std::vector<std::thread>& helpers, Args&&... args) {
  try {
    helpers.emplace_back(std::forward<Args>(args)...);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace vantorim::platform
