// The Win32 host: what the tests need of Windows, with Win32 calls alone.
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/disk.h"
#include "tests/e2e/host.h"
#include "tests/e2e/screen.h"

namespace e2e {
namespace {

// Reads the error code before building any string, because later calls could overwrite it.
std::string Error(const char* what) {
  const DWORD error = GetLastError();
  return std::string(what) + " failed, error " + std::to_string(error);
}

// `relative` ('/' between names) below `folder`, with backslashes.
std::string Below(const std::string& folder, const std::string& relative) {
  std::string path = folder + "\\" + relative;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

// Why Windows can't hold `relative` as a path of names, or "".
CantDo NoWindowsName(const std::string& relative) {
  size_t start = 0;
  // The loop runs while start <= size, so a leading, doubled or trailing '/' yields an empty name
  // and is refused: "a//b" fails on "".
  while (start <= relative.size()) {
    const size_t end = std::min(relative.find('/', start), relative.size());
    const std::string name = relative.substr(start, end - start);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\:*?\"<>|") != std::string::npos)
      return "Windows allows no name such as \"" + name + "\"";
    start = end + 1;
  }
  return "";
}

// Makes every folder of `relative` ('/' between names) below `folder`; the last too when
// `withLast`. The wide calls with \\?\ take names that end in a dot or a space.
void MakeFolders(const std::string& folder, const std::string& relative, bool withLast) {
  // Makes each prefix that ends before a '/': for "a/b/c" it makes "a", then "a\b". Failures are
  // ignored because a folder that already exists also fails; MakeOne checks the result afterwards.
  for (size_t cut = relative.find('/'); cut != std::string::npos; cut = relative.find('/', cut + 1))
    CreateDirectoryW(LongPath(Below(folder, relative.substr(0, cut))).c_str(), nullptr);
  if (withLast) CreateDirectoryW(LongPath(Below(folder, relative)).c_str(), nullptr);
}

std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {};
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // Returns the path unchanged when GetFullPathNameA fails or the result would not fit in
  // MAX_PATH.
  return length == 0 || length >= sizeof full ? path : std::string(full, length);
}

// The mount point form of a reparse point (ntifs.h's REPARSE_DATA_BUFFER, the part a junction
// uses): the NT path it leads to, then the path shown, both NUL-terminated.
struct MountPoint {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
  WORD substituteOffset;
  WORD substituteLength;
  WORD printOffset;
  WORD printLength;
  // Holds the substitute path, its NUL, the print path and its NUL, in that order;
  // substituteOffset stays 0.
  WCHAR paths[2 * MAX_PATH + 8];
};
// FSCTL_SET_REPARSE_POINT takes these 8 bytes plus dataLength, so dataLength excludes them.
constexpr size_t kMountPointHeader = 8;  // tag, data length, reserved

// A junction at `link` to the folder `target` (full paths): an empty folder given the mount point
// with FSCTL_SET_REPARSE_POINT, which needs no privilege.
CantDo MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryA(link.c_str(), nullptr)) return Error("CreateDirectoryA of the junction");
  const std::wstring print = Wide(target), substitute = L"\\??\\" + print;
  MountPoint point{};
  point.tag = IO_REPARSE_TAG_MOUNT_POINT;
  point.substituteLength = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
  // The print path starts after the substitute and its NUL.
  point.printOffset = static_cast<WORD>(point.substituteLength + sizeof(WCHAR));
  point.printLength = static_cast<WORD>(print.size() * sizeof(WCHAR));
  substitute.copy(point.paths, substitute.size());
  print.copy(point.paths + substitute.size() + 1, print.size());
  // Worked example for target "C:\x": substitute is 16 bytes, printOffset 18, print 8 bytes. The
  // four offset and length fields are 16 − 8 = 8 bytes, so dataLength = 8 + 18 + 8 + 2 = 36, and
  // 44 bytes are sent.
  point.dataLength = static_cast<WORD>(offsetof(MountPoint, paths) - kMountPointHeader +
                                       point.printOffset + point.printLength + sizeof(WCHAR));
  // FILE_FLAG_OPEN_REPARSE_POINT opens the folder itself rather than anything it would lead to,
  // and FILE_FLAG_BACKUP_SEMANTICS allows a folder to be opened at all.
  HANDLE folder = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (folder == INVALID_HANDLE_VALUE) {
    const CantDo why = Error("CreateFileA of the junction's folder");
    RemoveDirectoryA(link.c_str());
    return why;
  }
  DWORD returned = 0;
  const BOOL set = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &point,
                                   kMountPointHeader + point.dataLength, nullptr, 0, &returned,
                                   nullptr);
  const CantDo why = set ? "" : Error("a junction: DeviceIoControl(FSCTL_SET_REPARSE_POINT)");
  CloseHandle(folder);
  // Removes the empty folder on failure, so no plain folder stands where the junction was asked
  // for.
  if (!set) RemoveDirectoryA(link.c_str());
  return why;
}

