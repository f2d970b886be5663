#include "switch/cross_switch.h"

#include "texts/texts.h"

void CrossSwitch::HandleOptimizeClick() {
  if (RefusedWhileClientRuns()) return;
  if (!folders_.IsDirectory(ComponentPath())) folders_.MakeDirectoryPath(ComponentPath());
  if (folders_.IsDirectoryEmpty(ComponentPath())) {
    notices_.ShowNotice(texts::kAlreadyOptimized, ui::kStyleExclamation);
    return;
  }
  // A Cross that is still no folder (it could not be made, or a file holds the name) can't
  // become the backup: fail before the question, or a Yes would delete the old backup for
  // nothing, or replace it with that file.
  if (!folders_.IsDirectory(ComponentPath())) {
    notices_.ShowNotice(texts::kOptimizeFailed, ui::kStyleStop);
    return;
  }
  if (!MakeRoomForBackup()) return;
  if (!folders_.RenamePath(ComponentPath(), BackupPath())) {
    notices_.ShowNotice(texts::kOptimizeFailed, ui::kStyleStop);
    return;
  }
  folders_.MakeDirectoryPath(ComponentPath());
  window_.SetControlDisabled(ui::Control::RestoreButton, false);
  window_.SetControlDisabled(ui::Control::OptimizeButton, true);
  notices_.ShowNotice(texts::kOptimizeDone, ui::kStyleInformation);
}

// No question, no confirmation: the user clicked "还原", and Cross is what the backup replaces.
// What Cross111 leads to is never deleted: when Cross is that folder (Cross111 a link to it) or
// holds it, nothing is, and the restore fails.
void CrossSwitch::HandleRestoreClick() {
  if (RefusedWhileClientRuns()) return;
  if (!folders_.IsDirectory(BackupPath())) {
    notices_.ShowNotice(texts::kNoBackup, ui::kStyleExclamation);
    return;
  }
  if (folders_.DeleteTreeKeeping(ComponentPath(), BackupPath()) != TreeDeletion::kRemoved ||
      !folders_.RenamePath(BackupPath(), ComponentPath())) {
    notices_.ShowNotice(texts::kRestoreFailed, ui::kStyleStop);
    window_.DestroyMainWindow();  // only once the notice is closed; the window goes later
    return;
  }
  window_.SetControlDisabled(ui::Control::RestoreButton, true);
  window_.SetControlDisabled(ui::Control::OptimizeButton, false);
  notices_.ShowNotice(texts::kRestoreDone, ui::kStyleInformation);
}

bool CrossSwitch::RefusedWhileClientRuns() {
  if (!clients_.IsGameClientRunning()) return false;
  notices_.ShowNotice(texts::kCloseClientFirst, ui::kStyleExclamation);
  return true;
}

// Frees the name Cross111 for the rename. Only an explicit Yes deletes a backup with content: a
// message box that failed to show answers 0, and taking that for consent would lose the user's
// files. An empty Cross111 holds nothing to lose and would otherwise make every rename fail;
// RemoveEmptyDirectory can't remove a folder that has gained an entry meanwhile. A Cross111 that
// is a link (to an empty folder too) is the player's own arrangement: it is asked about. What
// Cross leads to becomes the backup and is never deleted: when the old backup is that folder (Cross
// a link to it) or holds it, nothing is, the optimize fails and nothing is renamed.
bool CrossSwitch::MakeRoomForBackup() {
  if (!folders_.IsDirectory(BackupPath())) return true;
  if (!folders_.IsLink(BackupPath()) && folders_.IsDirectoryEmpty(BackupPath())) {
    folders_.RemoveEmptyDirectory(BackupPath());  // the rename tells whether the name is free
    return true;
  }
  if (notices_.ShowNotice(texts::kOverwriteBackup, ui::kStyleQuestion) != ui::Answer::Yes)
    return false;
  // What else stays behind makes the rename fail.
  if (folders_.DeleteTreeKeeping(BackupPath(), ComponentPath()) == TreeDeletion::kReachesKept) {
    notices_.ShowNotice(texts::kOptimizeFailed, ui::kStyleStop);
    return false;
  }
  return true;
}

std::string CrossSwitch::ComponentPath() const { return gamePath_ + texts::kComponentSuffix; }
std::string CrossSwitch::BackupPath() const { return gamePath_ + texts::kBackupSuffix; }
