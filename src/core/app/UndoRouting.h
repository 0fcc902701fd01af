#pragma once
// Which panel run the main window's single undo command would undo: the event
// each panel reports when a run ends, the caption it gives the command, and
// whether the command is enabled.

#include <cstdint>

namespace vantorim::app {

// Undo bookkeeping of the main window: which panel run the single undo command
// would undo, what it is called and whether it is enabled.
enum class UndoCaption { Neutral, Rename, Sort, ChangeAttributes, Move };

// The run events that can be undone, with the kind they record (1..7).
enum class UndoEvent : std::uint8_t {
  FileAttributes = 1,
  FolderAttributes = 2,
  FolderRename = 3,
  FileRename = 4,
  FileRenameSort = 5,
  JpegMoves = 6,
  FileSorting = 7,
};

class UndoBook {
public:
  std::uint8_t kind() const { return m_kind; }
  UndoCaption caption() const { return m_caption; }
  bool enabled() const { return m_enabled; }
  // Whether the caption carries the kind and the "&" accelerator.
  bool captionWithKind() const { return m_caption != UndoCaption::Neutral; }

  // A run finished: caption, hint and kind are set whatever `undoPossible` says;
  // only the enabled state follows it.
  void runFinished(UndoEvent event, bool undoPossible);
  // A panel finished its undo: nothing is left to undo, the caption stays.
  void undone();
  // Language switch: neutral caption, kind and enabled state kept.
  void languageChanged() { m_caption = UndoCaption::Neutral; }

private:
  std::uint8_t m_kind = 0;
  UndoCaption m_caption = UndoCaption::Neutral;
  bool m_enabled = false;
};

// The caption a run event gives the undo command.
UndoCaption undoCaptionOf(UndoEvent event);

}  // namespace vantorim::app
