/*
 * Implements the shared number and text helpers. leadingAmountRaw reads an amount into
 * ten-thousandths held in a 128-bit integer, using the cached regional marks, and the result is
 * wrapped as runtime::Currency. The integer readers round that amount and check the 32-bit range,
 * and every range failure throws run-time error 6. ValueToAmount takes integers and short doubles
 * directly, without going through text. The remaining helpers are self-contained text operations,
 * a reversible XOR-and-hex transformation sharing one key, and the Spanish error text and dialog.
 */
#include "utility.h"

#include <QStringDecoder>
#include <cmath>
#include <limits>

#include "dialogs.h"
#include "regional_settings.h"
#include "variant_util.h"

namespace maker {
namespace {

bool isAsciiDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}
bool isBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

[[noreturn]] void overflow() {
  throw runtime::RuntimeError(kOverflow, QStringLiteral("Overflow"));
}

// Raw currency (ten-thousandths) of the leading number of the text. Read in one pass without
// building strings: every amount of every listed row comes through here.
std::int64_t leadingAmountRaw(const QString &text) {
  const RegionalMarks marks = CurrentRegionalMarks();
  const QChar dec = marks.decimal;
  const QChar group = marks.group;

  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && isBlank(text[i])) ++i;
  bool negative = false;
  // Only one sign is taken, and "+" leaves the value positive. A sign with no digits after it
  // reads as 0.
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';

  // The regional decimal character counts only when it shows inside the number; "." always can.
  qsizetype end = i;
  bool decInside = false;
  while (end < n &&
         (isAsciiDigit(text[end]) || text[end] == u'.' || text[end] == dec || text[end] == group)) {
    decInside = decInside || text[end] == dec;
    ++end;
  }
  // Under a "," decimal and "." group, "12.5" holds no comma, so the point becomes "." and the
  // group test below, which excludes the point, lets "." act as the decimal point: 12.5.
  const QChar point = (dec != u'.' && decInside) ? dec : QChar(u'.');

  // The whole part's digits after its leading zeros, and the fraction's first five digits and
  // whether any digit after the fifth is not zero: all the rounding below needs.
  int wholeDigits = 0;
  bool anyWhole = false;
  __int128 whole = 0;
  int fracDigits = 0;
  int firstFour = 0;
  int fifth = 0;
  bool beyondFifth = false;
  bool seenPoint = false;
  for (qsizetype j = i; j < end; ++j) {
    const QChar c = text[j];
    if (isAsciiDigit(c)) {
      const int digit = c.unicode() - u'0';
      if (seenPoint) {
        if (fracDigits < 4)
          firstFour = firstFour * 10 + digit;
        else if (fracDigits == 4)
          fifth = digit;
        else if (digit != 0)
          beyondFifth = true;
        ++fracDigits;
      } else {
        anyWhole = true;
        // Leading zeros are not counted, so "000012" has two whole digits. Digits past the
        // fifteenth still count toward the overflow test but are not accumulated.
        if (wholeDigits > 0 || digit != 0) {
          if (++wholeDigits <= 15) whole = whole * 10 + digit;
        }
      }
    } else if (c == point && !seenPoint) {
      seenPoint = true;
    } else if (c == group && c != point && !seenPoint && j + 1 < end && isAsciiDigit(text[j + 1]) &&
               anyWhole) {
      // A group mark is skipped only after a whole digit, before another digit and before the
      // point. So "1,234" under a "." decimal gives 1234, while ",5" or "1,,2" stop at the first
      // comma.
      continue;
    } else {
      // Any other character ends the number, including a second point: "1.2.3" reads as 1.2.
      break;
    }
  }
  if (wholeDigits > 15) overflow();  // beyond 922,337,203,685,477

  // Pads the fraction to four digits: ".5" gives firstFour 5000, that is 0.5 in ten-thousandths.
  for (int k = fracDigits; k < 4; ++k) firstFour *= 10;
  __int128 raw = whole * runtime::Currency::Scale + firstFour;
  if (fracDigits > 4) {
    // Round the rest half to even: above half, or exactly half with an odd last kept digit.
    const bool half = fifth == 5;
    const bool beyondHalf = fifth > 5 || (half && beyondFifth);
    // For example, 0.00005 has firstFour 0 and fifth 5 with nothing beyond; raw 0 is even, so it
    // stays 0. With 0.00015, raw 1 is odd and becomes 2.
    if (beyondHalf || (half && raw % 2 != 0)) ++raw;
  }
  // The sign is applied after rounding, so rounding is symmetric: "-0.00015" gives -2
  // ten-thousandths.
  if (negative) raw = -raw;
  if (raw > std::numeric_limits<std::int64_t>::max() || raw < std::numeric_limits<std::int64_t>::min())
    overflow();
  return static_cast<std::int64_t>(raw);
}

// The amount rounded half to even to a whole number, which must fit 32 bits.
int wholeOf(runtime::Currency amount) {
  const std::int64_t whole = amount.rounded(0).raw() / runtime::Currency::Scale;
  if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) overflow();
  return static_cast<int>(whole);
}

const QByteArray &encodingKey() {
  static const QByteArray key("Orbitex2");
  return key;
}

}  // namespace

QVariant FieldValue(const QVariant &value) {
  // Null and Empty become an empty QString rather than an invalid QVariant, so callers can use the
  // result as text.
  if (runtime::IsNull(value) || runtime::IsEmpty(value)) return QString();
  return value;
}

runtime::Currency TextToAmount(const QString &text) {
  return runtime::Currency::fromRaw(leadingAmountRaw(text));
}

