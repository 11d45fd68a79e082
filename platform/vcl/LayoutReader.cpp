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

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Removes a "//" comment that is outside quotes.
std::string_view StripComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\'') quoted = !quoted;
    else if (!quoted && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

class TParser {
 public:
  explicit TParser(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      Lines_.push_back(text.substr(start, end - start));
      // Each line is looked at several times; its comment and blanks are taken off once.
      Clean_.push_back(Trim(StripComment(Lines_.back())));
      start = end + 1;
    }
  }

  TLayoutObject Parse() {
    SkipBlank();
    if (Pos_ >= Lines_.size()) Fail(int(Lines_.size()), "the layout is empty");
    TLayoutObject root = ParseObject(0);
    SkipBlank();
    if (Pos_ < Lines_.size()) Fail(LineNo(), "text after the last 'end'");
    return root;
  }

 private:
  int LineNo() const { return int(Pos_) + 1; }
  std::string_view Current() const { return Clean_[Pos_]; }
  void SkipBlank() {
    while (Pos_ < Lines_.size() && Current().empty()) ++Pos_;
  }

  TLayoutObject ParseObject(int depth) {
    if (depth > kMaxDepth) Fail(LineNo(), "objects are nested too deeply");
    TLayoutObject obj;
    obj.Line = LineNo();
    std::string_view head = Current();
    if (!head.starts_with("object ") && !head.starts_with("object\t")) Fail(LineNo(), "expected 'object Name: TClass'");
    head = Trim(head.substr(7));
    std::size_t colon = head.find(':');
    if (colon == std::string_view::npos) Fail(LineNo(), "expected 'object Name: TClass'");
    std::string_view name = Trim(head.substr(0, colon)), cls = Trim(head.substr(colon + 1));
    if (!IsIdentifier(name)) Fail(LineNo(), "'" + std::string(name) + "' is not a valid name");
    if (!IsIdentifier(cls)) Fail(LineNo(), "'" + std::string(cls) + "' is not a valid class name");
    obj.Name = std::string(name);
    obj.ClassName = std::string(cls);
    ++Pos_;
    for (;;) {
      SkipBlank();
      if (Pos_ >= Lines_.size()) Fail(obj.Line, "object " + obj.Name + " has no 'end'");
      std::string_view line = Current();
      if (line == "end") {
        ++Pos_;
        return obj;
      }
      if (line.starts_with("object ") || line.starts_with("object\t")) {
        TLayoutItem item;
        item.Child = std::make_unique<TLayoutObject>(ParseObject(depth + 1));
        obj.Items.push_back(std::move(item));
        continue;
      }
      obj.Items.push_back(ParseProperty(line));
    }
  }

  TLayoutItem ParseProperty(std::string_view line) {
    TLayoutItem item;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) Fail(LineNo(), "expected 'Property = value'");
    std::string_view name = Trim(line.substr(0, eq));
    // Dotted names reach sub-properties: every part must be an identifier.
    std::size_t from = 0;
    for (;;) {
      std::size_t dot = name.find('.', from);
      std::string_view part = name.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
      if (!IsIdentifier(part)) Fail(LineNo(), "'" + std::string(name) + "' is not a property name");
      if (dot == std::string_view::npos) break;
      from = dot + 1;
    }
    item.Property = std::string(name);
    item.Value.Line = LineNo();
    ParseValue(Trim(line.substr(eq + 1)), item.Value);
    return item;
  }

  void ParseValue(std::string_view v, TLayoutValue& out) {
    using K = TLayoutValue::TKind;
    if (v.empty()) Fail(LineNo(), "a value is missing");
    if (v == "{") {
      out.Kind = K::Picture;
      ++Pos_;
      for (;;) {
        if (Pos_ >= Lines_.size()) Fail(out.Line, "picture has no closing '}'");
        std::string_view raw = Trim(Lines_[Pos_]);
        ++Pos_;
        if (raw == "}") return;
        out.Text.append(raw);
        out.Text.push_back('\n');
      }
    }
    ++Pos_;  // everything else is on this line, or continued with '+'
    char c = v.front();
    if (c == '\'' || c == '#') {
      out.Kind = K::String;
      ParseString(v, out.Text);
      return;
    }
    if (c == '[') {
      out.Kind = K::Set;
      if (v.back() != ']') Fail(out.Line, "a set must end with ']'");
      std::string_view body = Trim(v.substr(1, v.size() - 2));
      while (!body.empty()) {
        std::size_t comma = body.find(',');
        std::string_view item = Trim(body.substr(0, comma));
        if (!IsIdentifier(item)) Fail(out.Line, "'" + std::string(item) + "' is not a set element");
        out.Items.emplace_back(item);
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
    if (IsIdentStart(c)) {
      out.Kind = K::Identifier;
      std::size_t i = 0;
      while (i < v.size() && (IsIdentChar(v[i]) || v[i] == '.')) ++i;
      if (i != v.size()) Fail(out.Line, "'" + std::string(v) + "' is not a value");
      out.Text = std::string(v);
      return;
    }
    Fail(out.Line, "'" + std::string(v) + "' is not a value");
  }

  // Quoted pieces ('' inside is one quote), #nnn codes, "+" joining, possibly across lines.
  // Called with Pos_ already past the line that holds `v`.
  void ParseString(std::string_view v, std::string& out) {
    int line = LineNo() - 1;
    for (;;) {
      std::size_t i = 0;
      bool wantMore = false;
      while (i < v.size()) {
        char c = v[i];
        if (c == ' ' || c == '\t') { ++i; continue; }
        if (c == '\'') {
          std::string piece;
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
          bool exact = true;
          if (!win::IsValidUtf8(piece)) Fail(line, "a string is not valid UTF-8");
          out += win::Utf8ToCp1252(piece, &exact);
          if (!exact) Fail(line, "a string holds characters that code page 1252 lacks");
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
      while (Pos_ < Lines_.size() && Current().empty()) ++Pos_;
      if (Pos_ >= Lines_.size()) Fail(line, "a string ends in '+'");
      v = Current();
      line = LineNo();
      ++Pos_;
      if (v.empty() || (v.front() != '\'' && v.front() != '#')) Fail(line, "a string is expected after '+'");
    }
    if (out.size() > 255 * 16) Fail(line, "a string is too long");
  }

  std::vector<std::string_view> Lines_;
  std::vector<std::string_view> Clean_;  // each line without its comment and outer blanks
  std::size_t Pos_ = 0;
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

void ApplyItems(const TLayoutObject& obj, TComponent& target, TReadState& st, int depth);

void ApplyProperty(const TLayoutItem& item, TComponent& target, TReadState& st) {
  const TPropertyInfo* info = target.Properties().Find(item.Property);
  if (!info) item.Value.Fail(Describe(target) + " has no property '" + item.Property + "'");
  try {
    info->Set(target, item.Value, st.Reader);
  } catch (const EReadError&) {
    throw;
  } catch (const std::exception& e) {
    item.Value.Fail(item.Property + ": " + e.what());
  }
}

void CreateChild(const TLayoutObject& obj, TComponent& parent, TReadState& st, int depth) {
  TComponent& root = st.Reader.Root();
  const TComponentFactory* factory = FindClassFactory(obj.ClassName);
  if (!factory) Fail(obj.Line, "class " + obj.ClassName + " is not registered");
  if (root.FindComponent(obj.Name)) Fail(obj.Line, "a component named " + obj.Name + " already exists");
  std::unique_ptr<TComponent> made;
  try {
    made = (*factory)(&root);
  } catch (const std::exception& e) {
    Fail(obj.Line, "creating " + obj.ClassName + ": " + e.what());
  }
  if (!made) Fail(obj.Line, "class " + obj.ClassName + " made no component");
  TComponent* child = root.InsertComponent(std::move(made));
  st.Read.push_back(child);
  child->SetLoading(true);
  child->SetName(obj.Name);
  // A control goes on the control that encloses it; a non-visual component may stand anywhere.
  if (auto* control = dynamic_cast<TControl*>(child)) {
    auto* container = dynamic_cast<TControl*>(&parent);
    if (!container) Fail(obj.Line, obj.Name + " is a control, but " + Describe(parent) + " cannot hold controls");
    control->SetParent(container);
  }
  if (auto* form = dynamic_cast<TForm*>(&root)) {
    const TPublishedField* field = form->Published().FindField(obj.Name);
    if (!field) Fail(obj.Line, Describe(root) + " has no field '" + obj.Name + "'");
    if (!field->Set(root, child))
      Fail(obj.Line, "field " + obj.Name + " of " + Describe(root) + " cannot hold a " + obj.ClassName);
  }
  // A root that is not a form has no published fields: its components are only owned by it.
  ApplyItems(obj, *child, st, depth + 1);
}

void ApplyItems(const TLayoutObject& obj, TComponent& target, TReadState& st, int depth) {
  if (depth > kMaxDepth) Fail(obj.Line, "objects are nested too deeply");
  for (const TLayoutItem& item : obj.Items) {
    if (item.Child)
      CreateChild(*item.Child, target, st, depth);
    else
      ApplyProperty(item, target, st);
  }
}

}  // namespace

TLayoutObject ParseLayout(std::string_view text) { return TParser(text).Parse(); }

void ReadLayout(const TLayoutObject& layout, TComponent& root) {
  if (!SameText(layout.ClassName, root.ClassName()))
    Fail(layout.Line, "the layout is for " + layout.ClassName + ", not for " + std::string(root.ClassName()));
  TLayoutReader reader(root);
  TReadState st{reader, {}};
  // The root takes the stored name, made unique among its owner's components: every call builds
  // a new dialog of the same class, and the earlier ones are still owned.
  std::string name = layout.Name;
  if (TComponent* owner = root.Owner()) {
    for (int n = 1; owner->FindComponent(name) && owner->FindComponent(name) != &root; ++n)
      name = layout.Name + "_" + std::to_string(n);
  }
  try {
    root.SetName(name);
    root.SetLoading(true);
    try {
      ApplyItems(layout, root, st, 0);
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
    throw EReadError(std::string("reading ") + layout.Name + ": " + e.what());
  }
}

void ReadLayout(std::string_view text, TComponent& root) { ReadLayout(ParseLayout(text), root); }

TLayoutReader::TLayoutReader(TComponent& root) : Root_(root) {}

std::any TLayoutReader::BindMethod(const TLayoutValue& value) const {
  const std::string& name = value.AsIdentifier();
  auto* form = dynamic_cast<TForm*>(&Root_);
  const TPublishedMethod* m = form ? form->Published().FindMethod(name) : nullptr;
  if (!m) value.Fail(Describe(Root_) + " has no handler '" + name + "'");
  return m->Bind(Root_);
}

gfx::TBitmap TLayoutReader::Picture(const TLayoutValue& value) const {
  std::string error;
  if (value.Kind == TLayoutValue::TKind::Picture) {
    auto bmp = gfx::TBitmap::FromText(value.Text, &error);
    if (!bmp) value.Fail("bad picture: " + error);
    return *bmp;
  }
  const std::string& name = value.AsString();
  std::string_view bytes = Application ? Application->FindResourceBytes(name) : std::string_view();
  if (bytes.empty()) value.Fail("no picture resource named " + name);
  auto bmp = gfx::TBitmap::FromText(bytes, &error);
  if (!bmp) value.Fail("bad picture " + name + ": " + error);
  return *bmp;
}

TComponent& TLayoutReader::Component(const TLayoutValue& value) const {
  const std::string& name = value.AsIdentifier();
  TComponent* c = Root_.FindComponent(name);
  if (!c) value.Fail("no component named " + name);
  return *c;
}

void TLayoutReader::RunFixups() {
  for (auto& f : Fixups_) f();
  Fixups_.clear();
}

}  // namespace vespra::vcl
