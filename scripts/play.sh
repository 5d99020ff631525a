#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOKUSENA_TESTS=OFF -DMOKUSENA_BENCHMARKS=OFF
cmake --build build
exec build/app/bin/mokusena "$@"
