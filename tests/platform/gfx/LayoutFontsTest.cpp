// The glyph tool's reading of the fonts a stored layout draws with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/glyphs/LayoutFonts.h"

namespace vespra::test {
namespace {

using gfx::TFontSpec;
using glyphs::FontsOfLayout;

// The font an object has before any setting is read. Form1 below sets only a height, so it keeps
// the name "System" and becomes System 12.
const TFontSpec kDefault{"System", 13};

// The stream closes at the end of its statement, so the text is complete before the path is
// returned. Writing to the same name again replaces the old text.
std::string Written(const TTempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.File(name);
  std::ofstream(path) << text;
  return path;
}

// Looks for one font by its four fields, so the tests depend neither on the order of the result
// nor on how often a font occurs in it.
bool Has(const std::vector<TFontSpec>& fonts, const TFontSpec& font) {
  for (const TFontSpec& f : fonts)
    if (f.Family == font.Family && f.PixelHeight == font.PixelHeight && f.Bold == font.Bold && f.Italic == font.Italic)
      return true;
  return false;
}

TEST(LayoutFonts, ObjectsStartFromTheirParentsFont) {
  const TTempDir dir;
  const std::string path = Written(dir, "nested.layout", R"(// a comment with Font.Height = 99
object Form1: TForm1
  Font.Height = -12
  object Panel: TPanel
    Font.Name = 'M' + 'S Sans' + #32 + 'Serif'
    Font.Style = [fsBold, fsUnderline]
    object Label: TLabel
      Font.Style = [fsItalic]
    end
    object Picture: TImage
      Picture = {
        picture 2 1
        object Font.Height = 77
      }
    end
  end
  object Button: TButton
    Caption = 'Font.Height = 55'
  end
end
)");
  std::string error;
  // The height -12 is stored as 12. Panel's name joins its pieces, with #32 as the space, into "MS
  // Sans Serif". Label inherits that name and height, but its style list replaces Panel's, so it
  // is italic and not bold.
  const auto fonts = FontsOfLayout(path, kDefault, &error);
  ASSERT_TRUE(fonts) << error;
  EXPECT_TRUE(Has(*fonts, {"System", 12}));
  EXPECT_TRUE(Has(*fonts, {"MS Sans Serif", 12, true}));
  EXPECT_TRUE(Has(*fonts, {"MS Sans Serif", 12, false, true}));
  // The form's height reaches every object; nothing in a picture, a string or a comment is read.
  for (const TFontSpec& f : *fonts) EXPECT_EQ(f.PixelHeight, 12) << f.Family;
}

TEST(LayoutFonts, SettingsItCannotReadFailWithTheirLine) {
  struct Case {
    const char* Text;
    const char* Reason;
  } cases[] = {
      {"object A: TForm\n  Font.Name = System\nend\n", ":2: a font name"},
      {"object A: TForm\n  Font.Height = 0\nend\n", ":2: a font height"},
      {"object A: TForm\n\n  Font.Style = fsBold\nend\n", ":3: a font style"},
      {"object A: TForm\n  Font.Style = [fsHeavy]\nend\n", ":2: a font style"},
      {"object A: TForm\n", "not closed"},
      {"end\n", ":1: \"end\" without"},
  };
  // One directory serves all the cases, each overwriting bad.layout before it is read.
  const TTempDir dir;
  for (const Case& c : cases) {
    const std::string path = Written(dir, "bad.layout", c.Text);
    std::string error;
    EXPECT_FALSE(FontsOfLayout(path, kDefault, &error)) << c.Text;
    // The reason is matched inside the message. Line numbers start at 1 and count blank lines, so
    // the style after the empty line is reported at 3.
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(FontsOfLayout("/no/such/file.layout", kDefault, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace vespra::test
