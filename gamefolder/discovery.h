#pragma once
// Finding the game's install folder when the main window is created, and the buttons' first
// state.

#include <string>

#include "folders/folder_ops.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "ui/notices.h"
#include "ui/window.h"

class GameFolderDiscovery {
 public:
  GameFolderDiscovery(platform::Registry& registry, platform::Shell& shell, FolderOps& folders,
                      ui::Notices& notices, ui::Window& window)
      : registry_(registry), shell_(shell), folders_(folders), notices_(notices),
        window_(window) {}

  /// Finds the game's install folder (the registry, else the picker) and answers it exactly as
  /// read or picked; writes the path label and disables the buttons that do not apply. A picked
  /// folder without the uninstaller ends the program after a notice.
  std::string Run();

 private:
  void SetRestoreButtonState(const std::string& gamePath);
  void SetOptimizeButtonState(const std::string& gamePath);

  platform::Registry& registry_;
  platform::Shell& shell_;
  FolderOps& folders_;
  ui::Notices& notices_;
  ui::Window& window_;
};
