#pragma once
// A private audio server of scripts/pulse-test-server, for tests that stop it on purpose.
// The audio tests run when PULSE_SERVER is set (the test command starts a shared server).
#include <cstdlib>
#include <filesystem>
#include <string>

class TestAudioServer {
 public:
  // Why the audio tests cannot run here; empty when they can.
  static std::string MissingReason() {
    if (std::getenv("PULSE_SERVER") == nullptr) {
      return "PULSE_SERVER is not set: no test audio server (scripts/pulse-test-server start)";
    }
    if (std::getenv("TAMBLIX_SOURCE_DIR") == nullptr) return "TAMBLIX_SOURCE_DIR is not set";
    return {};
  }

  TestAudioServer() = default;
  TestAudioServer(const TestAudioServer&) = delete;
  TestAudioServer& operator=(const TestAudioServer&) = delete;
  ~TestAudioServer() {
    Stop();
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
    }
  }

  bool Start() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/tamblix-audio.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;
    dir_ = pattern;
    running_ = Run("start") == 0;
    return running_;
  }

  void Stop() {
    if (running_) Run("stop");
    running_ = false;
  }

  std::string Address() const { return "unix:" + dir_ + "/native"; }

 private:
  int Run(const char* command) const {
    const std::string script =
        std::string(std::getenv("TAMBLIX_SOURCE_DIR")) + "/scripts/pulse-test-server";
    const std::string line = "'" + script + "' " + command + " '" + dir_ + "' >/dev/null 2>&1";
    return std::system(line.c_str());
  }

  std::string dir_;
  bool running_ = false;
};
