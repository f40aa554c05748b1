#pragma once

#include <cstdint>

/** The per-block parameter snapshot that block processing fills on its stack and the engine
    reads. Percentages arrive as fractions, lookahead and pre-duck in samples. The defaults are
    the parameters' own defaults (the two delays at 0 samples).
*/
struct EngineParams
{
    enum Source : std::int32_t
    {
        sourceSidechain = 0,
        sourceMidi = 1,
        sourceTempo = 2,
        sourceSidechainOrMidi = 3
    };
    enum DetectionMode : std::int32_t
    {
        detectTransient = 0,
        detectSustained = 1
    };
    enum StereoMode : std::int32_t
    {
        stereoBoth = 0,
        stereoMid = 1,
        stereoSide = 2
    };
    enum Solo : std::int32_t
    {
        soloOff = 0,
        soloLow = 1,
        soloMid = 2,
        soloHigh = 3
    };
    enum RingCarrier : std::int32_t
    {
        carrierSidechain = 0,
        carrierRectified = 1
    };

    bool bypass = false;
    std::int32_t source = sourceSidechain;

    // The detector keeps a copy of exactly these six consecutive fields.
    std::int32_t detMode = detectTransient;
    float scGain = 0.0f;    // dB
    float sens = 1.0f;      // 0..1
    float thresh = 1.09f;   // dB
    float detHpf = 1000.0f; // Hz
    float hold = 50.0f;     // ms

    double curveLengthMs = 200.0;
    double rateQuarters = 1.0; // tempo-grid step
    bool multiband = false;
    float xLow = 120.0f;   // Hz
    float xHigh = 3000.0f; // Hz
    float depth[4]{ 1.0f, 1.0f, 1.0f, 1.0f };
    float morph[4]{ 0.0f, 0.0f, 0.0f, 0.0f };
    std::int32_t lookaheadSamples = 0;
    std::int32_t preDuckSamples = 0;
    float smooth = 1.25f; // ms
    std::int32_t stereo = stereoBoth;
    float mix = 1.0f;
    float outGain = 0.0f; // dB
    std::int32_t solo = soloOff;
    bool listen = false;
    bool duckOn = true;
    bool ringOn = false;
    std::int32_t ringCarrier = carrierRectified;
    float ringDepth[4]{ 1.0f, 1.0f, 1.0f, 1.0f };
    float ringEnv = 1.0f;
    float ringBias = 0.0f;
    float ringTone = 20000.0f; // Hz

    /** The tone low-pass of the ring modulator runs below the top of its range; at the top
        it is off.
    */
    bool ringToneFilters() const noexcept { return ringTone < 19999.0f; }
};
