/*
 * Turns error codes into user text in English or German. errorText handles ErrorCode::System by
 * looking the errno up in a fixed table, falling back to the caller's detail or the platform's own
 * message. Every other code uses a per-code template, where %1 is filled with the displayed path
 * or a generic subject. Codes without a template return the detail unchanged. The two overloads
 * only unpack an OpResult or an ItemFailure into the same call.
 */
#include "core/common/ErrorText.h"

#include "core/common/RunModel.h"
#include "core/platform/FileOps.h"
#include "core/platform/NativePath.h"

#include <cerrno>

namespace vantorim::common {

using platform::ErrorCode;

namespace {

// One message in both languages, held as pointers to UTF-8 literals with static lifetime, so
// copies and returned pointers stay valid.
struct Words {
  const char* english;
  const char* german;
};

// The system errors a user meets when files change; others keep the
// system's own text.
const Words* systemWords(int err) {
  // Function-local statics give each entry a fixed address to return. An errno missing from the
  // switch yields nullptr, and errorText then uses the detail or the system text instead.
  static const Words kNoEntry{"no such file or folder", "Datei oder Ordner nicht vorhanden"};
  static const Words kAccess{"permission denied", "Zugriff verweigert"};
  static const Words kNotPermitted{"operation not permitted", "Vorgang nicht zulässig"};
  static const Words kNoSpace{"no space left on the volume", "Kein Platz mehr auf dem Datenträger"};
  static const Words kQuota{"disk quota exceeded", "Speicherkontingent überschritten"};
  static const Words kExists{"the name is taken", "Der Name ist schon vergeben"};
  static const Words kReadOnly{"the volume is read-only", "Der Datenträger ist schreibgeschützt"};
  static const Words kCrossDevice{"not possible across volumes", "Über Datenträger hinweg nicht möglich"};
  static const Words kNotEmpty{"the folder is not empty", "Der Ordner ist nicht leer"};
  static const Words kIo{"input/output error", "Ein-/Ausgabefehler"};
  static const Words kLoop{"a symbolic link is in the way", "Eine symbolische Verknüpfung ist im Weg"};
  static const Words kTooLong{"the name is too long", "Der Name ist zu lang"};
  static const Words kBusy{"the item is in use", "Das Element wird gerade verwendet"};
  static const Words kNotDir{"a part of the path is not a folder", "Ein Teil des Pfades ist kein Ordner"};
  static const Words kIsDir{"it is a folder", "Es ist ein Ordner"};
  static const Words kInvalid{"invalid argument", "Ungültiges Argument"};
  static const Words kNotSupported{"not supported by the file system", "Vom Dateisystem nicht unterstützt"};
  switch (err) {
    case ENOENT: return &kNoEntry;
    case EACCES: return &kAccess;
    case EPERM: return &kNotPermitted;
    case ENOSPC: return &kNoSpace;
    case EDQUOT: return &kQuota;
    case EEXIST: return &kExists;
    case EROFS: return &kReadOnly;
    case EXDEV: return &kCrossDevice;
    case ENOTEMPTY: return &kNotEmpty;
    case EIO: return &kIo;
    case ELOOP: return &kLoop;
    case ENAMETOOLONG: return &kTooLong;
    case EBUSY: return &kBusy;
    case ENOTDIR: return &kNotDir;
    case EISDIR: return &kIsDir;
    case EINVAL: return &kInvalid;
    case ENOTSUP: return &kNotSupported;
    default: return nullptr;
  }
}

// %1 is the path the error names.
Words wordsOf(ErrorCode code) {
  // errorText fills in the path for templates that hold %1; the rest ignore it. Returning by value
  // is cheap, since both members only point at literals.
  switch (code) {
    // Each pair lists English first and German second, the order errorText reads it in.
    case ErrorCode::NameTaken: return {"%1 is taken", "%1 ist schon vorhanden"};
    case ErrorCode::NoLongerThere: return {"%1 is no longer there", "%1 ist nicht mehr vorhanden"};
    case ErrorCode::NotSameFile:
      return {"%1 is not the file the run left there any more",
              "%1 ist nicht mehr die Datei, die der Lauf dort hinterlassen hat"};
    case ErrorCode::ChangedByLaterRun: return {"%1 was changed by a later run", "%1 wurde von einem späteren Lauf geändert"};
    case ErrorCode::NotInTrash: return {"%1 is no longer in the trash", "%1 ist nicht mehr im Papierkorb"};
    case ErrorCode::NotUndoable:
      return {"this kind of change cannot be turned back", "Diese Art von Änderung kann nicht zurückgenommen werden"};
    case ErrorCode::ChangedSince:
      return {"%1 was changed since the run", "%1 wurde seit dem Lauf geändert"};
    case ErrorCode::LinkRefused:
      return {"%1 is a symbolic link; it is not followed", "%1 ist eine symbolische Verknüpfung; ihr wird nicht gefolgt"};
    case ErrorCode::ForeignFile:
      return {"the file belongs to another user", "Die Datei gehört einem anderen Benutzer"};
    case ErrorCode::NotPlainFile: return {"not a plain file", "Keine gewöhnliche Datei"};
    case ErrorCode::NoDosAttributes:
      return {"the file system keeps no system or archive attribute",
              "Das Dateisystem speichert keine System- oder Archiv-Attribute"};
    case ErrorCode::DotNameAlwaysHidden:
      return {"a name beginning with \".\" is always hidden", "Ein Name, der mit \".\" beginnt, ist immer versteckt"};
    case ErrorCode::LineBreakInName:
      return {"a name holding a line break cannot be listed as hidden",
              "Ein Name mit Zeilenumbruch kann nicht als versteckt eingetragen werden"};
    case ErrorCode::CreationTimeNotSettable:
      return {"the creation time cannot be changed on this system",
              "Das Erstelldatum kann auf diesem System nicht geändert werden"};
    case ErrorCode::FolderToOtherVolume:
      return {"a folder cannot be moved to another volume",
              "Ein Ordner kann nicht auf einen anderen Datenträger verschoben werden"};
    case ErrorCode::JournalUnwritable:
      return {"the journal cannot be written; the run stopped here",
              "Das Journal kann nicht geschrieben werden; der Lauf wurde hier angehalten"};
    case ErrorCode::RecordUnwritable:
      return {"the record cannot be written; the run stopped here",
              "Das Protokoll kann nicht geschrieben werden; der Lauf wurde hier angehalten"};
    case ErrorCode::GroupFailed:
      return {"another rename of its group failed", "Eine andere Umbenennung seiner Gruppe ist fehlgeschlagen"};
    case ErrorCode::FolderNotEmpty: return {"%1 is not empty", "%1 ist nicht leer"};
    case ErrorCode::RecordDamaged:
      return {"the journal's record of %1 cannot be read", "Der Eintrag des Journals zu %1 ist nicht lesbar"};
    case ErrorCode::NoReflinks:
      return {"the file system of %1 cannot share data between files (no reflinks)",
              "Das Dateisystem von %1 kann keine Daten zwischen Dateien teilen (keine Reflinks)"};
    case ErrorCode::OtherVolume:
      return {"%1 lies on another volume than the kept file",
              "%1 liegt auf einem anderen Datenträger als die behaltene Datei"};
    case ErrorCode::NotSameContent:
      return {"%1 does not hold the same bytes as the kept file",
              "%1 enthält nicht dieselben Bytes wie die behaltene Datei"};
    case ErrorCode::ChangedWhileCompared:
      return {"%1 changed while it was compared", "%1 wurde während des Vergleichs geändert"};
    case ErrorCode::OwnerDiffers:
      return {"%1 has another owner or other permissions than the kept file; a hard link cannot keep both",
              "%1 hat einen anderen Besitzer oder andere Rechte als die behaltene Datei; ein harter Link kann nicht "
              "beide behalten"};
    case ErrorCode::OwnerNotKept:
      return {"the owner of %1 cannot be kept", "Der Besitzer von %1 kann nicht beibehalten werden"};
    case ErrorCode::InUse:
      return {"%1 is open for writing by another program", "%1 ist von einem anderen Programm zum Schreiben geöffnet"};
    case ErrorCode::JournalRefused:
      return {"not done: the journal cannot be written", "Nicht ausgeführt: Das Journal kann nicht geschrieben werden"};
    case ErrorCode::ChangedWhileRead:
      return {"%1 changed while it was read", "%1 wurde geändert, während es gelesen wurde"};
    case ErrorCode::ChangedSinceCompared:
      return {"%1 changed since it was compared", "%1 wurde seit dem Vergleich geändert"};
    case ErrorCode::KeeperChanged:
      return {"the kept file of its group is gone or changed",
              "Die behaltene Datei seiner Gruppe fehlt oder wurde geändert"};
    case ErrorCode::InProtectedFolder:
      return {"inside a protected system folder", "Liegt in einem geschützten Systemordner"};
    case ErrorCode::NoLongerFolder: return {"%1 is no longer a folder", "%1 ist kein Ordner mehr"};
    case ErrorCode::UnreadableJpeg:
      return {"not a JPEG file whose header can be read; left unchanged",
              "Keine JPEG-Datei mit lesbarem Kopf; unverändert gelassen"};
    case ErrorCode::IntoItself:
      return {"%1 cannot go into itself or below itself", "%1 kann nicht in sich selbst oder darunter abgelegt werden"};
    case ErrorCode::SpecialFile:
      return {"a FIFO, socket or device is not copied", "Eine FIFO, ein Socket oder ein Gerät wird nicht kopiert"};
    // These codes have no fixed words: the empty pair tells errorText to fall back. System never
    // gets here, because errorText handles it before calling wordsOf.
    case ErrorCode::None:
    case ErrorCode::Other:
    case ErrorCode::System: break;
  }
  // Reached for None, Other and System, and for any code without a case above.
  return {"", ""};
}

}  // namespace

QString errorText(ErrorCode code, TLanguage language, const QString& path, int sysErr, const QString& detail) {
  // Any language other than lgGerman gets the English text.
  const bool german = language == lgGerman;
  if (code == ErrorCode::System) {
    // A listed errno gets the fixed words in the chosen language, and path and detail are ignored.
    // For example, ENOENT in German gives "Datei oder Ordner nicht vorhanden".
    if (const Words* w = systemWords(sysErr)) return QString::fromUtf8(german ? w->german : w->english);
    // For an unlisted errno, the detail the failure came with is preferred over the platform's
    // text for the number.
    return detail.isEmpty() ? platform::systemErrorText(sysErr) : detail;
  }
  const Words w = wordsOf(code);
  // Only None and Other reach this point with an empty pair, so their text is the detail, which
  // may itself be empty.
  if (*w.english == '\0') return detail;
  // Decoded as UTF-8 so that the German umlauts survive.
  QString text = QString::fromUtf8(german ? w.german : w.english);
  // arg() replaces %1. An empty path becomes a generic subject, so NameTaken gives "the item is
  // taken". Otherwise the path goes through displayPath first.
  if (text.contains(QLatin1String("%1")))
    text = text.arg(path.isEmpty() ? (german ? QStringLiteral("Das Element") : QStringLiteral("the item"))
                                   : platform::displayPath(path));
  return text;
}

QString errorText(const platform::OpResult& result, TLanguage language) {
  // The result's path names the entry, and its error field is the English detail.
  return errorText(result.code, language, result.path, result.sysErr, result.error);
}

QString errorText(const ItemFailure& failure, TLanguage language) {
  // An item failure names its entry in about and carries its English detail in reason.
  return errorText(failure.code, language, failure.about, failure.sysErr, failure.reason);
}

}  // namespace vantorim::common
