#include "text_search.h"

#include <QString>

namespace db {
namespace {

// A character as Qt's case folding reads it, where that is an ASCII letter: beyond ASCII only
// the long s and the Kelvin sign fold into ASCII.
char16_t foldToAscii(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c + (u'a' - u'A'));
  if (c == u'\u017F') return u's';
  if (c == u'\u212A') return u'k';
  return c;
}

}  // namespace

bool ContainsIgnoringCase(QStringView text, QLatin1StringView needle) {
  for (const char c : needle)
    if (uchar(c) >= 0x80) return text.contains(needle, Qt::CaseInsensitive);
  const qsizetype n = needle.size();
  if (n == 0) return true;
  const char16_t first = foldToAscii(char16_t(needle[0].unicode()));
  for (qsizetype i = 0; i + n <= text.size(); ++i) {
    if (foldToAscii(text[i].unicode()) != first) continue;
    qsizetype k = 1;
    while (k < n && foldToAscii(text[i + k].unicode()) == foldToAscii(char16_t(needle[k].unicode()))) ++k;
    if (k == n) return true;
  }
  return false;
}

}  // namespace db
