#pragma once
// PNG files of framebuffers (8-bit RGB): the headless backend's shots and the tests' reference
// pictures. The error text, when given, says why a call failed.
#include <optional>
#include <string>

#include "platform/gfx/Framebuffer.h"

namespace vespra::gfx {

bool WritePng(const TFramebuffer& fb, const std::string& path, std::string* error = nullptr);
std::optional<TFramebuffer> ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace vespra::gfx
