// The Wine host: what Wine can't make or show from the Windows side, done by Linux programs that
// Wine starts (a Unix program is started by its Z: path). Wine makes no junction, its symbolic
// links are a stub, and its RemoveDirectoryA follows a link, so links are Unix symbolic links,
// which Wine lists as folder links (attributes 0x410), and are removed from the Unix side.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/disk.h"
#include "tests/e2e/host.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/screen.h"

namespace e2e {
namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// "../" once for each folder above `relative` ('/' between names): from its folder back to the
// one it is relative to.
std::string UpFrom(const std::string& relative) {
  std::string up;
  for (char c : relative) {
    if (c == '/') up += "../";
  }
  return up;
}

bool IsLink(const Shape& shape) {
  return shape.kind == Shape::Junction || shape.kind == Shape::FolderSymlink;
}

// The shell commands that make `shape`.
std::string CommandsFor(const Shape& shape) {
  const size_t cut = shape.path.rfind('/');
  const std::string parents =
      cut == std::string::npos ? "" : "mkdir -p " + Quoted(shape.path.substr(0, cut)) + " && ";
  switch (shape.kind) {
    case Shape::Folder:
      return "mkdir -p " + Quoted(shape.path);
    case Shape::File:
      return parents + "touch " + Quoted(shape.path);
    case Shape::Junction:
    case Shape::FolderSymlink:
    case Shape::FileSymlink:  // Wine lists it as the file it points to, and opens that
      return parents + "ln -s " + Quoted(UpFrom(shape.path) + shape.target) + " " +
             Quoted(shape.path);
  }
  return "";
}

// Converts a Windows path to the Unix one (Wine's kernel32 export); "" when there is none.
std::string UnixPathOf(const std::string& path) {
  using ToUnix = char*(CDECL*)(const WCHAR*);
  const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return "";
  char* unix = toUnix(Wide(path).c_str());
  if (!unix) return "";
  std::string result = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return result;
}

// Runs `command` (sh -c; no double quotes in it) with its output in a file, and answers that
// output. The file is written under another name first, so it appears only once complete.
std::string OutputOf(const std::string& command) {
  const std::string name = "kestrova-host-" + std::to_string(GetCurrentProcessId()) + ".txt";
  const std::string unixPath = "/tmp/" + name, windowsPath = "Z:\\tmp\\" + name;
  if (!StartUnixCommand("Z:\\bin\\sh -c \"" + command + " >" + unixPath + ".part 2>&1; mv " +
                            unixPath + ".part " + unixPath + "\"",
                        DriverFolder()) ||
      !WaitUntil([&] {
        return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
      }))
    return "";
  const std::string output = ReadWholeFile(windowsPath);
  DeleteFileA(windowsPath.c_str());
  return output;
}

class Wine : public Host {
 public:
  const char* Name() const override { return "Wine"; }

  CantDo Make(const std::string& folder, const std::vector<Shape>& shapes) override {
    std::string script;
    for (const Shape& shape : shapes) {
      if ((shape.path + shape.target).find('\'') != std::string::npos)
        return shape.path + ": a quote in a name";
      script += (script.empty() ? "" : " && ") + CommandsFor(shape);
    }
    if (!RunUnixScript(script, folder)) return "no Unix shell ran: " + script;
    for (const Shape& shape : shapes) {
      std::string path = folder + "\\" + shape.path;
      for (char& c : path) c = c == '/' ? '\\' : c;
      if (IsLink(shape) && GetFileAttributesA(path.c_str()) !=
                               (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return shape.path + ": ln made no link Wine lists as a folder link";
    }
    return "";
  }

  // rm never follows a link; the Windows side could not even name some of what is there.
  void RemoveTree(const std::string& path) override {
    const size_t cut = path.rfind('\\');
    RunUnixScript("rm -rf " + Quoted(path.substr(cut + 1)), path.substr(0, cut));
  }

  // Another process's WM_GETICON answers 0 under Wine, but Wine hands both icons to the X server
  // as the window's _NET_WM_ICON, which xprop reads ("Icon (32 x 32):").
  Icons IconsOf(HWND window) override {
    Icons icons;
    const std::string output = OutputOf("xprop -name " + Quoted(TextOf(window)) + " _NET_WM_ICON");
    for (size_t at = output.find("Icon ("); at != std::string::npos;
         at = output.find("Icon (", at + 1)) {
      int width = 0, height = 0;
      if (std::sscanf(output.c_str() + at, "Icon (%d x %d)", &width, &height) == 2)
        icons.sizes.push_back(std::to_string(width) + "x" + std::to_string(height));
    }
    return icons;
  }

  // The whole X screen with import: under Wine's virtual desktop that shows the caption bars.
  CantDo Screenshot(DWORD, const std::string& folder, const std::string& name) override {
    const std::string unixFolder = UnixPathOf(folder);
    if (unixFolder.empty()) return "no Unix path for " + folder;
    const std::string png = Quoted(unixFolder + "/" + name + ".png");
    const std::string part = Quoted(unixFolder + "/" + name + ".png.part");
    if (!RunUnixScript("import -window root png:" + part + " && mv " + part + " " + png,
                       DriverFolder()))
      return "import did not finish";
    const std::string written = folder + "\\" + name + ".png";
    if (GetFileAttributesA(written.c_str()) == INVALID_FILE_ATTRIBUTES)
      return "import wrote no " + written;
    return "";
  }
};

}  // namespace

Host& WineHost() {
  static Wine host;
  return host;
}

bool StartUnixCommand(std::string commandLine, const std::string& folder) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &started))
    return false;
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

bool RunUnixScript(const std::string& script, const std::string& folder, Millis deadline) {
  const std::string marker = folder + "\\unix-script-done";
  if (!StartUnixCommand("Z:\\bin\\sh -c \"" + script + "; touch unix-script-done\"", folder))
    return false;
  const bool done = WaitUntil(
      [&] { return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, deadline);
  DeleteFileA(marker.c_str());
  return done;
}

}  // namespace e2e
