#pragma once
// A virtual X server of a test's own (Xvfb), for the tests that start the program or the
// application object on the X11 platform.
#include <sys/types.h>

#include <string>

namespace test_support {

class VirtualXServer {
 public:
  // Starts Xvfb on a free display number with one screen; display() is empty when it cannot.
  VirtualXServer();
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  // ":N", the name for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace test_support
