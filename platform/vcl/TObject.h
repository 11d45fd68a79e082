#pragma once
// The root of every class-library object; Sender arguments have this type.

namespace vespra::vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

}  // namespace vespra::vcl
