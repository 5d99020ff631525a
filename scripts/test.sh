#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test headless twice over: with
# AddressSanitizer and UBSan, and as users build it, optimised (Release), where faults
# of timing and of reused memory show that the sanitizer build hides.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOKUSENA_SANITIZE=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure

cmake -S . -B build-test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOKUSENA_BENCHMARKS=OFF
cmake --build build-test-release
ctest --test-dir build-test-release --output-on-failure
