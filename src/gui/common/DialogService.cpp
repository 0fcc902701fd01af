/*
 * Routes the panels' dialog functions to the installed service or to the real Qt dialogs. Message
 * texts first pass through translateSystemReasons into the requested language.
 */
#include "gui/common/DialogService.h"

#include "gui/common/LangDialogs.h"
#include "gui/common/SystemErrorText.h"

namespace vantorim::common {

namespace {
DialogService* g_service = nullptr;
}

DialogService& dialogService() {
  // The real service is built on the first call and kept until exit; an installed service takes
  // precedence while g_service is non-null.
  static QtDialogService real;
  return g_service ? *g_service : real;
}

// Only the pointer is stored, so the installed service must stay alive until it is replaced or
// reset to nullptr.
void setDialogService(DialogService* service) { g_service = service; }

int LangMessageDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                   TLanguage language, int helpContext) {
  // System reasons come from the core in English; the window shows them in its language.
  return dialogService().messageDlg(translateSystemReasons(msg, language), type, buttons, language, helpContext,
                                    -1, -1, {});
}

int LangMessageDlgPos(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons,
                      const QString& helpFile, int y, int x, TLanguage language, int helpContext) {
  // LangMessageDlgPos takes y before x, while messageDlg takes x before y; the arguments are
  // swapped here on purpose.
  return dialogService().messageDlg(translateSystemReasons(msg, language), type, buttons, language, helpContext, x,
                                    y, helpFile);
}

bool LangInputQuery(const QString& caption, const QString& prompt, QString& value,
                    TLanguage language) {
  // Input and folder dialogs pass through unchanged; only message texts get their system reasons
  // translated.
  return dialogService().inputQuery(caption, prompt, value, language);
}

int LangSelectDirectory(QString& folder, const QString& caption, const QString& prompt,
                        TLanguage language) {
  return dialogService().selectDirectory(folder, caption, prompt, language);
}

ConflictReply LangAskConflict(const ConflictQuestion& question, TLanguage language) {
  return dialogService().askConflict(question, language);
}

}  // namespace vantorim::common
