#include "core/common/JsonText.h"
#include "core/platform/NativePath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using vantorim::common::toJsonText;

// Ordinary documents come out exactly as QJsonDocument writes them.
TEST(JsonText, LaidOutAsQtLaysItOut) {
  const QJsonObject o{{"b", 1.5},
                      {"a", QJsonArray{1, 2e20, 0.1, true, QJsonValue()}},
                      {"e", QJsonObject{}},
                      {"f", QJsonArray{}},
                      {"s", "tab\t \"quote\" back\\slash \x01 caf\u00e9 \U0001F600 /"}};
  EXPECT_EQ(toJsonText(o), QJsonDocument(o).toJson(QJsonDocument::Indented));
  EXPECT_EQ(toJsonText(o, false), QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A name byte that is not UTF-8 becomes \udcXX and reads back into the same byte.
TEST(JsonText, NameBytesRoundTrip) {
  const QByteArray bytes("/tmp/caf\xe9/\xff\xfe.txt");
  const QString path = vantorim::platform::pathFromNative(bytes);
  const QByteArray text = toJsonText(QJsonObject{{"path", path}}, false);
  EXPECT_EQ(text, QByteArray("{\"path\":\"/tmp/caf\\udce9/\\udcff\\udcfe.txt\"}"));
  const QString back = QJsonDocument::fromJson(text).object()["path"].toString();
  EXPECT_EQ(vantorim::platform::nativePath(back), bytes);
}
