/*
 * Converts between tick counts and calendar fields, and between those fields and month-first text
 * with a 12-hour clock. All field arithmetic passes through a day number: one helper turns a date
 * into days, its inverse splits ticks into date and time, and a constant shifts between the 1970
 * and year 1 origins. Parsing eats the text from the front piece by piece, then hands the numbers
 * to the same range-checked constructor other callers use. Nothing here reads a clock or converts
 * between time zones; the kind is only carried along.
 */
#include "platform/calendar.h"

#include <array>
#include <cctype>
#include <charconv>

namespace bf {

namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so the 399 makes a negative year round down to its 400-year
  // era and keeps yoe in 0..399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0. For 23 December: (153 * 9 + 2) / 5 = 275, plus 22, gives
  // 297.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Negative, as year 1 lies before 1970: subtracting it rebases a day number to year 1, adding it
// goes back.
constexpr std::int64_t kDaysBeforeYear1 = daysFromCivil(1, 1, 1);

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
  int hour;
  int minute;
  int second;
};

// Rounds down where plain division rounds toward zero: tick -1 belongs to day -1, at 23:59:59, not
// to day 0 with a negative time.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

constexpr Civil civilFromTicks(std::int64_t ticks) {
  const std::int64_t dayIndex = floorDiv(ticks, kTicksPerDay);
  const std::int64_t secondOfDay = (ticks - dayIndex * kTicksPerDay) / kTicksPerSecond;
  // Days since 1 March of year 0. Tick 0 gives 306, which the steps below turn into month 1, day
  // 1, year 1.
  std::int64_t z = dayIndex + kDaysBeforeYear1 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1 =
  // 145999, so the result stays 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
  return {y,
          m,
          d,
          static_cast<int>(secondOfDay / 3600),
          static_cast<int>(secondOfDay / 60 % 60),
          static_cast<int>(secondOfDay % 60)};
}

constexpr bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1..12, since it indexes the table unchecked.
constexpr int daysInMonth(int y, int m) {
  constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

// Reads 1 to maxDigits decimal digits (no sign) from the front of `s`.
std::optional<int> takeNumber(std::string_view& s, std::size_t maxDigits) {
  // Counts one digit past the limit so that an overlong run is refused, not split: "123" with a
  // limit of 2 fails. On failure `s` is left as it was.
  std::size_t n = 0;
  while (n < s.size() && n < maxDigits + 1 && std::isdigit(static_cast<unsigned char>(s[n])) != 0) ++n;
  if (n == 0 || n > maxDigits) return std::nullopt;
  int value = 0;
  std::from_chars(s.data(), s.data() + n, value);
  s.remove_prefix(n);
  return value;
}

bool take(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The minus sign does not count toward the width, which is a minimum: longer numbers are written
// whole.
void appendPadded(std::string& out, std::int64_t v, int width) {
  std::array<char, 24> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v < 0 ? -v : v);
  const auto len = static_cast<int>(end - buf.data());
  if (v < 0) out += '-';
  for (int i = len; i < width; ++i) out += '0';
  out.append(buf.data(), static_cast<std::size_t>(len));
}

}  // namespace

std::optional<DateTime> DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateKind kind) {
  // The month is checked first because daysInMonth relies on it.
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const std::int64_t days =
      daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDaysBeforeYear1;
  const std::int64_t seconds = days * 86'400 + hour * 3600 + minute * 60 + second;
  return DateTime{seconds * kTicksPerSecond, kind};
}

int DateTime::year() const { return static_cast<int>(civilFromTicks(ticks).year); }
int DateTime::month() const { return static_cast<int>(civilFromTicks(ticks).month); }
int DateTime::day() const { return static_cast<int>(civilFromTicks(ticks).day); }
int DateTime::hour() const { return civilFromTicks(ticks).hour; }
int DateTime::minute() const { return civilFromTicks(ticks).minute; }
int DateTime::second() const { return civilFromTicks(ticks).second; }

// Fractions of a second and the kind are not written, so text read back gives the whole second and
// whatever kind the reader passes.
std::string DateTime::toGeneralString() const {
  const Civil c = civilFromTicks(ticks);
  // Hours 0 and 12 both show as 12; 13 shows as 1.
  const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
  std::string out;
  out.reserve(24);
  appendPadded(out, c.month, 1);
  out += '/';
  appendPadded(out, c.day, 1);
  out += '/';
  appendPadded(out, c.year, 4);
  out += ' ';
  appendPadded(out, hour12, 1);
  out += ':';
  appendPadded(out, c.minute, 2);
  out += ':';
  appendPadded(out, c.second, 2);
  out += c.hour < 12 ? " AM" : " PM";
  return out;
}

std::optional<DateTime> DateTime::parseGeneral(std::string_view text, DateKind kind) {
  std::string_view s = trim(text);
  const auto month = takeNumber(s, 2);
  if (!month || !take(s, '/')) return std::nullopt;
  const auto day = takeNumber(s, 2);
  if (!day || !take(s, '/')) return std::nullopt;
  // A short year is taken literally: "26" is year 26.
  const auto year = takeNumber(s, 4);
  if (!year || !take(s, ' ')) return std::nullopt;
  auto hour = takeNumber(s, 2);
  if (!hour || !take(s, ':')) return std::nullopt;
  const auto minute = takeNumber(s, 2);
  if (!minute || !take(s, ':')) return std::nullopt;
  const auto second = takeNumber(s, 2);
  if (!second) return std::nullopt;

  // With nothing after the seconds the hour is read on the 24-hour clock, and fromCivil checks its
  // range.
  if (!s.empty()) {
    // 12-hour clock: " AM" or " PM", either case.
    if (s.size() != 3 || s[0] != ' ') return std::nullopt;
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
    const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(s[2])));
    if ((a != 'A' && a != 'P') || m != 'M') return std::nullopt;
    // Must come before the folding below, which would turn 13 AM into a valid 1. Folding maps 12
    // AM to 0, 12 PM to 12 and 1 PM to 13.
    if (*hour < 1 || *hour > 12) return std::nullopt;
    *hour = *hour % 12 + (a == 'P' ? 12 : 0);
  }
  // Dates that fit the pattern but do not exist, such as 2/30, are refused here.
  return fromCivil(*year, *month, *day, *hour, *minute, *second, kind);
}

}  // namespace bf
