#pragma once
// The two buttons: "优化" moves Cross aside into Cross111 and leaves an empty Cross; "还原"
// deletes Cross and gives the backup its name back.

#include <string>

#include "folders/folder_ops.h"
#include "switch/client_check.h"
#include "ui/notices.h"
#include "ui/window.h"

class CrossSwitch {
 public:
  /// `gamePath` is the game's install folder as the program holds it; each click reads it anew.
  CrossSwitch(ClientCheck& clients, FolderOps& folders, ui::Notices& notices, ui::Window& window,
              const std::string& gamePath)
      : clients_(clients), folders_(folders), notices_(notices), window_(window),
        gamePath_(gamePath) {}

  /// Clicked event of the optimize button ("优化").
  void HandleOptimizeClick();
  /// Clicked event of the restore button ("还原").
  void HandleRestoreClick();

 private:
  /// Shows the refusal and answers true while a game client runs.
  bool RefusedWhileClientRuns();
  /// Frees the backup name before the rename; false when the optimize ends there (the user keeps
  /// the old backup, or it can't go without what Cross leads to: then after the failure notice).
  bool MakeRoomForBackup();
  /// Cross and Cross111 in the game folder, built afresh for every folder call.
  std::string ComponentPath() const;
  std::string BackupPath() const;

  ClientCheck& clients_;
  FolderOps& folders_;
  ui::Notices& notices_;
  ui::Window& window_;
  const std::string& gamePath_;
};
