/*
 * Turns finished runs into the main window's undo state: runFinished sets the caption, kind and
 * enabled state, and undone clears the kind and disables the command.
 */
#include "core/app/UndoRouting.h"

namespace vantorim::app {

UndoCaption undoCaptionOf(UndoEvent event) {
  switch (event) {
    case UndoEvent::FileAttributes:
    case UndoEvent::FolderAttributes: return UndoCaption::ChangeAttributes;
    case UndoEvent::FolderRename:
    case UndoEvent::FileRename: return UndoCaption::Rename;
    case UndoEvent::FileRenameSort:
    case UndoEvent::FileSorting: return UndoCaption::Sort;
    case UndoEvent::JpegMoves: return UndoCaption::Move;
  }
  // Reached only for a value outside the named events, such as 0 cast to UndoEvent.
  return UndoCaption::Neutral;
}

void UndoBook::runFinished(UndoEvent event, bool undoPossible) {
  m_caption = undoCaptionOf(event);
  // Stores the event's number 1..7; undone() sets 0, which names no event.
  m_kind = static_cast<std::uint8_t>(event);
  m_enabled = undoPossible;
}

void UndoBook::undone() {
  m_kind = 0;
  m_enabled = false;
}

}  // namespace vantorim::app
