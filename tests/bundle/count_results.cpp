// count-results.exe: sums the GoogleTest XML results of a run, for run-tests.cmd (cmd can't read
// XML, and a Windows machine need not have PowerShell). Names each skipped case with its reason,
// then prints "N passed, N failed" (", N skipped" when some were), as tools/count-results.py does
// on Linux. Exit code 0 only when nothing failed; a results file that is missing or unreadable
// (its program crashed, say) counts as a failure.
//
//   count-results.exe RESULTS.xml...
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Counts {
  int passed = 0, failed = 0, skipped = 0;
};

// The value of attribute `name` in the start tag `tag`, XML escapes undone; "" when absent.
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const size_t start = tag.find(key);
  if (start == std::string::npos) return "";
  const size_t from = start + key.size();
  const std::string raw = tag.substr(from, tag.find('"', from) - from);
  static const struct {
    const char* escape;
    char c;
  } kEscapes[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
                  {"&#x0A;", '\n'}, {"&#x0D;", '\r'}, {"&#x09;", '\t'}, {"&amp;", '&'}};
  std::string value;
  for (size_t i = 0; i < raw.size(); ++i) {
    bool replaced = false;
    for (const auto& e : kEscapes) {
      const std::string escape = e.escape;
      if (raw.compare(i, escape.size(), escape) == 0) {
        value += e.c;
        i += escape.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) value += raw[i];
  }
  return value;
}

// A skip's message is "file:line", a line break, and the reason GTEST_SKIP() was given, whose
// own line breaks become spaces.
std::string ReasonOf(const std::string& body) {
  const size_t skipped = body.find("<skipped");
  if (skipped == std::string::npos) return "(no reason given)";
  const std::string message =
      Attribute(body.substr(skipped, body.find('>', skipped) - skipped), "message");
  const size_t lineBreak = message.find('\n');
  std::string reason = lineBreak == std::string::npos ? "" : message.substr(lineBreak + 1);
  for (char& c : reason) c = c == '\n' ? ' ' : c;
  const size_t first = reason.find_first_not_of(" \t\r"), last = reason.find_last_not_of(" \t\r");
  return first == std::string::npos ? "(no reason given)" : reason.substr(first, last - first + 1);
}

// Counts the cases of one results file; false when it can't be read as results.
bool CountFile(const char* path, Counts& counts) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  const std::string xml = content.str();
  if (!file || xml.find("<testsuites") == std::string::npos) return false;
  for (size_t at = xml.find("<testcase "); at != std::string::npos;
       at = xml.find("<testcase ", at + 1)) {
    const size_t tagEnd = xml.find('>', at);
    if (tagEnd == std::string::npos) return false;
    const std::string tag = xml.substr(at, tagEnd - at);
    const bool empty = tag.back() == '/';
    const size_t close = empty ? tagEnd : xml.find("</testcase>", tagEnd);
    const std::string body = xml.substr(tagEnd, close - tagEnd);
    if (body.find("<failure") != std::string::npos || body.find("<error") != std::string::npos) {
      ++counts.failed;
    } else if (Attribute(tag, "result") == "skipped" || Attribute(tag, "status") == "notrun") {
      ++counts.skipped;
      std::printf("skipped: %s.%s: %s\n", Attribute(tag, "classname").c_str(),
                  Attribute(tag, "name").c_str(), ReasonOf(body).c_str());
    } else {
      ++counts.passed;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Counts counts;
  for (int i = 1; i < argc; ++i) {
    if (!CountFile(argv[i], counts)) {
      std::printf("%s: no results (the program that writes them did not finish)\n", argv[i]);
      ++counts.failed;
    }
  }
  std::printf("%d passed, %d failed", counts.passed, counts.failed);
  if (counts.skipped) std::printf(", %d skipped", counts.skipped);
  std::printf("\n");
  return counts.failed == 0 && argc > 1 ? 0 : 1;
}
