#include "platform/vcl/LayoutReader.h"

#include <cctype>
#include <typeinfo>

#include "platform/vcl/ClassRegistry.h"
#include "platform/vcl/TApplication.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TControl.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/Text.h"
#include "platform/win/CodePage.h"
#include "platform/win/Trim.h"

namespace vespra::vcl {

namespace {

// Deeper nesting than any dialog needs; the limit keeps hostile text from exhausting the stack.
constexpr int kMaxDepth = 64;

[[noreturn]] void Fail(int line, const std::string& what) {
  throw EReadError("line " + std::to_string(line) + ": " + what);
}

using win::Trim;

// Removes a "//" comment that is outside quotes.
std::string_view StripComment(std::string_view line) {
  // Most lines hold no comment, and without "//" the quotes do not matter.
  if (line.find("//") == std::string_view::npos) return line;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') quoted = !quoted;
    else if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

// A property name: identifiers joined by dots ("Font.Height").
bool IsPropertyName(std::string_view name) {
  for (std::size_t from = 0;;) {
    const std::size_t dot = name.find('.', from);
    if (!IsIdentifier(name.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from)))
      return false;
    if (dot == std::string_view::npos) return true;
    from = dot + 1;
  }
}

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Longer than any text a dialog shows; the limit keeps hostile text from growing one without end.
constexpr std::size_t kMaxString = 255 * 16;

// Reads the text line by line into a layout's items, in one pass. Line numbers count from 1;
// past the last line the parser is at its end.
class TParser {
 public:
  TParser(std::string_view text, std::vector<TLayoutItem>& items, std::forward_list<std::string>& texts)
      : Text_(text), Items_(items), Texts_(texts) {
    // A typical layout has a line of some twenty characters for each item; starting there spares
    // the list its regrowths, and a hostile text of blank lines reserves some four bytes for each
    // of its own, not more.
    Items_.reserve(text.size() / 20 + 4);
    Load();
  }

  void Parse() {
    SkipBlank();
    if (AtEnd()) Fail(LineNo_ - 1, "the layout is empty");
    ParseObject(0);
    SkipBlank();
    if (!AtEnd()) Fail(LineNo_, "text after the last 'end'");
  }

 private:
  bool AtEnd() const { return Start_ > Text_.size(); }
  // The current line without its comment and outer blanks.
  std::string_view Current() const { return Clean_; }
  void Advance() {
    Start_ = End_ + 1;
    ++LineNo_;
    Load();
  }
  void Load() {
    if (AtEnd()) return;
    End_ = Text_.find('\n', Start_);
    if (End_ == std::string_view::npos) End_ = Text_.size();
    Raw_ = Text_.substr(Start_, End_ - Start_);
    Clean_ = Trim(StripComment(Raw_));
  }
  void SkipBlank() {
    while (!AtEnd() && Current().empty()) Advance();
  }

  static bool IsObjectHead(std::string_view line) { return line.starts_with("object ") || line.starts_with("object\t"); }

  void ParseObject(int depth) {
    if (depth > kMaxDepth) Fail(LineNo_, "objects are nested too deeply");
    const int line = LineNo_;
    std::string_view head = Current();
    if (!IsObjectHead(head)) Fail(line, "expected 'object Name: TClass'");
    head = Trim(head.substr(7));
    const std::size_t colon = head.find(':');
    if (colon == std::string_view::npos) Fail(line, "expected 'object Name: TClass'");
    const std::string_view name = Trim(head.substr(0, colon)), cls = Trim(head.substr(colon + 1));
    if (!IsIdentifier(name)) Fail(line, "'" + std::string(name) + "' is not a valid name");
    if (!IsIdentifier(cls)) Fail(line, "'" + std::string(cls) + "' is not a valid class name");
    Items_.push_back({TLayoutItem::TKind::Object, line, name, cls, {}});
    Advance();
    for (;;) {
      SkipBlank();
      if (AtEnd()) Fail(line, "object " + std::string(name) + " has no 'end'");
      const std::string_view current = Current();
      if (current == "end") {
        Items_.push_back({TLayoutItem::TKind::End, LineNo_, name, {}, {}});
        Advance();
        return;
      }
      if (IsObjectHead(current))
        ParseObject(depth + 1);
      else
        ParseProperty(current);
    }
  }

