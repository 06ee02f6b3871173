/*
 * Reads dates and times as typed, shows them in a fixed format, and finds which part of a shown
 * text the cursor stands in. It can also step that part up or down within fixed limits. Reading
 * returns an invalid value together with the reason for the refusal. A two-digit year is placed in
 * the century of a given or the current date, and dates are checked against a YearRange both when
 * read and when stepped.
 */
#include "platform/dateinput.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

#include "platform/datetime.h"

namespace platform {

// Now() is taken as seconds since the epoch and converted in local time.
QDate Today() { return QDateTime::fromSecsSinceEpoch(Now()).date(); }

namespace {

// An empty capture, such as missing seconds, gives 0.
int Number(const QString& digits) { return digits.toInt(); }

// Which of three parts, split by `separator`, the cursor stands in: 0 up to
// the first separator, 1 up to the second, then 2.
int PartAt(const QString& text, int cursor, QChar separator) {
  // For "12.03.2024" the dots are at indexes 2 and 5, so cursor 2 gives 0, cursor 3 gives 1 and
  // cursor 6 gives 2.
  const qsizetype first = text.indexOf(separator);
  if (first < 0 || cursor <= first) return 0;
  const qsizetype second = text.indexOf(separator, first + 1);
  if (second < 0 || cursor <= second) return 1;
  return 2;
}

// Day, month and year as typed; the year already in its century.
TypedDate Checked(int day, int month, int year, YearRange years) {
  // QDate rejects an impossible day such as 31.04 before the range is checked, so such a day is
  // always reported as kNoSuchDay.
  const QDate date(year, month, day);
  if (!date.isValid()) return {QDate(), DateRefusal::kNoSuchDay};
  if (!years.Holds(year)) return {QDate(), DateRefusal::kYearOutside};
  return {date, DateRefusal::kNone};
}

}  // namespace

TypedDate ReadTypedDate(const QString& text, const QDate& today, YearRange years) {
  // The dotted form takes one or two digits for day and month; the plain digit form needs exactly
  // two of each, as "010324" or "01032024". A three-digit year matches neither form.
  static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
  static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
  const QString typed = text.trimmed();
  QRegularExpressionMatch match = dotted.match(typed);
  if (!match.hasMatch()) match = digits.match(typed);
  if (!match.hasMatch()) return {};
  const QString yearText = match.captured(3);
  int year = Number(yearText);
  // The year is year / 100 * 100 of today, so in any year from 2000 to 2099 "99" gives 2099, never
  // 1999.
  if (yearText.size() == 2) year += (today.isValid() ? today : Today()).year() / 100 * 100;
  return Checked(Number(match.captured(1)), Number(match.captured(2)), year, years);
}

QString ShownDate(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

DatePart DatePartAt(const QString& text, int cursor) {
  return static_cast<DatePart>(PartAt(text, cursor, u'.'));
}

QDate StepDate(const QDate& date, DatePart part, int steps, YearRange years) {
  if (!date.isValid()) return date;
  int day = date.day(), month = date.month(), year = date.year();
  switch (part) {
    // The day stays within the current month and does not wrap into the next one; month and year
    // are clamped the same way.
    case DatePart::kDay: day = std::clamp(day + steps, 1, date.daysInMonth()); break;
    case DatePart::kMonth: month = std::clamp(month + steps, 1, 12); break;
    case DatePart::kYear: year = std::clamp(year + steps, years.first, years.last); break;
  }
  // A stored date outside the range: its year steps into the range first.
  if (!years.Holds(year)) return date;
  // After a month or year step the day shrinks to fit, so 31.01 stepped one month forward becomes
  // the last day of February.
  day = std::min(day, QDate(year, month, 1).daysInMonth());
  return QDate(year, month, day);
}

TypedTime ReadTypedTime(const QString& text) {
  // Hours and minutes take one or two digits, seconds are optional; the digit form needs four or
  // six digits.
  static const QRegularExpression colons(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
  static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})?$"));
  const QString typed = text.trimmed();
  QRegularExpressionMatch match = colons.match(typed);
  if (!match.hasMatch()) match = digits.match(typed);
  if (!match.hasMatch()) return {};
  const int hour = Number(match.captured(1)), minute = Number(match.captured(2)), second = Number(match.captured(3));
  // Only the upper bounds need checking, since the patterns admit no sign.
  if (hour > 23 || minute > 59 || second > 59) return {QTime(), DateRefusal::kNoSuchTime};
  return {QTime(hour, minute, second), DateRefusal::kNone};
}

QString ShownTime(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

TimePart TimePartAt(const QString& text, int cursor) {
  return static_cast<TimePart>(PartAt(text, cursor, u':'));
}

QTime StepTime(const QTime& time, TimePart part, int steps) {
  if (!time.isValid()) return time;
  int hour = time.hour(), minute = time.minute(), second = time.second();
  switch (part) {
    // At 23 a further step stays at 23; no part wraps or carries into the next.
    case TimePart::kHour: hour = std::clamp(hour + steps, 0, 23); break;
    case TimePart::kMinute: minute = std::clamp(minute + steps, 0, 59); break;
    case TimePart::kSecond: second = std::clamp(second + steps, 0, 59); break;
  }
  return QTime(hour, minute, second);
}

}  // namespace platform
