#pragma once
// What test programs of every level state about the game and the program, written once.
//
// Where tests take their texts: a test checks what the program shows or looks for against texts
// typed in the tests, never against texts/texts.h, so that a slip there fails a test instead of
// being copied into it. That holds for the words a player reads (the notices with their styles,
// the window's caption, labels and buttons, the folder dialog's title) and for the names the
// program works with (the uninstall entry, Cross and Cross111, the uninstaller). What more than
// one test file checks is typed here, once. A test includes texts/texts.h only to check texts.h
// itself, or to hand the program one of its own values as it would (the registry path it reads,
// the instance marker's name) where what comes back is checked against a typed one.

#include <ostream>
#include <string>
#include <vector>

namespace facts {

/// The uninstall entries' key below HKEY_LOCAL_MACHINE as a 32-bit program names it, and the
/// game's entry in it.
inline const std::string kUninstallParent =
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline const std::string kGameEntry = "英雄联盟";
inline const std::string kUninstallKey = kUninstallParent + "\\" + kGameEntry;

/// A notice as the player sees it: its buttons and icon, as the style MessageBoxA is given (16:
/// OK and a stop sign; 36: Yes, No and a question mark; 48: OK and an exclamation mark; 64: OK
/// and an information sign), and its words.
struct Notice {
  unsigned style;
  std::string text;

  bool IsQuestion() const { return style == 36; }
};
using Notices = std::vector<Notice>;

inline bool operator==(const Notice& a, const Notice& b) {
  return a.style == b.style && a.text == b.text;
}
inline bool operator!=(const Notice& a, const Notice& b) { return !(a == b); }
/// "<style> <text>", as failure messages show a notice.
inline std::ostream& operator<<(std::ostream& out, const Notice& notice) {
  return out << notice.style << " " << notice.text;
}

// Every notice the program shows but the fatal error's.
inline const Notice kWrongFolder{48, "请选择正确的目录。比如：X:\\XXXX\\英雄联盟"};
inline const Notice kCloseClientFirst{48, "请关闭游戏客户端后再执行本程序。"};
inline const Notice kAlreadyOptimized{48, "Cross文件夹已优化，可能你已经删除过了。"};
inline const Notice kOverwriteQuestion{36, "检测到有备份文件存在，是否覆盖？"};
inline const Notice kOptimizeFailed{16, "优化失败！请重试。"};
inline const Notice kOptimizeDone{64, "优化成功！"};
inline const Notice kNoBackup{48, "备份文件夹不存在。"};
inline const Notice kRestoreFailed{16, "还原失败！请重试。"};
inline const Notice kRestoreDone{64, "还原成功！"};

/// The notices' caption, the main window's and the folder dialog's title.
inline const std::string kNoticeCaption = "信息：";
inline const std::string kWindowCaption = "Kestrova";
inline const std::string kPickerTitle = "查找名为英雄联盟的文件夹";

/// The path label's text for the game folder `gamePath`.
inline std::string PathLabel(const std::string& gamePath) {
  return "游戏路径：" + gamePath + "\r\n注意：操作前请关闭游戏客户端";
}

/// The states of the two buttons as tests show them: "优化 on, 还原 off".
inline std::string ButtonStates(bool optimizeOn, bool restoreOn) {
  return std::string("优化 ") + (optimizeOn ? "on" : "off") + ", 还原 " + (restoreOn ? "on" : "off");
}

using Lines = std::vector<std::string>;

/// `first` followed by `more`.
inline Lines Then(Lines first, const Lines& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

}  // namespace facts
