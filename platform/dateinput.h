#pragma once
// Dates and times as a lab types them into a date or time field, apart from
// the widget. Dates:
// "d.m.yyyy", "dd.mm.yyyy", "d.m.yy" (a two-digit year lies in the century
// of today), with or without leading zeros, or the digits alone
// ("15032027", "150327"). What is typed is the date taken, or it is refused:
// never turned into another date.
//
//   ReadTypedDate("1.1.27", today)              2027-01-01
//   ReadTypedDate("29.02.2027", today).refusal  kNoSuchDay
//   ShownDate(QDate(2027, 1, 1))                "01.01.2027"
//
// Times: "H:MM", "HH:MM", "H:MM:SS", "HH:MM:SS", each part with or without
// its leading zero, or the digits alone ("1430", "143010"). A time typed
// without seconds has the seconds 00: what is typed is the whole time.
//
//   ReadTypedTime("8:05")                       08:05:00
//   ReadTypedTime("25:00").refusal              kNoSuchTime
//   ShownTime(QTime(8, 5))                      "08:05:00"
#include <QDate>
#include <QString>
#include <QTime>

namespace platform {

// Why a typed date or time is refused.
enum class DateRefusal {
  kNone,
  kNotADate,     // not in one of the forms above
  kNoSuchDay,    // the form fits, but the calendar has no such day (31.04., month 13)
  kYearOutside,  // a real day, in a year the field does not take
  kNotATime,     // not in one of the forms of a time
  kNoSuchTime,   // the form fits, but no clock shows it (25:00, 12:60)
};

// Today by the program's clock (Now(), which tests may pin).
QDate Today();

struct TypedDate {
  QDate date;  // valid exactly when refusal is kNone
  DateRefusal refusal = DateRefusal::kNotADate;
};

// The years a field takes, both included.
struct YearRange {
  int first = 1000;
  int last = 9999;
  bool Holds(int year) const { return first <= year && year <= last; }
};

TypedDate ReadTypedDate(const QString& text, const QDate& today, YearRange years = {});

// "dd.MM.yyyy", as a date field shows its date.
QString ShownDate(const QDate& date);

// The parts of a shown date the arrow keys step.
enum class DatePart { kDay, kMonth, kYear };
// The part the cursor stands in: before the first dot the day, before the
// second the month, then the year.
DatePart DatePartAt(const QString& text, int cursor);
// One part stepped by `steps` without carrying into the next part: a day
// stays in its month, a month in its year (the day kept, or the month's
// last day), a year within the range (29 February becomes the 28th).
// Steps beyond a part's end stop there.
QDate StepDate(const QDate& date, DatePart part, int steps, YearRange years = {});

struct TypedTime {
  QTime time;  // valid exactly when refusal is kNone
  DateRefusal refusal = DateRefusal::kNotATime;
};

TypedTime ReadTypedTime(const QString& text);

// "HH:mm:ss", as a time field shows its time.
QString ShownTime(const QTime& time);

// The parts of a shown time the arrow keys step, found like a date's parts
// (at the colons).
enum class TimePart { kHour, kMinute, kSecond };
TimePart TimePartAt(const QString& text, int cursor);
// One part stepped without carrying: 23 hours stay 23, 59 minutes 59.
QTime StepTime(const QTime& time, TimePart part, int steps);

}  // namespace platform
