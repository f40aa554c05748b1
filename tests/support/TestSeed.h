#pragma once

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>

/** Seed for randomised tests: QS_TEST_SEED when set, else a fresh one; printed either way
    so that a failure can be replayed.
*/
inline std::uint32_t testSeed()
{
    std::uint32_t seed = 0;

    if (const char* fromEnv = std::getenv ("QS_TEST_SEED"); fromEnv != nullptr && *fromEnv != 0)
        seed = static_cast<std::uint32_t> (std::strtoul (fromEnv, nullptr, 10));
    else
        seed = std::random_device{}();

    std::cout << "QS_TEST_SEED=" << seed << std::endl;
    return seed;
}
