#include "rating/indicator_parameters.h"

#include "common/app_state.h"
#include "common/platform.h"
#include "store/archives.h"
#include "store/error_report.h"

namespace quarvel {
namespace {

constexpr const char* kIndicatorKey = "1";
constexpr int kLoadPosition = 2380;
constexpr int kRereadPosition = 2384;

// LoadIndicatorSet refuses a set whose values do not convert, so a 0 here
// stands only for a set never read.
FixedPoint4 Fixed(double value) {
  return FixedPoint4::FromStoredDouble(value).value_or(FixedPoint4());
}

bool Convertible(const IndicatorRecord& set) {
  for (int i = 1; i <= kIndicatorCount; ++i) {
    if (!FixedPoint4::FromStoredDouble(set.StandardValue[i]) ||
        !FixedPoint4::FromStoredDouble(set.Weight[i])) {
      return false;
    }
  }
  return true;
}

// The first failing check's message, or nullptr when the rows can be stored.
const char* FirstFailure(const IndicatorRows& rows) {
  if (WeightSum(rows) != FixedPoint4::FromRaw(FixedPoint4::kScale)) {
    Beep();
    return "La somma dei coefficienti deve essere uguale ad 1";
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    if (rows[i].included && rows[i].standardValue.IsZero()) return "Non è stato inserito un valore";
  }
  for (int i = 1; i <= kIndicatorCount; ++i) {
    if (rows[i].included && rows[i].weight.IsZero()) return "Non è stato inserito un coefficiente";
  }
  return nullptr;
}

}  // namespace

bool LoadIndicatorSet(IndicatorRecord& set) {
  OpenIndicators();
  Status read = State().LastStatus;
  if (read == status::kOk) {
    IndicatorRecord readSet = set;
    read = GetRecord(State().Handles.Indicators, kPrimaryIndex, kReadByKey, kIndicatorKey, readSet);
    // Values no fixed-point number holds were not written by this program.
    if (read == status::kOk && !Convertible(readSet)) read = status::kDamagedRecord;
    if (read == status::kOk) set = readSet;
    State().LastStatus = read;
    ReportArchiveError(archive_operation::kRead, archive_code::kIndicators, kLoadPosition);
  }
  CloseIndicators();
  return read == status::kOk;
}

IndicatorRows RowsOf(const IndicatorRecord& set) {
  IndicatorRows rows;
  for (int i = 1; i <= kIndicatorCount; ++i) rows[i] = RowAfterTick(set, i, set.Included[i] == 1);
  return rows;
}

IndicatorRow RowAfterTick(const IndicatorRecord& stored, int index, bool included) {
  if (!included) return {};
  return {Fixed(stored.StandardValue[index]), Fixed(stored.Weight[index]), true};
}

FixedPoint4 WeightSum(const IndicatorRows& rows) {
  FixedPoint4 sum;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    // Fifteen values of a numeric field cannot overflow; keep the sum if they did.
    sum = sum.Plus(rows[i].weight).value_or(sum);
  }
  return sum;
}

bool StoreIndicatorSet(const IndicatorRows& rows) {
  if (const char* failure = FirstFailure(rows)) {
    ShowMessage(failure, message_style::kWarning, "");
    return false;
  }
  AppState& state = State();
  IndicatorRecord stored;
  OpenIndicators();
  if (state.LastStatus != status::kOk) return false;
  // The formula and description texts are kept as stored: without them the
  // set is not written at all, rather than written with empty texts.
  GetRecord(state.Handles.Indicators, kPrimaryIndex, kReadByKey, kIndicatorKey, stored);
  ReportArchiveError(archive_operation::kRead, archive_code::kIndicators, kRereadPosition);
  if (state.LastStatus != status::kOk) {
    CloseIndicators();
    return false;
  }

  IndicatorRecord written;
  for (int i = 1; i <= kIndicatorCount; ++i) {
    written.FormulaText[i] = stored.FormulaText[i];
    written.Description[i] = stored.Description[i];
    if (!rows[i].included) continue;  // an excluded row is stored as 0, 0, not included
    written.StandardValue[i] = rows[i].standardValue.ToDouble();
    written.Weight[i] = rows[i].weight.ToDouble();
    written.Included[i] = 1;
  }
  PutRecord(state.Handles.Indicators, kIndicatorKey, written, kPutStore);
  ReportArchiveError(archive_operation::kWrite, archive_code::kIndicators, 2385);
  const Status result = state.LastStatus;
  CloseIndicators();
  return result == status::kOk;
}

}  // namespace quarvel
