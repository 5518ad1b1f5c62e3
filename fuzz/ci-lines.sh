# Lines for .ci/run, after `make test`: the sanitizer run of every test, then each fuzz
# target for 60 seconds. They need clang and its runtimes (libFuzzer, ASan, UBSan),
# which Debian ships in `clang` and `libclang-rt-dev` (libclang-rt-14-dev on bookworm).
need=()
command -v clang++ >/dev/null || need+=(clang)
probe="$(mktemp -d)"
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  > "$probe/probe.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null \
  || need+=(libclang-rt-dev)
rm -rf "$probe"
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends clang "${need[@]}"
fi

make check-sanitize
make fuzz
bash fuzz/run.sh 60
