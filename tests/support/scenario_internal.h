#pragma once
// Internal to the scenario harness.
#include <filesystem>
#include <string>
#include <vector>

#include "scenario.h"

namespace scenario::internal {

// The scenario that runs in this process.
struct Scenario {
  Options options;
  bool child = false;          // a child process started by RunChild
  std::filesystem::path root;  // scratch folder of this scenario
  bool owns_root = false;      // removed by this process when it ends
  std::filesystem::path program_folder;
  std::filesystem::path start_log;  // companion stand-ins append here
  std::filesystem::path open_log;   // the xdg-open stand-in appends here
};
Scenario& Current();

// Makes the scenario's scratch folder (program folder with what Options asks for, HOME and
// XDG folders, xdg-open stand-in first on PATH) and points the environment at it.
void PrepareFolders(Scenario& scenario);
std::filesystem::path MakeScratchFolder();
void RemoveScratchFolder(const std::filesystem::path& root);
// Removes this process's own scratch folder (just before the process ends).
void RemoveOwnScratchFolder();
// Whether a process that writes into the scratch folder still runs: one started from it, or
// one whose environment names one of its logs (an opener run through an interpreter).
bool StandinsRunning(const std::filesystem::path& scratch);
// Waits until none runs any more, so the logs are complete.
void WaitForStandins(const std::filesystem::path& scratch);

// Keeps the order in which top-level windows were shown or raised, so the driver's pointer
// hits the top-most window at a point. UI thread, once the application exists.
void TrackWindowStacking();

struct ProcessResult {
  bool exited_normally = false;
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};
// Runs this test binary again with these arguments and extra environment entries; waits for
// it (bounded, so that a hung child fails instead of hanging the suite).
ProcessResult RunThisBinary(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& environment);

std::string EncodeOptions(const Options& options);
Options DecodeOptions(const std::string& text);

// The child process's main: runs the named child body as a scenario and ends the process.
int ChildMain(const char* name, int argc, char** argv);

// Exit codes of a child whose body returned without the program ending the process.
constexpr int kChildBodyReturned = 3;
constexpr int kChildBodyFailed = 4;
constexpr int kChildUnknown = 5;

}  // namespace scenario::internal
