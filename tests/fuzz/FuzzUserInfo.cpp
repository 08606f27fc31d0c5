// Fuzz target: the UserInfo answer read from arbitrary bytes.
#include "FuzzRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return wirefuzz::fuzzRecord<RidazoredIvu::UserInfo>(data, size);
}
