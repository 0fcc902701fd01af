// The two commands of the main window that reach outside the program: the
// help pages and the uninstall.

#include "gui/app/FormHaupt.h"

#include "core/app/Uninstall.h"
#include "core/platform/DataFolder.h"
#include "core/platform/DefaultApplication.h"
#include "core/platform/NativePath.h"
#include "gui/common/DialogService.h"
#include "gui/common/WorkerRun.h"
#include "gui/viewer/HelpWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vantorim::gui {

void TFormHaupt::showHelp() {
  // English picks Vantorim_Help.html and every other language picks Vantorim_Hilfe.html. The name
  // is appended directly to dataFolder().
  const QString file = platform::dataFolder() + (app::AppLanguage == app::lgEnglish
                                                     ? QStringLiteral("Vantorim_Help.html")
                                                     : QStringLiteral("Vantorim_Hilfe.html"));
  if (!QFileInfo::exists(file)) {
    common::LangMessageDlg(T("The help file could not be found:") + QStringLiteral("\n") + file, common::mtInformation,
                           {common::mbOK}, app::AppLanguage);
    return;
  }
  // browser stays false unless the check reports a default application for text/html.
  bool browser = false;
  common::runOffUiThread([&browser] { browser = platform::hasDefaultApplication(QStringLiteral("text/html")); },
                         [] {});
  // When there is no browser, or openUrl fails, the program's own help window is used instead.
  if (browser && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
  // m_helpWindow is a QPointer, so it becomes null once the window is destroyed, and qobject_cast
  // also yields null for another widget type. In either case a new window parented to this form is
  // made and stored.
  auto* window = qobject_cast<viewer::HelpWindow*>(m_helpWindow.data());
  if (!window) {
    window = new viewer::HelpWindow(this);
    m_helpWindow = window;
  }
  window->showPage(file);
  // Showing, raising and activating bring an already open help window to the front with the new
  // page.
  window->show();
  window->raise();
  window->activateWindow();
}

void TFormHaupt::uninstallProgram() {
  // Any answer other than Yes ends the uninstall before anything is planned.
  if (common::LangMessageDlg(T("Do you really want to uninstall the program ?"), common::mtConfirmation,
                             {common::mbYes, common::mbNo}, app::AppLanguage) != common::mrYes)
    return;
  app::UninstallPlan plan;
  common::runOffUiThread([&plan] { plan = app::planUninstall(app::currentProgramLocation()); }, [] {});
  // The user's own files in the working folder stay unless the user says otherwise.
  if (!plan.optionalFiles.isEmpty()) {
    // The folder named in the question is taken from the first optional file's location.
    const QString folder = QFileInfo(plan.optionalFiles.first()).absolutePath();
    const QString question =
        T("Your own files in the working folder (%1 files: folder trees, renaming libraries, lists, logs) are "
          "kept.\nRemove them as well?")
            .arg(plan.optionalFiles.size());
    const bool remove = common::LangMessageDlg(question + QStringLiteral("\n") + platform::displayPath(folder),
                                               common::mtConfirmation, {common::mbYes, common::mbNo},
                                               app::AppLanguage) == common::mrYes;
    // The user's answer is recorded in the plan before the script is written from it.
    app::chooseUserFiles(plan, remove);
  }
  // The script first: when it cannot be written nothing is changed yet.
  const app::UninstallStart script = app::writeUninstallScript(plan);
  if (!script.ok) {
    common::LangMessageDlg(T("The program could not be uninstalled:") + QStringLiteral("\n") + script.error,
                           common::mtError, {common::mbOK}, app::AppLanguage);
    return;
  }
  app::SettingsStore store;
  // The settings key is deleted only after the script exists. If deletion fails, the script is
  // discarded, so nothing has been removed.
  if (!store.deleteKey()) {
    app::discardUninstallScript(script.scriptFile);
    common::LangMessageDlg(T("The program could not be uninstalled:") + QStringLiteral("\n") + store.lastError(),
                           common::mtError, {common::mbOK}, app::AppLanguage);
    return;
  }
  // A non-empty string is the launch error message.
  const QString failed = app::launchUninstallScript(script.scriptFile);
  if (!failed.isEmpty()) {
    common::LangMessageDlg(T("The program could not be uninstalled:") + QStringLiteral("\n") + failed,
                           common::mtError, {common::mbOK}, app::AppLanguage);
    return;
  }
  // At most one of these messages is shown, in this order: package-manager install, program files
  // kept, changed files.
  if (plan.programLeftToPackageManager) {
    common::LangMessageDlg(T("Your settings and data are removed. The program itself was installed by the package "
                             "manager; remove the package \"vantorim\" with it."),
                           common::mtInformation, {common::mbOK}, app::AppLanguage);
  } else if (plan.programFilesKept()) {
    // Without a record of what was installed nothing beside the program is
    // known to be its own: its files stay.
    QString text = T("Your settings and data are removed. No record of the installed files was found, so the "
                     "program's files stay; delete them yourself:") +
                   QStringLiteral("\n") + platform::displayPath(QCoreApplication::applicationDirPath());
    if (!plan.manifestError.isEmpty()) text += QStringLiteral("\n\n") + plan.manifestError;
    common::LangMessageDlg(text, common::mtInformation, {common::mbOK}, app::AppLanguage);
  } else if (!plan.changedFiles.isEmpty()) {
    QStringList shown;
    // At most 20 changed files are listed, followed by "..." when there are more. For example, 25
    // files give 20 lines and then "...".
    for (const QString& f : plan.changedFiles.mid(0, 20)) shown << platform::displayPath(f);
    if (plan.changedFiles.size() > 20) shown << QStringLiteral("...");
    common::LangMessageDlg(T("These files were changed since the installation and are kept:") + QStringLiteral("\n") +
                               shown.join(QLatin1Char('\n')),
                           common::mtInformation, {common::mbOK}, app::AppLanguage);
  }
  // The flag is set before close(), so it is already true while the window closes.
  m_uninstalling = true;
  // An open help window is closed before the main window.
  if (m_helpWindow) m_helpWindow->close();
  close();
}

}  // namespace vantorim::gui