  void ParseProperty(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) Fail(LineNo_, "expected 'Property = value'");
    const std::string_view name = Trim(line.substr(0, eq));
    if (!IsPropertyName(name)) Fail(LineNo_, "'" + std::string(name) + "' is not a property name");
    TLayoutItem& item = Items_.emplace_back();
    item.Line = LineNo_;
    item.Name = name;
    item.Value.Line = LineNo_;
    ParseValue(Trim(line.substr(eq + 1)), item.Value);
  }

  // Keeps a text that reading changed, for the layout's values to view.
  std::string_view Keep(std::string&& text) {
    Texts_.push_front(std::move(text));
    return Texts_.front();
  }

  void ParseValue(std::string_view v, TLayoutValue& out) {
    using K = TLayoutValue::TKind;
    if (v.empty()) Fail(LineNo_, "a value is missing");
    if (v == "{") {
      out.Kind = K::Picture;
      std::string picture;
      for (;;) {
        Advance();
        if (AtEnd()) Fail(out.Line, "picture has no closing '}'");
        const std::string_view row = Trim(Raw_);
        if (row == "}") break;
        picture.append(row);
        picture.push_back('\n');
      }
      Advance();
      out.Text = Keep(std::move(picture));
      return;
    }
    Advance();  // everything else is on this line, or continued with '+'
    char c = v.front();
    if (c == '\'' || c == '#') {
      out.Kind = K::String;
      out.Text = ParseString(v);
      return;
    }
    if (c == '[') {
      out.Kind = K::Set;
      if (v.back() != ']') Fail(out.Line, "a set must end with ']'");
      out.Text = Trim(v.substr(1, v.size() - 2));
      std::string_view body = out.Text;
      while (!body.empty()) {
        std::size_t comma = body.find(',');
        std::string_view item = Trim(body.substr(0, comma));
        if (!IsIdentifier(item)) Fail(out.Line, "'" + std::string(item) + "' is not a set element");
        if (comma == std::string_view::npos) break;
        body = Trim(body.substr(comma + 1));
        if (body.empty()) Fail(out.Line, "a set element is missing after ','");
      }
      return;
    }
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
      out.Kind = K::Integer;
      std::size_t i = 0;
      bool negative = false;
      if (v[i] == '-' || v[i] == '+') negative = v[i++] == '-';
      int base = 10;
      if (i < v.size() && v[i] == '$') { base = 16; ++i; }
      if (i >= v.size()) Fail(out.Line, "'" + std::string(v) + "' is not a number");
      std::int64_t n = 0;
      for (; i < v.size(); ++i) {
        int d;
        char ch = v[i];
        if (ch >= '0' && ch <= '9') d = ch - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(ch))) d = std::tolower(ch) - 'a' + 10;
        else Fail(out.Line, "'" + std::string(v) + "' is not a number");
        if (n > (INT64_MAX - d) / base) Fail(out.Line, "'" + std::string(v) + "' is too large");
        n = n * base + d;
      }
      out.Integer = negative ? -n : n;
      return;
    }
    if (IsIdentifierStart(c)) {
      out.Kind = K::Identifier;
      std::size_t i = 0;
      while (i < v.size() && (IsIdentifierChar(v[i]) || v[i] == '.')) ++i;
      if (i != v.size()) Fail(out.Line, "'" + std::string(v) + "' is not a value");
      out.Text = v;
      return;
    }
    Fail(out.Line, "'" + std::string(v) + "' is not a value");
  }

  // Quoted pieces ('' inside is one quote), #nnn codes, "+" joining, possibly across lines.
  // Called with the parser already past the line that holds `v`.
  std::string_view ParseString(std::string_view v) {
    const int first = LineNo_ - 1;
    // Most strings are one quoted piece of ASCII without a doubled quote: the text as it stands.
    if (v.size() >= 2 && v.front() == '\'' && v.find('\'', 1) == v.size() - 1) {
      const std::string_view plain = v.substr(1, v.size() - 2);
      if (IsAscii(plain)) {
        if (plain.size() > kMaxString) Fail(first, "a string is too long");
        return plain;
      }
    }
    std::string out, piece;
    int line = first;
    for (;;) {
      std::size_t i = 0;
      bool wantMore = false;
      while (i < v.size()) {
        char c = v[i];
        if (c == ' ' || c == '\t') { ++i; continue; }
        if (c == '\'') {
          piece.clear();
          ++i;
          for (;;) {
            if (i >= v.size()) Fail(line, "a string has no closing quote");
            if (v[i] == '\'') {
              if (i + 1 < v.size() && v[i + 1] == '\'') { piece.push_back('\''); i += 2; continue; }
              ++i;
              break;
            }
            piece.push_back(v[i++]);
          }
          if (IsAscii(piece)) {
            out += piece;
          } else {
            bool exact = true;
            if (!win::IsValidUtf8(piece)) Fail(line, "a string is not valid UTF-8");
            out += win::Utf8ToCp1252(piece, &exact);
            if (!exact) Fail(line, "a string holds characters that code page 1252 lacks");
          }
          wantMore = false;
          continue;
        }
        if (c == '#') {
          ++i;
          int n = 0, digits = 0;
          while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])) && digits < 4) n = n * 10 + (v[i++] - '0'), ++digits;
          if (digits == 0 || n > 255) Fail(line, "a character code must be #0 to #255");
          out.push_back(char(n));
          wantMore = false;
          continue;
        }
        if (c == '+') { wantMore = true; ++i; continue; }
        Fail(line, "unexpected '" + std::string(1, c) + "' in a string");
      }
      if (!wantMore) break;
      // The string continues on the next non-blank line.
      SkipBlank();
      if (AtEnd()) Fail(line, "a string ends in '+'");
      v = Current();
      line = LineNo_;
      Advance();
      if (v.empty() || (v.front() != '\'' && v.front() != '#')) Fail(line, "a string is expected after '+'");
    }
    if (out.size() > kMaxString) Fail(line, "a string is too long");
    return Keep(std::move(out));
  }

  std::string_view Text_;
  std::vector<TLayoutItem>& Items_;
  std::forward_list<std::string>& Texts_;
  std::size_t Start_ = 0;        // where the current line starts
  std::size_t End_ = 0;          // where it ends (its '\n', or the end of the text)
  std::string_view Raw_;         // the current line as written
  std::string_view Clean_;       // and without its comment and outer blanks
  int LineNo_ = 1;
};

