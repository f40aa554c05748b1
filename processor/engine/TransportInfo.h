#pragma once

/** The host transport of one block; the defaults are what a host that tells nothing gets. */
struct TransportInfo
{
    bool isPlaying = false;
    bool ppqValid = false;
    double ppqPosition = 0.0; // of the block's first sample
    double bpm = 120.0;
    bool barStartValid = false;
    double barStartPpq = 0.0;
    double barLengthQuarters = 4.0;
};
