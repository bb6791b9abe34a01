// For the targets' own loops and the reference forms they check against:
// each comparison there would otherwise call into libFuzzer's coverage
// tracer, which guides nothing in them and can cost more than the
// program's part of a run. The address sanitizer still checks them.
#pragma once

#define FUZZ_UNTRACED __attribute__((no_sanitize("coverage")))