std::string Describe(const TComponent& c) {
  std::string s(c.ClassName());
  if (!c.Name().empty()) s += " '" + c.Name() + "'";
  return s;
}

struct TReadState {
  TLayoutReader& Reader;
  std::vector<TComponent*> Read;  // every component created, in creation order
};

using TItems = std::vector<TLayoutItem>;

std::size_t ApplyItems(const TItems& items, std::size_t head, TComponent& target, TReadState& st);

void ApplyProperty(const TLayoutItem& item, TComponent& target, TReadState& st) {
  const TPropertyInfo* info = target.Properties().Find(item.Name);
  if (!info) item.Value.Fail(Describe(target) + " has no property '" + std::string(item.Name) + "'");
  try {
    info->Set(target, item.Value, st.Reader);
  } catch (const EReadError&) {
    throw;
  } catch (const std::exception& e) {
    item.Value.Fail(std::string(item.Name) + ": " + e.what());
  }
}

// Creates the object whose head is items[head] and reads its lines; returns the index of its end.
std::size_t CreateChild(const TItems& items, std::size_t head, TComponent& parent, TReadState& st) {
  const TLayoutItem& obj = items[head];
  TComponent& root = st.Reader.Root();
  const TComponentFactory* factory = FindClassFactory(obj.ClassName);
  if (!factory) Fail(obj.Line, "class " + std::string(obj.ClassName) + " is not registered");
  if (root.FindComponent(obj.Name)) Fail(obj.Line, "a component named " + std::string(obj.Name) + " already exists");
  std::unique_ptr<TComponent> made;
  try {
    made = (*factory)(&root);
  } catch (const std::exception& e) {
    Fail(obj.Line, "creating " + std::string(obj.ClassName) + ": " + e.what());
  }
  if (!made) Fail(obj.Line, "class " + std::string(obj.ClassName) + " made no component");
  TComponent* child = root.InsertComponent(std::move(made));
  st.Read.push_back(child);
  child->SetLoading(true);
  child->SetName(obj.Name);
  // A control goes on the control that encloses it; a non-visual component may stand anywhere.
  if (auto* control = dynamic_cast<TControl*>(child)) {
    auto* container = dynamic_cast<TControl*>(&parent);
    if (!container) Fail(obj.Line, std::string(obj.Name) + " is a control, but " + Describe(parent) + " cannot hold controls");
    control->SetParent(container);
  }
  if (TForm* form = st.Reader.RootForm()) {
    const TPublishedField* field = form->Published().FindField(obj.Name);
    if (!field) Fail(obj.Line, Describe(root) + " has no field '" + std::string(obj.Name) + "'");
    if (!field->Set(root, child))
      Fail(obj.Line, "field " + std::string(obj.Name) + " of " + Describe(root) + " cannot hold a " + std::string(obj.ClassName));
  }
  // A root that is not a form has no published fields: its components are only owned by it.
  return ApplyItems(items, head, *child, st);
}

