#include "adapter.h"

#include <algorithm>

namespace ado::embedded::adapt {

// The passes in the order they run; each lives in the file named after what it rewrites.

std::optional<QString> Adapter::run() {
  rewriteLiterals();
  rewriteLocally();
  if (!indexBrackets()) return std::nullopt;
  convertDateLiterals();
  // Only a "+" is ever rewritten there.
  if (std::any_of(s_.cbegin(), s_.cend(), [&](qsizetype i) { return tokens_[i].isSymbol(u"+"); }))
    sequence(0, s_.size());
  numberParameters();
  rewriteTop();
  return joinApart();
}

// Two texts that would read as one token when written side by side: words, the same quote
// ("a""b" is one name, 'a''b' one literal, [a]]b] one name) or the start of a comment.
bool Adapter::wouldMerge(QChar before, QChar after) {
  const auto wordChar = [](QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
  };
  if (wordChar(before) && wordChar(after)) return true;
  // A quote doubled is one quoted text ("a""b", 'a''b', [a]]b]); "--" starts a comment.
  if (before == after && (before == u'\'' || before == u'"' || before == u']' || before == u'-')) return true;
  return before == u'/' && after == u'*';
}

// The tokens' texts, with a blank wherever removing or adding text brought two tokens
// together that would otherwise merge ("FROM[dbo].T" must not become "FROMT").
QString Adapter::joinApart() const {
  QString out;
  qsizetype size = 0;
  for (const Token &tok : t_)
    if (!tok.text.isEmpty()) size += tok.text.size() + 1;  // with room for a blank
  if (size > 0) out.reserve(size);                         // nothing to join stays a null text
  for (const Token &tok : t_) {
    if (tok.text.isEmpty()) continue;
    if (!out.isEmpty() && wouldMerge(out.back(), tok.text.front())) out += u' ';
    out += tok.text;
  }
  return out;
}

bool Adapter::indexBrackets() {
  s_.reserve(t_.size());
  for (qsizetype i = 0; i < t_.size(); ++i)
    if (tokens_[i].significant() && !tokens_[i].text.isEmpty()) s_.append(i);
  QList<qsizetype> open;
  for (qsizetype p = 0; p < s_.size(); ++p) {
    const Token &tok = at(p);
    if (tok.isSymbol(u"(") || tok.isWord(u"case")) {
      open.append(p);
    } else if (tok.isSymbol(u")")) {
      if (open.isEmpty() || !at(open.last()).isSymbol(u"(")) return false;
      open_.insert(p, open.last());
      close_.insert(open.takeLast(), p);
    } else if (tok.isWord(u"end") && !open.isEmpty() && at(open.last()).isWord(u"case")) {
      close_.insert(open.takeLast(), p);
    }
  }
  return open.isEmpty();
}

}  // namespace ado::embedded::adapt
