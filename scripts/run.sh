#!/usr/bin/env bash
# Installs what is missing, builds the three deliverables, installs the plug-ins for the current
# user and starts the standalone program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target QuorpSidechain_VST3 QuorpSidechain_Standalone QuorpSidechain_CLAP

artefacts=build/QuorpSidechain_artefacts/Release
mkdir -p "$HOME/.vst3" "$HOME/.clap"
rm -rf "$HOME/.vst3/Quorp Sidechain.vst3"
cp -R "$artefacts/VST3/Quorp Sidechain.vst3" "$HOME/.vst3/"
cp "$artefacts/CLAP/Quorp Sidechain.clap" "$HOME/.clap/"
echo "Installed the VST3 plug-in in $HOME/.vst3 and the CLAP plug-in in $HOME/.clap"

exec "$artefacts/Standalone/Quorp Sidechain"
