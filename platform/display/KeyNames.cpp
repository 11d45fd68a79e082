#include "platform/display/KeyNames.h"

#include <array>

#include "platform/display/Display.h"

namespace vespra::display {
namespace {

// Named keys; letters and digits are handled apart since their names are their characters.
constexpr std::array kNamedKeys = {
    TKeyName{"Tab", vk::Tab, 9},          TKeyName{"ISO_Left_Tab", vk::Tab, 9},
    TKeyName{"Return", vk::Return, 13},   TKeyName{"KP_Enter", vk::Return, 13},
    TKeyName{"Escape", vk::Escape, 27},   TKeyName{"BackSpace", vk::Back, 8},
    TKeyName{"space", vk::Space, ' '},    TKeyName{"plus", vk::OemPlus, '+'},
    TKeyName{"minus", vk::OemMinus, '-'}, TKeyName{"equal", vk::OemPlus, '='},
    TKeyName{"KP_Add", vk::Add, '+'},     TKeyName{"KP_Subtract", vk::Subtract, '-'},
    TKeyName{"KP_Multiply", vk::Multiply, '*'}, TKeyName{"KP_Divide", vk::Divide, '/'},
    TKeyName{"KP_Decimal", vk::Decimal, '.'},
    TKeyName{"slash", vk::OemSlash, '/'}, TKeyName{"period", vk::OemPeriod, '.'},
    TKeyName{"comma", vk::OemComma, ','},
    TKeyName{"Left", vk::Left, 0},        TKeyName{"Right", vk::Right, 0},
    TKeyName{"Up", vk::Up, 0},            TKeyName{"Down", vk::Down, 0},
    TKeyName{"Home", vk::Home, 0},        TKeyName{"End", vk::End, 0},
    TKeyName{"Prior", vk::Prior, 0},      TKeyName{"Next", vk::Next, 0},
    TKeyName{"Page_Up", vk::Prior, 0},    TKeyName{"Page_Down", vk::Next, 0},
    TKeyName{"KP_Left", vk::Left, 0},     TKeyName{"KP_Right", vk::Right, 0},
    TKeyName{"KP_Up", vk::Up, 0},         TKeyName{"KP_Down", vk::Down, 0},
    TKeyName{"KP_Home", vk::Home, 0},     TKeyName{"KP_End", vk::End, 0},
    TKeyName{"KP_Prior", vk::Prior, 0},   TKeyName{"KP_Next", vk::Next, 0},
    TKeyName{"Insert", vk::Insert, 0},    TKeyName{"Delete", vk::Delete, 0},
    TKeyName{"KP_Insert", vk::Insert, 0}, TKeyName{"KP_Delete", vk::Delete, 0},
    TKeyName{"Shift_L", vk::Shift, 0},    TKeyName{"Shift_R", vk::Shift, 0},
    TKeyName{"Control_L", vk::Control, 0}, TKeyName{"Control_R", vk::Control, 0},
    TKeyName{"Alt_L", vk::Menu, 0},       TKeyName{"Alt_R", vk::Menu, 0},
    TKeyName{"Meta_L", vk::Menu, 0},      TKeyName{"Meta_R", vk::Menu, 0},
};

}  // namespace

std::optional<TKeyName> FindKeyName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return TKeyName{name, std::uint16_t(c - 'a' + 'A'), (unsigned char)c};
    if (c >= 'A' && c <= 'Z') return TKeyName{name, std::uint16_t(c), (unsigned char)c};
    if (c >= '0' && c <= '9') return TKeyName{name, std::uint16_t(c), (unsigned char)c};
  }
  if (name.size() == 4 && name.substr(0, 3) == "KP_" && name[3] >= '0' && name[3] <= '9')
    return TKeyName{name, std::uint16_t(vk::Numpad0 + (name[3] - '0')), (unsigned char)name[3]};
  // F1 .. F12
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
    int n = name[1] - '0';
    if (name.size() == 3) {
      if (name[2] < '0' || name[2] > '9') return std::nullopt;
      n = n * 10 + (name[2] - '0');
    }
    if (n >= 1 && n <= 12) return TKeyName{name, std::uint16_t(vk::F1 + n - 1), 0};
    return std::nullopt;
  }
  for (const TKeyName& k : kNamedKeys)
    if (k.Name == name) return k;
  return std::nullopt;
}

std::uint16_t KeyOfChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return std::uint16_t(c - 'a' + 'A');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  // A character is typed with the main keyboard's key, never with the numeric pad's.
  for (const TKeyName& k : kNamedKeys)
    if (k.Char == c && c != 0 && !k.Name.starts_with("KP_")) return k.Key;
  return 0;
}

unsigned char ChordChar(unsigned char plainChar, unsigned shift) {
  if (shift & ssCtrl) return 0;
  if ((shift & ssShift) && plainChar >= 'a' && plainChar <= 'z') return (unsigned char)(plainChar - 'a' + 'A');
  return plainChar;
}

}  // namespace vespra::display
