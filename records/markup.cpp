/*
 * Parses a markup text into a flat index of element positions and edits that text in place.
 * AdoptDoc keeps the text in doc_, and ParseElem fills index_ recursively. Each ElemPos holds
 * offsets of its start tag, its end tag and the next '<' after it, plus parent, first-child and
 * next-sibling links; entry 0 stands for the document itself. main_ and child_ are the current
 * element and its current child: FindElem, FindChildElem and IntoElem move them, and AddElem,
 * AddChildElem and the attribute methods build at them. Each insertion shifts every stored offset
 * at or past its point, so the index keeps step with the text without a new parse.
 */
#include "records/markup.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "platform/heap.h"
#include "platform/textcodec.h"

namespace {

// Reset keeps at least this many entries; beyond that TakeEntry grows the index by half.
constexpr int kInitialIndexSize = 50;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDelimiter(char c) {
  switch (c) {
    case '<': case '>': case '=': case '\\': case '/': case '?': case '!':
      return true;
    default:
      return IsWhite(c);
  }
}

int Find(const std::string& text, std::string_view what, int from) {
  const size_t at = text.find(what, static_cast<size_t>(from));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace

CMarkup::CMarkup() { SetDoc(); }

// Keeps the index's storage and forgets only its entries: next_ restarts at 1 because entry 0,
// cleared here, is the document.
void CMarkup::Reset() {
  forgotten_ = 0;
  level_ = 0;
  main_ = 0;
  child_ = 0;
  next_ = 1;
  if (index_.size() < kInitialIndexSize) index_.resize(kInitialIndexSize);
  index_[0] = ElemPos{};
}

// Returns false so that the failure paths of SetDoc and AdoptDoc can end by returning it.
bool CMarkup::SetDoc() {
  Reset();
  doc_.clear();
  return false;
}

bool CMarkup::SetDoc(std::string_view text) {
  // Offsets are int, so a text of INT_MAX bytes or more is refused and leaves an empty document.
  if (text.size() >= static_cast<size_t>(INT_MAX)) return SetDoc();
  return AdoptDoc(std::string(text));
}

bool CMarkup::AdoptDoc(std::string&& text) {
  Reset();
  if (text.size() >= static_cast<size_t>(INT_MAX)) return SetDoc();
  doc_ = std::move(text);
  const int root = ParseElem(0, 0, 1);
  // Zero means the text's first tag was an end tag, and -1 means a parse fault; both leave an
  // empty document.
  if (root <= 0) return SetDoc();
  index_[0].firstChild = root;
  return true;
}

int CMarkup::TakeEntry() {
  // Grows by half, from 50 to 75 to 112. The resize may move every entry, so a reference into
  // index_ held across this call dangles.
  if (next_ >= static_cast<int>(index_.size())) index_.resize(index_.size() + index_.size() / 2);
  index_[static_cast<size_t>(next_)] = ElemPos{};
  return next_++;
}

// Reads one token from pos, stopping before limit. A quoted run gives its inside without the
// quotes, with quoted set; a delimiter gives one byte; anything else gives a run up to the next
// delimiter or whitespace. False at the limit, or for a quote not closed before it.
bool CMarkup::NextToken(int& pos, int limit, Token& token) const {
  while (pos < limit && IsWhite(doc_[static_cast<size_t>(pos)])) ++pos;
  if (pos >= limit) return false;
  const char c = doc_[static_cast<size_t>(pos)];
  if (c == '"') {
    const size_t close = doc_.find('"', static_cast<size_t>(pos) + 1);
    if (close == std::string::npos || static_cast<int>(close) >= limit) return false;
    token = {pos + 1, static_cast<int>(close), true};
    pos = static_cast<int>(close) + 1;
    return true;
  }
  if (IsDelimiter(c)) {
    token = {pos, pos + 1, false};
    ++pos;
    return true;
  }
  const int start = pos;
  while (pos < limit && !IsDelimiter(doc_[static_cast<size_t>(pos)])) ++pos;
  token = {start, pos, false};
  return true;
}

std::string_view CMarkup::TokenText(const Token& token) const {
  return std::string_view(doc_).substr(static_cast<size_t>(token.start), static_cast<size_t>(token.end - token.start));
}

std::string_view CMarkup::TagName(int index) const {
  int pos = index_[static_cast<size_t>(index)].startLeft + 1;
  Token token;
  if (!NextToken(pos, static_cast<int>(doc_.size()), token)) return {};
  return TokenText(token);
}

// In "<a/>" startRight is the '>' just after endLeft's '/'; in any other element endLeft lies past
// startRight.
bool CMarkup::IsEmptyTagged(int index) const {
  const ElemPos& e = index_[static_cast<size_t>(index)];
  return e.startRight == e.endLeft + 1;
}

// Parses the first element after scan, passing over processing instructions, comments and CDATA,
// and returns its entry: 0 when parent's end tag comes first, -1 on a fault. For "<a><b/></a>", a
// gets startLeft 0 and startRight 2. b, parsed from 3, gets endLeft 5, endRight 6 and next 7. The
// call from 7 meets "</", sets a's endLeft to 7 and returns 0. a's end tag then gives endRight 10,
// and a's next is the size, 11.
int CMarkup::ParseElem(int parent, int scan, int depth) {
  const int self = TakeEntry();
  auto fail = [this] {
    --next_;
    return -1;
  };
  const int size = static_cast<int>(doc_.size());
  int pos = scan;
  Token name;
  int lt = 0;
  for (;;) {
    lt = Find(doc_, "<", pos);
    if (lt < 0) return fail();
    // Written for every '<' met, so when this call meets the parent's end tag, the parent's
    // endLeft stays on that '<'.
    index_[static_cast<size_t>(parent)].endLeft = lt;
    int after = lt + 1;
    if (!NextToken(after, size, name) || name.quoted) return fail();
    const char first = doc_[static_cast<size_t>(name.start)];
    if (first == '?') {
      const int end = Find(doc_, "?>", after);
      if (end < 0) return fail();
      pos = end + 2;
    } else if (first == '!') {
      // After "<!" a '[' means CDATA, which ends at "]]>"; anything else is passed over up to
      // "-->".
      const bool cdata = name.start + 1 < size && doc_[static_cast<size_t>(name.start) + 1] == '[';
      const std::string_view marker = cdata ? "]]>" : "-->";
      const int end = Find(doc_, marker, name.start + 1);
      if (end < 0) return fail();
      pos = end + static_cast<int>(marker.size());
    } else if (first == '/') {
      --next_;  // the parent's end tag: no element here
      return 0;
    } else {
      pos = after;
      break;
    }
  }
  // An explicit limit instead of the stack's: a hostile file may nest without end.
  if (depth > kMaxDepth) return fail();

  // The start tag ends at the first '>' after its name.
  const int gt = Find(doc_, ">", pos);
  if (gt < 0) return fail();
  {
    ElemPos& e = index_[static_cast<size_t>(self)];
    e.parent = parent;
    e.startLeft = lt;
    e.startRight = gt;
  }
  // A '/' just before the '>' closes the element in its own start tag, with no children and no end
  // tag.
  if (doc_[static_cast<size_t>(gt) - 1] == '/') {
    ElemPos& e = index_[static_cast<size_t>(self)];
    e.endLeft = gt - 1;
    e.endRight = gt;
  } else {
    int childScan = gt + 1;
    int last = 0;
    for (;;) {
      const int child = ParseElem(self, childScan, depth + 1);
      if (child < 0) return fail();
      if (child == 0) break;
      if (last) index_[static_cast<size_t>(last)].nextSibling = child;
      else index_[static_cast<size_t>(self)].firstChild = child;
      last = child;
      // The next sibling is sought from the '<' that follows this child's end tag.
      childScan = index_[static_cast<size_t>(child)].next;
    }
    // The end tag: "/" and the element's own name, up to its ">".
    int tokenPos = index_[static_cast<size_t>(self)].endLeft + 1;
    Token token;
    if (!NextToken(tokenPos, size, token) || token.quoted || TokenText(token) != "/") return fail();
    if (!NextToken(tokenPos, size, token) || token.quoted || TokenText(token) != TokenText(name)) return fail();
    int endRight = -1;
    // Any tokens between the name and the '>' are passed over.
    while (NextToken(tokenPos, size, token)) {
      if (!token.quoted && doc_[static_cast<size_t>(token.start)] == '>') {
        endRight = token.start;
        break;
      }
    }
    if (endRight < 0) return fail();
    index_[static_cast<size_t>(self)].endRight = endRight;
  }
  ElemPos& e = index_[static_cast<size_t>(self)];
  // next is the first '<' after the element, or the document's size when none follows.
  const int following = Find(doc_, "<", e.endRight);
  e.next = following < 0 ? size : following;
  return self;
}

// ------------------------------------------------------------ navigation

int CMarkup::FindSibling(int from, std::string_view name) const {
  // An empty name matches any element, and 0 ends the chain.
  for (int i = from; i != 0; i = index_[static_cast<size_t>(i)].nextSibling)
    if (name.empty() || TagName(i) == name) return i;
  return 0;
}

bool CMarkup::FindElem(std::string_view name) {
  // With no current element the search starts at the first top-level element; otherwise it starts
  // after the current one.
  const int from = main_ ? index_[static_cast<size_t>(main_)].nextSibling : index_[0].firstChild;
  const int found = FindSibling(from, name);
  if (!found) return false;
  main_ = found;
  child_ = 0;
  return true;
}

bool CMarkup::FindChildElem(std::string_view name) {
  // Without a current element, the first top-level element becomes the current one.
  if (!main_ && !FindElem()) return false;
  if (IsEmptyTagged(main_)) return false;
  const int from = child_ ? index_[static_cast<size_t>(child_)].nextSibling
                          : index_[static_cast<size_t>(main_)].firstChild;
  const int found = FindSibling(from, name);
  if (!found) return false;
  child_ = found;
  return true;
}

bool CMarkup::IntoElem() {
  // Steps down into the current child, or the first child when none is current; level_ counts the
  // steps down.
  if (!child_ && !FindChildElem()) return false;
  main_ = child_;
  child_ = 0;
  ++level_;
  return true;
}

// ------------------------------------------------------------ reading

std::string CMarkup::GetAttribAt(int index, std::string_view name) const {
  if (!Valid(index) || name.empty()) return {};
  const ElemPos& e = index_[static_cast<size_t>(index)];
  const int limit = e.startRight + 1;
  int pos = e.startLeft + 1;
  Token token;
  if (!NextToken(pos, limit, token)) return {};  // the tag name
  // Tokens in a window of three: name, "=", quoted value.
  Token window[3];
  int count = 0;
  while (NextToken(pos, limit, token)) {
    if (!token.quoted) {
      const char c = doc_[static_cast<size_t>(token.start)];
      // An unquoted '>' or '/' ends the start tag's attributes.
      if (c == '>' || c == '/') break;
    }
    window[0] = window[1];
    window[1] = window[2];
    window[2] = token;
    // A name token that matches, with a quoted token two places on. For <a id="7">, the window
    // holds id, "=" and 7 once count reaches 3, and "7" is returned unescaped.
    if (++count >= 3 && !window[0].quoted && TokenText(window[0]) == name && window[2].quoted)
      return Unescape(TokenText(window[2]));
  }
  return {};
}

std::string_view CMarkup::GetRawDataAt(int index, bool* cdata) const {
  if (cdata) *cdata = false;
  if (!Valid(index)) return {};
  const ElemPos& e = index_[static_cast<size_t>(index)];
  // An element with children, or one written as "<a/>", has no data.
  if (e.firstChild || IsEmptyTagged(index)) return {};
  const int start = e.startRight + 1;
  const int end = e.endLeft;
  if (end <= start) return {};
  int pos = start;
  while (pos < end && IsWhite(doc_[static_cast<size_t>(pos)])) ++pos;
  constexpr std::string_view kCdataOpen = "<![CDATA[";
  // pos + 11 < end asks for at least 12 bytes: the nine of "<![CDATA[" and the three of "]]>".
  if (pos + 11 < end && std::string_view(doc_).substr(static_cast<size_t>(pos), kCdataOpen.size()) == kCdataOpen) {
    const int close = Find(doc_, "]]>", pos + static_cast<int>(kCdataOpen.size()));
    // A "]]>" beyond the end tag does not count, and the raw span is returned instead.
    if (close >= 0 && close < end) {
      const int from = pos + static_cast<int>(kCdataOpen.size());
      if (cdata) *cdata = true;
      return std::string_view(doc_).substr(static_cast<size_t>(from), static_cast<size_t>(close - from));
    }
  }
  // Without CDATA the whole span is returned, leading whitespace included.
  return std::string_view(doc_).substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

std::string CMarkup::GetDataAt(int index) const {
  bool cdata = false;
  const std::string_view raw = GetRawDataAt(index, &cdata);
  // CDATA text is returned as written; other text has its references and entities resolved.
  return cdata ? std::string(raw) : Unescape(raw);
}

void CMarkup::ForgetTextBefore(int position) {
  // In steps of a few pages: each step is a call into the system.
  constexpr int kStep = 1 << 20;
  // forgotten_ marks the end of the part already given to platform::ReleasePages. A position
  // before it makes the difference negative, and nothing happens.
  position = std::min(position, static_cast<int>(doc_.size()));
  if (position - forgotten_ < kStep) return;
  platform::ReleasePages(doc_.data() + forgotten_, static_cast<size_t>(position - forgotten_));
  forgotten_ = position;
}

// ------------------------------------------------------------ escaping

namespace {

// The bytes that become entities: bit 1 in a text, bit 2 in an attribute.
// A table instead of find_first_of, which calls memchr once per byte.
constexpr std::array<unsigned char, 256> kEscaped = [] {
  std::array<unsigned char, 256> table{};
  // '<', '&' and '>' are escaped in both cases; quotes are escaped only in attribute values, so
  // they carry bit 2 alone.
  for (unsigned char c : {'<', '&', '>'}) table[c] = 3;
  for (unsigned char c : {'\'', '"'}) table[c] = 2;
  return table;
}();

}  // namespace

void CMarkup::AppendEscaped(std::string& out, std::string_view text, bool attribute) {
  const unsigned char wanted = attribute ? 2 : 1;
  size_t from = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (!(kEscaped[static_cast<unsigned char>(c)] & wanted)) continue;
    // The bytes since the last escaped one go out in one append. For "a<b" as text: "a", then
    // "&lt;", then "b" by the append after the loop.
    out.append(text.data() + from, at - from);
    switch (c) {
      case '<': out += "&lt;"; break;
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      default: out += "&quot;"; break;
    }
    from = at + 1;
  }
  out.append(text.data() + from, text.size() - from);
}

std::string CMarkup::Escape(std::string_view text, bool attribute) {
  std::string out;
  // Leaves 16 spare bytes for a few entities before the string must grow.
  out.reserve(text.size() + 16);
  AppendEscaped(out, text, attribute);
  return out;
}

namespace {

// The character of a reference "&#N;" or "&#xH;" at the text's start and the
// reference's length; length 0 when none stands there. Any character but
// NUL, a surrogate and U+FFFE/U+FFFF counts: a control character by
// reference (as XML 1.1 writes it) is left to the caller to judge.
std::pair<char32_t, size_t> CharacterReference(std::string_view text) {
  // "&#1;" is the shortest reference, at four bytes.
  if (text.size() < 4 || text[0] != '&' || text[1] != '#') return {0, 0};
  // Only a lowercase 'x' marks hex, so "&#X41;" gives no reference.
  const bool hex = text[2] == 'x';
  size_t i = hex ? 3 : 2;
  const size_t first = i;
  char32_t cp = 0;
  // Reads up to nine digits, so that a ninth shows the limit was passed. More than eight digits
  // are refused, which keeps cp within 32 bits. For "&#x41;" the digits 4 and 1 give 0x41, with
  // ';' at 5 and length 6.
  for (; i < text.size() && i - first <= 8; ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(digit);
  }
  if (i == first || i >= text.size() || text[i] != ';' || i - first > 8) return {0, 0};
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return {0, 0};
  return {cp, i + 1};
}

}  // namespace

std::string CMarkup::Unescape(std::string_view text) {
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&lt;", '<'}, {"&amp;", '&'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    i = amp + 1;
    // A numeric reference is tried first and written out as UTF-8.
    if (const auto [cp, length] = CharacterReference(text.substr(amp)); length) {
      platform::AppendUtf8(out, cp);
      i = amp + length;
      continue;
    }
    // The '&' is written first and then overwritten by a named entity's character. An '&' that
    // begins neither kind of reference stays as written, and the scan goes on after it.
    out += '&';
    for (const auto& e : kEntities) {
      if (text.substr(amp, e.entity.size()) == e.entity) {
        out.back() = e.c;
        i = amp + e.entity.size();
        break;
      }
    }
  }
  return out;
}

// ------------------------------------------------------------ building

void CMarkup::ShiftFields(int index, int at, int length) {
  ElemPos& e = index_[static_cast<size_t>(index)];
  // Only offsets at or past at move; the parent and link fields are entry numbers and stay as they
  // are.
  for (int* field : {&e.startLeft, &e.startRight, &e.endLeft, &e.endRight, &e.next})
    if (*field >= at) *field += length;
}

// Walks root and its descendants in document order without recursion, climbing parents until one
// has a next sibling. The root's own siblings are never visited.
void CMarkup::ShiftSubtree(int root, int at, int length) {
  int n = root;
  for (;;) {
    ShiftFields(n, at, length);
    const ElemPos& e = index_[static_cast<size_t>(n)];
    if (e.firstChild) {
      n = e.firstChild;
      continue;
    }
    while (n != root && !index_[static_cast<size_t>(n)].nextSibling) n = index_[static_cast<size_t>(n)].parent;
    if (n == root) return;
    n = index_[static_cast<size_t>(n)].nextSibling;
  }
}

// Shifts what lies behind an insertion under start: firstFollowing and its later siblings with
// their subtrees, then start and each ancestor up to but not including entry 0, with every later
// sibling of each. Elements before the insertion are not visited.
void CMarkup::ShiftBehind(int start, int firstFollowing, int at, int length) {
  for (int s = firstFollowing; s; s = index_[static_cast<size_t>(s)].nextSibling) ShiftSubtree(s, at, length);
  for (int cur = start; cur != 0; cur = index_[static_cast<size_t>(cur)].parent) {
    ShiftFields(cur, at, length);
    for (int s = index_[static_cast<size_t>(cur)].nextSibling; s; s = index_[static_cast<size_t>(s)].nextSibling)
      ShiftSubtree(s, at, length);
  }
}

int CMarkup::InsertElem(int parent, int after, std::string_view name, std::string_view value) {
  const std::string tag(name);
  std::string text;
  text.reserve(value.size() + value.size() / 16 + 2 * tag.size() + 8);
  if (value.empty()) {
    text.append("<").append(tag).append("/>\r\n");
  } else {
    text.append("<").append(tag).append(">");
    AppendEscaped(text, value, false);
    text.append("</").append(tag).append(">\r\n");
  }
  const int textLength = static_cast<int>(text.size());
  const int nameLength = static_cast<int>(tag.size());
  // The text is "<" name ">" value "</" name ">" CR LF, which is 2n+7 bytes besides the value. For
  // name "ab" and value "x<", the escaped "x&lt;" gives 16 - 4 - 7 = 5.
  const int valueLength = textLength - 2 * nameLength - 7;

  const int self = TakeEntry();  // may move the index: no references before this
  int at = 0;
  if (parent != 0 && !after && !index_[static_cast<size_t>(parent)].firstChild && IsEmptyTagged(parent)) {
    // '<P/>' is opened: its "/" becomes ">", CR LF, the new element and "</P".
    const std::string parentName(TagName(parent));
    const int slash = index_[static_cast<size_t>(parent)].endLeft;
    const std::string insert = ">\r\n" + text + "</" + parentName;
    // One byte, the '/', is replaced. For "<P/>" and the child "<c/>\r\n", slash is 2, insert is
    // 12 bytes and delta is 11. The result "<P>\r\n<c/>\r\n</P>" has startRight 2, endLeft 11,
    // endRight shifted from 3 to 14, and the child at 5.
    const int delta = static_cast<int>(insert.size()) - 1;
    ShiftBehind(parent, 0, slash + 1, delta);
    doc_.replace(static_cast<size_t>(slash), 1, insert);
    ElemPos& p = index_[static_cast<size_t>(parent)];
    p.startRight = slash;
    p.endLeft = slash + 3 + textLength;
    at = slash + 3;
  } else {
    const ElemPos& p = index_[static_cast<size_t>(parent)];
    // After a sibling, the text goes at that sibling's next, so whitespace behind the sibling
    // stays with it. Otherwise it goes before the first child, or at the parent's end tag.
    if (after) at = index_[static_cast<size_t>(after)].next;
    else if (p.firstChild) at = index_[static_cast<size_t>(p.firstChild)].startLeft;
    else at = p.endLeft;
    const int following = after ? index_[static_cast<size_t>(after)].nextSibling : p.firstChild;
    // Offsets equal to at shift too, so the element starting there moves with its later siblings.
    // after itself is not visited, so its next stays at at and now points to the new element.
    ShiftBehind(parent, following, at, textLength);
    doc_.insert(static_cast<size_t>(at), text);
  }

  ElemPos& e = index_[static_cast<size_t>(self)];
  e.parent = parent;
  e.startLeft = at;
  if (value.empty()) {
    // For "<ab/>" at position at, the '/' is at at + 3 and the '>' at at + 4.
    e.endLeft = at + 1 + nameLength;
    e.startRight = e.endRight = e.endLeft + 1;
  } else {
    e.startRight = at + 1 + nameLength;
    e.endLeft = e.startRight + 1 + valueLength;
    e.endRight = e.endLeft + 2 + nameLength;
  }
  e.next = at + textLength;
  ElemPos& p = index_[static_cast<size_t>(parent)];
  if (after) {
    e.nextSibling = index_[static_cast<size_t>(after)].nextSibling;
    index_[static_cast<size_t>(after)].nextSibling = self;
  } else {
    e.nextSibling = p.firstChild;
    p.firstChild = self;
  }
  return self;
}

bool CMarkup::AddElem(std::string_view name, std::string_view value) {
  // The new element follows the current one under the same parent; with none current, it becomes
  // the first top-level element.
  const int parent = main_ ? index_[static_cast<size_t>(main_)].parent : 0;
  main_ = InsertElem(parent, main_, name, value);
  child_ = 0;
  return true;
}

bool CMarkup::AddChildElem(std::string_view name, std::string_view value) {
  if (!main_) return false;
  if (!child_) {
    // Without a current child, the new one goes after the last child. When main_ has no children
    // it becomes the first, opening a "<P/>" if needed.
    for (int c = index_[static_cast<size_t>(main_)].firstChild; c; c = index_[static_cast<size_t>(c)].nextSibling)
      child_ = c;
  }
  child_ = InsertElem(main_, child_, name, value);
  return true;
}

bool CMarkup::InsertAttrib(int index, std::string_view name, std::string_view value) {
  if (!Valid(index)) return false;
  const std::string text = " " + std::string(name) + "=\"" + Escape(value, true) + "\"";
  const ElemPos& e = index_[static_cast<size_t>(index)];
  // Attributes go before the '/' of an empty tag, otherwise before the start tag's '>'. Adding
  // x="1" to "<a/>" gives "<a x="1"/>".
  const int at = IsEmptyTagged(index) ? e.endLeft : e.startRight;
  ShiftBehind(index, e.firstChild, at, static_cast<int>(text.size()));
  doc_.insert(static_cast<size_t>(at), text);
  return true;
}

bool CMarkup::AddAttrib(std::string_view name, std::string_view value) { return InsertAttrib(main_, name, value); }

bool CMarkup::AddChildAttrib(std::string_view name, std::string_view value) {
  return InsertAttrib(child_, name, value);
}
