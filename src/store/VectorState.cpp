/*
 * Clears the upper halves of the AVX registers, only on x86 built with GCC or Clang and only when
 * the processor has AVX; anywhere else a call does nothing.
 */
#include "VectorState.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BKD_CLEAR_UPPER_VECTOR_STATE 1
#endif

namespace bkd::store {

#ifdef BKD_CLEAR_UPPER_VECTOR_STATE
namespace {
__attribute__((target("avx"))) void zeroUpperHalves() {
    _mm256_zeroupper();
}
} // namespace
#endif

void clearUpperVectorState() {
#ifdef BKD_CLEAR_UPPER_VECTOR_STATE
    // Asked of the processor once per process, so that later calls cost only the test and the one
    // instruction.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        zeroUpperHalves();
#endif
}

} // namespace bkd::store
