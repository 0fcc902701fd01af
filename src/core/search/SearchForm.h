#pragma once
// The values of the search panel's controls and the criteria they give the
// search engine, kept apart from the widgets so the mapping can be tested.

#include "core/search/SearchCriteria.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>

namespace vantorim::search {

enum class SearchTimeKind { Created, Modified, Accessed };

struct SearchFormValues {
  QString fileName;       // masks separated by ";"
  QString containedText;  // empty: no content search
  bool caseSensitive = false;
  QString location;
  bool recursive = false;
  SearchTimeKind timeKind = SearchTimeKind::Created;
  std::optional<QDate> afterDate;
  std::optional<QTime> afterTime;
  std::optional<QDate> beforeDate;
  std::optional<QTime> beforeTime;
  bool readOnly = false;
  bool archive = false;
  bool hidden = false;
  bool system = false;
  bool directory = true;
  bool exactMatch = false;
  std::int64_t minKB = 0;  // 0: no bound
  std::int64_t maxKB = 0;  // 0: no bound
  TMetadataCriteria metadata;  // taken over as it is
};

// The criteria of a user search. Sizes are kept in 64 bits, so the largest
// kilobyte values stay exact; the "case sensitive" box, when checked, makes the
// content search compare bytes as they are.
TSearchCriteria criteriaFromForm(const SearchFormValues& form);

// One time bound from an optional date and an optional time of day: date plus
// time, a date alone, a time alone (below 1), or 0 for no bound.
double timeBound(const std::optional<QDate>& date, const std::optional<QTime>& time);

}  // namespace vantorim::search
