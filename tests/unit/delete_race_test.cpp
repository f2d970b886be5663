// The deletion against another program that acts while it runs. Kestrova deletes as
// administrator in a game folder that the player's programs can write; an opportunistic lock lets
// such a program stop the deletion at any call it likes. So: for every boundary between two calls
// of a deletion over a small tree, and every move an ordinary program could make there (rename
// an entry, swap it for a link to a folder or a file outside, remove it, add a link to a
// folder), the deletion runs to its end, and nothing outside the tree is listed, opened or
// deleted. The links point into a mirror of the tree outside, as an attacker's would: every name
// the deletion goes on to use exists there.
//
// The same adversary first beats the deletion that checked by path and acted by path
// (tests/model/path_deletion.h): if it could not, the fake would be missing something.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "folders/folder_ops.h"
#include "tests/fakes/adversary.h"
#include "tests/fakes/fake_file_system.h"
#include "tests/model/path_deletion.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kRoot = "D:\\g\\Cross";
const std::string kMirror = "D:\\mirror";
const std::string kLinked = "D:\\linked";
const std::string kBackup = "D:\\g\\Cross111";
constexpr size_t kCallBudget = 2000;  // far beyond what the tree takes: past it, no end

// Cross with files two folder levels deep and a link to a folder outside; the same names in the
// mirror; the backup beside it.
void MakeDisk(FakeFileSystem& fs) {
  for (const std::string& base : {kRoot, kMirror}) {
    fs.AddFile(base + "\\a.dll");
    fs.AddFile(base + "\\sub\\b.dll");
    fs.AddFile(base + "\\sub\\deep\\c.dll");
  }
  fs.AddFile(kMirror + "\\link\\d.dll");
  fs.AddFile(kLinked + "\\in.dll");
  fs.AddFolderLink(kRoot + "\\link", kLinked);
  fs.AddFile(kBackup + "\\old.dll");
}

// A deletion, and the folder it keeps ("" for none), which the adversary tries to move into the
// tree.
struct Deletion {
  const char* what;
  std::function<void(FakeFileSystem&)> run;
  std::string keep;
};

struct Run {
  bool moved = false;         // a move was there to make at that boundary
  std::string what;           // the move, and "(refused)" when Windows refused it
  bool ended = true;
  Lines outsideReached;       // "FindFiles D:\mirror\sub", "Remove D:\mirror\a.dll", ...
};

struct Unending {};

// One deletion with move `index` made before call `boundary` (when there are that many).
Run RunWithMove(const Deletion& deletion, size_t boundary, size_t index) {
  FakeFileSystem fs;
  MakeDisk(fs);
  const adversary::OutsideWatch outside(fs, kRoot);
  Run run;
  fs.beforeCall = [&] {
    if (fs.calls.size() > kCallBudget) throw Unending();
    if (fs.calls.size() != boundary) return;
    const std::vector<adversary::Move> moves =
        adversary::MovesOn(fs, kRoot, kMirror, kMirror + "\\a.dll", deletion.keep);
    if (index >= moves.size()) return;
    run.moved = true;
    run.what = moves[index].what + (moves[index].make(fs) ? "" : " (refused)");
  };
  try {
    deletion.run(fs);
  } catch (const Unending&) {
    run.ended = false;
  }
  run.outsideReached = outside.Reached(fs);
  return run;
}

// The calls of a deletion nobody disturbs.
Lines CallsOf(const Deletion& deletion) {
  FakeFileSystem fs;
  MakeDisk(fs);
  deletion.run(fs);
  return fs.calls;
}

// What one run reached outside, counted ("FindFiles 2; Remove 5; gone 5;"), and whether it
// ended.
std::string Summary(const Run& run) {
  std::map<std::string, int> counts;
  for (const std::string& reached : run.outsideReached)
    ++counts[reached.substr(0, reached.find(' '))];
  std::string text = run.ended ? "" : " did not end;";
  for (const auto& [what, count] : counts) text += " " + what + " " + std::to_string(count) + ";";
  return text;
}

// Every boundary and move; for each boundary at which some move made the deletion reach outside
// or not end: the call it came before, each such move and what it reached outside, counted.
std::map<size_t, Lines> Breaches(const Deletion& deletion, const Lines& calls, int* runs) {
  std::map<size_t, Lines> breaches;
  for (size_t boundary = 0; boundary < calls.size(); ++boundary) {
    for (size_t index = 0;; ++index) {
      const Run run = RunWithMove(deletion, boundary, index);
      if (!run.moved) break;
      ++*runs;
      if (!run.ended || !run.outsideReached.empty())
        breaches[boundary].push_back(run.what + ":" + Summary(run));
    }
  }
  return breaches;
}

std::string Describe(const std::map<size_t, Lines>& breaches, const Lines& calls) {
  std::ostringstream out;
  for (const auto& [boundary, moves] : breaches) {
    out << "before call " << boundary << " (" << calls[boundary] << ")\n";
    for (const std::string& move : moves) out << "    " << move << "\n";
  }
  return out.str();
}

// The adversary is strong enough: it leads the deletion that checked by path outside, at every
// boundary after its first look at Cross, until nothing is left to list or delete. ("Gone" counts
// what is missing outside afterwards; "Open" and "Remove" what the calls reached.)
TEST(DeleteRace, AnotherProgramLeadsThePathDeletionOutside) {
  const Deletion deletion = {"by path",
                             [](FakeFileSystem& fs) { path_deletion::DeleteTree(fs, kRoot); }, ""};
  const Lines calls = CallsOf(deletion);
  int runs = 0;
  const auto breaches = Breaches(deletion, calls, &runs);
  std::cout << "path deletion: " << calls.size() << " calls, " << runs << " runs; reached outside at "
            << breaches.size() << " boundaries:\n" << Describe(breaches, calls);
  Lines before;
  for (const auto& [boundary, moves] : breaches) before.push_back(calls[boundary]);
  const Lines kReachedOutsideBefore = {
      "FindFiles D:\\g\\Cross\\*.*",
      "DeleteOneFile D:\\g\\Cross\\a.dll",
      "GetPathAttributes D:\\g\\Cross\\link",
      "RemoveOneDirectory D:\\g\\Cross\\link",
      "GetPathAttributes D:\\g\\Cross\\sub",
      "FindFiles D:\\g\\Cross\\sub\\*.*",
      "DeleteOneFile D:\\g\\Cross\\sub\\b.dll",
      "GetPathAttributes D:\\g\\Cross\\sub\\deep",
      "FindFiles D:\\g\\Cross\\sub\\deep\\*.*",
      "DeleteOneFile D:\\g\\Cross\\sub\\deep\\c.dll",
  };
  EXPECT_EQ(before, kReachedOutsideBefore);
}

TEST(DeleteRace, NoMoveOfAnotherProgramLeadsTheDeletionOutside) {
  const Deletion kDeletions[] = {
      {"keeping nothing", [](FakeFileSystem& fs) { FolderOps(fs).DeleteDirectoryTree(kRoot); }, ""},
      {"keeping the backup",
       [](FakeFileSystem& fs) { FolderOps(fs).DeleteTreeKeeping(kRoot, kBackup); }, kBackup},
  };
  for (const Deletion& deletion : kDeletions) {
    const Lines calls = CallsOf(deletion);
    int runs = 0;
    const auto breaches = Breaches(deletion, calls, &runs);
    std::cout << "deletion " << deletion.what << ": " << calls.size() << " calls, " << runs
              << " runs\n";
    EXPECT_TRUE(breaches.empty()) << deletion.what << "\n" << Describe(breaches, calls);
  }
}

}  // namespace
