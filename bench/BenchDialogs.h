#pragma once
// The dialog service of the benchmarks: every message box gets `answer`, every
// name question `name` (cancelled while it is empty), no folder is chosen.

#include "gui/common/DialogService.h"

#include <QString>

namespace vantorim::bench {

class AnsweringDialogs : public common::DialogService {
public:
  int answer = common::mrYes;
  QString name;

  int messageDlg(const QString&, common::TMsgDlgType, common::TMsgDlgButtons, common::TLanguage, int, int, int,
                 const QString&) override {
    return answer;
  }
  bool inputQuery(const QString&, const QString&, QString& value, common::TLanguage) override {
    if (name.isEmpty()) return false;
    value = name;
    return true;
  }
  int selectDirectory(QString&, const QString&, const QString&, common::TLanguage) override { return common::mrAbort; }  common::ConflictReply askConflict(const common::ConflictQuestion&, common::TLanguage) override { return {}; }
};

}  // namespace vantorim::bench
