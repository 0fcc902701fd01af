#include "core/search/SearchForm.h"

#include <gtest/gtest.h>

using namespace vantorim::search;

TEST(SearchForm, StartValuesGiveFoldersOnlyNoBoundsAndIgnoredCase) {
  SearchFormValues form;
  form.fileName = "*.txt";
  form.location = "/data/";
  const TSearchCriteria c = criteriaFromForm(form);
  EXPECT_EQ(c.Files.FileName, "*.txt");
  EXPECT_EQ(c.Files.Location, "/data/");
  EXPECT_FALSE(c.Files.Subfolders);
  EXPECT_EQ(c.Attribute.Attributes, std::uint32_t(ffDirectory));
  EXPECT_FALSE(c.Attribute.ExactMatch);
  EXPECT_TRUE(c.Content.Phrase.isEmpty());
  EXPECT_TRUE(c.Content.IgnoreCase);
  EXPECT_FALSE(c.Content.WholeWord);
  EXPECT_EQ(c.Size.Min, 0u);
  EXPECT_EQ(c.Size.Max, 0u);
  const TDateTimeCriteria none;
  EXPECT_EQ(c.TimeStamp.CreatedBefore, none.CreatedBefore);
  EXPECT_EQ(c.TimeStamp.CreatedAfter, 0);
  EXPECT_EQ(c.TimeStamp.ModifiedAfter, 0);
  EXPECT_EQ(c.TimeStamp.AccessedBefore, 0);
}

TEST(SearchForm, EachAttributeBoxSetsItsBit) {
  struct Case {
    bool SearchFormValues::*box;
    std::uint32_t bit;
  };
  const Case cases[] = {{&SearchFormValues::readOnly, ffReadonly}, {&SearchFormValues::archive, ffArchive},
                        {&SearchFormValues::hidden, ffHidden},     {&SearchFormValues::system, ffSystem},
                        {&SearchFormValues::directory, ffDirectory}};
  for (const Case& k : cases) {
    SearchFormValues form;
    form.directory = false;
    form.*k.box = true;
    EXPECT_EQ(criteriaFromForm(form).Attribute.Attributes, k.bit);
  }
  SearchFormValues all;
  all.readOnly = all.archive = all.hidden = all.system = true;
  all.exactMatch = true;
  const TSearchCriteria c = criteriaFromForm(all);
  EXPECT_EQ(c.Attribute.Attributes, std::uint32_t(ffReadonly | ffArchive | ffHidden | ffSystem | ffDirectory));
  EXPECT_TRUE(c.Attribute.ExactMatch);
}

TEST(SearchForm, SizesInKilobytesKeepTheLargestValueExact) {
  SearchFormValues form;
  form.minKB = 10;
  EXPECT_EQ(criteriaFromForm(form).Size.Min, 10240u);
  EXPECT_EQ(criteriaFromForm(form).Size.Max, 0u);
  form.maxKB = 2147483647;
  EXPECT_EQ(criteriaFromForm(form).Size.Max, 2147483647ull * 1024ull);
}

TEST(SearchForm, CaseSensitiveBoxAndPhrase) {
  SearchFormValues form;
  form.containedText = "abc";
  form.caseSensitive = true;
  TSearchCriteria c = criteriaFromForm(form);
  EXPECT_EQ(c.Content.Phrase, "abc");
  EXPECT_FALSE(c.Content.IgnoreCase);
  form.caseSensitive = false;
  EXPECT_TRUE(criteriaFromForm(form).Content.IgnoreCase);
}

TEST(SearchForm, TimeBoundsGoToThePairTheRadioGroupChooses) {
  const QDate day(2024, 3, 15);
  const QTime noon(12, 0);
  struct Case {
    SearchTimeKind kind;
    double TDateTimeCriteria::*before;
    double TDateTimeCriteria::*after;
  };
  const Case cases[] = {
      {SearchTimeKind::Created, &TDateTimeCriteria::CreatedBefore, &TDateTimeCriteria::CreatedAfter},
      {SearchTimeKind::Modified, &TDateTimeCriteria::ModifiedBefore, &TDateTimeCriteria::ModifiedAfter},
      {SearchTimeKind::Accessed, &TDateTimeCriteria::AccessedBefore, &TDateTimeCriteria::AccessedAfter},
  };
  for (const Case& k : cases) {
    SearchFormValues form;
    form.timeKind = k.kind;
    form.afterDate = day;
    form.beforeDate = day.addDays(1);
    form.beforeTime = noon;
    const TDateTimeCriteria t = criteriaFromForm(form).TimeStamp;
    EXPECT_EQ(t.*k.after, dateNumber(day));
    EXPECT_DOUBLE_EQ(t.*k.before, dateNumber(day.addDays(1)) + 0.5);
    int bounds = 0;
    for (double v : {t.CreatedBefore, t.CreatedAfter, t.ModifiedBefore, t.ModifiedAfter, t.AccessedBefore,
                     t.AccessedAfter})
      bounds += v != 0 ? 1 : 0;
    EXPECT_EQ(bounds, 2);
  }
}

TEST(SearchForm, TimeBoundForms) {
  const QDate day(2024, 3, 15);
  EXPECT_EQ(timeBound(std::nullopt, std::nullopt), 0);
  EXPECT_EQ(timeBound(day, std::nullopt), dateNumber(day));
  EXPECT_DOUBLE_EQ(timeBound(std::nullopt, QTime(6, 0)), 0.25);  // time only: below 1
  EXPECT_LT(timeBound(std::nullopt, QTime(23, 59)), 1.0);
  EXPECT_DOUBLE_EQ(timeBound(day, QTime(18, 0)), dateNumber(day) + 0.75);
}
