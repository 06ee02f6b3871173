#include "platform/dateinput.h"

#include <QRegularExpression>
#include <algorithm>

namespace platform {

namespace {

int Number(const QString& digits) { return digits.toInt(); }

// Day, month and year as typed; the year already in its century.
TypedDate Checked(int day, int month, int year, YearRange years) {
  const QDate date(year, month, day);
  if (!date.isValid()) return {QDate(), DateRefusal::kNoSuchDay};
  if (!years.Holds(year)) return {QDate(), DateRefusal::kYearOutside};
  return {date, DateRefusal::kNone};
}

}  // namespace

TypedDate ReadTypedDate(const QString& text, const QDate& today, YearRange years) {
  static const QRegularExpression dotted(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
  static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
  const QString typed = text.trimmed();
  QRegularExpressionMatch match = dotted.match(typed);
  if (!match.hasMatch()) match = digits.match(typed);
  if (!match.hasMatch()) return {};
  const QString yearText = match.captured(3);
  int year = Number(yearText);
  if (yearText.size() == 2) year += (today.isValid() ? today.year() : QDate::currentDate().year()) / 100 * 100;
  return Checked(Number(match.captured(1)), Number(match.captured(2)), year, years);
}

QString ShownDate(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

DatePart DatePartAt(const QString& text, int cursor) {
  const qsizetype first = text.indexOf(u'.');
  if (first < 0 || cursor <= first) return DatePart::kDay;
  const qsizetype second = text.indexOf(u'.', first + 1);
  if (second < 0 || cursor <= second) return DatePart::kMonth;
  return DatePart::kYear;
}

QDate StepDate(const QDate& date, DatePart part, int steps, YearRange years) {
  if (!date.isValid()) return date;
  int day = date.day(), month = date.month(), year = date.year();
  switch (part) {
    case DatePart::kDay: day = std::clamp(day + steps, 1, date.daysInMonth()); break;
    case DatePart::kMonth: month = std::clamp(month + steps, 1, 12); break;
    case DatePart::kYear: year = std::clamp(year + steps, years.first, years.last); break;
  }
  // A stored date outside the range: its year steps into the range first.
  if (!years.Holds(year)) return date;
  day = std::min(day, QDate(year, month, 1).daysInMonth());
  return QDate(year, month, day);
}

}  // namespace platform
