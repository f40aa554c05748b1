#pragma once

#include "StraightforwardDetector.h"
#include "processor/curves/CurveTable.h"
#include "processor/engine/EngineParams.h"
#include "processor/engine/Lr4Crossover.h"
#include "processor/engine/OnePoleSmoother.h"
#include "processor/engine/ScopeData.h"
#include "processor/engine/TransportInfo.h"

#include <cstdint>
#include <vector>

/** The engine written plainly, one sample at a time with every step in order, as the
    production engine was first written. The production engine runs the same arithmetic in
    passes over a chunk of samples and pairs filter sections; the exactness tests hold it to
    this one bit for bit.
*/
class StraightforwardEngine
{
public:
    StraightforwardEngine();

    void prepare (double newSampleRate, int maxBlockSize);

    /** One block. The main channels (1 or 2) are processed in place; `sidechain` holds two
        pointers of which the first numSidechainChannels are valid; the note-on offsets are in
        buffer order; notesHeld is true while a trigger note is held.
    */
    void process (float* const* channels, int numChannels,
                  const float* const* sidechain, int numSidechainChannels,
                  int numSamples,
                  const EngineParams& params, const TransportInfo& transport,
                  const int* noteOnOffsets, int numNoteOnOffsets, bool notesHeld) noexcept;

    // Read-only views of the prepared state, for checks and tests.
    double getSampleRate() const noexcept { return sampleRate; }
    int getDelayLength() const noexcept { return delayLength; }
    int getCrossfadeLength() const noexcept { return crossfadeLength; }
    const StraightforwardDetector& getDetector() const noexcept { return detector; }
    const Lr4Crossover& getLowSplit (int channel) const noexcept { return lowSplit[channel]; }
    const Lr4Crossover& getLowCompensation (int channel) const noexcept { return lowCompensation[channel]; }
    const Lr4Crossover& getHighSplit (int channel) const noexcept { return highSplit[channel]; }
    float getToneCoefficient() const noexcept { return toneCoefficient; }
    const OnePoleSmoother& getBandGainSmoother (int band) const noexcept { return bandGainSmoothers[band]; }
    const OnePoleSmoother& getRingAmountSmoother (int band) const noexcept { return ringAmountSmoothers[band]; }

private:
    // Everything that holds for one block: the block constants, the acquired tables, the note
    // cursor and the scope position.
    struct Block
    {
        const EngineParams& params;
        int numChannels = 1;
        bool detectionRuns = false;
        bool notesTrigger = false;
        bool gridRuns = false;
        bool heldGate = false;
        double phaseStep = 1.0;
        double sustainPosition = 1.0;
        float outputGain = 1.0f;
        float bypassTarget = 1.0f;
        double quartersPerSample = 0.0;
        double ppqPosition = 0.0;
        std::int32_t lookahead = 0;
        std::int32_t preDuck = 0;
        std::int32_t delay = 0;

        const int* noteOnOffsets = nullptr;
        int numNoteOnOffsets = 0;
        int noteIndex = 0;

        const float* duckA[4]{};
        const float* duckB[4]{};
        const float* ring[4]{};

        bool barMode = false;
        double barPhase = 0.0;
        double barPhaseIncrement = 0.0;
        std::int32_t samplesPerBar = 1;

        float leastGain = 1.0f;
    };

    void updateParameters (const EngineParams& params) noexcept;

    // Block start.
    Block makeBlock (const EngineParams& params, const TransportInfo& transport,
                     int numSidechainChannels, const int* noteOnOffsets, int numNoteOnOffsets,
                     bool notesHeld) noexcept;
    void acquireTables (Block& block) noexcept;
    void holdUnusedBandsAtUnity (bool multiband) noexcept;
    void storeTransport (const TransportInfo& transport, Block& block) noexcept;

    // Per-sample steps, in the order process() runs them.
    struct Trigger
    {
        bool fired = false;
        bool gate = false;
    };

    struct DelayedSamples
    {
        float left, right, sidechain;
    };

    struct StereoPair
    {
        float left, right;
    };

    Trigger detectTrigger (Block& block, float sidechainMono, int sampleIndex) noexcept;
    bool tempoGridFires (const Block& block, int sampleIndex) noexcept;
    void respondToTrigger (const Block& block, Trigger trigger) noexcept;
    float updateDuckGains (const Block& block) noexcept;
    float duckTarget (const Block& block, int band) const noexcept;
    DelayedSamples readDelayLines (const Block& block, float inLeft, float inRight, float sidechainMono) noexcept;
    float ringCarrier (const Block& block, float delayedSidechain) noexcept;
    float ringModulate (const Block& block, int band, float carrier, StereoPair& pair) noexcept;
    static void duck (const EngineParams& params, float gain, StereoPair& pair) noexcept;
    float processFullBand (const Block& block, float carrier, StereoPair delayed, StereoPair& wet) noexcept;
    float processThreeBands (const Block& block, float carrier, StereoPair delayed,
                             StereoPair& wet, StereoPair& dry) noexcept;
    void accumulateScope (Block& block, float output, float delayedSidechain, float gain, float ringAmount) noexcept;
    int nextScopeColumn (Block& block) noexcept;
    void finishBlock (const Block& block, int numSamples) noexcept;

    float readTable (const float* table) const noexcept;

    double sampleRate = 48000.0;

public:
    CurveTable tables[numCurveTables]; // index curveTableIndex (curveIndex, slot)
    ScopeData scope;

private:
    StraightforwardDetector detector;
    std::vector<float> delayL, delayR, delaySc;
    std::int32_t delayLength = 1;
    std::int32_t writeIndex = 0;
    std::int32_t currentDelay = -1;
    std::int32_t previousDelay = -1;
    std::int32_t crossfadeRemaining = 0;
    std::int32_t crossfadeLength = 480;
    OnePoleSmoother bandGainSmoothers[4];
    OnePoleSmoother bypassSmoother;
    float cachedSmooth = -1.0f;
    Lr4Crossover lowSplit[2];
    Lr4Crossover lowCompensation[2];
    Lr4Crossover highSplit[2];
    double phase = 1.0;
    bool idle = true;
    std::int64_t lastGridIndex = -1;
    std::int32_t scopeSampleCounter = 0;
    float columnPeakOutput = 0.0f;
    float columnPeakSidechain = 0.0f;
    float columnMinGain = 1.0f;
    float columnMaxRing = 0.0f;
    bool columnHit = false;
    bool hitPending = false;
    std::int32_t openColumn = -1;
    bool firstBlock = true;
    OnePoleSmoother ringAmountSmoothers[4];
    float carrierPeak = 0.0f;
    float carrierPeakDecay = 0.9995f;
    float toneStates[4][2]{};
    float toneCoefficient = 1.0f;
    std::int32_t countdown = 0;
    std::int32_t rampLength = 0;
    float keptGains[4]{ 1.0f, 1.0f, 1.0f, 1.0f };
    float targetGains[4]{ 1.0f, 1.0f, 1.0f, 1.0f };
};
