/*
 * Builds the record on the first call, then returns the same one.
 */
#include "picker/PickRequest.h"

namespace vespra::picker {

TPickRequest& PickRequest() {
  static TPickRequest request;
  return request;
}

}  // namespace vespra::picker
