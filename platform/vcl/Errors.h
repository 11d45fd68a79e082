#pragma once
// The class library's own failures. All are vespra::Exception, so the application object shows
// them like any other failure when they escape a handler.
#include "platform/win/Exception.h"

namespace vespra::vcl {

// No display could be opened for a modal run; the message is the display's one-line reason.
class EDisplayError : public win::Exception {
 public:
  using win::Exception::Exception;
};

// A stored layout could not be read: a syntax error, or an unknown class, property, handler or
// field. The message names the line and what was wrong ("line 7: TButton has no property 'Foo'").
class EReadError : public win::Exception {
 public:
  using win::Exception::Exception;
};

// An operation that is not allowed in the object's state (ShowModal of a visible form, a
// duplicate component name, a control put on itself).
class EInvalidOperation : public win::Exception {
 public:
  using win::Exception::Exception;
};

}  // namespace vespra::vcl
