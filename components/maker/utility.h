#pragma once
// The utility component: small text, number and value operations shared by every window and
// by the connection class. None of them needs a widget; the ones that touch windows live in
// utility_window.h.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "currency.h"
#include "runtime_error.h"

namespace maker {

// Run-time error raised when a number does not fit the type asked for.
inline constexpr long kOverflow = 6;

// The value of a field with database Null and Empty read as empty text; any other value unchanged.
QVariant FieldValue(const QVariant &value);
// Same for a recordset field (anything with a Value() member).
template <typename F>
requires requires(const F &f) {
  QVariant(f.Value());
}
QVariant FieldValue(const F &field) {
  return FieldValue(QVariant(field.Value()));
}

// The leading number of the text as a currency amount: blanks skipped, an optional sign, digits with
// the regional decimal character as decimal point when it shows in the number, "." otherwise. The
// regional thousands character between digits of the whole part is skipped unless it is that decimal
// point ("1.234,56" under a "," decimal is 1234.56, "1.234" is 1.234; "1,234" under a "." decimal is
// 1234). More than four decimals round half to even. Empty text, or text that does not begin with a
// number, gives 0. Raises 6 (overflow) beyond the range of a currency.
runtime::Currency TextToAmount(const QString &text);
// The amount a field's value reads as: TextToAmount of its text (runtime::TextOf).
// A whole number, or a number with at most four decimals below 1e11, is that amount as it is,
// without the text.
runtime::Currency ValueToAmount(const QVariant &value);
// The leading number of the text (read as TextToAmount does) rounded half to even to a whole number.
// Raises 6 (overflow) beyond the 32-bit range.
int TextToInteger(const QString &text);
// The same for a field's value: TextToInteger of its text, without the text where ValueToAmount
// needs none.
int ValueToInteger(const QVariant &value);

// The text with leading blanks up to the width (display columns that sort by text). Longer text
// and widths of 0 or less leave it unchanged.
QString PadToWidth(const QString &text, int width);
// A code in its stored fixed-width form: trimmed and right-aligned with leading blanks to the width
// ("1" with width 4 gives "   1"). Empty text stays empty; a code at or over the width, or no width
// (nullopt, 0 or less), stays as it is, trimmed.
QString FillToWidth(const QString &code, std::optional<int> width = std::nullopt);
// At most n characters from the start; n of 0 or less gives empty text.
QString CutToLength(const QString &text, int n);
// The text without any occurrence of the given characters (empty arguments are ignored).
QString RemoveCharacters(const QString &text, const QString &c1, const QString &c2 = {},
                         const QString &c3 = {});
// Every occurrence of `find` replaced, matching letter case exactly. An empty `find` changes nothing.
QString ReplaceAll(const QString &text, const QString &find, const QString &replacement);
// Every occurrence of `find` replaced, letter case ignored (names in SQL text).
QString ReplaceText(const QString &text, const QString &find, const QString &replacement);
// Number of words: runs of characters separated by blanks, tabs or line breaks.
int WordCount(const QString &text);
// The directory ending in a separator ("/"); a trailing "\" becomes "/". Empty text stays empty.
QString PathWithSeparator(const QString &directory);

// Reversible transformation of stored passwords and user names (not encryption): the UTF-8 bytes of
// the text, each combined by exclusive-or with the cycled key "Orbitex2", written as two upper-case
// hexadecimal digits. Only text written by EncodeText decodes; DecodeText returns any other text
// unchanged.
QString EncodeText(const QString &text);
QString DecodeText(const QString &text);

// Whether the control belongs to a control array (it carries an "index" property).
bool IsControlArrayMember(const QObject *control);
// Whether the text equals one of the list's texts, letter case ignored.
bool IsOneOf(const QString &value, const QStringList &list);

// "Ha ocurrido el Siguiente Error (n) description": the text every error dialog of the suite shows.
QString ErrorMessage(long number, const QString &description);

// The error dialog of the utility component: shows the error with the buttons (default: abort, retry,
// ignore with the critical icon) and returns the operator's answer (4 retry, 5 ignore, anything else
// leave). An error numbered 0 shows nothing and returns 0.
int ErrorDialog(const runtime::RuntimeError &error, std::optional<int> buttons = std::nullopt,
                const QString &routine = {});

}  // namespace maker