runtime::Currency ValueToAmount(const QVariant &value) {
  constexpr qlonglong kMostWhole = std::numeric_limits<std::int64_t>::max() / runtime::Currency::Scale;
  // Integers whose scaled value would pass the 64-bit range fall through to the text reading,
  // which raises overflow for them.
  if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
    const qlonglong n = value.toLongLong();
    if (n >= -kMostWhole && n <= kMostWhole) return runtime::Currency::fromRaw(n * runtime::Currency::Scale);
  }
  if (value.typeId() == QMetaType::Double) {
    // Below 1e11 two numbers of at most four decimals are never the same double, so the shortest
    // digits of one that reads back from a whole number of ten-thousandths are those of that number.
    const double d = *static_cast<const double *>(value.constData());
    const double magnitude = std::fabs(d);
    if (d == 0) return {};
    if (magnitude >= 1e-4 && magnitude < 1e11) {
      const double raw = std::nearbyint(d * runtime::Currency::Scale);
      // The round trip rejects doubles with more than four decimals, such as 0.12345. Those go
      // through the text reading and are rounded there.
      if (raw / runtime::Currency::Scale == d) return runtime::Currency::fromRaw(std::int64_t(raw));
    }
  }
  return TextToAmount(runtime::TextOf(value));  // Null and Empty read as empty text
}

int TextToInteger(const QString &text) {
  return wholeOf(TextToAmount(text));
}

int ValueToInteger(const QVariant &value) {
  return wholeOf(ValueToAmount(value));
}

QString PadToWidth(const QString &text, int width) {
  return width > 0 ? text.rightJustified(width, u' ') : text;
}

QString FillToWidth(const QString &code, std::optional<int> width) {
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty() || !width || *width <= 0 || trimmed.size() >= *width) return trimmed;
  return trimmed.rightJustified(*width, u' ');
}

QString CutToLength(const QString &text, int n) {
  return n > 0 ? text.left(n) : QString();
}

QString RemoveCharacters(const QString &text, const QString &c1, const QString &c2, const QString &c3) {
  QString result = text;
  for (const QString *c : {&c1, &c2, &c3})
    if (!c->isEmpty()) result.remove(*c);
  return result;
}

QString ReplaceAll(const QString &text, const QString &find, const QString &replacement) {
  if (find.isEmpty()) return text;
  return QString(text).replace(find, replacement, Qt::CaseSensitive);
}

QString ReplaceText(const QString &text, const QString &find, const QString &replacement) {
  if (find.isEmpty()) return text;
  return QString(text).replace(find, replacement, Qt::CaseInsensitive);
}

int WordCount(const QString &text) {
  int words = 0;
  bool inWord = false;
  for (QChar c : text) {
    const bool space = c.isSpace();
    // A word starts at each non-space that follows a space or opens the text. isSpace also covers
    // line breaks, and several blanks in a row still separate only two words.
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

QString PathWithSeparator(const QString &directory) {
  if (directory.isEmpty() || directory.endsWith(u'/')) return directory;
  if (directory.endsWith(u'\\')) return directory.chopped(1) + u'/';
  return directory + u'/';
}

QString EncodeText(const QString &text) {
  QByteArray bytes = text.toUtf8();
  const QByteArray &key = encodingKey();
  // Each byte is combined with the key byte at the same position modulo the key length. The hex
  // form then takes two characters per byte.
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ key[i % key.size()]);
  return QString::fromLatin1(bytes.toHex().toUpper());
}

QString DecodeText(const QString &text) {
  // An odd length or any non-hex character shows the text was not written by EncodeText, so it is
  // returned as it is.
  if (text.size() % 2 != 0) return text;
  for (QChar c : text)
    if (!isAsciiDigit(c) && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f')) return text;
  QByteArray bytes = QByteArray::fromHex(text.toLatin1());
  const QByteArray &key = encodingKey();
  for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ key[i % key.size()]);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder(bytes);
  // If the bytes are not valid UTF-8 once the key is undone, the text was not encoded either, for
  // example plain text that happens to be all hex digits.
  if (decoder.hasError()) return text;
  for (QChar c : decoded)
    if (c.unicode() < 0x20) return text;  // our own texts never hold control characters
  return decoded;
}

bool IsControlArrayMember(const QObject *control) {
  if (!control) return false;
  bool ok = false;
  // Only whether the property converts to an int matters. An absent property gives an invalid
  // QVariant, and ok stays false.
  control->property("index").toInt(&ok);
  return ok;
}

bool IsOneOf(const QString &value, const QStringList &list) {
  return list.contains(value, Qt::CaseInsensitive);
}

QString ErrorMessage(long number, const QString &description) {
  return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(number) + QStringLiteral(") ") +
         description.trimmed();
}

int ErrorDialog(const runtime::RuntimeError &error, std::optional<int> buttons, const QString &routine) {
  if (error.number == 0) return 0;
  QString prompt = ErrorMessage(error.number, error.description);
  if (!routine.trimmed().isEmpty()) prompt += QStringLiteral("\n\nRutina: ") + routine.trimmed();
  const QString source = error.source.trimmed();
  const QString title = source.isEmpty() ? QStringLiteral("Aviso al operador!!!")
                                         : source + QStringLiteral(" - Aviso al operador!!!");
  // The title carries the error's source when there is one, and the MsgBox answer is returned
  // unchanged for the caller to act on.
  return ui::MsgBox(prompt, buttons.value_or(ui::vbAbortRetryIgnore + ui::vbCritical), title);
}

}  // namespace maker
