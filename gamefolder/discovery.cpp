/*
 * Finds the game's install folder when the window is created. The path comes from the registry, or
 * else from the folder picker, and a picked folder must also hold the uninstaller. The path then
 * goes into the label, and it decides whether the Restore and Optimize buttons start disabled.
 */
#include "gamefolder/discovery.h"

#include <optional>

#include "gamefolder/folder_picker.h"
#include "gamefolder/registry_text.h"
#include "texts/texts.h"

std::string GameFolderDiscovery::Run() {
  std::string gamePath = ReadRegistryText(registry_, platform::RegistryRoot::LocalMachine,
                                          texts::kInstallSourcePath);
  if (gamePath.empty()) {
    // A registry result is trusted as it is; only a picked folder must prove it is the game's.
    gamePath = BrowseForFolder(shell_, texts::kPickerTitle, window_.GetMainWindowHandle(),
                               std::nullopt);
    if (!folders_.FileExists(gamePath + texts::kUninstallerSuffix)) {
      notices_.ShowNotice(texts::kWrongFolder, ui::kStyleExclamation);
      window_.DestroyMainWindow();
      // The picked path is still returned after the window is destroyed; the label and buttons are
      // never set.
      return gamePath;
    }
  }
  window_.SetControlCaption(ui::Control::PathLabel,
                            texts::kPathLabelPrefix + gamePath + texts::kPathLabelSuffix);
  SetRestoreButtonState(gamePath);
  SetOptimizeButtonState(gamePath);
  return gamePath;
}

// These checks only ever disable a button, never enable one.
void GameFolderDiscovery::SetRestoreButtonState(const std::string& gamePath) {
  if (!folders_.IsDirectory(gamePath + texts::kBackupSuffix) ||
      folders_.IsDirectoryEmpty(gamePath + texts::kBackupSuffix)) {
    window_.SetControlDisabled(ui::Control::RestoreButton, true);
  }
}

// A missing Cross is made again, empty, so there is nothing to optimize yet.
void GameFolderDiscovery::SetOptimizeButtonState(const std::string& gamePath) {
  if (folders_.IsDirectory(gamePath + texts::kComponentSuffix)) {
    if (folders_.IsDirectoryEmpty(gamePath + texts::kComponentSuffix))
      window_.SetControlDisabled(ui::Control::OptimizeButton, true);
    return;
  }
  folders_.MakeDirectoryPath(gamePath + texts::kComponentSuffix);
  // Disabled whether or not the creation succeeded, since its result is not read.
  window_.SetControlDisabled(ui::Control::OptimizeButton, true);
}
