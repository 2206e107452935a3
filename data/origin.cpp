#include "data/origin.h"

namespace {

DataOrigins* recorder = nullptr;

}  // namespace

void SetOriginRecorder(DataOrigins* origins) { recorder = origins; }

DataOrigins* OriginRecorder() { return recorder; }
