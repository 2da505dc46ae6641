// The process heap's policy, set once when the layer is loaded: blocks of up to 32 MB come from
// the heap and stay there when freed (until 64 MB lie free at its top), so that pictures of tens
// of megabytes made and freed one after another reuse memory the process already has.
#include <malloc.h>

namespace {

constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kFreeTopKept = 64 << 20;

// Left to the C heap, every block over its (growing) threshold is mapped fresh from the system
// and unmapped when freed: a printout's pictures then cost a page fault for every 4 KB of every
// surface and bitmap, more than drawing them. The heap's peak stays the same either way.
[[maybe_unused]] const bool heapPolicySet = [] {
    return mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1 && mallopt(M_TRIM_THRESHOLD, kFreeTopKept) == 1;
}();

}  // namespace