// Applies the lines of the object whose head is items[head] to `target`; returns the index of
// its end. The parser made every head's end, and bounded the nesting.
std::size_t ApplyItems(const TItems& items, std::size_t head, TComponent& target, TReadState& st) {
  for (std::size_t i = head + 1;; ++i) {
    switch (items[i].Kind) {
      case TLayoutItem::TKind::End: return i;
      case TLayoutItem::TKind::Property: ApplyProperty(items[i], target, st); break;
      case TLayoutItem::TKind::Object: i = CreateChild(items, i, target, st); break;
    }
  }
}

}  // namespace

TLayout ParseLayout(std::string_view text) {
  TLayout layout;
  TParser(text, layout.Items_, layout.Texts_).Parse();
  return layout;
}

void ReadLayout(const TLayout& layout, TComponent& root) {
  const TLayoutItem& head = layout.Items().front();
  const std::string stored(head.Name);
  if (!SameText(head.ClassName, root.ClassName()))
    Fail(head.Line, "the layout is for " + std::string(head.ClassName) + ", not for " + std::string(root.ClassName()));
  TLayoutReader reader(root);
  TReadState st{reader, {}};
  // The root takes the stored name, made unique among its owner's components: every call builds
  // a new dialog of the same class, and the earlier ones are still owned.
  std::string name = stored;
  if (TComponent* owner = root.Owner()) {
    for (int n = 1; owner->FindComponent(name) && owner->FindComponent(name) != &root; ++n)
      name = stored + "_" + std::to_string(n);
  }
  try {
    root.SetName(name);
    root.SetLoading(true);
    try {
      ApplyItems(layout.Items(), 0, root, st);
      reader.RunFixups();
    } catch (...) {
      for (TComponent* c : st.Read) c->SetLoading(false);
      root.SetLoading(false);
      throw;
    }
    for (TComponent* c : st.Read) c->SetLoading(false);
    root.SetLoading(false);
    for (TComponent* c : st.Read) c->Loaded();
    root.Loaded();
  } catch (const EReadError&) {
    throw;
  } catch (const std::exception& e) {
    // Whatever went wrong while reading is a reading error to the caller.
    throw EReadError("reading " + stored + ": " + e.what());
  }
}

void ReadLayout(std::string_view text, TComponent& root) { ReadLayout(ParseLayout(text), root); }

TLayoutReader::TLayoutReader(TComponent& root) : Root_(root), RootForm_(dynamic_cast<TForm*>(&root)) {}

const TPublishedMethod& TLayoutReader::Method(const TLayoutValue& value) const {
  const std::string_view name = value.AsIdentifier();
  const TPublishedMethod* m = RootForm_ ? RootForm_->Published().FindMethod(name) : nullptr;
  if (!m) value.Fail(Describe(Root_) + " has no handler '" + std::string(name) + "'");
  return *m;
}

gfx::TBitmap TLayoutReader::Picture(const TLayoutValue& value) const {
  std::string error;
  if (value.Kind == TLayoutValue::TKind::Picture) {
    auto bmp = gfx::TBitmap::FromText(value.Text, &error);
    if (!bmp) value.Fail("bad picture: " + error);
    return std::move(*bmp);
  }
  const std::string_view name = value.AsString();
  std::string_view bytes = Application ? Application->FindResourceBytes(name) : std::string_view();
  if (bytes.empty()) value.Fail("no picture resource named " + std::string(name));
  auto bmp = gfx::TBitmap::FromText(bytes, &error);
  if (!bmp) value.Fail("bad picture " + std::string(name) + ": " + error);
  return std::move(*bmp);
}

TComponent& TLayoutReader::Component(const TLayoutValue& value) const {
  const std::string_view name = value.AsIdentifier();
  TComponent* c = Root_.FindComponent(name);
  if (!c) value.Fail("no component named " + std::string(name));
  return *c;
}

void TLayoutReader::RunFixups() {
  for (auto& f : Fixups_) f();
  Fixups_.clear();
}

}  // namespace vespra::vcl
