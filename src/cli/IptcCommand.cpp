// vantorim-cli iptc: lists a picture's IPTC tags or writes them changed into a copy
// or into the picture itself.

#include "CommandRegistry.h"

#include "core/fileinfo/ExifReport.h"
#include "core/fileinfo/ImgData.h"
#include "core/fileinfo/IptcData.h"
#include "core/fileinfo/PictureCopy.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantorim::cli {
namespace {

// Reads the arguments by hand, so options and FILE may come in any order; only the first
// non-option argument is taken as FILE, and a second one ends the run with status 2 before
// anything is read.
int runIptc(const QStringList& args) {
  QString file, outPath;
  QStringList sets, removes;
  bool json = false, english = true, inPlace = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--help" || a == "-h") {
      out() << "Usage: vantorim-cli iptc [--json] [--german] FILE\n"
               "       vantorim-cli iptc FILE --set Name=Value... [--remove Name]... --out COPY\n"
               "       vantorim-cli iptc FILE --set Name=Value... [--remove Name]... --in-place\n"
               "Lists the IPTC tags of a JPEG picture, or writes a copy whose IPTC section holds\n"
               "the changed tags. The picture data and all other sections are copied unchanged;\n"
               "COPY must not exist yet and is read back before success is reported. Keywords\n"
               "and SuppCategory values are added to the list.\n"
               "--in-place writes the tags into FILE itself: a new file is written beside it and\n"
               "checked (tags, every byte outside the IPTC section, the decoded pixels) before it\n"
               "takes the name; the old file goes to the trash, whose path is printed.\n"
               "Exit status: 0 success, 1 no IPTC tags found, 2 on error.\n";
      return 0;
    }
    // Takes the argument after an option and moves i past it, so a value is never taken for FILE;
    // at the end of the list it gives an empty string, so a trailing --out leaves outPath empty
    // and a trailing --set later fails as an unknown tag.
    auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
    if (a == "--set") sets << next();
    else if (a == "--remove") removes << next();
    else if (a == "--out") outPath = next();
    else if (a == "--in-place") inPlace = true;
    else if (a == "--json") json = true;
    else if (a == "--german") english = false;
    else if (a.startsWith("--")) {
      err() << "iptc: unknown option " << a << "\n";
      return 2;
    } else if (file.isEmpty()) file = a;
    else {
      err() << "iptc: only one file is read at a time\n";
      return 2;
    }
  }
  // The file is checked before the option conflicts, so a missing or unreadable file is the error
  // reported first.
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    err() << "iptc: " << (file.isEmpty() ? QString("no file given; see --help") : "cannot read " + file) << "\n";
    return 2;
  }
  if (inPlace && !outPath.isEmpty()) {
    err() << "iptc: --in-place and --out exclude each other\n";
    return 2;
  }
  // Giving --out or --in-place alone is allowed and still takes the writing branch below, writing
  // the tags as read.
  if ((!sets.isEmpty() || !removes.isEmpty()) && outPath.isEmpty() && !inPlace) {
    err() << "iptc: --set and --remove need --out COPY or --in-place\n";
    return 2;
  }
  fileinfo::TImgData img;
  img.setLanguage(english ? fileinfo::TIPTCdata::kEnglish : fileinfo::TIPTCdata::kGerman);
  img.readFile(file);
  if (!outPath.isEmpty() || inPlace) {
    fileinfo::TIPTCdata* iptc = img.createIptc();
    for (const QString& s : sets) {
      // The split is at the first '=': "Keywords=sea" gives eq 8, name "Keywords", value "sea",
      // and "A=b=c" gives the value "b=c".
      const int eq = s.indexOf('=');
      const QString name = s.left(eq);
      // eq <= 0 is tested first, so "=x" (eq 0) and "abc" (eq -1) are refused without calling
      // setTag; nothing has been written yet at this point.
      if (eq <= 0 || iptc->setTag(name, s.mid(eq + 1)) < 0) {
        err() << "iptc: unknown tag in '" << s << "'\n";
        return 2;
      }
    }
    // Removals run only after every --set has been applied.
    for (const QString& r : removes) iptc->removeTag(r);
    if (inPlace) {
      const fileinfo::InPlaceWrite written = fileinfo::writeIptcInPlace(*iptc, file);
      if (!written.result) {
        err() << "iptc: " << written.result.error << "\n";
        return 2;
      }
      out() << "old file in the trash: " << written.trashedAs << '\n';
      return 0;
    }
    // The copy is read back before success is reported; a copy that does not
    // read back as written is removed.
    const auto result = fileinfo::writeCheckedIptcCopy(*iptc, file, outPath);
    if (!result) {
      err() << "iptc: " << result.error << "\n";
      return 2;
    }
    return 0;
  }
  const fileinfo::TIPTCdata* iptc = img.iptcData();
  if (json) {
    QJsonObject tags;
    if (iptc)
      for (const auto& e : iptc->tags()) fileinfo::insertKeepingRepeats(tags, e.name, e.data);
    out() << QJsonDocument(QJsonObject{{"file", file}, {"tags", tags}}).toJson(QJsonDocument::Indented);
    // The JSON is printed even when there are no tags; only the exit status, 1, tells that case
    // apart.
    return iptc && iptc->count() ? 0 : 1;
  }
  if (!iptc || iptc->count() == 0) {
    out() << (english ? " No IPTC info detected." : " Es wurde keine IPTC Information gefunden.") << '\n';
    return 1;
  }
  for (const auto& e : iptc->tags()) out() << e.name << " (" << e.desc << ") = " << e.data << '\n';
  return 0;
}

// The variable exists only so that registerCommand runs during static initialisation.
const bool registered =
    registerCommand({"iptc", "list a picture's IPTC tags or write a copy with changed tags", &runIptc});

}  // namespace
}  // namespace vantorim::cli
