// The splash cannot write its marker into the per-user folder: the start-up goes on silently,
// and the later delete leaves whatever stands there alone. Whatever is planted at the marker's
// path is replaced by the marker, never written into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scenario/welcome/welcome_test_support.h"

using namespace welcome_test;
using scenario::Driver;
namespace fs = std::filesystem;

namespace {

TEST(MarkerFaults, UnwritableMarkerIsNotReportedAndTheTermsWindowFollows) {
  scenario::RunScenario({.start = scenario::Start::Nothing}, [](Driver& d) {
    const fs::path marker(MarkerPath(d));
    const fs::path folder = marker.parent_path();
    // A read-only folder stops no write made as root, so there a folder takes the marker's
    // name instead: writing a file over it fails the same way, and its content shows whether
    // the delete at the end reached into it.
    const bool as_root = geteuid() == 0;
    const fs::path kept = marker / "kept";
    if (as_root) {
      fs::create_directories(marker);
      std::ofstream(kept) << "user data";
    } else {
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec,
                      fs::perm_options::replace);
    }

    d.OnUi([] { LoadStartWindow(FormId::StartForm); });
    d.Settle();
    EXPECT_FALSE(d.MessageBox().has_value());
    EXPECT_FALSE(d.PlainMessageBox().has_value());
    if (as_root) {
      EXPECT_TRUE(fs::is_directory(marker));
    } else {
      EXPECT_FALSE(fs::exists(marker));
    }

    AdvanceTo(d, kTermsSettledMs);
    EXPECT_TRUE(d.IsLoaded(FormId::TermsForm));
    EXPECT_TRUE(d.IsShown(kTermsWindow));
    d.OnUi([] { CloseDesignerWindow(FormId::TermsForm); });
    d.Settle();
    EXPECT_FALSE(d.MessageBox().has_value());
    EXPECT_FALSE(d.PlainMessageBox().has_value());
    if (as_root) {
      EXPECT_TRUE(fs::exists(kept)) << "the delete of the marker removed a folder's content";
    } else {
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    }
  });
}

// A link at the marker's path, to a user's file or to nothing, or a second name of a user's
// file: the marker takes its place as a file of its own, the file behind keeps its content,
// nothing is created where a dangling link points, and the delete at the end takes the marker.
TEST(MarkerFaults, WhatStandsAtTheMarkerIsReplacedNeverWrittenInto) {
  scenario::RunScenario({.start = scenario::Start::Nothing}, [](Driver& d) {
    const fs::path marker(MarkerPath(d));
    const fs::path precious = marker.parent_path() / "precious.txt";
    const fs::path dangling_target = marker.parent_path() / "created-through-a-link";
    std::ofstream(precious) << "user data";

    const struct {
      const char* name;
      void (*plant)(const fs::path& target, const fs::path& at);
      fs::path target;
    } plantings[] = {
        {"link", [](auto& target, auto& at) { fs::create_symlink(target, at); }, precious},
        {"dangling link", [](auto& target, auto& at) { fs::create_symlink(target, at); },
         dangling_target},
        {"hard link", [](auto& target, auto& at) { fs::create_hard_link(target, at); }, precious},
    };
    for (const auto& planting : plantings) {
      SCOPED_TRACE(planting.name);
      fs::remove(marker);
      planting.plant(planting.target, marker);
      d.OnUi([] { LoadStartWindow(FormId::StartForm); });
      d.Settle();
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(marker)));
      EXPECT_EQ(fs::hard_link_count(marker), 1u);
      EXPECT_EQ(fs::file_size(marker), 0u);
      d.Advance(kTermsSettledMs);
      ASSERT_TRUE(d.IsLoaded(FormId::TermsForm));
      d.OnUi([] {
        CloseDesignerWindow(FormId::TermsForm);
        CloseDesignerWindow(FormId::StartForm);
      });
      d.Settle();
      EXPECT_FALSE(fs::exists(fs::symlink_status(marker)));
      EXPECT_FALSE(fs::exists(fs::symlink_status(dangling_target)));
      std::ifstream in(precious);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "user data");
      d.Advance(20000);  // the splash window's own threads end before the next one opens
    }
  });
}

}  // namespace
