/*
 * Builds the search engine's criteria from the search panel's values. criteriaFromForm copies the
 * texts, flags and metadata unchanged, builds the attribute bits from the check boxes, turns
 * kilobytes into bytes, and puts one pair of time bounds on the kind of time chosen.
 */
#include "core/search/SearchForm.h"

namespace vantorim::search {

// A valid date adds its whole day number and a valid time adds its fraction of a day. So a date
// alone gives a whole number, a time alone gives a value below 1, and neither gives 0, which means
// no bound.
double timeBound(const std::optional<QDate>& date, const std::optional<QTime>& time) {
  double value = 0;
  if (date && date->isValid()) value += dateNumber(*date);
  if (time && time->isValid()) value += timeNumber(*time);
  return value;
}

TSearchCriteria criteriaFromForm(const SearchFormValues& form) {
  TSearchCriteria c;
  c.Files.FileName = form.fileName;
  c.Files.Location = form.location;
  c.Files.Subfolders = form.recursive;
  c.Content.Phrase = form.containedText;
  c.Content.IgnoreCase = !form.caseSensitive;
  // The form holds no whole-word value, so the content search always matches inside words.
  c.Content.WholeWord = false;
  c.Metadata = form.metadata;

  std::uint32_t attributes = 0;
  if (form.readOnly) attributes |= ffReadonly;
  if (form.archive) attributes |= ffArchive;
  if (form.hidden) attributes |= ffHidden;
  if (form.system) attributes |= ffSystem;
  if (form.directory) attributes |= ffDirectory;
  c.Attribute.Attributes = attributes;
  c.Attribute.ExactMatch = form.exactMatch;

  // A kilobyte count of 0 or less gives 0, which means no bound. The product is taken in 64 bits,
  // so 3 KB gives 3072 bytes.
  c.Size.Min = form.minKB > 0 ? std::uint64_t(form.minKB) * 1024u : 0;
  c.Size.Max = form.maxKB > 0 ? std::uint64_t(form.maxKB) * 1024u : 0;

  // Only the two fields of the chosen time kind are set; the other four stay 0 and test nothing.
  c.TimeStamp = TDateTimeCriteria{};
  const double before = timeBound(form.beforeDate, form.beforeTime);
  const double after = timeBound(form.afterDate, form.afterTime);
  switch (form.timeKind) {
    case SearchTimeKind::Created:
      c.TimeStamp.CreatedBefore = before;
      c.TimeStamp.CreatedAfter = after;
      break;
    case SearchTimeKind::Modified:
      c.TimeStamp.ModifiedBefore = before;
      c.TimeStamp.ModifiedAfter = after;
      break;
    case SearchTimeKind::Accessed:
      c.TimeStamp.AccessedBefore = before;
      c.TimeStamp.AccessedAfter = after;
      break;
  }
  return c;
}

}  // namespace vantorim::search
