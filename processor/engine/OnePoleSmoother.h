#pragma once

/** A one-pole follower with separate coefficients for falling and rising; a coefficient of 0
    jumps straight to the target.
*/
struct OnePoleSmoother
{
    float value = 1.0f;
    float coefFalling = 0.0f;
    float coefRising = 0.0f;

    float step (float target) noexcept
    {
        const float c = value > target ? coefFalling : coefRising;
        value = (value - target) * c + target;
        return value;
    }
};
