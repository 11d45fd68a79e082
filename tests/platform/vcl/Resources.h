#pragma once
// The test resources embedded in each test binary: the test form's layout and the kind pictures.
#include <span>

#include "platform/win/Resource.h"

std::span<const vespra::win::TResource> VclTestResources();
