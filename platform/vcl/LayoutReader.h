#pragma once
// Stored layouts: the text format, its parser, and the reader that builds components from it.
//
//   object Form1: TForm1            the root: its name and class (the form's own class)
//     Caption = 'Vespra'            a property; applied in file order
//     Font.Height = 13              dotted names reach sub-properties
//     BorderIcons = [biSystemMenu]  a set
//     KeyPreview = True             a boolean
//     OnCreate = FormCreate         a handler: a published method of the root form
//     object Edit1: TEdit           a child: created through the class registry, owned by the
//       Left = 48                   root, placed on the enclosing control, stored in the root's
//     end                           published field of the same name
//     object btnNext: TBitBtn
//       Glyph = {                   an inline text picture (platform/gfx/Bitmap.h), up to the
//         picture 20 20             line holding only "}"
//         ....
//       }
//     end
//   end
//
// Strings are in single quotes ('' is one quote), may be joined with "+" and may hold #nnn
// character codes (code page 1252). The file is UTF-8; strings are converted to code page 1252 as
// they are read. Comments run from "//" to the end of a line outside strings. Every error (syntax,
// unknown class, property, handler or field, a value of the wrong kind) is an EReadError naming
// the line; nothing else escapes, whatever the text.
#include <forward_list>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/gfx/Bitmap.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/LayoutValue.h"
#include "platform/vcl/Published.h"

namespace vespra::vcl {

class TComponent;
class TForm;

// One line of a stored layout that the reader acts on, in file order: the head of an object, one
// of its properties, or its end. The lines of a nested object stand between its head and its end.
struct TLayoutItem {
  enum class TKind { Object, Property, End };
  TKind Kind = TKind::Property;
  int Line = 0;
  std::string_view Name;       // Object: the component's; Property: the property's, maybe dotted
  std::string_view ClassName;  // Object only
  TLayoutValue Value;          // Property only
};

// A parsed layout: the root object's head, its lines, and its end. Names, identifiers and plain
// strings are views into the text it was parsed from, which must outlive it; the texts that reading
// changed (escaped or joined strings, pictures) it keeps itself.
class TLayout {
 public:
  TLayout(TLayout&&) = default;
  TLayout& operator=(TLayout&&) = default;

  const std::vector<TLayoutItem>& Items() const { return Items_; }

 private:
  friend TLayout ParseLayout(std::string_view text);
  TLayout() = default;

  std::vector<TLayoutItem> Items_;
  std::forward_list<std::string> Texts_;  // a list, so that a text never moves once viewed
};

// Parses a whole layout (one root object). Throws EReadError; never anything else.
TLayout ParseLayout(std::string_view text);

// Reads a parsed layout into `root`, whose class name must be the layout's root class. Components
// are created through the class registry, properties set through the property tables, handlers
// bound and fields set through `root`'s published table. When root is a form, every named object
// needs a published field and every handler a published method; a root that is not a form (a
// TPanel, say) has neither, so its objects are only owned by it and handlers are errors. Then
// every component read gets Loaded(). Throws EReadError, and nothing else, whatever the text; a
// component read before the error stays owned by root.
void ReadLayout(const TLayout& layout, TComponent& root);
// Parses and reads in one step; what a fuzzer calls on arbitrary text (with, for example, a
// `vcl::TPanel root(nullptr)` and layouts whose root is "object X: TPanel").
void ReadLayout(std::string_view text, TComponent& root);

// Handed to property setters while a layout is read.
class TLayoutReader {
 public:
  explicit TLayoutReader(TComponent& root);

  TComponent& Root() const { return Root_; }
  // The root as a form, or null when it is none: the form's published table binds the layout.
  TForm* RootForm() const { return RootForm_; }

  // The root form's published method named by `value` (an identifier), as event type E. Throws
  // EReadError when there is no such method or its arguments do not fit E.
  template <class E>
  E Handler(const TLayoutValue& value) const {
    E event;
    if (!Method(value).Bind(Root_, typeid(E), &event))
      value.Fail("handler '" + std::string(value.AsIdentifier()) + "' does not fit this event");
    return event;
  }

  // A picture: an inline text picture, or a string naming a picture resource of the application
  // (found through Application->FindResourceBytes). Throws EReadError when it cannot be read.
  gfx::TBitmap Picture(const TLayoutValue& value) const;

  // Runs `fixup` once every component of the layout exists (for properties naming a component,
  // such as ActiveControl).
  void AddFixup(std::function<void()> fixup) { Fixups_.push_back(std::move(fixup)); }
  // The component of the layout named `name` (owned by the root), or EReadError.
  TComponent& Component(const TLayoutValue& value) const;

  void RunFixups();

 private:
  // The root form's published method that `value` names, or EReadError.
  const TPublishedMethod& Method(const TLayoutValue& value) const;
  TComponent& Root_;
  TForm* RootForm_;
  std::vector<std::function<void()>> Fixups_;
};

}  // namespace vespra::vcl
