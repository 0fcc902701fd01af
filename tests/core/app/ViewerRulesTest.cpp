// The viewer's page per extension, the picture fitting rule and the placement
// of the thumbnail pop-up.

#include "core/app/ViewerRules.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vantorim::app;

// The second field says whether a player is available. The same .mp3 opens on Movies with it and
// is Unsupported without it. A bare ".jpg" name and a dot in a folder name do not count as an
// extension.
TEST(ViewerRulesTest, PageChosenByExtensionWithoutRegardToCase) {
  struct Case {
    const char* path;
    bool player;
    ViewerPage page;
  };
  const Case cases[] = {
      {"/p/a.JPG", false, ViewerPage::Pictures},      {"/p/a.png", false, ViewerPage::Pictures},
      {"/p/a.Tiff", false, ViewerPage::Pictures},     {"/p/a.gif", false, ViewerPage::Unsupported},
      {"/p/a.mp3", true, ViewerPage::Movies},         {"/p/a.WAV", true, ViewerPage::Movies},
      {"/p/a.mp+", true, ViewerPage::Movies},         {"/p/a.mp3", false, ViewerPage::Unsupported},
      {"/p/a.pdf", false, ViewerPage::Document},      {"/p/a.HTML", false, ViewerPage::Text},
      {"/p/a.htm", false, ViewerPage::Text},          {"/p/a.txt", false, ViewerPage::Text},
      {"/p/a.doc", false, ViewerPage::Unsupported},   {"/p/noext", false, ViewerPage::Unsupported},
      {"/p/.jpg", false, ViewerPage::Unsupported},    {"/p.jpg/file", false, ViewerPage::Unsupported},
  };
  for (const Case& c : cases) EXPECT_EQ(viewerPageFor(QString::fromUtf8(c.path), c.player), c.page) << c.path;
}

TEST(ViewerRulesTest, ExtensionListsAreSortedAndLowerCase) {
  for (const QStringList* list : {&viewerPictureExtensions(), &viewerMovieExtensions(), &viewerWebExtensions()}) {
    EXPECT_TRUE(std::is_sorted(list->begin(), list->end()));
    for (const QString& e : *list) EXPECT_EQ(e, e.toLower());
  }
  // The picture list holds exactly 39 entries, and .gif, unlike the other image types, is not
  // among them.
  EXPECT_EQ(viewerPictureExtensions().size(), 39);
  EXPECT_FALSE(viewerPictureExtensions().contains(".gif"));
}

// The scale comes from the picture's longer side, with integer truncation. For example, 3000x2000
// into width 391 gives 2000*391/3000 = 260.67, which becomes 260 and overhangs the box's 257.
// Likewise 100x300 into height 257 gives 85.67, so 85. A square is fitted by height, and a picture
// that already fits is not scaled.
TEST(ViewerRulesTest, FitsTheLongerSideKeepingTheAspect) {
  struct Case {
    QSize picture, box, expected;
  };
  const Case cases[] = {
      {{3000, 2000}, {391, 257}, {391, 260}},   // width fitted, height overhangs
      {{1600, 1200}, {350, 350}, {350, 262}},
      {{1200, 1600}, {350, 350}, {262, 350}},
      {{200, 100}, {350, 350}, {200, 100}},     // fits: unscaled
      {{500, 500}, {391, 257}, {257, 257}},     // square: height fitted
      {{100, 300}, {391, 257}, {85, 257}},
      {{0, 0}, {391, 257}, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(fitLongerSide(c.picture, c.box), c.expected);
}

// Left placement is x = cursor.x - 119 - 30, and it is kept while it is not negative: 149 gives 0,
// whereas 140 would give -9 and so moves right to 140 + 30. Vertically, a cursor at 700 would
// reach 804, past 720, so y becomes 720 - 104 = 616.
TEST(ViewerRulesTest, ThumbPopupGoesBesideTheCursorAndStaysAboveTheWindowBottom) {
  const QRect window(100, 50, 1000, 700);  // bottom limit: 50 + 700 - 30 = 720
  const QSize popup(119, 104);
  struct Case {
    QPoint cursor, expected;
  };
  const Case cases[] = {
      {{500, 300}, {500 - 119 - 30, 300}},  // left of the cursor
      {{140, 300}, {170, 300}},             // no room on the left: right of it
      {{149, 300}, {0, 300}},               // exactly room on the left: left
      {{500, 700}, {351, 50 + 700 - 104 - 30}},
      {{500, 616}, {351, 616}},              // 616 + 104 - 50 = 670 = limit: stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thumbPopupPosition(c.cursor, popup, window), c.expected) << c.cursor.x() << "," << c.cursor.y();
  }
}

// The side is the shorter of width and height, centred along the longer one: (391 - 237) / 2 = 77
// and (500 - 200) / 2 = 150.
TEST(ViewerRulesTest, MovieDisplayIsACentredSquare) {
  EXPECT_EQ(movieDisplayRect({391, 237}), QRect(77, 0, 237, 237));
  EXPECT_EQ(movieDisplayRect({200, 500}), QRect(0, 150, 200, 200));
  EXPECT_EQ(movieDisplayRect({0, 0}), QRect(0, 0, 0, 0));
}

// Seconds are truncated, so 999 ms still shows 0:00. Minutes are not wrapped into hours (3600000
// ms shows 60:00), and a negative time shows as 0:00.
TEST(ViewerRulesTest, PlayTimeIsMinutesAndTwoDigitSeconds) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "0:00"}, {999, "0:00"}, {1000, "0:01"}, {59999, "0:59"}, {61500, "1:01"}, {3600000, "60:00"}, {-5, "0:00"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(playTimeText(ms), QString::fromLatin1(text)) << ms;
}
