#pragma once

#include "processor/curves/CurveTable.h"
#include "processor/engine/BarPhase.h"
#include "processor/engine/CpuFeatures.h"
#include "processor/engine/EngineParams.h"
#include "processor/engine/Lr4Crossover.h"
#include "processor/engine/OnePoleSmoother.h"
#include "processor/engine/ScopeData.h"
#include "processor/engine/TransportInfo.h"
#include "processor/engine/TriggerDetector.h"

#include <cstdint>
#include <vector>

/** The DSP engine: detects triggers, plays the ducking and ring curves, delays the audio by
    lookahead plus pre-duck, splits it into bands, ring-modulates and ducks it, and fills the
    scope data.

    prepare() runs before the first process() and never at the same time; it sizes every
    buffer. process() runs on the audio thread and neither allocates, locks nor throws.
    Two members are shared with the message thread, each through its own lock-free protocol:
    `tables` (triple-buffered curve renderings) and `scope` (atomics).
*/
class SidechainEngine
{
public:
    SidechainEngine();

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

    /** The instruction set the engine runs on, which the processor must have; the widest
        unless told otherwise. Every set gives the same result bit for bit.
    */
    void useInstructionSet (InstructionSet set) noexcept;

    // Read-only views of the prepared state, for checks and tests.
    double getSampleRate() const noexcept { return sampleRate; }
    int getDelayLength() const noexcept { return delayLength; }
    int getCrossfadeLength() const noexcept { return crossfadeLength; }
    const TriggerDetector& getDetector() const noexcept { return detector; }
    const Lr4Crossover& getLowSplit (int channel) const noexcept { return lowSplit[channel]; }
    const Lr4Crossover& getLowCompensation (int channel) const noexcept { return lowCompensation[channel]; }
    const Lr4Crossover& getHighSplit (int channel) const noexcept { return highSplit[channel]; }
    float getToneCoefficient() const noexcept { return toneCoefficient; }
    const OnePoleSmoother& getBandGainSmoother (int band) const noexcept { return bandGainSmoothers[band]; }
    const OnePoleSmoother& getRingAmountSmoother (int band) const noexcept { return ringAmountSmoothers[band]; }

private:
    /** Where in the bar the scope is: the host's bar position while it plays (bar mode),
        otherwise a free-running count of samples over one bar at the current tempo.
    */
    struct ScopePosition
    {
        bool barMode = false;
        BarPhase bar;
        std::int32_t counter = 0;
        std::int32_t samplesPerBar = 1;
        std::int64_t freeColumn = 0;    // the free-running column of counter
        std::int64_t freeColumnEnd = 1; // the count at which that column ends

        /** A run of samples from the current one that lie in one column. */
        struct Run
        {
            int column;
            int count;
        };

        /** The column of the current sample and how many samples from it, at most limit, lie
            in that column; moves on past them.
        */
        Run next (int limit) noexcept;

    private:
        Run nextFreeRunning (int limit) noexcept;
    };

    // Everything that holds for one block: the block constants, the acquired tables, the note
    // cursor and the scope position.
    struct Block
    {
        explicit Block (const EngineParams& p) noexcept
            : params (p)
        {
        }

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

        ScopePosition scopePosition;
        float leastGain = 1.0f;
    };

    /** The per-sample values that one pass over a chunk of the block hands to the next. The
        passes run the per-sample steps in their order; each keeps its own state, so running
        them one after the other over a chunk gives exactly what running all of them sample by
        sample gives.
    */
    struct Chunk
    {
        static constexpr int capacity = 128;

        float sidechainMono[capacity];
        float bandGain[4][capacity];
        float meterGain[capacity];
        float ringCurve[4][capacity];
        bool fired[capacity];
        bool gateOpen[capacity];
        bool hitHeard[capacity];
        float delayedL[capacity], delayedR[capacity], delayedSc[capacity];
        float carrier[capacity];
        float wetL[capacity], wetR[capacity], dryL[capacity], dryR[capacity];
        float bands[4][2][capacity]; // band 1..3, channel
        float ringAmount[capacity];
        float processedShare[capacity];
    };

    struct Trigger
    {
        bool fired = false;
        bool gate = false;
    };

    struct Playback;
    struct RingCarrier;

    void updateParameters (const EngineParams& params) noexcept;
    void restartNonFiniteStates (const EngineParams& params) noexcept;

    // Block start.
    Block makeBlock (const EngineParams& params, const TransportInfo& transport,
                     int numSidechainChannels, const int* noteOnOffsets, int numNoteOnOffsets,
                     bool notesHeld) noexcept;
    void acquireTables (Block& block) noexcept;
    void holdUnusedBandsAtUnity (bool multiband) noexcept;
    void storeTransport (const TransportInfo& transport, Block& block) noexcept;

    // The passes over one chunk, in the order of the per-sample steps.
    void processChunk (Block& block, float* const* channels, const float* const* sidechain,
                       int numSidechainChannels, int offset, int numSamples) noexcept;
    void mixSidechain (const float* const* sidechain, int numSidechainChannels, int offset, int numSamples) noexcept;
    void runControl (Block& block, int offset, int numSamples) noexcept;
    void runDelayLines (const Block& block, float* const* channels, int offset, int numSamples) noexcept;
    void runSteadyDelayLines (const float* inLeft, const float* inRight, int numSamples) noexcept;
    void runSteadyDelayLinesSampleBySample (const float* inLeft, const float* inRight, std::int32_t read, int numSamples) noexcept;
    void runFadingDelayLines (const float* inLeft, const float* inRight, int numSamples) noexcept;
    void computeRingCarrier (const EngineParams& params, int numSamples) noexcept;
    void runFullBand (const Block& block, int numSamples) noexcept;
    void runThreeBands (const Block& block, int numSamples) noexcept;
    void splitBands (int numSamples) noexcept;
    void ringModulateBands (const Block& block, const bool (&processed)[4], int numSamples) noexcept;
    void writeOutput (const Block& block, float* const* channels, int offset, int numSamples) noexcept;
    void runScope (Block& block, const float* output, int numSamples) noexcept;
    void finishBlock (const Block& block, int numSamples) noexcept;

    // Helpers of the passes.
    Playback loadPlayback() const noexcept;
    void storePlayback (const Playback& playback) noexcept;
    void gatherTriggers (Block& block, int offset, int numSamples) noexcept;
    static bool tempoGridFires (const Block& block, std::int64_t& lastStep, int sampleIndex) noexcept;

    double sampleRate = 48000.0;

public:
    CurveTable tables[numCurveTables]; // index curveTableIndex (curveIndex, slot)
    ScopeData scope;

private:
    TriggerDetector detector;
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

    // Coefficients kept with the values they were computed from (a NaN input never matches,
    // so it is recomputed every block).
    float cachedRingTone = -1.0f;
    float cachedOutGain = 0.0f;
    float outputGain = 1.0f;

    InstructionSet instructionSet = widestInstructionSet();
    Chunk chunk;
};
