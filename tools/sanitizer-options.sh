# Sourced by tools/sanitizers.sh and tools/fuzz.sh (which set $root): the
# run-time options every checking program gets, apart from ASAN_OPTIONS.
#
# halt_on_error everywhere: a report is a failure, not a warning to scroll past.
# The suppression files name functions, which only match in a symbolised stack:
# without llvm-symbolizer (Debian's llvm-14) a suppressed report inside JUCE
# would fail the run anyway, with a trace of bare addresses.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
if [[ ! -x "$symbolizer" ]]; then
    echo "$symbolizer is missing: apt-get install llvm-14" >&2
    exit 1
fi
suppressions="$root/tools/sanitizer-suppressions"
sanitizer_common="external_symbolizer_path=$symbolizer"
export UBSAN_OPTIONS="$sanitizer_common:halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"
export LSAN_OPTIONS="$sanitizer_common:suppressions=$suppressions/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="$sanitizer_common:halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"
