// Clearing the upper halves of the AVX registers before our own numbers.
#pragma once

namespace dishaim::sky {

// Qt's start-up and its solid fills (QImage::fill, QPainter::fillRect, each
// widget's background) return with the upper halves of the AVX registers
// still in use. Until something clears them, every SSE instruction of ours,
// and every step between it and the C library's AVX code, pays for the mix:
// on the GUI thread a chart took 13 ms to build where it takes 2, and a
// selected satellite's sun outages 170 ms where they take 13. Clearing them
// is one instruction, run only where the processor and the system have AVX.
// Nothing is lost: no vector register keeps a value across a call, so none
// is live here.
inline void ClearWideVectors() {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
  if (__builtin_cpu_supports("avx")) {
    asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9",
                 "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
  }
#endif
}

}  // namespace dishaim::sky
