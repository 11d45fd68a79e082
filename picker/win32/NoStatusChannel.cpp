// The Windows build has no status channel: the channel is the `vespra` command's, and the
// command is a Linux program. A host learns what a call did from its buffer, as the public
// interface has it.
#include "picker/StatusLine.h"

namespace vespra::picker {

void TakeStatusChannel() {}

void ReportCallOutcome(TCallOutcome, std::string_view) {}

}  // namespace vespra::picker