// A symbolic link, which Windows makes without administrator rights only in developer mode.
// Wine's CreateSymbolicLinkA answers success and makes nothing, so the link is looked for.
CantDo MakeSymlink(const std::string& link, const std::string& target, DWORD flags) {
  const BOOLEAN made = CreateSymbolicLinkA(
      link.c_str(), target.c_str(), flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  // Saved before GetFileAttributesA, which can overwrite it.
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesA(link.c_str());
  // Success is judged by a reparse point actually existing at the link path, whatever
  // CreateSymbolicLinkA answered.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return "";
  if (made) return "CreateSymbolicLinkA answered success and made no link (Wine's is a stub)";
  return "CreateSymbolicLinkA failed, error " + std::to_string(error) +
         ": a symbolic link needs administrator rights or developer mode";
}

CantDo MakeOne(const std::string& folder, const Shape& shape) {
  // Names are checked before anything is made, so a refused shape leaves nothing behind.
  if (CantDo why = NoWindowsName(shape.path); !why.empty()) return why;
  const std::string path = Below(folder, shape.path);
  // Only a Folder shape makes its last name as well; the other kinds need just the folders above
  // them.
  MakeFolders(folder, shape.path, shape.kind == Shape::Folder);
  // The target is resolved for every kind but is read only for links; it is relative to `folder`
  // and made absolute.
  const std::string target = FullPath(Below(folder, shape.target));
  switch (shape.kind) {
    case Shape::Folder: {
      // CreateDirectoryW's result was ignored, so success is whether a folder now exists there;
      // one that already existed counts.
      const DWORD made = GetFileAttributesW(LongPath(path).c_str());
      return made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY)
                 ? ""
                 : "CreateDirectoryW made no folder";
    }
    case Shape::File: {
      // CREATE_ALWAYS empties a file that already exists at the path.
      HANDLE file = CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) return Error("CreateFileW");
      CloseHandle(file);
      return "";
    }
    case Shape::Junction:
      return MakeJunction(path, target);
    case Shape::FolderSymlink:
      return MakeSymlink(path, target, SYMBOLIC_LINK_FLAG_DIRECTORY);
    case Shape::FileSymlink:
      return MakeSymlink(path, target, 0);
  }
  // Reached only for a kind value outside the enum.
  return "unknown shape";
}

std::string SizeOf(HICON icon) {
  ICONINFO info{};
  // GetIconInfo creates bitmaps that belong to the caller, and they are deleted below.
  if (!icon || !GetIconInfo(icon, &info)) return "";
  BITMAP bitmap{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  // A monochrome icon has no colour bitmap; its mask stacks the AND and XOR halves, so a 32x64
  // mask gives "32x32".
  const LONG height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;  // mask: AND, XOR
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return std::to_string(bitmap.bmWidth) + "x" + std::to_string(height);
}

HICON IconOf(HWND window, WPARAM which) {
  DWORD_PTR icon = 0;
  // The timeout keeps a hung window from blocking. When the call fails or times out, icon stays 0
  // and SizeOf answers "".
  SendMessageTimeoutA(window, WM_GETICON, which, 0, SMTO_ABORTIFHUNG, 2000, &icon);
  return reinterpret_cast<HICON>(icon);
}

// A 32-bit top-down BMP of `pixels`, which `rect` bounds.
bool WriteBitmap(const std::string& path, const RECT& rect, const Pixels& pixels) {
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  // The negative height makes the bitmap top-down, matching Pixels' row order from the top.
  BITMAPINFOHEADER info{sizeof info, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD bytes = static_cast<DWORD>(pixels.size() * sizeof(DWORD));
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels start right after the two headers: 14 + 40 = 54 bytes.
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + bytes;
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(out, &file, sizeof file, &written, nullptr) &&
                  WriteFile(out, &info, sizeof info, &written, nullptr) &&
                  WriteFile(out, pixels.data(), bytes, &written, nullptr);
  CloseHandle(out);
  return ok;
}

class Win32 : public Host {
 public:
  const char* Name() const override { return "Win32"; }

  CantDo Make(const std::string& folder, const std::vector<Shape>& shapes) override {
    for (const Shape& shape : shapes) {
      // Stops at the first failure and names its path; shapes made before it stay.
      if (CantDo why = MakeOne(folder, shape); !why.empty()) return shape.path + ": " + why;
    }
    return "";
  }

  void RemoveTree(const std::string& path) override { e2e::RemoveTree(path); }

  Icons IconsOf(HWND window) override {
    Icons icons;
    for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
      const std::string size = SizeOf(IconOf(window, which));
      if (!size.empty()) icons.sizes.push_back(size);
    }
    // Only under Wine is an empty result given a reason. On Windows, empty sizes with an empty
    // cant means the window set no icons.
    if (icons.sizes.empty() && UnderWine())
      icons.cant = "Wine answers WM_GETICON from another process with no icon";
    return icons;
  }

  CantDo Screenshot(DWORD pid, const std::string& folder, const std::string& name) override {
    RECT all{};
    // Bounds all visible windows of the process in one rectangle. UnionRect with the empty
    // starting rect yields just the other rectangle.
    for (HWND window : VisibleWindowsOf(pid)) {
      const RECT rect = ScreenRect(window);
      UnionRect(&all, &all, &rect);
    }
    if (IsRectEmpty(&all)) return "process " + std::to_string(pid) + " shows no window";
    // This host always writes a .bmp.
    if (!WriteBitmap(folder + "\\" + name + ".bmp", all, ScreenPixels(all)))
      return Error("writing the screenshot");
    return "";
  }
};

}  // namespace

Host& Win32Host() {
  // A single instance for the whole run; ChooseHost and TheHost hand out references to it.
  static Win32 host;
  return host;
}

}  // namespace e2e
